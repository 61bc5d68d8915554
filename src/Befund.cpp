/*
 * Composes the texts of one analysis from a source's answers and tells how it ended.
 * SetzeBefundZusammen opens the source and runs the steps in a fixed order: format and general
 * fields, the two counts, the video page, up to four audio pages, closing. Results land in the
 * findings field by field, so an early end or an exception keeps what came before. Angaben and
 * Texte list the same 22 findings in the same order, which callers pair by index.
 */
#include "Befund.h"

#include "GanzeZahl.h"
#include "plattform/Dateien.h"

#include <QString>

#include <algorithm>
#include <exception>

namespace {

// One list serves const and non-const findings, as the pointer type follows from b. The order must
// match Angaben() entry by entry: texts and places are paired by index alone, and a swapped pair
// would still compile.
template <class B> auto TexteVon(B& b) {
    using Zeiger = decltype(&b.format);
    std::array<Zeiger, AnzahlAngaben> texte{&b.format,
                                            &b.dateigroesse,
                                            &b.spieldauer,
                                            &b.bitrate,
                                            &b.tonspuren,
                                            &b.videocodec,
                                            &b.videobitrate,
                                            &b.bildgroesse,
                                            &b.bildrate,
                                            &b.seitenverhaeltnis,
                                            &b.ton[0].codec,
                                            &b.ton[0].bitrate,
                                            &b.ton[0].eigenschaften,
                                            &b.ton[1].codec,
                                            &b.ton[1].bitrate,
                                            &b.ton[1].eigenschaften,
                                            &b.ton[2].codec,
                                            &b.ton[2].bitrate,
                                            &b.ton[2].eigenschaften,
                                            &b.ton[3].codec,
                                            &b.ton[3].bitrate,
                                            &b.ton[3].eigenschaften};
    return texte;
}

// The returned function holds a reference to the source, so it must not outlive it; here it is
// used up within the call it is passed to.
Abfrage FrageAn(Befundquelle& quelle) {
    return [&quelle](int art, int nummer, const char* parameter) {
        return quelle.Q(art, nummer, parameter);
    };
}

void SetzeVideoseiteZusammen(Befundquelle& quelle, const std::string& fourCC, Befund& befund) {
    befund.videoseite = true;
    const std::string codec = quelle.Q(1, 0, "Codec");
    befund.videocodec = codec.empty() ? quelle.Q(1, 0, "Codec_String")
                                      : codec + ": " + quelle.Q(1, 0, "Codec_String");
    // Still empty only if both answers were. fourCC is set for RIFF files alone, so other formats
    // never match.
    if (befund.videocodec->empty() && fourCC == "VDRM")
        befund.videocodec = "VirtualDub Frameserver";

    const std::string breite = quelle.Q(1, 0, "Width");
    befund.bildgroesse = breite + " x " + quelle.Q(1, 0, "Height");

    SetzeVideobitrateZusammen(FrageAn(quelle), befund.videobitrate);

    befund.seitenverhaeltnis = quelle.Q(1, 0, "AspectRatio");
    const std::string verhaeltnis = quelle.Q(1, 0, "AspectRatio_String");
    if (!verhaeltnis.empty())
        *befund.seitenverhaeltnis += " (" + verhaeltnis + ")";

    befund.bildrate = quelle.Q(1, 0, "FrameRate");
}

// Steps 2 to 11 of the analysis; the outcome when it ends early, nothing when it ran through.
std::optional<Ausgang> Analysiere(Befundquelle& quelle, std::uint8_t generation, Befund& befund) {
    std::string fourCC;
    std::string format = quelle.Q(0, 0, "Format");
    if (!format.empty()) {
        if (format == "RIFF") {
            const auto formtyp = quelle.RiffFormtyp();
            if (!formtyp)
                return Ausgang::OhneFormtyp;
            fourCC = *formtyp;
            format += "-" + fourCC;
        }
        befund.format = format + ": " + quelle.Q(0, 0, "Format_String");
    } else {
        befund.format = quelle.Q(0, 0, "Format_String");
    }
    befund.dateigroesse = quelle.Q(0, 0, "FileSize_String4");
    befund.bitrate = quelle.Q(0, 0, "OveralBitrate_String");
    befund.spieldauer = quelle.Q(0, 0, "PlayTime_String1");
    // Shortened only after the full name went into the field, so that "MPEG-4" also counts as
    // "MPEG" below.
    format = format.substr(0, 4);
    if (befund.spieldauer->empty() && format == "MPEG")
        befund.spieldauer = quelle.SpieldauerAusSkript(befund);

    // A count that is no decimal integer: the library found no streams in the file. Asked
    // while the handle is still open: whether it cut its work short.
    const auto ohneSpuren = [&] {
        return quelle.Q(0, 0, "Cut") == "1" ? Ausgang::Abgeschnitten : Ausgang::KeineMedien;
    };
    std::optional<int> videos;
    std::optional<int> tonspuren;
    // Generation 4 sets the track field only once both counts are integers. The other branch sets
    // it at once, so the field keeps even a text that is no number when the analysis ends there.
    if (generation == 4) {
        videos = GanzeZahl(quelle.Q(0, 0, "VideoCount"));
        if (!videos)
            return ohneSpuren();
        tonspuren = GanzeZahl(quelle.Q(0, 0, "AudioCount"));
        if (!tonspuren)
            return ohneSpuren();
        befund.tonspuren = std::to_string(*tonspuren);
    } else {
        // This generation shows the count as the library wrote it, before reading it.
        befund.tonspuren = quelle.Q(0, 0, "AudioCount");
        tonspuren = GanzeZahl(*befund.tonspuren);
        if (!tonspuren)
            return ohneSpuren();
        videos = GanzeZahl(quelle.Q(0, 0, "VideoCount"));
        if (!videos)
            return ohneSpuren();
    }

    if (*videos > 0)
        SetzeVideoseiteZusammen(quelle, fourCC, befund);
    // With six tracks n runs from 0 to 3 and tonseiten ends at 4; a zero or negative count runs no
    // round. The page count is raised before the page is composed, so a fault midway leaves that
    // page shown with the fields it got.
    for (int n = 0; n < static_cast<int>(befund.ton.size()) && *tonspuren > n; ++n) {
        befund.tonseiten = n + 1;
        SetzeTonseiteZusammen(FrageAn(quelle), n, befund.ton[static_cast<std::size_t>(n)]);
    }
    quelle.Schliesse();
    return std::nullopt;
}

} // namespace

// Both lists come in the same order, so index i is the same field in each. A text that is set but
// empty still overwrites.
void Befund::Uebernimm(const Befund& neu) {
    const auto ziele = Texte(*this);
    const auto quellen = Texte(neu);
    for (std::size_t i = 0; i < ziele.size(); ++i)
        if (*quellen[i])
            *ziele[i] = *quellen[i];
    // A measurement's findings name no pages; the window hides them only before an analysis.
    videoseite = videoseite || neu.videoseite;
    tonseiten = std::max(tonseiten, neu.tonseiten);
}

const std::array<Angabe, AnzahlAngaben>& Angaben() {
    static const std::array<Angabe, AnzahlAngaben> angaben{{
        {0, "Format", "EditG5"},      {0, "Dateigröße", "EditG1"}, {0, "Spieldauer", "EditG3"},
        {0, "Bitrate", "EditG2"},     {0, "Tonspuren", "EditG4"},  {1, "Codec", "EditV1"},
        {1, "Bitrate", "EditV3"},     {1, "Bildgröße", "EditV2"},  {1, "Bilder/s", "EditV5"},
        {1, "AspectRatio", "EditV4"}, {2, "Codec", "EditA11"},     {2, "Bitrate", "EditA12"},
        {2, "Eigensch.", "EditA13"},  {3, "Codec", "EditA21"},     {3, "Bitrate", "EditA22"},
        {3, "Eigensch.", "EditA23"},  {4, "Codec", "EditA31"},     {4, "Bitrate", "EditA32"},
        {4, "Eigensch.", "EditA33"},  {5, "Codec", "EditA41"},     {5, "Bitrate", "EditA42"},
        {5, "Eigensch.", "EditA43"},
    }};
    return angaben;
}

std::array<Befund::Text*, AnzahlAngaben> Texte(Befund& befund) {
    return TexteVon(befund);
}

std::array<const Befund::Text*, AnzahlAngaben> Texte(const Befund& befund) {
    return TexteVon(befund);
}

// Audio pages start at 2: with tonseiten 1, page 2 gives 0 < 1 and is shown, page 3 gives 1 < 1
// and is not.
bool ZeigtSeite(const Befund& befund, int seite) {
    if (seite == 0)
        return true;
    if (seite == 1)
        return befund.videoseite;
    return seite - 2 < befund.tonseiten;
}

void SetzeVideobitrateZusammen(const Abfrage& q, Befund::Text& bitrate) {
    bitrate = q(1, 0, "Bitrate");
    if (bitrate->empty())
        bitrate = q(1, 0, "BitRate_String");
    const std::string modus = q(1, 0, "BitRate_Mode");
    if (!modus.empty())
        *bitrate += " (" + modus + ")";
    // A minus anywhere in the text, the mode included, empties the whole field: "-1 (VBR)" becomes
    // "". The field stays set, so Uebernimm lets it replace an older text.
    if (bitrate->find('-') != std::string::npos)
        bitrate->clear();
}

void SetzeTonseiteZusammen(const Abfrage& q, int n, Befund::Tonseite& seite) {
    const std::string codec = q(2, n, "Codec");
    // The fallback "?" keeps this field from ever being empty, even when the library names no
    // codec at all.
    seite.codec = codec.empty() ? "?" : codec;
    *seite.codec += ": " + q(2, n, "Codec_String");
    SetzeTonbitrateZusammen(q, n, seite.bitrate);
    const std::string abtastrate = q(2, n, "SamplingRate_String");
    const std::string kanaele = q(2, n, "Channels");
    seite.eigenschaften = abtastrate + " / " + kanaele + "ch " + q(2, n, "ChannelMode");
}

void SetzeTonbitrateZusammen(const Abfrage& q, int n, Befund::Text& bitrate) {
    bitrate = q(2, n, "Bitrate");
    if (bitrate->empty())
        bitrate = q(2, n, "BitRate_String");
}

// The findings are filled by reference, so what was composed before an exception survives it. The
// outcome starts as Analysiert and changes only when a step ends the analysis early or throws.
Analyseergebnis SetzeBefundZusammen(Befundquelle& quelle, std::uint8_t generation) {
    Analyseergebnis ergebnis;
    try {
        quelle.Oeffne();
        if (const auto ende = Analysiere(quelle, generation, ergebnis.befund))
            ergebnis.ausgang = *ende;
    } catch (const std::exception& fehler) {
        // The one place a fault ends the analysis: a library call's, or a form type cut short.
        ergebnis.ausgang = Ausgang::Fehler;
        ergebnis.fehler = fehler.what();
    }
    return ergebnis;
}

std::optional<std::string> LiesRiffFormtyp(const std::string& datei) {
    const auto riff = Plattform::Lesedatei::Oeffne(datei);
    if (!riff)
        return std::nullopt;
    // A RIFF file starts with a four-byte tag and a four-byte size, hence offset 8. Latin-1 maps
    // each byte to one character; a byte above 0x7F takes two bytes in the UTF-8 result.
    const std::string bytes = riff->LiesGenau(8, 4);
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}
