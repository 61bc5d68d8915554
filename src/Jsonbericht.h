#pragma once
// One file's report as a JSON object, in the shape docs/bericht.schema.json describes (its
// version is Jsonbericht::Schemaversion): what --json prints, one object per file in an array.

#include "Berichtsinhalt.h"

#include <optional>
#include <string>

namespace Jsonbericht {

inline constexpr int Schemaversion = 1;

// The object of a file analysed (`inhalt`), or of one that was not, with its reason (`fehler`);
// all on one line. Texts that are no UTF-8 (a file name's bytes) have each bad byte replaced by
// U+FFFD.
std::string Objekt(const std::string& pfad, const std::optional<Berichtsinhalt>& inhalt,
                   const std::string& fehler);

// `text` as a JSON string, quotes included.
std::string Zeichenkette(const std::string& text);

} // namespace Jsonbericht
