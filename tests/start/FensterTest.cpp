// The window as it opens: stored layout, captions after start-up, visible tabs, and the
// status line when no media library can be found (this test has none on its search path).

#include "InfoLesen.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a new TForm1 for each test, so no test sees another's changes to the window. It stays
// hidden unless the test calls show(). As for any widget, a QApplication must exist first.
class Fenster : public testing::Test {
  protected:
    // Searches all levels below the window by object name and type, so a control of another class
    // counts as missing. It uses EXPECT because ASSERT cannot leave a function that returns a
    // value; after the reported failure the caller gets null.
    template <typename Art> Art* Element(const char* name) {
        auto* element = fenster.findChild<Art*>(QString::fromUtf8(name));
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    TForm1 fenster;
};

TEST_F(Fenster, TitelGroesseUndPosition) {
    EXPECT_EQ(fenster.windowTitle(), "Spurlupe");
    EXPECT_EQ(fenster.size(), QSize(337, 162));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(fenster.minimumSize(), fenster.maximumSize()) << "nicht veränderbar";
    EXPECT_EQ(fenster.pos(), QPoint(100, 100));
    const auto flaggen = fenster.windowFlags();
    EXPECT_TRUE(flaggen & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flaggen & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flaggen & Qt::WindowMaximizeButtonHint);
}

TEST_F(Fenster, OhneBibliothekRoteStatuszeile) {
    const auto* status = Element<QLabel>("Label1");
    EXPECT_EQ(status->text(), "Keine MediaInfo.Dll gefunden.");
    // Pure red is the colour for a light palette; on a dark one the error text is a lighter red.
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(status->alignment(), Qt::AlignCenter);
    EXPECT_EQ(DllVersion, 0);
}

TEST_F(Fenster, ProgPfadIstDerOrdnerDesProgramms) {
    // The link leads to the running test binary, so its folder is expected, not the working
    // directory. Paths compare part by part: a slash at the end of ProgPfad would make them
    // differ.
    EXPECT_EQ(std::filesystem::path(ProgPfad),
              std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST_F(Fenster, NurGeneralIstSichtbarUndAktiv) {
    auto* seiten = Element<QTabWidget>("PageMain");
    // Both lists follow the page order, so index i means the same page in titel, namen and the tab
    // widget.
    const QStringList titel{"General", "Video", "Audio 1", "Audio 2", "Audio 3", "Audio 4"};
    const QStringList namen{"TabGeneral", "TabVideo",  "TabAudio1",
                            "TabAudio2",  "TabAudio3", "TabAudio4"};
    // Hidden tabs still count: all six pages exist from the start, though just the first is
    // visible.
    ASSERT_EQ(seiten->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seiten->tabText(i), titel[i]);
        EXPECT_EQ(seiten->widget(i)->objectName(), namen[i]);
        EXPECT_EQ(seiten->isTabVisible(i), i == 0) << titel[i].toStdString();
    }
    EXPECT_EQ(seiten->currentWidget()->objectName(), "TabGeneral");
    // The tab bar is measured after show(), when style and layout have been applied.
    fenster.show();
    const auto* leiste = seiten->tabBar();
    // This is the space the style adds beside a tab's text; text and space together must fit into
    // the tab.
    const int rand = leiste->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, leiste);
    // Only the first tab is visible and can be measured. The loop holds the other titles to the
    // same 55 pixels, so they will not be cut when their pages appear.
    EXPECT_EQ(leiste->tabRect(0).width(), 55);
    for (int i = 0; i < 6; ++i) {
        EXPECT_LE(leiste->fontMetrics().horizontalAdvance(titel[i]) + rand, 55)
            << titel[i].toStdString() << " würde gekürzt";
    }
}

// Positions count from the parent widget, not the window, which is why edits on different pages
// share the same numbers.
struct Steuerelement {
    const char* name;
    int links, oben, breite, hoehe;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second testing::Test base.
class Anordnung : public Fenster, public testing::WithParamInterface<Steuerelement> {};

TEST_P(Anordnung, StehtWoDasLayoutEsSagt) {
    const auto& soll = GetParam();
    // QWidget matches a control of any class, so one test serves the tabs, the button, edits,
    // labels and the frame.
    auto* element = Element<QWidget>(soll.name);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->geometry(), QRect(soll.links, soll.oben, soll.breite, soll.hoehe));
}

// The window's own controls and, for each page, its grid (edits are 21 high).
INSTANTIATE_TEST_SUITE_P(
    Layout, Anordnung,
    testing::Values(
        Steuerelement{"PageMain", 0, 0, 337, 97}, Steuerelement{"Button1", 0, 104, 62, 25},
        Steuerelement{"DateiEdit", 64, 106, 273, 21}, Steuerelement{"Bevel1", 0, 136, 337, 25},
        Steuerelement{"Label1", 6, 142, 323, 13}, Steuerelement{"EditG5", 60, 0, 269, 21},
        Steuerelement{"EditG1", 60, 24, 100, 21}, Steuerelement{"EditG3", 230, 24, 100, 21},
        Steuerelement{"EditG2", 60, 48, 100, 21}, Steuerelement{"EditG4", 230, 48, 100, 21},
        Steuerelement{"EditV1", 60, 0, 269, 21}, Steuerelement{"EditV3", 60, 24, 100, 21},
        Steuerelement{"EditV2", 230, 24, 100, 21}, Steuerelement{"EditV5", 60, 48, 100, 21},
        Steuerelement{"EditV4", 230, 48, 100, 21}, Steuerelement{"EditA11", 60, 0, 269, 21},
        Steuerelement{"EditA12", 60, 24, 100, 21}, Steuerelement{"EditA13", 230, 24, 100, 21},
        Steuerelement{"EditA23", 230, 24, 100, 21}, Steuerelement{"EditA33", 229, 24, 100, 21},
        Steuerelement{"EditA41", 60, 0, 269, 21}, Steuerelement{"EditA42", 60, 24, 100, 21},
        Steuerelement{"EditA43", 229, 24, 100, 21}),
    [](const auto& info) { return std::string(info.param.name); });

// A label sits 4 pixels below the top of the edit in its row: edits at 0, 24 and 48 have labels at
// 4, 28 and 52.
struct Beschriftung {
    const char* label;
    const char* text;
    int links, oben;
};

class Beschriftungen : public Fenster, public testing::WithParamInterface<Beschriftung> {};

TEST_P(Beschriftungen, TragenIhrenTextUndSindSoBreitWieEr) {
    const auto& soll = GetParam();
    auto* label = Element<QLabel>(soll.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8(soll.text));
    EXPECT_EQ(label->pos(), QPoint(soll.links, soll.oben));
    EXPECT_EQ(label->height(), 13);
    // The width depends on the font, so the table has none and the label is compared with its own
    // size hint.
    EXPECT_EQ(label->width(), label->sizeHint().width());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// The label's name becomes part of the test name, so each may stand in the table only once.
INSTANTIATE_TEST_SUITE_P(
    Labels, Beschriftungen,
    testing::Values(
        Beschriftung{"LabelG5", "Format", 0, 4}, Beschriftung{"LabelG1", "Dateigröße", 0, 28},
        Beschriftung{"LabelG3", "Spieldauer", 166, 28}, Beschriftung{"LabelG2", "Bitrate", 0, 52},
        Beschriftung{"LabelG4", "Tonspuren", 166, 52}, Beschriftung{"LabelV1", "Codec", 0, 4},
        Beschriftung{"LabelV4", "Bitrate", 0, 28}, Beschriftung{"LabelV2", "Bildgröße", 166, 28},
        Beschriftung{"LabelV7", "Bilder/s", 0, 52}, Beschriftung{"LabelV5", "AspectRatio", 166, 52},
        Beschriftung{"LabelA11", "Codec", 0, 4}, Beschriftung{"LabelA22", "Bitrate", 0, 28},
        Beschriftung{"LabelA33", "Eigensch.", 166, 28}, Beschriftung{"LabelA41", "Codec", 0, 4},
        Beschriftung{"LabelA43", "Eigensch.", 166, 28}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Fenster, BeschriftungenPassenVorIhreFelder) {
    // The widths below are measured in the font in use, so the check means something only at the
    // intended size of 11 pixels.
    EXPECT_EQ(QFontInfo(fenster.font()).pixelSize(), 11);
    for (auto* label : fenster.findChildren<QLabel*>()) {
        // The status line has no edit to its right and may run across the window.
        if (label->objectName() == "Label1")
            continue;
        // Left labels end before the edits at 60, right ones before those at 229.
        const int grenze = label->x() == 0 ? 60 : 229;
        // Right labels start at 166, which leaves them 229 - 166 = 63 pixels. 229 is the smaller
        // of the two positions, 229 and 230, at which right edits begin. The message names the
        // font family, since another font can change the width.
        EXPECT_LE(label->x() + label->width(), grenze)
            << label->text().toStdString() << " in "
            << QFontInfo(label->font()).family().toStdString();
    }
}

TEST_F(Fenster, ButtonEditsUndRahmen) {
    EXPECT_EQ(Element<QPushButton>("Button1")->text(), "Öffnen");
    auto* rahmen = Element<QFrame>("Bevel1");
    EXPECT_EQ(rahmen->frameShape(), QFrame::Panel);
    EXPECT_EQ(rahmen->frameShadow(), QFrame::Raised);
    for (auto* feld : fenster.findChildren<QLineEdit*>()) {
        EXPECT_TRUE(feld->text().isEmpty()) << feld->objectName().toStdString();
        EXPECT_FALSE(feld->isReadOnly());
    }
    // One box for the file, five each for General and Video and three on each of four audio pages
    // make 23. The count also keeps the loop above from passing on an empty list.
    EXPECT_EQ(fenster.findChildren<QLineEdit*>().size(), 1 + 5 + 5 + 4 * 3);
}

// A screen reader names each edit box by the label in front of it ("Spieldauer: 00:00:02.040"),
// not just "edit"; the box beside "Öffnen" has no label and stays unnamed. The keyboard reaches
// every box and the button.
TEST_F(Fenster, JedesFeldHeisstWieDieBeschriftungDavor) {
    const auto labels = fenster.findChildren<QLabel*>();
    for (auto* feld : fenster.findChildren<QLineEdit*>()) {
        // TabFocus is one bit of the policy, so stronger policies that include it pass too.
        EXPECT_TRUE(feld->focusPolicy() & Qt::TabFocus) << feld->objectName().toStdString();
        if (feld->objectName() == "DateiEdit")
            continue;
        // Finds the nearest label to the left on the same page and row. For EditG3 at 230, 24 both
        // LabelG1 at 0, 28 and LabelG3 at 166, 28 fit, and the larger x picks LabelG3. A label
        // moved off the 4-pixel offset would no longer be found.
        const QLabel* davor = nullptr;
        for (const QLabel* label : labels)
            if (label->parentWidget() == feld->parentWidget() && label->y() == feld->y() + 4 &&
                label->x() < feld->x() && (davor == nullptr || label->x() > davor->x()))
                davor = label;
        ASSERT_NE(davor, nullptr) << feld->objectName().toStdString();
        // Qt owns the returned interface, so it is not deleted here.
        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(feld);
        ASSERT_NE(zugang, nullptr);
        EXPECT_EQ(zugang->text(QAccessible::Name), davor->text())
            << feld->objectName().toStdString();
    }
    EXPECT_TRUE(Element<QPushButton>("Button1")->focusPolicy() & Qt::TabFocus);
}

} // namespace
