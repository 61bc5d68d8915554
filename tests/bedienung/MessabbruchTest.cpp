// Stopping the background rate measurement as a user does, in a real window on an X server
// under a real window manager (openbox, unless one already runs on the display): the user
// clicks into the window, which has to take the focus from another one, and presses Escape on
// the keyboard, through the X server (xdotool). The fake library holds the measurement until
// it is stopped. Without DISPLAY the case skips.

#include "Analysewarten.h"
#include "Fensteraufbau.h"
#include "TypischeAntworten.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace {

bool HatAnzeige() {
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Mouse and keys as the X server delivers them, and what it says has the focus.
void Xdotool(const QStringList& argumente) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), argumente), 0)
        << argumente.join(' ').toStdString();
}

QString AktivesFenster() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    xdotool.waitForFinished(10000);
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

bool FenstermanagerLaeuft() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    xprop.waitForFinished(10000);
    return xprop.readAllStandardOutput().contains("window id");
}

// The window manager this test started, ended with the test; none where one already ran.
// Openbox claims the display well before it manages windows, and says when it does by running
// its startup command.
class Fenstermanager {
  public:
    Fenstermanager() {
        if (FenstermanagerLaeuft())
            return;
        prozess_ = std::make_unique<QProcess>();
        prozess_->setProcessChannelMode(QProcess::ForwardedChannels);
        prozess_->setStandardInputFile(QProcess::nullDevice());
        prozess_->start(QStringLiteral("openbox"),
                        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                         QStringLiteral("touch ") + Zeichen()});
    }
    ~Fenstermanager() {
        if (!prozess_)
            return;
        prozess_->terminate();
        if (!prozess_->waitForFinished(10000))
            prozess_->kill();
        prozess_->waitForFinished(10000);
    }
    Fenstermanager(const Fenstermanager&) = delete;
    Fenstermanager& operator=(const Fenstermanager&) = delete;

    bool Bereit() const {
        if (!prozess_)
            return true;
        return prozess_->waitForStarted(10000) &&
               QTest::qWaitFor([&] { return QFileInfo::exists(Zeichen()); }, 30000);
    }

  private:
    QString Zeichen() const { return ordner_.filePath(QStringLiteral("bereit")); }

    QTemporaryDir ordner_;
    std::unique_ptr<QProcess> prozess_;
};

class Messabbruch : public Fensteraufbau {
  protected:
    static void SetUpTestSuite() {
        if (HatAnzeige())
            manager_ = std::make_unique<Fenstermanager>();
    }
    static void TearDownTestSuite() { manager_.reset(); }
    void SetUp() override {
        if (!HatAnzeige())
            GTEST_SKIP() << "kein X-Server (DISPLAY ist leer)";
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(manager_->Bereit()) << "openbox kam nicht hoch";
    }
    ~Messabbruch() override {
        // Whatever happened, a held measurement is let go before the window goes.
        fake.BlockiereMessung("");
        fenster.reset();
    }

    // A file whose headers give neither the overall nor the video rate: the measurement fills
    // both.
    std::string Datei(const std::string& name) {
        std::ofstream(ordner / name) << "Matroska";
        fake.Abfrage(0, 0, "Format", "Matroska", FakeText, name);
        for (const auto& antwort : TypischeAntworten)
            fake.Abfrage(antwort.art, antwort.nummer, antwort.parameter, antwort.text, FakeText,
                         name);
        for (const auto& [art, parameter] : {std::pair{0, "OveralBitrate_String"},
                                             std::pair{1, "Bitrate"}, std::pair{1, "BitRate_Mode"}})
            fake.Abfrage(art, 0, parameter, "", FakeText, name);
        fake.Messwert(0, 0, "OveralBitrate_String", "700 kbit/s", name);
        fake.Messwert(1, 0, "Bitrate", "600 kbit/s", name);
        fake.Messwert(1, 0, "BitRate_Mode", "VBR", name);
        return (ordner / name).string();
    }
    // Clicks into `ziel` with the mouse.
    static void Klicke(QWidget* ziel) {
        const QPoint punkt = ziel->mapTo(ziel->window(), ziel->rect().center());
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                 QString::number(ziel->window()->winId()), QString::number(punkt.x()),
                 QString::number(punkt.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    inline static std::unique_ptr<Fenstermanager> manager_;
};

TEST_F(Messabbruch, EscapeHaeltDieMessungAnUndDasFensterBehaeltDenFokus) {
    auto* status = fenster->findChild<QLabel*>("Label1");
    auto* feld = fenster->findChild<QLineEdit*>("EditG1");
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    const QString version = status->text();
    ASSERT_TRUE(version.contains(QStringLiteral("Spurlupe-Medienbibliothek")))
        << version.toStdString();

    fake.BlockiereMessung("Film.mkv");
    fake.Fortschritt(4321);
    dialog->antworten.push_back(Datei("Film.mkv"));
    fenster->findChild<QPushButton*>("Button1")->click();
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.WartendeMessungen() == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().endsWith(" 43 %"); }, 10000))
        << status->text().toStdString();
    ASSERT_EQ(Feld("EditG2"), "wird gemessen …");

    // Another window has the focus first, as the window manager gives it to a new one.
    QWidget anderes;
    anderes.setWindowTitle(QStringLiteral("Ein anderes Fenster"));
    anderes.resize(200, 100);
    const QRect bildschirm = fenster->screen()->availableGeometry();
    anderes.move(bildschirm.right() - 260, bildschirm.bottom() - 160);
    anderes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anderes));
    ASSERT_FALSE(anderes.frameGeometry().intersects(fenster->frameGeometry()))
        << "das andere Fenster soll den Klick nicht verdecken";
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
             QString::number(anderes.winId())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &anderes; }, 10000));

    // The user clicks into a field: the window manager gives the window the focus.
    Klicke(feld);
    const QString fensterId = QString::number(fenster->winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return AktivesFenster() == fensterId; }, 10000))
        << AktivesFenster().toStdString() << " statt " << fensterId.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return feld->hasFocus(); }, 10000));

    Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == version; }, 10000))
        << status->text().toStdString();

    EXPECT_EQ(fake.WartendeMessungen(), 0);
    const auto protokoll = fake.Protokoll();
    EXPECT_EQ(std::count(protokoll.begin(), protokoll.end(), "MediaInfoA_Option 2 Measure_Stop "),
              1);
    for (const char* name : {"EditG2", "EditV3"}) {
        EXPECT_EQ(Feld(name), "") << name;
        EXPECT_EQ(fenster->findChild<QLineEdit*>(name)->toolTip().toStdString(),
                  "nicht gemessen (abgebrochen)")
            << name;
    }
    // The key stopped the measurement and nothing else: the window and its field keep the
    // focus, and the field its text.
    EXPECT_EQ(AktivesFenster(), fensterId);
    EXPECT_EQ(QApplication::activeWindow(), fenster.get());
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(Feld("EditG1"), "4.35 MiB");
    EXPECT_TRUE(fenster->isVisible());
}

} // namespace
