// The window as people use it, in a real window on an X server, with keys typed through the
// X server (xdotool) as a keyboard types them: what the fields show, the window's keys, the
// report on the clipboard, the message box, Qt's German texts and the icon, as the program
// sets itself up (the tests' entry does it the same way). A recording fake library answers.
// Without DISPLAY the cases skip.

#include "Analysewarten.h"
#include "Bericht.h"
#include "Fensteraufbau.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool HatAnzeige() {
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Keys as the X server delivers them to the window that has the keyboard.
void Tippe(const QStringList& tasten) {
    QStringList argumente{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), argumente + tasten), 0);
}

struct Antwort {
    int art;
    int nummer;
    const char* parameter;
    const char* text;
};

// A file with a video stream and `tonspuren` audio tracks, whose texts are wider than their
// edit boxes.
std::vector<Antwort> LangeAntworten(const char* tonspuren) {
    return {
        {0, 0, "Format", "MPEG-4"},
        {0, 0, "Format_String",
         "MPEG-4 Part 14 mit einer recht langen Beschreibung des Containers"},
        {0, 0, "FileSize_String4", "1 234 567 890 Bytes (1,15 GiB)"},
        {0, 0, "OveralBitrate_String", "12 345 kbit/s gesamt"},
        {0, 0, "PlayTime_String1", "1 h 02 min 05 s 123 ms"},
        {0, 0, "VideoCount", "1"},
        {0, 0, "AudioCount", tonspuren},
        {1, 0, "Codec", "avc1"},
        {1, 0, "Codec_String", "H.264 / AVC / MPEG-4 Part 10 High Profile"},
        {1, 0, "Width", "1920"},
        {1, 0, "Height", "1080"},
        {1, 0, "Bitrate", "10 000 kbit/s"},
        {1, 0, "AspectRatio", "1.778"},
        {1, 0, "AspectRatio_String", "16:9"},
        {1, 0, "FrameRate", "23.976"},
        {2, 0, "Codec", "mp4a"},
        {2, 0, "Codec_String", "AAC LC"},
        {2, 0, "Bitrate", "128 kbit/s"},
        {2, 0, "SamplingRate_String", "44.1 kHz"},
        {2, 0, "Channels", "1"},
        {2, 0, "ChannelMode", "mono"},
        {2, 1, "Codec", "ac-3"},
        {2, 2, "Codec", "dtsc"},
    };
}

class Bedienung : public Fensteraufbau {
  protected:
    void SetUp() override {
        if (!HatAnzeige())
            GTEST_SKIP() << "kein X-Server (DISPLAY ist leer)";
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        fenster->show();
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    }

    void Antworte(const std::vector<Antwort>& antworten) {
        fake.Zuruecksetzen();
        for (const auto& a : antworten)
            fake.Abfrage(a.art, a.nummer, a.parameter, a.text);
    }
    void Oeffne(const std::string& name) {
        const fs::path datei = ordner.Pfad() / name;
        std::ofstream(datei) << "Inhalt";
        dialog->antworten.push_back(datei.string());
        fenster->Button1Click();
        ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    }
    template <typename T> T* Element(const char* name) const {
        return fenster->findChild<T*>(QString::fromLatin1(name));
    }
    QTabWidget* Seiten() const { return Element<QTabWidget>("PageMain"); }
    QString Seite() const { return Seiten()->tabText(Seiten()->currentIndex()); }
};

// What the window fills in shows from its first character, and so does a box the focus
// enters by the keyboard (its text selected, as Qt selects it); typing keeps its own cursor.
TEST_F(Bedienung, FelderZeigenDenAnfangIhresTextes) {
    Antworte(LangeAntworten("1"));
    Oeffne("Ein sehr langer Dateiname eines Films mit vielen Wörtern darin.mp4");
    ASSERT_TRUE(meldung->texte.empty());

    for (QLineEdit* feld : fenster->findChildren<QLineEdit*>()) {
        if (feld->text().isEmpty())
            continue;
        EXPECT_EQ(feld->cursorPosition(), 0) << feld->objectName().toStdString();
    }
    // The box that showed "4.1 kHz / 1ch mono": its start is at the box's left edge.
    QLineEdit* eigenschaften = Element<QLineEdit>("EditA13");
    EXPECT_EQ(eigenschaften->text(), "44.1 kHz / 1ch mono");
    EXPECT_LT(eigenschaften->fontMetrics().horizontalAdvance(eigenschaften->text()),
              eigenschaften->width() * 2)
        << "der Text soll breiter als sein Feld sein, aber nicht viel";

    // Into the long file name by the keyboard, then on to the "General" page's fields.
    Element<QPushButton>("Button1")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Element<QPushButton>("Button1")->hasFocus(); }));
    Tippe({QStringLiteral("Tab")});
    QLineEdit* dateiEdit = Element<QLineEdit>("DateiEdit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dateiEdit->hasFocus(); }));
    EXPECT_EQ(dateiEdit->selectedText(), dateiEdit->text());
    EXPECT_EQ(dateiEdit->cursorPosition(), 0);
    EXPECT_LE(dateiEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 4);

    Element<QLineEdit>("EditG5")->setFocus(Qt::OtherFocusReason);
    Tippe({QStringLiteral("Tab")});
    QLineEdit* groesse = Element<QLineEdit>("EditG1");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() != Element<QLineEdit>("EditG5"); }));
    auto* fokus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(fokus, nullptr);
    EXPECT_EQ(fokus->selectedText(), fokus->text()) << fokus->objectName().toStdString();
    EXPECT_EQ(fokus->cursorPosition(), 0) << fokus->objectName().toStdString();

    // Typing replaces the selection and writes on at its own cursor.
    groesse->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                  QStringLiteral("20"), QStringLiteral("abc")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return groesse->text() == "abc"; }));
    EXPECT_EQ(groesse->cursorPosition(), 3);
}

// Ctrl+Tab and Ctrl+Shift+Tab walk the pages whose tabs are shown, round the end, wherever the
// focus is: on the button, in the file name, in a field.
TEST_F(Bedienung, CtrlTabGehtNurUeberGezeigteSeiten) {
    Antworte(LangeAntworten("3"));
    Oeffne("Drei Spuren.mkv");
    ASSERT_EQ(Seite(), "General");

    Element<QPushButton>("Button1")->setFocus();
    std::vector<QString> gesehen;
    for (int i = 0; i < 5; ++i) {
        const QString vorher = Seite();
        Tippe({QStringLiteral("ctrl+Tab")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Seite() != vorher; })) << "bei " << i;
        gesehen.push_back(Seite());
    }
    EXPECT_EQ(gesehen, (std::vector<QString>{"Video", "Audio 1", "Audio 2", "Audio 3", "General"}));

    Element<QLineEdit>("DateiEdit")->setFocus();
    Tippe({QStringLiteral("ctrl+shift+Tab")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Seite() == "Audio 3"; })) << Seite().toStdString();
    Element<QLineEdit>("EditA31")->setFocus();
    Tippe({QStringLiteral("ctrl+shift+Tab")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Seite() == "Audio 2"; })) << Seite().toStdString();
    Tippe({QStringLiteral("ctrl+Tab")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Seite() == "Audio 3"; })) << Seite().toStdString();
}

TEST_F(Bedienung, CtrlOOeffnetWieDerKnopf) {
    Antworte(LangeAntworten("1"));
    dialog->antworten.push_back(std::nullopt);
    Tippe({QStringLiteral("ctrl+o")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->aufrufe == 1; }));
    EXPECT_EQ(Element<QPushButton>("Button1")->text(), "Öffnen");
}

// Ctrl+Q and Ctrl+W close the window the ordinary way: the close handler writes the settings.
TEST_F(Bedienung, CtrlQUndCtrlWSchliessenMitEinstellungen) {
    for (const char* tasten : {"ctrl+q", "ctrl+w"}) {
        const std::string einstellungen = Einstellungsdatei(ProgPfad);
        fs::remove(einstellungen);
        fenster->show();
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
        Tippe({QString::fromLatin1(tasten)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster->isVisible(); })) << tasten;
        EXPECT_TRUE(fs::exists(einstellungen)) << tasten << ": " << einstellungen;
    }
}

const char* const LangerBericht =
    "Ein Film.mp4\n"
    "\n"
    "General\n"
    "Format: MPEG-4: MPEG-4 Part 14 mit einer recht langen Beschreibung des Containers\n"
    "Dateigröße: 1 234 567 890 Bytes (1,15 GiB)\n"
    "Spieldauer: 1 h 02 min 05 s 123 ms\n"
    "Bitrate: 12 345 kbit/s gesamt\n"
    "Tonspuren: 1\n"
    "\n"
    "Video\n"
    "Codec: avc1: H.264 / AVC / MPEG-4 Part 10 High Profile\n"
    "Bitrate: 10 000 kbit/s\n"
    "Bildgröße: 1920 x 1080\n"
    "Bilder/s: 23.976\n"
    "AspectRatio: 1.778 (16:9)\n"
    "\n"
    "Audio 1\n"
    "Codec: mp4a: AAC LC\n"
    "Bitrate: 128 kbit/s\n"
    "Eigensch.: 44.1 kHz / 1ch mono\n";

// Ctrl+Shift+C from anywhere in the window, and "Bericht kopieren" in a field's context menu
// (below Qt's own entries, in German), put the whole report on the clipboard.
TEST_F(Bedienung, BerichtKommtInDieZwischenablage) {
    Antworte(LangeAntworten("1"));
    Oeffne("Ein Film.mp4");
    QClipboard* ablage = QGuiApplication::clipboard();

    ablage->setText(QStringLiteral("vorher"));
    Element<QPushButton>("Button1")->setFocus();
    Tippe({QStringLiteral("ctrl+shift+c")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ablage->text() != "vorher"; }));
    EXPECT_EQ(ablage->text().toStdString(), LangerBericht);

    ablage->setText(QStringLiteral("vorher"));
    QLineEdit* feld = Element<QLineEdit>("EditG3");
    QStringList eintraege;
    QTimer::singleShot(100, fenster.get(), [&] {
        auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menue == nullptr)
            return;
        for (QAction* eintrag : menue->actions())
            eintraege << eintrag->text();
        for (QAction* eintrag : menue->actions())
            if (eintrag->text() == "Bericht kopieren")
                eintrag->trigger();
        menue->close();
    });
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, QPoint(5, 5),
                               feld->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(feld, &ereignis);
    EXPECT_EQ(ablage->text().toStdString(), LangerBericht);
    EXPECT_TRUE(eintraege.contains("Bericht kopieren")) << eintraege.join('|').toStdString();
    // Qt's own entries, in the window's language.
    EXPECT_TRUE(eintraege.filter(QStringLiteral("Kopieren")).size() == 1)
        << eintraege.join('|').toStdString();
}

// ---- The report as a table ---------------------------------------------------------------

struct Berichtsfall {
    const char* name;
    std::vector<std::vector<Antwort>> dateien; // answers for each file opened in turn
    const char* bericht;
};

void PrintTo(const Berichtsfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Berichtstext : public Bedienung, public testing::WithParamInterface<Berichtsfall> {};

TEST_P(Berichtstext, IstWasDasFensterZeigt) {
    int nummer = 0;
    for (const auto& antworten : GetParam().dateien) {
        Antworte(antworten);
        Oeffne("Datei" + std::to_string(++nummer) + ".avi");
    }
    EXPECT_EQ(Bericht(DateiName.empty() ? "" : fs::path(DateiName).filename().string(),
                      fenster->Gezeigt()),
              GetParam().bericht);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Berichtstext,
    testing::Values(
        Berichtsfall{"NurAllgemein",
                     {{{0, 0, "Format", "MPEG-4"},
                       {0, 0, "Format_String", "QuickTime"},
                       {0, 0, "FileSize_String4", "1,00 MiB"},
                       {0, 0, "PlayTime_String1", "5 s"},
                       {0, 0, "VideoCount", "0"},
                       {0, 0, "AudioCount", "0"}}},
                     "Datei1.avi\n\nGeneral\nFormat: MPEG-4: QuickTime\nDateigröße: 1,00 MiB\n"
                     "Spieldauer: 5 s\nBitrate:\nTonspuren: 0\n"},
        // The pages a file before showed stay filled but hidden: they are not copied.
        Berichtsfall{"VerborgeneSeitenFehlen",
                     {LangeAntworten("3"),
                      {{0, 0, "Format_String", "Wave"},
                       {0, 0, "VideoCount", "0"},
                       {0, 0, "AudioCount", "1"},
                       {2, 0, "SamplingRate_String", "8 kHz"},
                       {2, 0, "Channels", "1"}}},
                     "Datei2.avi\n\nGeneral\nFormat: Wave\nDateigröße:\nSpieldauer:\nBitrate:\n"
                     "Tonspuren: 1\n\nAudio 1\nCodec: ?: \nBitrate:\nEigensch.: 8 kHz / 1ch \n"},
        Berichtsfall{"VorDerErstenDatei",
                     {},
                     "\n\nGeneral\nFormat:\nDateigröße:\nSpieldauer:\nBitrate:\nTonspuren:\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The error message as the program shows it: its reason beneath the text, centred on the
// screen, and kept by the window manager with the main window (WM_TRANSIENT_FOR names it).
TEST_F(Bedienung, MeldungStehtMittigUndGehoertZumFenster) {
    QtMeldung echteMeldung;
    echteMeldung.SetzeFenster(fenster.get());
    QString text, grund, transientFuer;
    QPoint mitte;
    QTimer::singleShot(200, fenster.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        text = box->text();
        grund = box->informativeText();
        mitte = box->frameGeometry().center();
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(box->winId()),
                                              QStringLiteral("WM_TRANSIENT_FOR")});
        xprop.waitForFinished(5000);
        transientFuer = QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
        box->accept();
    });
    echteMeldung.Zeige("Beim Analysieren der Datei Leer.avi ist ein Fehler aufgetreten.",
                       "Die Datei ist leer.");

    EXPECT_EQ(text, "Beim Analysieren der Datei Leer.avi ist ein Fehler aufgetreten.");
    EXPECT_EQ(grund, "Die Datei ist leer.");
    const QPoint bildschirmmitte = fenster->screen()->availableGeometry().center();
    EXPECT_LE((mitte - bildschirmmitte).manhattanLength(), 4)
        << mitte.x() << ',' << mitte.y() << " statt " << bildschirmmitte.x() << ','
        << bildschirmmitte.y();
    EXPECT_TRUE(
        transientFuer.endsWith(QStringLiteral("0x") + QString::number(fenster->winId(), 16)))
        << transientFuer.toStdString();
}

// ---- What the application carries -------------------------------------------------------

TEST(Anwendung, SprichtDeutschUndTraegtSymbolUndEintrag) {
    // Qt's own dialogs in German.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* knoepfe = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(knoepfe, nullptr);
    EXPECT_EQ(knoepfe->button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    // The icon is built in, in the sizes a task bar and a dock ask for.
    const QIcon symbol = QApplication::windowIcon();
    for (const int groesse : {16, 32, 48, 256})
        EXPECT_TRUE(symbol.availableSizes().contains(QSize(groesse, groesse))) << groesse;
    EXPECT_EQ(QGuiApplication::desktopFileName(), "de.spurlupe.Spurlupe");
    std::ifstream eintrag(DESKTOP_EINTRAG);
    const std::string inhalt((std::istreambuf_iterator<char>(eintrag)), {});
    EXPECT_NE(
        inhalt.find("\nStartupWMClass=" + QApplication::applicationName().toStdString() + "\n"),
        std::string::npos);
    EXPECT_EQ(fs::path(DESKTOP_EINTRAG).filename(), "de.spurlupe.Spurlupe.desktop");
}

} // namespace
