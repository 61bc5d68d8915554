#pragma once
// What the window shows, read from its widgets by their names in the form, so the end-to-end
// tests compare it with the true values of a file as a whole.

#include <QWidget>

#include <iosfwd>
#include <string>
#include <vector>

// The general page's fields.
struct Allgemein {
    std::string format, groesse, bitrate, spieldauer, tonspuren;
    bool operator==(const Allgemein&) const = default;
};

// The video page's fields: codec, frame size, bit rate, aspect ratio, frame rate.
struct Videoseite {
    std::string codec, bildgroesse, bitrate, seitenverhaeltnis, bilder;
    bool operator==(const Videoseite&) const = default;
};

// One audio page's fields: codec, bit rate, properties.
struct Tonseite {
    std::string codec, bitrate, eigenschaften;
    bool operator==(const Tonseite&) const = default;
};

Allgemein LiesAllgemein(const QWidget& fenster);
Videoseite LiesVideoseite(const QWidget& fenster);
Tonseite LiesTonseite(const QWidget& fenster, int nummer); // nummer 1 to 4

// Titles of the pages whose tabs are visible, left to right.
std::vector<std::string> SichtbareSeiten(const QWidget& fenster);

// The file name field below the pages.
std::string Dateifeld(const QWidget& fenster);

void PrintTo(const Allgemein& felder, std::ostream* aus);
void PrintTo(const Videoseite& felder, std::ostream* aus);
void PrintTo(const Tonseite& felder, std::ostream* aus);
