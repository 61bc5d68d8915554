// What the "Öffnen" button does: ask the media library about the chosen file through the
// generation chosen at start-up, and fill the pages from its answers.

#include "InfoLesen.h"

#include "Analyse.h"
#include "Fehlergrund.h"
#include "GanzeZahl.h"
#include "Skriptscan.h"
#include "Zeigerform.h"
#include "plattform/Dateien.h"
#include "plattform/Programmpfad.h"
#include "ui_InfoLesen.h"

#include <QGuiApplication>

#include <array>
#include <optional>
#include <stdexcept>

namespace {

// A count that is no number: the library knows no media in the file, or cut its analysis
// short before it found the streams.
class Analysefehler : public std::runtime_error {
  public:
    Analysefehler(const std::string& was, bool abgeschnitten)
        : std::runtime_error(was), abgeschnitten(abgeschnitten) {}
    bool abgeschnitten;
};

int AlsZahl(const Analyse& analyse, const std::string& text) {
    const auto zahl = GanzeZahl(text);
    if (!zahl)
        throw Analysefehler("keine Zahl: " + text, analyse.Q(0, 0, "Cut") == "1");
    return *zahl;
}

// The RIFF form type, one character per byte; empty when the file cannot be opened at all.
std::optional<std::string> LiesRiffFormtyp(const std::string& datei) {
    const auto riff = Plattform::Lesedatei::Oeffne(datei);
    if (!riff)
        return std::nullopt;
    const std::string bytes = riff->LiesGenau(8, 4);
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

void Setze(QLineEdit* feld, const std::string& text) {
    feld->setText(QString::fromStdString(text));
}

std::string Text(const QLineEdit* feld) {
    return feld->text().toStdString();
}

// One analysis at a time: the button stays disabled until this one has ended.
class Gesperrt {
  public:
    explicit Gesperrt(QWidget* knopf) : knopf_(knopf) { knopf_->setEnabled(false); }
    ~Gesperrt() { knopf_->setEnabled(true); }
    Gesperrt(const Gesperrt&) = delete;
    Gesperrt& operator=(const Gesperrt&) = delete;

  private:
    QWidget* knopf_;
};

} // namespace

std::string SpieldauerAusSkript(Hintergrundarbeit& hintergrund) {
    // A name with a quote or a line break would end the script's text early and let the
    // rest of the name speak as script; such a file gets no play time this way.
    if (DateiName.find_first_of("\"\r\n") != std::string::npos)
        return {};
    const std::string skript = Ablage.Skriptdatei(ProgPfad);
    // Shared with the scan's thread, which writes it only while we wait for it.
    const auto spieldauer = std::make_shared<std::string>();
    bool abgebrochen = false;
    try {
        Plattform::SchreibeErsetzend(skript, "DirectShowSource(\"" + DateiName + "\")\r\n");
        if (!Plattform::Existiert(skript))
            return {};
        if (DllVersion == 4)
            return {};
        abgebrochen = !hintergrund.FuehreAus(Skriptscan(skript, spieldauer));
    } catch (const std::exception&) {
        if (Plattform::Existiert(skript))
            Plattform::Loesche(skript);
    }
    // A cancelled scan gives no play time, as if the script had none; whatever it still
    // finds is its own.
    return abgebrochen ? std::string() : *spieldauer;
}

void TForm1::Button1Click() {
    // The window answers events while a script is scanned, this button's among them.
    if (!ui->Button1->isEnabled())
        return;
    if (const auto gewaehlt = OpenDialog1->Ausfuehren())
        Uebernimm(*gewaehlt);
    AnalysiereDateiName();
}

void TForm1::OeffneDatei(const std::string& pfad) {
    // A file dropped during a scan must not change DateiName under the running analysis.
    if (!ui->Button1->isEnabled() || pfad.empty())
        return;
    if (const auto grund = Fehlergrund::VorDerAnalyse(pfad)) {
        MeldeFehler(pfad, *grund);
        return;
    }
    Uebernimm(pfad);
    AnalysiereDateiName();
}

void TForm1::Uebernimm(const std::string& pfad) {
    DateiName = pfad;
    ui->DateiEdit->setText(QString::fromStdString(Plattform::NameVon(DateiName)));
    // A user working through a folder finds the next file beside the last one.
    OpenDialog1->SetzeStartordner(Plattform::OrdnerVon(DateiName));
}

void TForm1::MeldeFehler(const std::string& pfad, const std::string& grund) {
    meldung_->Zeige("Beim Analysieren der Datei " + Plattform::NameVon(pfad) +
                        " ist ein Fehler aufgetreten.",
                    grund);
}

void TForm1::AnalysiereDateiName() {
    // Only a regular file: reading a FIFO or a device could block the window for good. Where
    // nothing is, the dialog's choice just ends; anything else the user is told about.
    if (!Plattform::IstDatei(DateiName)) {
        if (Plattform::Existiert(DateiName))
            MeldeFehler(DateiName, Fehlergrund::VorDerAnalyse(DateiName).value_or(""));
        return;
    }
    VerbergeStromseiten();
    if (DllVersion == 0)
        return;

    std::optional<std::string> grund;
    {
        // The hourglass, for as long as the library works.
        const Zeigerform sanduhr(Qt::WaitCursor);
        const Gesperrt gesperrt(ui->Button1);
        try {
            Analysiere();
        } catch (const Analysefehler& fehler) {
            grund = Fehlergrund::NachDerAnalyse(
                DateiName, fehler.abgeschnitten ? Fehlergrund::Fehlschlag::Abgeschnitten
                                                : Fehlergrund::Fehlschlag::KeineMedien);
        } catch (const std::exception&) {
            grund = Fehlergrund::NachDerAnalyse(DateiName, Fehlergrund::Fehlschlag::Fehler);
        }
    }
    if (grund)
        MeldeFehler(DateiName, *grund);
}

void TForm1::Analysiere() {
    Analyse analyse(GenerationVon(DllVersion), DateiName);
    std::string fourCC;

    std::string format = analyse.Q(0, 0, "Format");
    if (!format.empty()) {
        if (format == "RIFF") {
            const auto formtyp = LiesRiffFormtyp(DateiName);
            if (!formtyp)
                return;
            fourCC = *formtyp;
            format += "-" + fourCC;
        }
        Setze(ui->EditG5, format + ": " + analyse.Q(0, 0, "Format_String"));
    } else {
        Setze(ui->EditG5, analyse.Q(0, 0, "Format_String"));
    }
    Setze(ui->EditG1, analyse.Q(0, 0, "FileSize_String4"));
    Setze(ui->EditG2, analyse.Q(0, 0, "OveralBitrate_String"));
    Setze(ui->EditG3, analyse.Q(0, 0, "PlayTime_String1"));
    format = format.substr(0, 4);
    if (ui->EditG3->text().isEmpty() && format == "MPEG")
        Setze(ui->EditG3, SpieldauerAusSkript(*hintergrund_));

    int videos = 0;
    int tonspuren = 0;
    if (DllVersion == 4) {
        videos = AlsZahl(analyse, analyse.Q(0, 0, "VideoCount"));
        tonspuren = AlsZahl(analyse, analyse.Q(0, 0, "AudioCount"));
        Setze(ui->EditG4, std::to_string(tonspuren));
    } else {
        Setze(ui->EditG4, analyse.Q(0, 0, "AudioCount"));
        tonspuren = AlsZahl(analyse, Text(ui->EditG4));
        videos = AlsZahl(analyse, analyse.Q(0, 0, "VideoCount"));
    }

    if (videos > 0)
        FuelleVideoseite(analyse, fourCC);

    const std::array<QWidget*, 4> seiten{ui->TabAudio1, ui->TabAudio2, ui->TabAudio3,
                                         ui->TabAudio4};
    const std::array<std::array<QLineEdit*, 3>, 4> felder{{
        {ui->EditA11, ui->EditA12, ui->EditA13},
        {ui->EditA21, ui->EditA22, ui->EditA23},
        {ui->EditA31, ui->EditA32, ui->EditA33},
        {ui->EditA41, ui->EditA42, ui->EditA43},
    }};
    for (int n = 0; n < 4 && tonspuren > n; ++n) {
        ZeigeStromseite(seiten[n]);
        const auto& [codecFeld, bitrateFeld, eigenschaftenFeld] = felder[n];
        const std::string codec = analyse.Q(2, n, "Codec");
        Setze(codecFeld, codec.empty() ? "?" : codec);
        Setze(codecFeld, Text(codecFeld) + ": " + analyse.Q(2, n, "Codec_String"));
        Setze(bitrateFeld, analyse.Q(2, n, "Bitrate"));
        if (bitrateFeld->text().isEmpty())
            Setze(bitrateFeld, analyse.Q(2, n, "BitRate_String"));
        const std::string abtastrate = analyse.Q(2, n, "SamplingRate_String");
        const std::string kanaele = analyse.Q(2, n, "Channels");
        Setze(eigenschaftenFeld,
              abtastrate + " / " + kanaele + "ch " + analyse.Q(2, n, "ChannelMode"));
    }

    analyse.Close();
}

void TForm1::FuelleVideoseite(const Analyse& analyse, const std::string& fourCC) {
    ZeigeStromseite(ui->TabVideo);
    const std::string codec = analyse.Q(1, 0, "Codec");
    if (!codec.empty())
        Setze(ui->EditV1, codec + ": " + analyse.Q(1, 0, "Codec_String"));
    else
        Setze(ui->EditV1, analyse.Q(1, 0, "Codec_String"));
    if (ui->EditV1->text().isEmpty() && fourCC == "VDRM")
        Setze(ui->EditV1, "VirtualDub Frameserver");

    const std::string breite = analyse.Q(1, 0, "Width");
    Setze(ui->EditV2, breite + " x " + analyse.Q(1, 0, "Height"));

    Setze(ui->EditV3, analyse.Q(1, 0, "Bitrate"));
    if (ui->EditV3->text().isEmpty())
        Setze(ui->EditV3, analyse.Q(1, 0, "BitRate_String"));
    const std::string modus = analyse.Q(1, 0, "BitRate_Mode");
    if (!modus.empty())
        Setze(ui->EditV3, Text(ui->EditV3) + " (" + modus + ")");
    if (ui->EditV3->text().contains('-'))
        ui->EditV3->clear();

    Setze(ui->EditV4, analyse.Q(1, 0, "AspectRatio"));
    const std::string verhaeltnis = analyse.Q(1, 0, "AspectRatio_String");
    if (!verhaeltnis.empty())
        Setze(ui->EditV4, Text(ui->EditV4) + " (" + verhaeltnis + ")");

    Setze(ui->EditV5, analyse.Q(1, 0, "FrameRate"));
}
