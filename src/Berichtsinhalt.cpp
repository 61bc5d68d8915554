#include "Berichtsinhalt.h"

#include "GanzeZahl.h"

#include <array>

namespace {

using Angabe = Berichtsinhalt::Angabe;

// The source of a field composed from parameter `name`, asked only beside a value.
std::string QuelleVon(const Abfrage& q, int art, int nummer, const std::string& name,
                      const Befund::Text& wert) {
    if (!wert || wert->empty())
        return {};
    return q(art, nummer, (name + "_Source").c_str());
}

// A rate field shows the exact rate, else the estimate.
std::string RatenquelleVon(const Abfrage& q, int art, int nummer, const Befund::Text& wert) {
    const bool genau = !q(art, nummer, "Bitrate").empty();
    return QuelleVon(q, art, nummer, genau ? "Bitrate" : "BitRate_String", wert);
}

Berichtsinhalt::Seite Tonseite(const Abfrage& q, int n, const Befund::Tonseite& ton) {
    return {"Audio " + std::to_string(n + 1),
            {{"Codec", ton.codec, QuelleVon(q, 2, n, "Codec", ton.codec)},
             {"Bitrate", ton.bitrate, RatenquelleVon(q, 2, n, ton.bitrate)},
             {"Eigensch.", ton.eigenschaften,
              QuelleVon(q, 2, n, "SamplingRate_String", ton.eigenschaften)}}};
}

// A fact the header states, as the library answers it.
Angabe Weitere(const Abfrage& q, const char* beschriftung, int art, const char* name) {
    const std::string wert = q(art, 0, name);
    return {beschriftung, wert, QuelleVon(q, art, 0, name, wert)};
}

} // namespace

Berichtsinhalt SetzeBerichtsinhaltZusammen(const Befund& befund, const Abfrage& q,
                                           bool spieldauerGemessen) {
    Berichtsinhalt inhalt;
    inhalt.gekuerzt = q(0, 0, "Cut") == "1";
    inhalt.seiten.push_back(
        {"General",
         {{"Format", befund.EditG5, QuelleVon(q, 0, 0, "Format_String", befund.EditG5)},
          {"Dateigröße", befund.EditG1, QuelleVon(q, 0, 0, "FileSize_String4", befund.EditG1)},
          {"Spieldauer", befund.EditG3,
           spieldauerGemessen && befund.EditG3 && !befund.EditG3->empty()
               ? "Measured"
               : QuelleVon(q, 0, 0, "PlayTime_String1", befund.EditG3)},
          {"Bitrate", befund.EditG2, QuelleVon(q, 0, 0, "OveralBitrate_String", befund.EditG2)},
          {"Tonspuren", befund.EditG4, QuelleVon(q, 0, 0, "AudioCount", befund.EditG4)}}});
    if (befund.videoseite)
        inhalt.seiten.push_back(
            {"Video",
             {{"Codec", befund.EditV1, QuelleVon(q, 1, 0, "Codec", befund.EditV1)},
              {"Bitrate", befund.EditV3, RatenquelleVon(q, 1, 0, befund.EditV3)},
              {"Bildgröße", befund.EditV2, QuelleVon(q, 1, 0, "Width", befund.EditV2)},
              {"Bilder/s", befund.EditV5, QuelleVon(q, 1, 0, "FrameRate", befund.EditV5)},
              {"AspectRatio", befund.EditV4, QuelleVon(q, 1, 0, "AspectRatio", befund.EditV4)}}});
    for (int n = 0; n < befund.tonseiten; ++n)
        inhalt.seiten.push_back(Tonseite(q, n, befund.ton[static_cast<std::size_t>(n)]));
    // The window has pages for four tracks; the report goes on where the count does.
    const int tonspuren = GanzeZahl(befund.EditG4.value_or("")).value_or(0);
    if (befund.tonseiten == static_cast<int>(befund.ton.size())) {
        for (int n = befund.tonseiten; n < tonspuren; ++n) {
            Befund::Tonseite ton;
            SetzeTonseiteZusammen(q, n, ton);
            inhalt.seiten.push_back(Tonseite(q, n, ton));
        }
    }
    if (!befund.EditG4)
        return inhalt;
    if (befund.videoseite) {
        inhalt.weitere.push_back(Weitere(q, "Profil", 1, "Format_Profile"));
        inhalt.weitere.push_back(Weitere(q, "Bittiefe", 1, "BitDepth"));
        inhalt.weitere.push_back(Weitere(q, "HDR", 1, "HDR_Format"));
    }
    // One per track in their order, "?" for a track that names none; empty where none does.
    std::string sprachen;
    bool bekannt = false;
    for (int n = 0; n < tonspuren; ++n) {
        const std::string sprache = q(2, n, "Language");
        bekannt = bekannt || !sprache.empty();
        sprachen += (n > 0 ? ", " : "") + (sprache.empty() ? std::string("?") : sprache);
    }
    inhalt.weitere.push_back(
        {"Sprachen", bekannt ? sprachen : std::string(), bekannt ? "Header" : ""});
    inhalt.weitere.push_back(Weitere(q, "Untertitelspuren", 0, "TextCount"));
    inhalt.weitere.push_back(Weitere(q, "Kapitel", 0, "ChapterCount"));
    return inhalt;
}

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

std::string Zeile(const Angabe& angabe) {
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
    for (const Berichtsinhalt::Seite& seite : inhalt.seiten) {
        text += '\n' + seite.titel + '\n';
        for (const Angabe& angabe : seite.angaben)
            text += Zeile(angabe);
    }
    if (!inhalt.weitere.empty()) {
        text += "\nWeitere Angaben\n";
        for (const Angabe& angabe : inhalt.weitere)
            text += Zeile(angabe);
    }
    return text;
}
