// Why an analysis gives nothing, beneath the error message: a table of files, each chosen in
// the open dialog or given from outside it (command line, drop), against a recording fake
// library (GENERATION 4 or 5). The message's own text never changes.

#include "Analysewarten.h"
#include "Fensteraufbau.h"
#include "Nutzerlauf.h"
#include "Sondenordner.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

enum class Weg { Dialog, VonAussen };

struct Grundfall {
    const char* name;
    Weg weg;
    // Lays the file down in `ordner` and tells the fake how to answer; returns its path.
    std::function<std::string(const fs::path& ordner, FakeBibliothek& fake)> richteEin;
    const char* grund; // nullptr: no message at all
};

void PrintTo(const Grundfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

std::string Datei(const fs::path& pfad, const std::string& inhalt) {
    std::ofstream(pfad, std::ios::binary) << inhalt;
    return pfad.string();
}

const char* const KeineMedien = "Keine Mediendatei, die die Medienbibliothek kennt.";

class Fehlergrund : public Fensteraufbau, public testing::WithParamInterface<Grundfall> {};
class Dateiname : public Fensteraufbau {};

TEST_P(Fehlergrund, StehtUnterDerMeldung) {
    const Grundfall& fall = GetParam();
    const std::string pfad = fall.richteEin(ordner.Pfad(), fake);
    if (fall.weg == Weg::Dialog) {
        dialog->antworten.push_back(pfad);
        fenster->Button1Click();
    } else {
        fenster->OeffneDatei(pfad);
    }
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));

    if (fall.grund == nullptr) {
        EXPECT_TRUE(meldung->texte.empty()) << meldung->texte.front();
        return;
    }
    ASSERT_EQ(meldung->texte.size(), 1u);
    EXPECT_EQ(meldung->texte[0], "Beim Analysieren der Datei " +
                                     fs::path(pfad).filename().string() +
                                     " ist ein Fehler aufgetreten.");
    EXPECT_EQ(meldung->gruende[0], fall.grund);
}

const auto Nichts = [](const fs::path&, FakeBibliothek&) { return std::string(); };

INSTANTIATE_TEST_SUITE_P(
    Dateien, Fehlergrund,
    testing::Values(
        Grundfall{"Textdatei", Weg::Dialog,
                  [](const fs::path& o, FakeBibliothek& fake) {
                      // The library answers a size for anything, and no counts.
                      fake.Abfrage(0, 0, "FileSize_String4", "12 Bytes");
                      return Datei(o / "Notiz.txt", "Nur ein Text\n");
                  },
                  KeineMedien},
        Grundfall{"LeereDatei", Weg::Dialog,
                  [](const fs::path& o, FakeBibliothek&) { return Datei(o / "Leer.avi", ""); },
                  "Die Datei ist leer."},
        Grundfall{"AbgeschnitteneAnalyse", Weg::Dialog,
                  [](const fs::path& o, FakeBibliothek& fake) {
                      fake.Abfrage(0, 0, "Cut", "1");
                      return Datei(o / "Fuellung.ts", std::string(4096, '\xff'));
                  },
                  "Die Analyse wurde an ihrer Arbeitsgrenze abgebrochen, bevor sie Spuren fand."},
        Grundfall{"AbgeschnittenMitZahlen", Weg::Dialog,
                  [](const fs::path& o, FakeBibliothek& fake) {
                      // Cut short, but with streams found: no error, so nothing to say.
                      fake.Abfrage(0, 0, "Cut", "1");
                      fake.Abfrage(0, 0, "VideoCount", "0");
                      fake.Abfrage(0, 0, "AudioCount", "0");
                      return Datei(o / "Teilweise.ts", std::string(4096, '\x47'));
                  },
                  nullptr},
        Grundfall{"FehlerInDerBibliothek", Weg::Dialog,
                  [](const fs::path& o, FakeBibliothek& fake) {
                      fake.Abfrage(0, 0, "Format_String", "", FakeWurf);
                      return Datei(o / "Film.mkv", "\x1a\x45\xdf\xa3");
                  },
                  "Die Medienbibliothek ist beim Lesen der Datei gescheitert."},
        Grundfall{"FifoImDialog", Weg::Dialog,
                  [](const fs::path& o, FakeBibliothek&) {
                      mkfifo((o / "Rohr.avi").c_str(), 0600);
                      return (o / "Rohr.avi").string();
                  },
                  "Das ist eine benannte Pipe (FIFO), keine gewöhnliche Datei."},
        Grundfall{"GeraetImDialog", Weg::Dialog,
                  [](const fs::path&, FakeBibliothek&) { return std::string("/dev/null"); },
                  "Das ist ein Gerät, keine gewöhnliche Datei."},
        // The dialog offers only what is there; a name typed that is not ends quietly.
        Grundfall{"FehltImDialog", Weg::Dialog,
                  [](const fs::path& o, FakeBibliothek&) { return (o / "Fehlt.avi").string(); },
                  nullptr},
        Grundfall{"FehltVonAussen", Weg::VonAussen,
                  [](const fs::path& o, FakeBibliothek&) { return (o / "Fehlt.avi").string(); },
                  "Die Datei gibt es nicht."},
        // A web address from the command line, kept as it was given.
        Grundfall{"AdresseVonAussen", Weg::VonAussen,
                  [](const fs::path&, FakeBibliothek&) {
                      return std::string("https://example.org/film.mkv");
                  },
                  "Das ist eine Adresse, keine Datei: Spurlupe analysiert nur lokale Dateien."},
        Grundfall{"FifoVonAussen", Weg::VonAussen,
                  [](const fs::path& o, FakeBibliothek&) {
                      mkfifo((o / "Rohr.mp4").c_str(), 0600);
                      return (o / "Rohr.mp4").string();
                  },
                  "Das ist eine benannte Pipe (FIFO), keine gewöhnliche Datei."},
        Grundfall{"OrdnerVonAussen", Weg::VonAussen,
                  [](const fs::path& o, FakeBibliothek&) {
                      fs::create_directory(o / "Filme.avi");
                      return (o / "Filme.avi").string();
                  },
                  "Das ist ein Ordner, keine Datei."},
        Grundfall{
            "TextdateiVonAussen", Weg::VonAussen,
            [](const fs::path& o, FakeBibliothek&) { return Datei(o / "Liesmich", "Text\n"); },
            KeineMedien}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that is no UTF-8 ("Grüße.avi" in Latin-1, as old archives have them), named on the
// command line or dropped: the library is asked about the file by the bytes of its name.
TEST_F(Dateiname, AusLatin1WirdBeiSeinenBytesGenommen) {
    fake.Abfrage(0, 0, "VideoCount", "0");
    fake.Abfrage(0, 0, "AudioCount", "0");
    const std::string name = "Gr\xfc\xdf"
                             "e.avi";
    const std::string pfad = Datei(ordner.Pfad() / name, "RIFF");

    fenster->OeffneDatei(pfad);
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    EXPECT_EQ(DateiName, pfad);

    DateiName.clear();
    QMimeData daten;
    // A file manager's address for it: the bytes percent-encoded.
    daten.setUrls({QUrl::fromEncoded(
        "file://" + QByteArray::fromStdString(ordner.Pfad().string()).toPercentEncoding("/") +
        "/Gr%FC%DFe.avi")});
    QDragEnterEvent hinein(QPoint(150, 50), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fenster.get(), &hinein);
    EXPECT_TRUE(hinein.isAccepted());
    QDropEvent ablegen(QPointF(160, 60), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fenster.get(), &ablegen);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    EXPECT_TRUE(ablegen.isAccepted());
    EXPECT_EQ(DateiName, pfad);
    EXPECT_TRUE(meldung->texte.empty()) << meldung->texte.front() << meldung->gruende.front();
    const auto protokoll = fake.Protokoll();
    EXPECT_EQ(std::count(protokoll.begin(), protokoll.end(),
                         (GENERATION == 4 ? "MediaInfo_Open " : "MediaInfoA_Open ") + pfad),
              2)
        << testing::PrintToString(protokoll);
}

// A file its user may not read, run as an ordinary user (root reads it all the same): the
// probe beside a fake that knows no media, so only the permission can tell.
TEST(FehlergrundAlsNutzer, KeineBerechtigungZumLesen) {
    if (const auto hindernis = Nutzerlauf::Hindernis())
        GTEST_SKIP() << *hindernis;
    Sondenordner programm("beide");
    const std::string geheim = Datei(programm / "Geheim.avi", "RIFF\x24\x10\0\0AVI LIST");
    fs::permissions(geheim, fs::perms::none);
    Nutzerlauf::Uebergib(programm.Pfad());

    const auto bericht =
        programm.StarteAlsNutzer({"einstellungen", "version", "Spurlupe-Medienbibliothek v0.6.0.0",
                                  "waehle", geheim, "oeffne", geheim});

    const std::string text = "Beim Analysieren der Datei Geheim.avi ist ein Fehler aufgetreten.";
    EXPECT_EQ(bericht.Alle("meldung"), (std::vector<std::string>{text, text}))
        << bericht.Ausgabe() << bericht.Fehlerausgabe();
    EXPECT_EQ(bericht.Alle("grund"),
              (std::vector<std::string>{"Keine Berechtigung, die Datei zu lesen.",
                                        "Keine Berechtigung, die Datei zu lesen."}));
}

} // namespace
