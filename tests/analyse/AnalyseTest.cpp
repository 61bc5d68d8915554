// The "Öffnen" button against a recording fake library, once per library generation
// (GENERATION is 4 or 5): the whole conversation with the library, the fields and tabs it
// leads to, and every way an analysis can end.

#include "Analysewarten.h"
#include "Fensteraufbau.h"
#include "TypischeAntworten.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Runs complete clicks on the button against scripted library answers and compares call log, field
// texts, tabs and messages with what each generation should produce. A test first sets the answers
// and writes a file, then Oeffne() queues its path for the dialog, clicks and waits for the
// analysis to end. The builders below spell calls exactly as the fake logs them, so whole
// conversations can be compared as lists of strings. This prefix of the export names is where the
// generations differ first; log lines and the names of failing functions both start with it.
const std::string G = GENERATION == 4 ? "MediaInfo_" : "MediaInfoA_";

std::string Open(const std::string& pfad) {
    return G + "Open " + pfad;
}
// For generation 4, Get(1, 0, "Width") yields "MediaInfo_Get 1 1 0 Width 1 0": handle, kind,
// stream number, parameter and two fixed last arguments. The analysed file has handle 1; only the
// play-time script gets handle 2.
std::string Get(int art, int nummer, const std::string& parameter, int handle = 1) {
    return G + "Get " + std::to_string(handle) + " " + std::to_string(art) + " " +
           std::to_string(nummer) + " " + parameter + " 1 0";
}
std::string Close(int handle = 1) {
    return G + "Close " + std::to_string(handle);
}

// The counts in the order the generation asks for them.
std::vector<std::string> Zaehlungen() {
    if (GENERATION == 4)
        return {Get(0, 0, "VideoCount"), Get(0, 0, "AudioCount")};
    return {Get(0, 0, "AudioCount"), Get(0, 0, "VideoCount")};
}

// Takes the left list by value and extends that copy, so sums chain from left to right and their
// order is the order of the calls expected.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The whole conversation about a file with a video stream and one audio track, every answer
// given; `skript` the calls about the play-time script, asked between play time and counts.
std::vector<std::string> Gespraech(const std::string& pfad,
                                   const std::vector<std::string>& skript = {}) {
    // Both stream blocks ask for stream 0 only, so the list fits just files with one video stream
    // and one audio track. Close() comes last because the handle stays open during the script's
    // calls too. Parameters are compared letter by letter, so a changed spelling or order in the
    // program has to be repeated here.
    return std::vector<std::string>{Open(pfad),
                                    Get(0, 0, "Format"),
                                    Get(0, 0, "Format_String"),
                                    Get(0, 0, "FileSize_String4"),
                                    Get(0, 0, "OveralBitrate_String"),
                                    Get(0, 0, "PlayTime_String1")} +
           skript + Zaehlungen() +
           std::vector<std::string>{Get(1, 0, "Codec"),
                                    Get(1, 0, "Codec_String"),
                                    Get(1, 0, "Width"),
                                    Get(1, 0, "Height"),
                                    Get(1, 0, "Bitrate"),
                                    Get(1, 0, "BitRate_Mode"),
                                    Get(1, 0, "AspectRatio"),
                                    Get(1, 0, "AspectRatio_String"),
                                    Get(1, 0, "FrameRate"),
                                    Get(2, 0, "Codec"),
                                    Get(2, 0, "Codec_String"),
                                    Get(2, 0, "Bitrate"),
                                    Get(2, 0, "SamplingRate_String"),
                                    Get(2, 0, "Channels"),
                                    Get(2, 0, "ChannelMode"),
                                    Close()};
}

// Whether `folge` stands in the call log as it is, one call right after the other.
bool EnthaeltFolge(const std::vector<std::string>& protokoll,
                   const std::vector<std::string>& folge) {
    // An empty `folge` would match any log that is not empty, so pass at least one call.
    return std::search(protokoll.begin(), protokoll.end(), folge.begin(), folge.end()) !=
           protokoll.end();
}

// What the files hold: of a RIFF file the program reads the form type itself.
const std::string Riff = "RIFF\x24\x10\0\0AVI LIST"s;
// The form type fills bytes 8 to 11, after "RIFF" and four more bytes, so these twelve bytes are
// just enough. The s suffix keeps the zero bytes; a plain literal turned into a string would end
// at the first of them.
const std::string Vdrm = "RIFF\x10\0\0\0VDRM"s;

// Steps shared by the analysis tests. Answers must be set before Oeffne(), since the analysis has
// already ended when it returns.
class Dateianalyse : public Fensteraufbau {
  protected:
    // The temporary stream is closed at the end of its statement, so the content is on disk before
    // the path is handed out. Binary mode keeps the bytes as given, and a file of the same name is
    // overwritten.
    std::string Datei(const std::string& name, const std::string& inhalt = Riff) const {
        std::ofstream(ordner / name, std::ios::binary) << inhalt;
        return (ordner / name).string();
    }
    // A failed assertion leaves only this helper, not the calling test, which goes on to its own
    // expectations and is marked as failed.
    void Klick() {
        fenster->findChild<QPushButton*>("Button1")->click();
        ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    }
    // The path has to be queued before the click, because the dialog takes its answer during it.
    // Tests of a cancelled dialog queue std::nullopt themselves and call Klick().
    void Oeffne(const std::string& pfad) {
        dialog->antworten.push_back(pfad);
        Klick();
    }
    void SetzeFeld(const char* name, const char* text) {
        fenster->findChild<QLineEdit*>(name)->setText(QString::fromUtf8(text));
    }
    // Tests call this after TypischeDatei() to change single answers, so a later answer must win
    // over an earlier one for the same kind, number and parameter.
    void Antworte(int art, int nummer, const std::string& parameter, const std::string& text) {
        fake.Abfrage(art, nummer, parameter, text);
    }
    void Antworte(const std::vector<Antwort>& antworten) {
        for (const auto& antwort : antworten)
            Antworte(antwort.art, antwort.nummer, antwort.parameter, antwort.text);
    }
    // A file with a video stream and one audio track, every answer given.
    void TypischeDatei(const std::string& format = "RIFF") {
        // Sets answers only; the bytes on disk come from Datei(). The two must fit together, since
        // with the answer "RIFF" the program also reads the file itself.
        Antworte(0, 0, "Format", format);
        Antworte(TypischeAntworten);
    }
};

TEST_F(Dateianalyse, GanzesGespraechUndFelderEinerAviDatei) {
    TypischeDatei();
    const auto film = Datei("Film.avi");
    Oeffne(film);

    // Comparing the whole log makes an extra, missing or reordered call fail, not only a wrong
    // one.
    EXPECT_EQ(fake.Protokoll(), Gespraech(film));
    EXPECT_EQ(Feld("DateiEdit"), "Film.avi");
    EXPECT_EQ(DateiName, film);
    // Built from the answer "RIFF", a hyphen, the form type read from the file and the format
    // text. The form type is the four bytes "AVI " with its blank, hence the gap before the colon.
    EXPECT_EQ(Feld("EditG5"), "RIFF-AVI : Audio Video Interleave");
    EXPECT_EQ(Feld("EditG1"), "4.35 MiB");
    EXPECT_EQ(Feld("EditG2"), "1 024 kbit/s");
    EXPECT_EQ(Feld("EditG3"), "1 h 02 min 05 s");
    EXPECT_EQ(Feld("EditG4"), "1");
    EXPECT_EQ(Feld("EditV1"), "XVID: MPEG-4 part 2");
    EXPECT_EQ(Feld("EditV2"), "320 x 240");
    EXPECT_EQ(Feld("EditV3"), "500 kbit/s (VBR)");
    EXPECT_EQ(Feld("EditV4"), "1.333 (4:3)");
    EXPECT_EQ(Feld("EditV5"), "25.000");
    EXPECT_EQ(Feld("EditA11"), "55: MP3");
    EXPECT_EQ(Feld("EditA12"), "128 kbit/s");
    EXPECT_EQ(Feld("EditA13"), "44.1 kHz / 2ch stereo");
    EXPECT_EQ(SichtbareTabs(), (std::vector<std::string>{"General", "Video", "Audio 1"}));
    EXPECT_TRUE(meldung->texte.empty());
    // A null pointer means that no override cursor is left on the application's stack, so the
    // pointer is back to normal after the analysis.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- fields composed from several answers ------------------------------------------------

// A typical file's answers, some of them changed (`antworten`), on a file holding `inhalt`.
struct Zusammensetzung {
    const char* name;
    std::vector<Antwort> antworten;
    std::string inhalt;
    const char* feld;
    const char* erwartet;
};

class Felder : public Dateianalyse, public testing::WithParamInterface<Zusammensetzung> {};

TEST_P(Felder, WerdenAusDenAntwortenZusammengesetzt) {
    TypischeDatei();
    // Has to follow TypischeDatei(), whose answers would otherwise replace the changed ones.
    Antworte(GetParam().antworten);
    Oeffne(Datei("Film.avi", GetParam().inhalt));
    EXPECT_EQ(Feld(GetParam().feld), GetParam().erwartet);
    EXPECT_TRUE(meldung->texte.empty());
}

// Each row changes a few answers and names the one field to look at. A hyphen anywhere in the
// composed video bitrate empties the field: "500 kbit/s" with mode "C-BR" gives "", though the
// number itself has none. The codec field has no such rule and keeps "MPEG-4 part 2". A missing
// codec is dropped for video but shown as "?" for audio. Riff and Vdrm are copied in while the
// program starts, so they must stay defined above this table.
const Zusammensetzung Zusammensetzungen[] = {
    {"BitrateMitBindestrich",
     {{1, 0, "Bitrate", "1-2 Mbit/s"}, {1, 0, "BitRate_Mode", ""}},
     Riff,
     "EditV3",
     ""},
    {"BindestrichErstImModus", {{1, 0, "BitRate_Mode", "C-BR"}}, Riff, "EditV3", ""},
    {"BitrateAusDemTextWennDieZahlFehlt",
     {{1, 0, "Bitrate", ""}, {1, 0, "BitRate_String", "800 kbit/s"}},
     Riff,
     "EditV3",
     "800 kbit/s (VBR)"},
    {"BitrateOhneModus", {{1, 0, "BitRate_Mode", ""}}, Riff, "EditV3", "500 kbit/s"},
    {"VideoOhneCodecZeigtNurDenText", {{1, 0, "Codec", ""}}, Riff, "EditV1", "MPEG-4 part 2"},
    {"Vdrm",
     {{1, 0, "Codec", ""}, {1, 0, "Codec_String", ""}},
     Vdrm,
     "EditV1",
     "VirtualDub Frameserver"},
    {"VdrmSchreibtDenFormtypInsFormat", {}, Riff, "EditG5", "RIFF-AVI : Audio Video Interleave"},
    {"OhneVerhaeltnistext", {{1, 0, "AspectRatio_String", ""}}, Riff, "EditV4", "1.333"},
    {"TonspurOhneCodec", {{2, 0, "Codec", ""}}, Riff, "EditA11", "?: MP3"},
    {"TonBitrateAusDemText",
     {{2, 0, "Bitrate", ""}, {2, 0, "BitRate_String", "96 kbit/s"}},
     Riff,
     "EditA12",
     "96 kbit/s"},
    {"OhneFormat", {{0, 0, "Format", ""}}, Riff, "EditG5", "Audio Video Interleave"},
    // Only exactly "RIFF" makes the program read the form type itself.
    {"KleingeschriebenesRiff",
     {{0, 0, "Format", "riff"}},
     Riff,
     "EditG5",
     "riff: Audio Video Interleave"},
    {"MpegMitSpieldauer", {{0, 0, "Format", "MPEG-PS"}}, Riff, "EditG3", "1 h 02 min 05 s"},
};

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Zusammensetzungen, Felder, testing::ValuesIn(Zusammensetzungen),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks both effects of the form type in one analysis. "VDRM" has no trailing blank, so the colon
// follows at once, unlike with "AVI ". The fixed text in EditV1 appears here with both codec
// answers empty.
TEST_F(Dateianalyse, VdrmMitLeeremCodecHatDenFormtypImFormat) {
    TypischeDatei();
    Antworte(1, 0, "Codec", "");
    Antworte(1, 0, "Codec_String", "");
    Oeffne(Datei("Server.avi", Vdrm));
    EXPECT_EQ(Feld("EditG5"), "RIFF-VDRM: Audio Video Interleave");
    EXPECT_EQ(Feld("EditV1"), "VirtualDub Frameserver");
}

// --- which pages are shown ----------------------------------------------------------------

TEST_F(Dateianalyse, SechsTonspurenZeigenVierSeitenUndDieVolleZahl) {
    TypischeDatei();
    Antworte(0, 0, "AudioCount", "6");
    // Stream numbers count from 0 while the texts count from 1, so "AAC 4" belongs to number 3.
    // The fifth and sixth tracks get answers too, although they must not be asked for.
    for (int n = 0; n < 6; ++n)
        Antworte(2, n, "Codec_String", "AAC " + std::to_string(n + 1));
    Oeffne(Datei("Konzert.mkv"));
    EXPECT_EQ(Feld("EditG4"), "6");
    EXPECT_EQ(SichtbareTabs(), (std::vector<std::string>{"General", "Video", "Audio 1", "Audio 2",
                                                         "Audio 3", "Audio 4"}));
    // Only the codec text was set for this track, no codec, hence the question mark.
    EXPECT_EQ(Feld("EditA41"), "?: AAC 4");
    // Kind 2, number 4 is the fifth track. There are four audio pages, so the count of 6 must not
    // lead to a query beyond number 3.
    for (const auto& zeile : fake.Protokoll())
        EXPECT_EQ(zeile.find(G + "Get 1 2 4 "), std::string::npos) << "fünfte Tonspur gefragt";
}

TEST_F(Dateianalyse, OhneStroemeNurGeneralMitFrischenTexten) {
    TypischeDatei();
    Oeffne(Datei("Erste.avi"));
    // Makes sure the video and audio pages were there, so that their absence after the second file
    // means something.
    ASSERT_EQ(SichtbareTabs().size(), 3u);

    fake.Zuruecksetzen();
    Antworte(0, 0, "Format", "Leer");
    Antworte(0, 0, "Format_String", "nichts drin");
    // The zeros are given outright because an empty count is reported as an error and would end
    // the analysis.
    Antworte(0, 0, "VideoCount", "0");
    Antworte(0, 0, "AudioCount", "0");
    Oeffne(Datei("Zweite.dat"));
    EXPECT_EQ(SichtbareTabs(), std::vector<std::string>{"General"});
    EXPECT_EQ(Feld("EditG5"), "Leer: nichts drin");
    EXPECT_EQ(Feld("EditG4"), "0");
    // Hidden pages keep the texts of the earlier file.
    EXPECT_EQ(Feld("EditV1"), "XVID: MPEG-4 part 2");
}

// The page the user reads stays active when the next file has it too; otherwise "General".
struct Seitenfall {
    const char* start;
    int videos;
    int tonspuren;
    const char* danach;
};

// GoogleTest finds this by the type's namespace and uses it to describe a failing case; without it
// the parameter would be printed as raw bytes.
void PrintTo(const Seitenfall& fall, std::ostream* aus) {
    *aus << fall.start << ", " << fall.videos << " Video, " << fall.tonspuren << " Ton";
}

class AktiveSeite : public Dateianalyse, public testing::WithParamInterface<Seitenfall> {
  protected:
    QTabWidget* Seiten() const { return fenster->findChild<QTabWidget*>("PageMain"); }
    // An unknown title leaves the current page as it is, so callers check Aktiv() afterwards.
    void Waehle(const std::string& titel) {
        for (int i = 0; i < Seiten()->count(); ++i)
            if (Seiten()->tabText(i).toStdString() == titel)
                Seiten()->setCurrentIndex(i);
    }
    std::string Aktiv() const { return Seiten()->tabText(Seiten()->currentIndex()).toStdString(); }
};

TEST_P(AktiveSeite, BleibtWennIhrTabWiederErscheint) {
    const auto& fall = GetParam();
    TypischeDatei();
    // Four tracks give General, Video and four audio tabs, six in all, so every start page of the
    // table can be chosen.
    Antworte(0, 0, "AudioCount", "4");
    Oeffne(Datei("Erste.avi"));
    ASSERT_EQ(SichtbareTabs().size(), 6u);
    Waehle(fall.start);
    ASSERT_EQ(Aktiv(), fall.start);

    // Only the counts change for the second file; the other answers stay in force.
    Antworte(0, 0, "VideoCount", std::to_string(fall.videos));
    Antworte(0, 0, "AudioCount", std::to_string(fall.tonspuren));
    Oeffne(Datei("Zweite.avi"));
    // An analysis that fails can also end on "General", so an error here would make some cases
    // pass for the wrong reason.
    ASSERT_TRUE(meldung->texte.empty());
    EXPECT_EQ(Aktiv(), fall.danach);
}

// Four start pages, each with one or no video stream and one or four tracks, make sixteen cases.
// The page is followed by its tab, not by its place: "Audio 1" stays active without a video
// stream, although it moves from third to second place. "Audio 3" falls back to "General" when
// only one track is left.
INSTANTIATE_TEST_SUITE_P(
    Seiten, AktiveSeite,
    testing::Values(Seitenfall{"General", 1, 1, "General"}, Seitenfall{"General", 1, 4, "General"},
                    Seitenfall{"General", 0, 1, "General"}, Seitenfall{"General", 0, 4, "General"},
                    Seitenfall{"Video", 1, 1, "Video"}, Seitenfall{"Video", 1, 4, "Video"},
                    Seitenfall{"Video", 0, 1, "General"}, Seitenfall{"Video", 0, 4, "General"},
                    Seitenfall{"Audio 1", 1, 1, "Audio 1"}, Seitenfall{"Audio 1", 1, 4, "Audio 1"},
                    Seitenfall{"Audio 1", 0, 1, "Audio 1"}, Seitenfall{"Audio 1", 0, 4, "Audio 1"},
                    Seitenfall{"Audio 3", 1, 1, "General"}, Seitenfall{"Audio 3", 1, 4, "Audio 3"},
                    Seitenfall{"Audio 3", 0, 1, "General"},
                    Seitenfall{"Audio 3", 0, 4, "Audio 3"}));

// An analysis that ends in an error shows the page the user was on only if its tab came
// back before the error.
TEST_F(AktiveSeite, NachEinemFehlerNurWennDerTabSchonDaIst) {
    // Runs once and without a parameter although the fixture takes one, so GetParam() must not be
    // called here.
    TypischeDatei();
    Antworte(0, 0, "AudioCount", "4");
    Oeffne(Datei("Erste.avi"));
    Waehle("Audio 3");
    // Number 1 is the second track. Its tab is already shown when its codec is asked for, so
    // "Audio 2" is visible after the fault, while "Audio 3", the page chosen before, has not come
    // back.
    fake.Abfrage(2, 1, "Codec", "", FakeAbsturz);
    Oeffne(Datei("Zweite.avi"));
    ASSERT_EQ(meldung->texte.size(), 1u);
    EXPECT_EQ(Aktiv(), "General");
    EXPECT_EQ(SichtbareTabs(),
              (std::vector<std::string>{"General", "Video", "Audio 1", "Audio 2"}));
}

// --- the dialog -----------------------------------------------------------------------------

TEST_F(Dateianalyse, ErsterDialogAbgebrochenAendertNichts) {
    // No file was opened before, so there is nothing to fall back on: one dialog, no library call,
    // no name and no message.
    dialog->antworten.push_back(std::nullopt);
    Klick();
    EXPECT_EQ(dialog->aufrufe, 1);
    EXPECT_TRUE(fake.Protokoll().empty());
    EXPECT_EQ(Feld("DateiEdit"), "");
    EXPECT_EQ(DateiName, "");
    EXPECT_TRUE(meldung->texte.empty());
}

TEST_F(Dateianalyse, SpaeterAbgebrochenAnalysiertDieLetzteDateiErneut) {
    TypischeDatei();
    const auto film = Datei("Film.avi");
    Oeffne(film);
    fake.Zuruecksetzen();
    TypischeDatei();
    // A text no analysis would produce; its replacement by "4.35 MiB" proves that the fields were
    // filled anew and not just left standing.
    SetzeFeld("EditG1", "alt");

    dialog->antworten.push_back(std::nullopt);
    Klick();
    EXPECT_EQ(fake.Protokoll().front(), Open(film));
    EXPECT_EQ(Feld("EditG1"), "4.35 MiB");
    EXPECT_EQ(Feld("DateiEdit"), "Film.avi");
}

TEST_F(Dateianalyse, OhneBibliothekNurNameUndVerborgeneSeiten) {
    TypischeDatei();
    Oeffne(Datei("Erste.avi"));
    fake.Zuruecksetzen();
    // DllVersion outlives this test, so it is set back right after the click, before any
    // expectation. A failed wait inside Oeffne() returns only from there and cannot skip that.
    DllVersion = 0;
    Oeffne(Datei("Zweite.avi"));
    DllVersion = GENERATION;
    EXPECT_TRUE(fake.Protokoll().empty());
    EXPECT_EQ(Feld("DateiEdit"), "Zweite.avi");
    EXPECT_EQ(SichtbareTabs(), std::vector<std::string>{"General"});
    // Nothing was asked about the second file, so the general fields still show the first one's
    // texts next to the new name.
    EXPECT_EQ(Feld("EditG5"), "RIFF-AVI : Audio Video Interleave");
}

TEST_F(Dateianalyse, NurRegulaereDateienWerdenAnalysiert) {
    TypischeDatei();
    Oeffne(Datei("Erste.avi"));
    fake.Zuruecksetzen();
    fs::create_directory(ordner / "Ordner.avi");
    // Opening a FIFO for reading normally blocks until a writer comes, so the program has to
    // recognise it without opening it that way, or the click would hang.
    ASSERT_EQ(mkfifo((ordner / "Rohr.avi").c_str(), 0600), 0);

    // A directory, a FIFO and a missing file end alike: the name is shown, but the library is not
    // called.
    for (const char* name : {"Ordner.avi", "Rohr.avi", "Fehlt.avi"}) {
        Oeffne((ordner / name).string());
        EXPECT_EQ(Feld("DateiEdit"), name);
        EXPECT_TRUE(fake.Protokoll().empty()) << name;
        // The click ends before the pages are touched.
        EXPECT_EQ(SichtbareTabs().size(), 3u) << name;
    }
}

// --- errors -------------------------------------------------------------------------------

std::string Fehlertext(const std::string& name) {
    // The message carries the bare file name, not the path that was opened.
    return "Beim Analysieren der Datei " + name + " ist ein Fehler aufgetreten.";
}

TEST_F(Dateianalyse, LeereVideozahlMeldetNachDenAllgemeinenFeldern) {
    TypischeDatei();
    Oeffne(Datei("Erste.avi"));
    fake.Zuruecksetzen();
    Antworte(0, 0, "Format", "MPEG-4");
    Antworte(0, 0, "Format_String", "QuickTime");
    Antworte(0, 0, "FileSize_String4", "1 MiB");
    Antworte(0, 0, "OveralBitrate_String", "9 kbit/s");
    Antworte(0, 0, "PlayTime_String1", "5 s");
    Antworte(0, 0, "AudioCount", "2");
    // The empty count is the error. Generation 4 asks for it before the audio count, so the "2" is
    // never fetched and EditG4 keeps the "1" of the first file.
    Antworte(0, 0, "VideoCount", "");

    const auto film = Datei("Zweite.mp4");
    Oeffne(film);
    EXPECT_EQ(meldung->texte, std::vector<std::string>{Fehlertext("Zweite.mp4")});
    EXPECT_EQ(Feld("EditG5"), "MPEG-4: QuickTime");
    EXPECT_EQ(Feld("EditG1"), "1 MiB");
    EXPECT_EQ(Feld("EditG2"), "9 kbit/s");
    EXPECT_EQ(Feld("EditG3"), "5 s");
    // The 0.5 generation asks for the audio count first and shows it at once.
    EXPECT_EQ(Feld("EditG4"), GENERATION == 5 ? "2" : "1");
    // The first file had three tabs; the others are gone because pages are hidden before the
    // counts are evaluated.
    EXPECT_EQ(SichtbareTabs(), std::vector<std::string>{"General"});
    // The handle is closed all the same.
    EXPECT_EQ(fake.Protokoll().back(), Close());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

class Zaehlung : public Dateianalyse, public testing::WithParamInterface<const char*> {};

TEST_P(Zaehlung, DieKeineGanzeZahlIstWirdGemeldet) {
    TypischeDatei();
    Antworte(0, 0, "AudioCount", GetParam());
    Oeffne(Datei("Film.avi"));
    EXPECT_EQ(meldung->texte, std::vector<std::string>{Fehlertext("Film.avi")});
    EXPECT_EQ(fake.Protokoll().back(), Close());
}

// Besides empty text and words, a trailing blank, a hexadecimal prefix, a lone sign and a number
// beyond the range of a 32-bit int must be refused. Parsing that stops at the first odd character
// would accept "2 " as 2 and "0x2" as 0.
INSTANTIATE_TEST_SUITE_P(KeineZahlen, Zaehlung,
                         testing::Values("", "zwei", "2 ", "0x2", "99999999999", "+"));

// One place where the library fails. A row fills either `funktion` or `parameter`, and `art`
// counts only with the latter.
struct Fehlerstelle {
    const char* name;
    std::string funktion;  // an export whose behaviour changes, or empty
    const char* parameter; // else the kind-0/1 query that faults
    int art;
    int verhalten;
    bool geschlossen; // whether the handle is closed afterwards
};

class Bibliotheksfehler : public Dateianalyse, public testing::WithParamInterface<Fehlerstelle> {};

TEST_P(Bibliotheksfehler, EndenImMeldungsfensterUndSchliessenDasHandle) {
    TypischeDatei();
    const auto& stelle = GetParam();
    // A failing export is set for the function as a whole; a failing query is tied to stream 0 and
    // one parameter, so the calls before it still succeed.
    if (!stelle.funktion.empty())
        fake.Funktion(stelle.funktion, stelle.verhalten);
    else
        fake.Abfrage(stelle.art, 0, stelle.parameter, "", stelle.verhalten);
    Oeffne(Datei("Film.avi"));

    EXPECT_EQ(meldung->texte, std::vector<std::string>{Fehlertext("Film.avi")});
    const auto protokoll = fake.Protokoll();
    // Exactly one close is expected once Open has succeeded, and none when it failed, as there is
    // no handle then. A close that faults itself is logged once and must not be tried again.
    EXPECT_EQ(std::count(protokoll.begin(), protokoll.end(), Close()), stelle.geschlossen ? 1 : 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Aufrufe, Bibliotheksfehler,
    testing::Values(Fehlerstelle{"OpenWirft", G + "Open", "", 0, FakeWurf, false},
                    Fehlerstelle{"OpenStuerztAb", G + "Open", "", 0, FakeAbsturz, false},
                    Fehlerstelle{"FormatStuerztAb", "", "Format", 0, FakeAbsturz, true},
                    Fehlerstelle{"SpieldauerWirft", "", "PlayTime_String1", 0, FakeWurf, true},
                    Fehlerstelle{"VideozahlStuerztAb", "", "VideoCount", 0, FakeAbsturz, true},
                    Fehlerstelle{"BildrateWirft", "", "FrameRate", 1, FakeWurf, true},
                    // The close is asked for, and its fault is reported like any other.
                    Fehlerstelle{"CloseStuerztAb", G + "Close", "", 0, FakeAbsturz, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Null pointers have to give the same texts as empty answers do in the table above: no codec
// prefix and no mode in brackets.
TEST_F(Dateianalyse, NullantwortenZaehlenAlsLeer) {
    TypischeDatei();
    fake.Abfrage(1, 0, "Codec", "", FakeNull);
    fake.Abfrage(1, 0, "BitRate_Mode", "", FakeNull);
    Oeffne(Datei("Film.avi"));
    EXPECT_EQ(Feld("EditV1"), "MPEG-4 part 2");
    EXPECT_EQ(Feld("EditV3"), "500 kbit/s");
    EXPECT_TRUE(meldung->texte.empty());
}

TEST_F(Dateianalyse, ZuKurzeRiffDateiIstEinFehler) {
    TypischeDatei();
    // Ten bytes, two short of the end of the form type. The error comes before EditG5 is filled,
    // yet the handle is still closed.
    Oeffne(Datei("Kurz.avi", "RIFF\x10\0\0\0AV"s));
    EXPECT_EQ(meldung->texte, std::vector<std::string>{Fehlertext("Kurz.avi")});
    EXPECT_EQ(fake.Protokoll().back(), Close());
    EXPECT_EQ(Feld("EditG5"), "");
}

// --- the play time through the script ----------------------------------------------------

class Skript : public Dateianalyse {
  protected:
    void MpegOhneSpieldauer() {
        TypischeDatei("MPEG-1");
        Antworte(0, 0, "PlayTime_String1", "");
        // The last argument ties this answer to the script file, so the same query stays empty for
        // the film and gives four seconds for the script.
        fake.Abfrage(0, 0, "PlayTime_String1", "00:00:04.000", FakeText, "video.avs");
    }
    // Built anew on each call, so it follows a test that changes ProgPfad.
    std::string Skriptpfad() const { return ProgPfad + "/video.avs"; }
    // Binary reading keeps the "\r\n" visible to the comparison. A missing script reads as an
    // empty string.
    std::string Skriptinhalt() const {
        std::ifstream datei(Skriptpfad(), std::ios::binary);
        return {std::istreambuf_iterator<char>(datei), {}};
    }
};

TEST_F(Skript, MpegOhneSpieldauerFragtDasSkript) {
    MpegOhneSpieldauer();
    const auto film = Datei("Film.m1v");
    Oeffne(film);

    EXPECT_EQ(Skriptinhalt(), "DirectShowSource(\"" + film + "\")\r\n");
    if (GENERATION == 5) {
        // The script is asked through its own handle, between play time and counts.
        EXPECT_EQ(fake.Protokoll(), Gespraech(film, {Open(Skriptpfad()),
                                                     Get(0, 0, "PlayTime_String1", 2), Close(2)}));
        EXPECT_EQ(Feld("EditG3"), "00:00:04.000");
    } else {
        // The 0.4 generation cannot read scripts: written, but not asked.
        EXPECT_EQ(fake.Protokoll(), Gespraech(film)) << "kein Aufruf für das Skript";
        EXPECT_EQ(Feld("EditG3"), "");
    }
    EXPECT_TRUE(meldung->texte.empty());
}

TEST_F(Skript, NurMpegFragtDasSkript) {
    MpegOhneSpieldauer();
    // The play time is still empty, so only the format decides: "MPEG-1" leads to a script, "MPG"
    // does not.
    Antworte(0, 0, "Format", "MPG");
    Oeffne(Datei("Film.mpg"));
    EXPECT_FALSE(fs::exists(Skriptpfad()));
    EXPECT_EQ(Feld("EditG3"), "");
}

TEST_F(Skript, FehlerImSkriptwegBleibtStillUndLoeschtDasSkript) {
    MpegOhneSpieldauer();
    // Replaces the script's play time with a fault. Only generation 5 gets that far and deletes
    // the script; generation 4 never asks, so its script stays.
    fake.Abfrage(0, 0, "PlayTime_String1", "", FakeAbsturz, "video.avs");
    Oeffne(Datei("Film.m1v"));
    EXPECT_TRUE(meldung->texte.empty());
    EXPECT_EQ(Feld("EditG3"), "");
    EXPECT_EQ(fs::exists(Skriptpfad()), GENERATION == 4) << "nur ein gescheitertes Skript geht";
    if (GENERATION == 5) {
        EXPECT_TRUE(EnthaeltFolge(fake.Protokoll(), {Get(0, 0, "PlayTime_String1", 2), Close(2)}))
            << "auch das Skript-Handle wird geschlossen";
    }
}

TEST_F(Skript, NichtSchreibbaresSkriptLaesstDieSpieldauerLeer) {
    MpegOhneSpieldauer();
    // This folder does not exist, so the script cannot be created there. The track count is
    // fetched after the play time, which is why a "1" in EditG4 shows that the analysis went on.
    ProgPfad = (ordner / "gibt-es-nicht").string();
    Oeffne(Datei("Film.m1v"));
    EXPECT_TRUE(meldung->texte.empty());
    EXPECT_EQ(Feld("EditG3"), "");
    EXPECT_EQ(Feld("EditG4"), "1") << "die Analyse geht weiter";
}

TEST_F(Skript, EinVerweisAufDemSkriptnamenWirdErsetzt) {
    MpegOhneSpieldauer();
    const auto fremd = Datei("fremd.txt", "unberührt");
    // Writing through the link would overwrite fremd.txt. The script must take the link's place
    // instead, leaving the other file's content as it was.
    fs::create_symlink(fremd, Skriptpfad());
    Oeffne(Datei("Film.m1v"));
    std::ifstream datei(fremd);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(datei), {}), "unberührt");
    EXPECT_FALSE(fs::is_symlink(Skriptpfad()));
}

class Einschleusung : public Skript, public testing::WithParamInterface<const char*> {};

TEST_P(Einschleusung, NamenDieDasSkriptAendernWuerdenBekommenKeines) {
    MpegOhneSpieldauer();
    Oeffne(Datei(GetParam()));
    EXPECT_FALSE(fs::exists(Skriptpfad()));
    EXPECT_EQ(Feld("EditG3"), "");
    EXPECT_TRUE(meldung->texte.empty());
    // Neither generation may open or query a script for such a name, not even one left from
    // elsewhere.
    for (const auto& zeile : fake.Protokoll())
        EXPECT_EQ(zeile.find("video.avs"), std::string::npos);
}

// The path stands between quotes in the script. The first name would close them early and add
// calls of its own: DirectShowSource("a").Trim(0,1) + DirectShowSource("b.m1v"), with the folder
// before the a. A line feed or carriage return would break the script's single line. Linux allows
// all three characters in file names, so the files can really be created.
INSTANTIATE_TEST_SUITE_P(Namen, Einschleusung,
                         testing::Values("a\").Trim(0,1) + DirectShowSource(\"b.m1v",
                                         "zwei\nZeilen.m1v", "wagen\rruecklauf.m1v"));

} // namespace
