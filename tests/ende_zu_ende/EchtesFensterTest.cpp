// The main path as a user takes it: a shown window on an X server, the "Öffnen" button, Qt's
// own file dialog with the AVI fixture's path typed into it, and our real MediaInfo.so.

#include "Analysewarten.h"
#include "Attrappen.h"
#include "Felder.h"
#include "InfoLesen.h"
#include "Sollwerte.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

bool HatAnzeige() {
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

QFileDialog* OffenerDateidialog() {
    for (QWidget* fenster : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(fenster); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(EchtesFenster, OeffnetDieAviUeberQtsDateidialog) {
    if (!HatAnzeige())
        GTEST_SKIP() << "kein X-Server (DISPLAY ist leer)";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");

    const std::string avi = std::string(FIXTURE_ORDNER) + "/xvid_mp3.avi";
    auto meldung = std::make_unique<Meldungsattrappe>();
    const Meldungsattrappe& meldungen = *meldung;
    TForm1 fenster(std::make_unique<QtOeffnendialog>(), std::move(meldung));
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    ASSERT_EQ(DllVersion, 5);

    // The dialog runs its own modal loop inside the click; this runs in that loop. Keys count
    // only once the dialog has the keyboard: until then Qt's dialog writes the name of the
    // file its list selects over what was typed, as it does while the user is elsewhere.
    bool getippt = false;
    QTimer::singleShot(0, &fenster, [&] {
        QFileDialog* dialog = OffenerDateidialog();
        auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (!name || !QTest::qWaitForWindowActive(dialog) || !name->hasFocus()) {
            // Ends the modal loop, whatever it is, so the failure below is reported.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        QTest::keyClicks(name, QString::fromStdString(avi));
        QTest::keyClick(name, Qt::Key_Return);
        getippt = true;
    });
    QTest::mouseClick(fenster.findChild<QPushButton*>("Button1"), Qt::LeftButton);

    ASSERT_TRUE(getippt) << "kein aktiver Qt-Dateidialog mit Namensfeld im Fokus";
    ASSERT_TRUE(WarteAufDieAnalyse(fenster));
    EXPECT_EQ(OffenerDateidialog(), nullptr);
    EXPECT_EQ(DateiName, avi);
    EXPECT_TRUE(meldungen.texte.empty());
    EXPECT_EQ(Dateifeld(fenster), "xvid_mp3.avi");
    EXPECT_EQ(LiesAllgemein(fenster), SollAllgemein("xvid_mp3.avi", 5));
    EXPECT_EQ(LiesVideoseite(fenster), SollVideoseite("xvid_mp3.avi").value());
    EXPECT_EQ(LiesTonseite(fenster, 1), SollTonseiten("xvid_mp3.avi").at(0));
    EXPECT_EQ(SichtbareSeiten(fenster), (std::vector<std::string>{"General", "Video", "Audio 1"}));
}

} // namespace
