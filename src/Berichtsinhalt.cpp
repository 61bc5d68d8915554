/*
 * Builds the long report: the pages the window shows, audio tracks beyond the fourth and further
 * facts, each value with the library's word on where it came from. SetzeBerichtsinhaltZusammen
 * gathers this from finished findings and further questions to the library, so its query function
 * must still be able to answer. Berichtstext then turns the gathered content into text without
 * asking anything more.
 */
#include "Berichtsinhalt.h"

#include "GanzeZahl.h"

#include <array>

namespace {

using Feld = Berichtsinhalt::Feld;

// The source of a field composed from parameter `name`, asked only beside a value.
std::string QuelleVon(const Abfrage& q, int art, int nummer, const std::string& name,
                      const Befund::Text& wert) {
    // An unset or empty value has no origin to name, so the library is not asked.
    if (!wert || wert->empty())
        return {};
    // "Codec" asks for "Codec_Source", for instance. The joined name is a temporary that lives
    // until the call returns, long enough for its c_str().
    return q(art, nummer, (name + "_Source").c_str());
}

// A rate field shows the exact rate, else the estimate.
std::string RatenquelleVon(const Abfrage& q, int art, int nummer, const Befund::Text& wert) {
    // Repeats the choice made when the rate was composed, where an empty "Bitrate" led to
    // "BitRate_String". Both must choose alike, or the source named would belong to the other
    // answer.
    const bool genau = !q(art, nummer, "Bitrate").empty();
    return QuelleVon(q, art, nummer, genau ? "Bitrate" : "BitRate_String", wert);
}

// The library's parameter each finding of Angaben() is composed from, in its order; a rate
// field's is the exact rate, else the estimate (RatenquelleVon).
constexpr std::array<const char*, AnzahlAngaben> Parameter{"Format_String",
                                                           "FileSize_String4",
                                                           "PlayTime_String1",
                                                           "OveralBitrate_String",
                                                           "AudioCount",
                                                           "Codec",
                                                           nullptr,
                                                           "Width",
                                                           "FrameRate",
                                                           "AspectRatio",
                                                           "Codec",
                                                           nullptr,
                                                           "SamplingRate_String",
                                                           "Codec",
                                                           nullptr,
                                                           "SamplingRate_String",
                                                           "Codec",
                                                           nullptr,
                                                           "SamplingRate_String",
                                                           "Codec",
                                                           nullptr,
                                                           "SamplingRate_String"};

// Turns a window page into the library's stream kind and number: page 0 gives (0, 0), page 1 gives
// (1, 0), and page 3, the second audio page, gives (2, 1). A null entry in Parameter marks a rate
// field, whose parameter depends on the answers.
std::string QuelleDerAngabe(const Abfrage& q, std::size_t i, const Befund::Text& wert) {
    const int seite = Angaben()[i].seite;
    const int art = seite == 0 ? 0 : seite == 1 ? 1 : 2;
    const int nummer = seite >= 2 ? seite - 2 : 0;
    if (Parameter[i] == nullptr)
        return RatenquelleVon(q, art, nummer, wert);
    return QuelleVon(q, art, nummer, Parameter[i], wert);
}

// For tracks without a page in the window, so not covered by Angaben(). Captions and source
// parameters repeat those of the audio rows there and must change with them. n counts from 0, the
// title from 1.
Berichtsinhalt::Seite Tonseite(const Abfrage& q, int n, const Befund::Tonseite& ton) {
    return {"Audio " + std::to_string(n + 1),
            {{"Codec", ton.codec, QuelleVon(q, 2, n, "Codec", ton.codec)},
             {"Bitrate", ton.bitrate, RatenquelleVon(q, 2, n, ton.bitrate)},
             {"Eigensch.", ton.eigenschaften,
              QuelleVon(q, 2, n, "SamplingRate_String", ton.eigenschaften)}}};
}

// A fact the header states, as the library answers it.
Feld Weitere(const Abfrage& q, const char* beschriftung, int art, const char* name) {
    const std::string wert = q(art, 0, name);
    return {beschriftung, wert, QuelleVon(q, art, 0, name, wert)};
}

// One per track in their order, "?" for a track that names none; empty where none does.
Feld Sprachen(const Abfrage& q, int tonspuren) {
    // Tracks answering "de", "" and "en" give "de, ?, en". If all are empty, the "?, ?, ?"
    // collected is dropped and both value and source stay empty.
    std::string sprachen;
    bool bekannt = false;
    for (int n = 0; n < tonspuren; ++n) {
        const std::string sprache = q(2, n, "Language");
        bekannt = bekannt || !sprache.empty();
        sprachen += (n > 0 ? ", " : "") + (sprache.empty() ? std::string("?") : sprache);
    }
    return {"Sprachen", bekannt ? sprachen : std::string(), bekannt ? "Header" : ""};
}

} // namespace

// The findings supply the values of the window's pages; q adds their sources, the later tracks and
// the further facts. Unset findings are kept as entries without a value, so their labels still
// appear.
Berichtsinhalt SetzeBerichtsinhaltZusammen(const Befund& befund, const Abfrage& q,
                                           bool spieldauerGemessen) {
    Berichtsinhalt inhalt;
    inhalt.gekuerzt = q(0, 0, "Cut") == "1";
    // The pages the window shows, as its table orders the findings.
    const auto texte = Texte(befund);
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const Angabe& angabe = Angaben()[i];
        if (!ZeigtSeite(befund, angabe.seite))
            continue;
        const std::string titel = Seitentitel[static_cast<std::size_t>(angabe.seite)];
        // A new page begins when the title differs from the last one. This relies on Angaben()
        // keeping each page's rows together; scattered rows would give the same page twice.
        if (inhalt.seiten.empty() || inhalt.seiten.back().titel != titel)
            inhalt.seiten.push_back({titel, {}});
        // Comparing addresses, not texts, picks out the play time field itself, whatever its
        // value. "Measured" then replaces the library's source.
        std::string quelle = QuelleDerAngabe(q, i, *texte[i]);
        // The script's scan reads every packet for the play time.
        if (texte[i] == &befund.spieldauer && spieldauerGemessen && befund.spieldauer &&
            !befund.spieldauer->empty())
            quelle = "Measured";
        inhalt.seiten.back().angaben.push_back({angabe.beschriftung, *texte[i], quelle});
    }
    // The window has pages for four tracks; the report goes on where the count does.
    const int tonspuren = GanzeZahl(befund.tonspuren.value_or("")).value_or(0);
    // Only with all four pages in use can there be more tracks. With a count of 6, n takes 4 and 5
    // and adds "Audio 5" and "Audio 6". A count that is no integer reads as 0 and adds none.
    if (befund.tonseiten == static_cast<int>(befund.ton.size())) {
        for (int n = befund.tonseiten; n < tonspuren; ++n) {
            Befund::Tonseite ton;
            SetzeTonseiteZusammen(q, n, ton);
            inhalt.seiten.push_back(Tonseite(q, n, ton));
        }
    }
    // Without a track count the analysis ended early, so the further facts are left out altogether
    // instead of being listed empty.
    if (!befund.tonspuren)
        return inhalt;
    if (befund.videoseite) {
        inhalt.weitere.push_back(Weitere(q, "Profil", 1, "Format_Profile"));
        inhalt.weitere.push_back(Weitere(q, "Bittiefe", 1, "BitDepth"));
        inhalt.weitere.push_back(Weitere(q, "HDR", 1, "HDR_Format"));
    }
    inhalt.weitere.push_back(Sprachen(q, tonspuren));
    inhalt.weitere.push_back(Weitere(q, "Untertitelspuren", 0, "TextCount"));
    inhalt.weitere.push_back(Weitere(q, "Kapitel", 0, "ChapterCount"));
    return inhalt;
}

// A word not known here gives the empty text, and Zeile then leaves out the brackets.
std::string QuelleAufDeutsch(const std::string& quelle) {
    if (quelle == "Header")
        return "Dateikopf";
    if (quelle == "Derived")
        return "berechnet";
    if (quelle == "Measured")
        return "gemessen";
    return {};
}

namespace {

// A value "25" with source "Header" under "Bilder/s" gives "Bilder/s: 25 [Dateikopf]"; with
// neither, the label and its colon stand alone.
std::string Zeile(const Feld& angabe) {
    std::string zeile = angabe.beschriftung + ':';
    if (angabe.wert && !angabe.wert->empty())
        zeile += ' ' + *angabe.wert;
    const std::string quelle = QuelleAufDeutsch(angabe.quelle);
    if (!quelle.empty())
        zeile += " [" + quelle + ']';
    return zeile + '\n';
}

} // namespace

std::string Berichtstext(const std::string& dateiname, const Berichtsinhalt& inhalt) {
    std::string text = dateiname + '\n';
    if (inhalt.gekuerzt)
        text += "(gekürzt)\n";
    // Each page starts with an empty line before its title, which sets it off from the file name
    // or the page above.
    for (const Berichtsinhalt::Seite& seite : inhalt.seiten) {
        text += '\n' + seite.titel + '\n';
        for (const Feld& angabe : seite.angaben)
            text += Zeile(angabe);
    }
    if (!inhalt.weitere.empty()) {
        text += "\nWeitere Angaben\n";
        for (const Feld& angabe : inhalt.weitere)
            text += Zeile(angabe);
    }
    return text;
}
