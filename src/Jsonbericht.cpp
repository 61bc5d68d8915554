/*
 * Builds the JSON text of one file's report by joining strings, with no state kept between calls.
 * Objekt writes the frame and sorts the pages, Liste and Wert write the fields, and every text
 * taken from the arguments goes through Zeichenkette, which quotes and escapes it.
 */
#include "Jsonbericht.h"

#include <QString>

#include <cstdio>

namespace Jsonbericht {

std::string Zeichenkette(const std::string& text) {
    // The round trip leaves valid UTF-8 only, so the loop can copy bytes from 0x80 up unchanged.
    const std::string utf8 =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
    std::string json = "\"";
    for (const char zeichen : utf8) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters below.
        const auto byte = static_cast<unsigned char>(zeichen);
        if (zeichen == '"' || zeichen == '\\') {
            json += '\\';
            json += zeichen;
        } else if (byte < 0x20) {
            char maskiert[8];
            std::snprintf(maskiert, sizeof maskiert, "\\u%04x", byte);
            json += maskiert;
        } else {
            json += zeichen;
        }
    }
    return json + '"';
}

namespace {

using Feld = Berichtsinhalt::Feld;

std::string Wert(const Feld& angabe) {
    std::string json = "{\"beschriftung\":" + Zeichenkette(angabe.beschriftung) + ",\"wert\":";
    // No value gives null, while a value that is set but empty gives "".
    json += angabe.wert ? Zeichenkette(*angabe.wert) : "null";
    json += ",\"quelle\":";
    json += angabe.quelle.empty() ? "null" : Zeichenkette(angabe.quelle);
    return json + '}';
}

std::string Liste(const std::vector<Feld>& angaben) {
    std::string json = "[";
    for (std::size_t i = 0; i < angaben.size(); ++i)
        json += (i > 0 ? "," : "") + Wert(angaben[i]);
    return json + ']';
}

} // namespace

std::string Objekt(const std::string& pfad, const std::optional<Berichtsinhalt>& inhalt,
                   const std::string& fehler) {
    std::string json = "{\"version\":" + std::to_string(Schemaversion) +
                       ",\"pfad\":" + Zeichenkette(pfad) +
                       ",\"analysiert\":" + (inhalt ? "true" : "false");
    if (!fehler.empty())
        json += ",\"fehler\":" + Zeichenkette(fehler);
    if (inhalt) {
        json += ",\"gekuerzt\":";
        json += inhalt->gekuerzt ? "true" : "false";
        json += ",\"seiten\":[";
        bool erste = true;
        std::string tonspuren;
        for (const Berichtsinhalt::Seite& seite : inhalt->seiten) {
            const std::string objekt = "{\"titel\":" + Zeichenkette(seite.titel) +
                                       ",\"felder\":" + Liste(seite.angaben) + '}';
            // Audio pages are collected apart and leave `erste` alone, so each array gets its own
            // commas.
            if (seite.titel.starts_with("Audio ")) {
                tonspuren += (tonspuren.empty() ? "" : ",") + objekt;
                continue;
            }
            json += (erste ? "" : ",") + objekt;
            erste = false;
        }
        json += "],\"tonspuren\":[" + tonspuren + "],\"weitere\":" + Liste(inhalt->weitere);
    }
    return json + '}';
}

} // namespace Jsonbericht
