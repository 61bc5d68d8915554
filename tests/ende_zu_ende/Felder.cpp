/*
 * Turns the widgets of a window into plain strings that a test can compare in one step. The Lies
 * functions fetch line edits by object name through Feld and Element, so a wrong name or widget
 * type throws instead of yielding text. The PrintTo overloads are found by GoogleTest when a
 * comparison fails, and all of them print through Zeige.
 */
#include "Felder.h"

#include <QLineEdit>
#include <QTabWidget>

#include <ostream>
#include <stdexcept>

namespace {

// A missing widget means the form and the tests disagree; that must fail loudly, not read as
// an empty field.
template <typename Art> const Art& Element(const QWidget& fenster, const QString& name) {
    const auto* element = fenster.findChild<const Art*>(name);
    if (!element)
        throw std::logic_error("kein Element " + name.toStdString());
    return *element;
}

std::string Feld(const QWidget& fenster, const QString& name) {
    return Element<QLineEdit>(fenster, name).text().toStdString();
}

void Zeige(std::ostream& aus, std::initializer_list<const std::string*> felder) {
    // The opening brace serves as the first separator and the comma as every later one, so fields
    // a and b print as {"a", "b"}. The quotes keep an empty field visible.
    const char* trenner = "{";
    for (const auto* feld : felder) {
        aus << trenner << '"' << *feld << '"';
        trenner = ", ";
    }
    aus << '}';
}

} // namespace

Allgemein LiesAllgemein(const QWidget& fenster) {
    // The widget numbers do not follow the member order: format comes from EditG5, then groesse to
    // tonspuren from EditG1 to EditG4.
    return {Feld(fenster, "EditG5"), Feld(fenster, "EditG1"), Feld(fenster, "EditG2"),
            Feld(fenster, "EditG3"), Feld(fenster, "EditG4")};
}

Videoseite LiesVideoseite(const QWidget& fenster) {
    return {Feld(fenster, "EditV1"), Feld(fenster, "EditV2"), Feld(fenster, "EditV3"),
            Feld(fenster, "EditV4"), Feld(fenster, "EditV5")};
}

Tonseite LiesTonseite(const QWidget& fenster, int nummer) {
    // Page number first, field number second: nummer 2 reads EditA21, EditA22 and EditA23.
    const QString stamm = QStringLiteral("EditA%1").arg(nummer);
    return {Feld(fenster, stamm + '1'), Feld(fenster, stamm + '2'), Feld(fenster, stamm + '3')};
}

std::vector<std::string> SichtbareSeiten(const QWidget& fenster) {
    const auto& seiten = Element<QTabWidget>(fenster, QStringLiteral("PageMain"));
    std::vector<std::string> titel;
    for (int i = 0; i < seiten.count(); ++i)
        if (seiten.isTabVisible(i))
            titel.push_back(seiten.tabText(i).toStdString());
    return titel;
}

std::string Dateifeld(const QWidget& fenster) {
    return Feld(fenster, "DateiEdit");
}

void PrintTo(const Allgemein& f, std::ostream* aus) {
    Zeige(*aus, {&f.format, &f.groesse, &f.bitrate, &f.spieldauer, &f.tonspuren});
}

void PrintTo(const Videoseite& f, std::ostream* aus) {
    Zeige(*aus, {&f.codec, &f.bildgroesse, &f.bitrate, &f.seitenverhaeltnis, &f.bilder});
}

void PrintTo(const Tonseite& f, std::ostream* aus) {
    Zeige(*aus, {&f.codec, &f.bitrate, &f.eigenschaften});
}
