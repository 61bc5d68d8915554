// A file that comes from outside the open dialog, against our real MediaInfo.so: dropped from a
// file manager, or given on the command line (TForm1::OeffneDatei, which the program's entry
// calls). Either shows exactly what confirming the file in the dialog shows; anything but a
// local regular file is refused, a drag of it already at the border of the window.

#include "Analysewarten.h"
#include "Attrappen.h"
#include "Felder.h"
#include "InfoLesen.h"
#include "Prozess.h"
#include "Sollwerte.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::string FixturePfad(const std::string& name) {
    return std::string(FIXTURE_ORDNER) + "/" + name;
}

QUrl Dateiadresse(const std::string& pfad) {
    return QUrl::fromLocalFile(QString::fromStdString(pfad));
}

// A window whose dialog, were it run, would confirm a file no test drops.
class VonAussen : public testing::Test {
  protected:
    VonAussen() {
        DateiName.clear();
        auto dialog = std::make_unique<Dialogattrappe>(FixturePfad("tone.mp3"));
        dialog_ = dialog.get();
        auto meldung = std::make_unique<Meldungsattrappe>();
        meldungen_ = meldung.get();
        fenster = std::make_unique<TForm1>(std::move(dialog), std::move(meldung));
    }

    // What a drag over the window is told: true when the drop would be taken.
    bool NimmtAn(const QMimeData& daten) {
        QDragEnterEvent hinein(QPoint(150, 50), Qt::CopyAction, &daten, Qt::LeftButton,
                               Qt::NoModifier);
        hinein.ignore();
        QCoreApplication::sendEvent(fenster.get(), &hinein);
        QDragMoveEvent ueber(QPoint(160, 60), Qt::CopyAction, &daten, Qt::LeftButton,
                             Qt::NoModifier);
        ueber.ignore();
        QCoreApplication::sendEvent(fenster.get(), &ueber);
        EXPECT_EQ(hinein.isAccepted(), ueber.isAccepted()) << "Betreten und Ziehen uneins";
        return hinein.isAccepted() && ueber.isAccepted();
    }

    // Drops and lets the window finish what the drop started.
    bool LegeAb(const QMimeData& daten) {
        QDropEvent ablegen(QPointF(160, 60), Qt::CopyAction, &daten, Qt::LeftButton,
                           Qt::NoModifier);
        ablegen.ignore();
        QCoreApplication::sendEvent(fenster.get(), &ablegen);
        QTest::qWait(50);
        EXPECT_TRUE(WarteAufDieAnalyse(*fenster));
        return ablegen.isAccepted();
    }

    std::unique_ptr<TForm1> fenster;
    Dialogattrappe* dialog_ = nullptr;      // owned by the window
    Meldungsattrappe* meldungen_ = nullptr; // owned by the window
};

// Everything the window shows after a file, to compare two ways of choosing it.
struct Anzeige {
    std::string dateifeld;
    Allgemein allgemein;
    Videoseite video;
    Tonseite ton;
    std::vector<std::string> seiten;
    bool operator==(const Anzeige&) const = default;
};

Anzeige AnzeigeVon(const QWidget& fenster) {
    return {Dateifeld(fenster), LiesAllgemein(fenster), LiesVideoseite(fenster),
            LiesTonseite(fenster, 1), SichtbareSeiten(fenster)};
}

void PrintTo(const Anzeige& anzeige, std::ostream* aus) {
    *aus << anzeige.dateifeld << ' ';
    PrintTo(anzeige.allgemein, aus);
}

Anzeige NachDemDialog(const std::string& datei) {
    TForm1 fenster(std::make_unique<Dialogattrappe>(datei), std::make_unique<Meldungsattrappe>());
    fenster.findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(WarteAufDieAnalyse(fenster));
    return AnzeigeVon(fenster);
}

TEST_F(VonAussen, AbgelegteDateiZeigtWasDerDialogZeigt) {
    const std::string avi = FixturePfad("xvid_mp3.avi");
    QMimeData daten;
    daten.setUrls({Dateiadresse(avi)});
    EXPECT_TRUE(fenster->acceptDrops());
    EXPECT_TRUE(NimmtAn(daten));
    EXPECT_TRUE(LegeAb(daten));
    EXPECT_EQ(DateiName, avi);
    EXPECT_TRUE(meldungen_->texte.empty());
    const Anzeige abgelegt = AnzeigeVon(*fenster);
    EXPECT_EQ(abgelegt.allgemein, SollAllgemein("xvid_mp3.avi", DllVersion));
    EXPECT_EQ(abgelegt, NachDemDialog(avi));
    // The next "Öffnen" starts beside it.
    EXPECT_EQ(dialog_->startordner, FIXTURE_ORDNER);
}

TEST_F(VonAussen, VonMehrerenDieErste) {
    QMimeData daten;
    daten.setUrls(
        {Dateiadresse(FixturePfad("tone.wav")), Dateiadresse(FixturePfad("xvid_mp3.avi"))});
    EXPECT_TRUE(NimmtAn(daten));
    EXPECT_TRUE(LegeAb(daten));
    EXPECT_EQ(DateiName, FixturePfad("tone.wav"));
    EXPECT_EQ(AnzeigeVon(*fenster), NachDemDialog(FixturePfad("tone.wav")));
}

TEST_F(VonAussen, BefehlszeileZeigtWasDerDialogZeigt) {
    const std::string mkv = FixturePfad("h264_6aac.mkv");
    fenster->OeffneDatei(mkv);
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    EXPECT_EQ(DateiName, mkv);
    EXPECT_EQ(dialog_->startordner, FIXTURE_ORDNER);
    const Anzeige vonAussen = AnzeigeVon(*fenster);
    // The program has one window: the second one loads the library's tables again at its start,
    // so this one's rate measurement, which reads them, ends first.
    fenster.reset();
    EXPECT_EQ(vonAussen, NachDemDialog(mkv));
}

// A name that is no regular file changes nothing, not even the file field: the earlier file
// stays, and the next "Öffnen" without a choice analyses it again.
// Nothing that is no regular file is analysed; the user is told why, and the window keeps
// what it showed.
// Once the window's measurement has ended, the report it copies is the one `spurlupe --bericht`
// prints for the same file: the same findings, the same sources.
TEST_F(VonAussen, KopierterBerichtIstDerDerBefehlszeile) {
    const std::string pfad = FixturePfad("h264_6aac.mkv");
    fenster->OeffneDatei(pfad);
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    const auto* status = fenster->findChild<QLabel*>("Label1");
    const auto* rate = fenster->findChild<QLineEdit*>("EditV3");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !status->text().startsWith(QStringLiteral("Raten werden gemessen")) &&
                   rate->text() != QStringLiteral("wird gemessen …");
        },
        30000));
    fenster->show();
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    QTest::keyClick(fenster.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string kopiert = QGuiApplication::clipboard()->text().toStdString();

    const Prozessergebnis befehlszeile = FuehreAus({SPURLUPE_PROGRAMM, "--bericht", pfad});
    ASSERT_EQ(befehlszeile.status, 0) << befehlszeile.fehler;
    EXPECT_NE(kopiert.find("[gemessen]"), std::string::npos) << kopiert;
    EXPECT_EQ(kopiert, befehlszeile.ausgabe);
}

TEST_F(VonAussen, BefehlszeileOhneDateiAendertNichtsUndSagtWarum) {
    const std::string avi = FixturePfad("xvid_mp3.avi");
    fenster->OeffneDatei(avi);
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    const Anzeige vorher = AnzeigeVon(*fenster);
    for (const std::string& keineDatei :
         {FixturePfad("gibt-es-nicht.avi"), std::string(FIXTURE_ORDNER), std::string("/dev/null"),
          std::string()}) {
        fenster->OeffneDatei(keineDatei);
        EXPECT_TRUE(WarteAufDieAnalyse(*fenster));
        EXPECT_EQ(DateiName, avi) << keineDatei;
        EXPECT_EQ(AnzeigeVon(*fenster), vorher) << keineDatei;
    }
    EXPECT_EQ(
        meldungen_->gruende,
        (std::vector<std::string>{"Die Datei gibt es nicht.", "Das ist ein Ordner, keine Datei.",
                                  "Das ist ein Gerät, keine gewöhnliche Datei."}));
}

// A file gone by the time it is dropped is taken, and the message says it is not there.
TEST_F(VonAussen, FehlendeDateiGezogenSagtWarum) {
    QMimeData daten;
    daten.setUrls({Dateiadresse(FixturePfad("gibt-es-nicht.avi"))});
    EXPECT_TRUE(NimmtAn(daten));
    EXPECT_TRUE(LegeAb(daten));
    EXPECT_EQ(DateiName, "");
    EXPECT_EQ(meldungen_->texte, (std::vector<std::string>{
                                     "Beim Analysieren der Datei gibt-es-nicht.avi ist ein Fehler "
                                     "aufgetreten."}));
    EXPECT_EQ(meldungen_->gruende, (std::vector<std::string>{"Die Datei gibt es nicht."}));
}

struct Fremdes {
    const char* name;
    std::function<void(QMimeData&)> fuelle;
};

void PrintTo(const Fremdes& fremdes, std::ostream* aus) {
    *aus << fremdes.name;
}

class Abgewiesen : public VonAussen, public testing::WithParamInterface<Fremdes> {};

TEST_P(Abgewiesen, SchonBeimZiehenUndErstRechtBeimAblegen) {
    QMimeData daten;
    GetParam().fuelle(daten);
    EXPECT_FALSE(NimmtAn(daten));
    EXPECT_FALSE(LegeAb(daten));
    EXPECT_EQ(DateiName, "");
    EXPECT_EQ(Dateifeld(*fenster), "");
    EXPECT_EQ(LiesAllgemein(*fenster), Allgemein{});
    EXPECT_EQ(dialog_->startordner, "");
}

INSTANTIATE_TEST_SUITE_P(
    Ablegen, Abgewiesen,
    testing::Values(
        // A path as text, as an editor drags a selection, is not a file.
        Fremdes{
            "Text",
            [](QMimeData& d) { d.setText(QString::fromStdString(FixturePfad("xvid_mp3.avi"))); }},
        Fremdes{"WebAdresse",
                [](QMimeData& d) {
                    d.setUrls({QUrl(QStringLiteral("https://example.org/film.avi"))});
                }},
        Fremdes{"Ordner", [](QMimeData& d) { d.setUrls({Dateiadresse(FIXTURE_ORDNER)}); }},
        Fremdes{"ErsteIstKeineDatei",
                [](QMimeData& d) {
                    d.setUrls({QUrl(QStringLiteral("sftp://host/film.avi")),
                               Dateiadresse(FixturePfad("xvid_mp3.avi"))});
                }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
