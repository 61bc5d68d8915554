/*
 * Builds the texts the tests expect in the window out of recorded facts, looked up by file name,
 * stream kind, stream number and parameter. The general page depends on the library generation,
 * while the video and audio pages exist only as far as the recorded stream counts say. The joining
 * rules here must match those of the window, down to blanks and brackets, because the results are
 * compared as whole structs.
 */
#include "Sollwerte.h"

#include "fixture_facts.h"

#include <algorithm>

namespace {

// An unrecorded count is empty and means 0; std::stoi would throw on it.
int Anzahl(const std::string& text) {
    return text.empty() ? 0 : std::stoi(text);
}

std::string Allgemeines(const std::string& datei, const char* parameter) {
    return fact(datei, FactKind::General, 0, parameter);
}

// The RIFF form type the window reads from the file itself, for RIFF files only.
std::string RiffForm(const std::string& datei) {
    return Allgemeines(datei, "Format") == "RIFF" ? fact(datei, FactKind::File, 0, "RiffForm")
                                                  : std::string();
}

std::string MitKlammer(std::string text, const std::string& zusatz) {
    return zusatz.empty() ? text : text + " (" + zusatz + ")";
}

} // namespace

Allgemein SollAllgemein(const std::string& datei, int generation) {
    Allgemein soll;
    std::string format = Allgemeines(datei, "Format");
    if (format.empty()) {
        soll.format = Allgemeines(datei, "Format_String");
    } else {
        // A RIFF file shows its form type too: with the form VDRM the prefix becomes "RIFF-VDRM".
        if (format == "RIFF")
            format += "-" + RiffForm(datei);
        soll.format = format + ": " + Allgemeines(datei, "Format_String");
    }
    soll.groesse = Allgemeines(datei, "FileSize_String4");
    soll.bitrate = Allgemeines(datei, "OveralBitrate_String");
    soll.spieldauer = Allgemeines(datei, "PlayTime_String1");
    // The script's play time is only a fallback, taken when the general one is empty.
    if (soll.spieldauer.empty() && format.starts_with("MPEG") && generation == 5)
        soll.spieldauer = fact(datei, FactKind::Script, 0, "PlayTime_String1");
    // The 0.4 generation shows the count as the number it read, the 0.5 one the text as answered.
    const std::string tonspuren = Allgemeines(datei, "AudioCount");
    // An empty count therefore stays empty with generation 5 but becomes "0" with generation 4.
    soll.tonspuren = generation == 5 ? tonspuren : std::to_string(Anzahl(tonspuren));
    return soll;
}

std::optional<Videoseite> SollVideoseite(const std::string& datei) {
    if (Anzahl(Allgemeines(datei, "VideoCount")) == 0)
        return std::nullopt;
    auto video = [&](const char* parameter) { return fact(datei, FactKind::Video, 0, parameter); };
    Videoseite soll;
    const std::string codec = video("Codec");
    soll.codec = codec.empty() ? video("Codec_String") : codec + ": " + video("Codec_String");
    // Reached with an empty text only if both codec facts are empty, since a known codec always
    // adds ": ".
    if (soll.codec.empty() && RiffForm(datei) == "VDRM")
        soll.codec = "VirtualDub Frameserver";
    soll.bildgroesse = video("Width") + " x " + video("Height");
    const std::string bitrate = video("Bitrate");
    soll.bitrate =
        MitKlammer(bitrate.empty() ? video("BitRate_String") : bitrate, video("BitRate_Mode"));
    // A hyphen anywhere, even in the bracketed mode, empties the whole field, so this check has to
    // follow the joining.
    if (soll.bitrate.find('-') != std::string::npos)
        soll.bitrate.clear();
    soll.seitenverhaeltnis = MitKlammer(video("AspectRatio"), video("AspectRatio_String"));
    soll.bilder = video("FrameRate");
    return soll;
}

std::vector<Tonseite> SollTonseiten(const std::string& datei) {
    std::vector<Tonseite> seiten;
    // Six recorded tracks give four pages, n running from 0 to 3, whereas LiesTonseite counts its
    // pages from 1.
    const int spuren = std::min(4, Anzahl(Allgemeines(datei, "AudioCount")));
    for (int n = 0; n < spuren; ++n) {
        auto ton = [&](const char* parameter) {
            return fact(datei, FactKind::Audio, n, parameter);
        };
        const std::string codec = ton("Codec");
        const std::string bitrate = ton("Bitrate");
        // The separators stay even where facts are empty: without a codec the first field starts
        // with "?: ".
        seiten.push_back(
            {(codec.empty() ? "?" : codec) + ": " + ton("Codec_String"),
             bitrate.empty() ? ton("BitRate_String") : bitrate,
             ton("SamplingRate_String") + " / " + ton("Channels") + "ch " + ton("ChannelMode")});
    }
    return seiten;
}
