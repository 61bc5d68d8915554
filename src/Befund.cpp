#include "Befund.h"

#include "GanzeZahl.h"

#include <stdexcept>

namespace {

int AlsZahl(const std::string& text) {
    const auto zahl = GanzeZahl(text);
    if (!zahl)
        throw KeineZahl("keine Zahl: " + text);
    return *zahl;
}

Abfrage FrageAn(Befundquelle& quelle) {
    return [&quelle](int art, int nummer, const char* parameter) {
        return quelle.Q(art, nummer, parameter);
    };
}

void SetzeVideoseiteZusammen(Befundquelle& quelle, const std::string& fourCC, Befund& befund) {
    befund.videoseite = true;
    const std::string codec = quelle.Q(1, 0, "Codec");
    befund.EditV1 = codec.empty() ? quelle.Q(1, 0, "Codec_String")
                                  : codec + ": " + quelle.Q(1, 0, "Codec_String");
    if (befund.EditV1->empty() && fourCC == "VDRM")
        befund.EditV1 = "VirtualDub Frameserver";

    const std::string breite = quelle.Q(1, 0, "Width");
    befund.EditV2 = breite + " x " + quelle.Q(1, 0, "Height");

    SetzeVideobitrateZusammen(FrageAn(quelle), befund.EditV3);

    befund.EditV4 = quelle.Q(1, 0, "AspectRatio");
    const std::string verhaeltnis = quelle.Q(1, 0, "AspectRatio_String");
    if (!verhaeltnis.empty())
        *befund.EditV4 += " (" + verhaeltnis + ")";

    befund.EditV5 = quelle.Q(1, 0, "FrameRate");
}

} // namespace

void SetzeTonseiteZusammen(const Abfrage& q, int n, Befund::Tonseite& seite) {
    const std::string codec = q(2, n, "Codec");
    seite.codec = codec.empty() ? "?" : codec;
    *seite.codec += ": " + q(2, n, "Codec_String");
    SetzeTonbitrateZusammen(q, n, seite.bitrate);
    const std::string abtastrate = q(2, n, "SamplingRate_String");
    const std::string kanaele = q(2, n, "Channels");
    seite.eigenschaften = abtastrate + " / " + kanaele + "ch " + q(2, n, "ChannelMode");
}

void SetzeVideobitrateZusammen(const Abfrage& q, Befund::Text& bitrate) {
    bitrate = q(1, 0, "Bitrate");
    if (bitrate->empty())
        bitrate = q(1, 0, "BitRate_String");
    const std::string modus = q(1, 0, "BitRate_Mode");
    if (!modus.empty())
        *bitrate += " (" + modus + ")";
    if (bitrate->find('-') != std::string::npos)
        bitrate->clear();
}

void SetzeTonbitrateZusammen(const Abfrage& q, int n, Befund::Text& bitrate) {
    bitrate = q(2, n, "Bitrate");
    if (bitrate->empty())
        bitrate = q(2, n, "BitRate_String");
}

bool SetzeBefundZusammen(Befundquelle& quelle, std::uint8_t generation, Befund& befund) {
    std::string fourCC;
    std::string format = quelle.Q(0, 0, "Format");
    if (!format.empty()) {
        if (format == "RIFF") {
            const auto formtyp = quelle.RiffFormtyp();
            if (!formtyp)
                return false;
            fourCC = *formtyp;
            format += "-" + fourCC;
        }
        befund.EditG5 = format + ": " + quelle.Q(0, 0, "Format_String");
    } else {
        befund.EditG5 = quelle.Q(0, 0, "Format_String");
    }
    befund.EditG1 = quelle.Q(0, 0, "FileSize_String4");
    befund.EditG2 = quelle.Q(0, 0, "OveralBitrate_String");
    befund.EditG3 = quelle.Q(0, 0, "PlayTime_String1");
    format = format.substr(0, 4);
    if (befund.EditG3->empty() && format == "MPEG")
        befund.EditG3 = quelle.SpieldauerAusSkript(befund);

    int videos = 0;
    int tonspuren = 0;
    if (generation == 4) {
        videos = AlsZahl(quelle.Q(0, 0, "VideoCount"));
        tonspuren = AlsZahl(quelle.Q(0, 0, "AudioCount"));
        befund.EditG4 = std::to_string(tonspuren);
    } else {
        // This generation shows the count as the library wrote it, before reading it.
        befund.EditG4 = quelle.Q(0, 0, "AudioCount");
        tonspuren = AlsZahl(*befund.EditG4);
        videos = AlsZahl(quelle.Q(0, 0, "VideoCount"));
    }

    if (videos > 0)
        SetzeVideoseiteZusammen(quelle, fourCC, befund);
    for (int n = 0; n < static_cast<int>(befund.ton.size()) && tonspuren > n; ++n) {
        befund.tonseiten = n + 1;
        SetzeTonseiteZusammen(FrageAn(quelle), n, befund.ton[static_cast<std::size_t>(n)]);
    }
    return true;
}
