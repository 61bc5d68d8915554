// What the "Öffnen" button does: ask the media library about the chosen file, compose what it
// answers, and show it on the pages.

#include "InfoLesen.h"

#include "Befund.h"
#include "Fehlergrund.h"
#include "Medienbibliothek.h"
#include "Ratenmessung.h"
#include "Zeigerform.h"
#include "plattform/Dateien.h"
#include "plattform/Programmpfad.h"
#include "ui_InfoLesen.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>

std::string DateiName;

namespace {

// An analysis that found no streams, and whether the library said it cut its work short.
struct OhneSpuren {
    Fehlergrund::Fehlschlag art;
};

// The RIFF form type, one character per byte; empty when the file cannot be opened at all.
std::optional<std::string> LiesRiffFormtyp(const std::string& datei) {
    const auto riff = Plattform::Lesedatei::Oeffne(datei);
    if (!riff)
        return std::nullopt;
    const std::string bytes = riff->LiesGenau(8, 4);
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

// The answers for DateiName: the library's through the open analysis, the form type from the
// file itself, the play time through the window's script scan.
class Dateiquelle : public Befundquelle {
  public:
    Dateiquelle(const Medienbibliothek::Analyse& analyse,
                std::function<std::string(const Befund&)> spieldauerAusSkript)
        : analyse_(analyse), spieldauerAusSkript_(std::move(spieldauerAusSkript)) {}

    std::string Q(int art, int nummer, const char* parameter) override {
        return analyse_.Q(art, nummer, parameter);
    }
    std::optional<std::string> RiffFormtyp() override { return LiesRiffFormtyp(DateiName); }
    std::string SpieldauerAusSkript(const Befund& bisher) override {
        return spieldauerAusSkript_(bisher);
    }

  private:
    const Medienbibliothek::Analyse& analyse_;
    std::function<std::string(const Befund&)> spieldauerAusSkript_;
};

void Setze(QLineEdit* feld, const Befund::Text& text) {
    if (text)
        feld->setText(QString::fromStdString(*text));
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

std::string TForm1::SpieldauerAusSkript() {
    // A name with a quote or a line break would end the script's text early and let the
    // rest of the name speak as script; such a file gets no play time this way.
    if (DateiName.find_first_of("\"\r\n") != std::string::npos)
        return {};
    const std::string skript = ablage_.Skriptdatei();
    if (skript.empty())
        return {};
    // Shared with the scan's thread, which writes it only while we wait for it.
    const auto spieldauer = std::make_shared<std::string>();
    bool abgebrochen = false;
    try {
        Plattform::SchreibeErsetzend(skript, "DirectShowSource(\"" + DateiName + "\")\r\n");
        if (!Plattform::Existiert(skript))
            return {};
        if (!Medienbibliothek::LiestSkripte())
            return {};
        abgebrochen = !hintergrund_->FuehreAus(Medienbibliothek::Skriptscan(skript, spieldauer));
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
    // Whatever comes of this choice, the last file's measurement ends here.
    BeendeRatenmessung();
    // Only a regular file: reading a FIFO or a device could block the window for good. Where
    // nothing is, the dialog's choice just ends; anything else the user is told about.
    if (!Plattform::IstDatei(DateiName)) {
        if (Plattform::Existiert(DateiName))
            MeldeFehler(DateiName, Fehlergrund::VorDerAnalyse(DateiName).value_or(""));
        return;
    }
    VerbergeStromseiten();
    if (!Medienbibliothek::Nutzbar())
        return;

    std::optional<std::string> grund;
    {
        // The hourglass, for as long as the library works.
        const Zeigerform sanduhr(Qt::WaitCursor);
        const Gesperrt gesperrt(ui->Button1);
        try {
            Analysiere();
        } catch (const OhneSpuren& ohne) {
            grund = Fehlergrund::NachDerAnalyse(DateiName, ohne.art);
        } catch (const std::exception&) {
            grund = Fehlergrund::NachDerAnalyse(DateiName, Fehlergrund::Fehlschlag::Fehler);
        }
    }
    if (grund)
        MeldeFehler(DateiName, *grund);
}

void TForm1::Analysiere() {
    Medienbibliothek::Analyse analyse(DateiName);
    Befund befund;
    Dateiquelle quelle(analyse, [this](const Befund& bisher) {
        // The General page stands while the script is scanned.
        Zeige(bisher);
        return SpieldauerAusSkript();
    });
    bool ganz = false;
    try {
        ganz = SetzeBefundZusammen(quelle, analyse.Generation(), befund);
        if (ganz)
            analyse.Close();
    } catch (const KeineZahl&) {
        Zeige(befund);
        // Asked while the handle is still open: whether the library cut its work short.
        throw OhneSpuren{analyse.Q(0, 0, "Cut") == "1" ? Fehlergrund::Fehlschlag::Abgeschnitten
                                                       : Fehlergrund::Fehlschlag::KeineMedien};
    } catch (...) {
        // What was found up to the failure is shown as far as it got.
        Zeige(befund);
        throw;
    }
    Zeige(befund);
    if (ganz && !geschlossen_)
        messung_ = Ratenmessung::Starte(DateiName, befund,
                                        [this](const Befund& gemessen) { Zeige(gemessen); });
}

void TForm1::BeendeRatenmessung() {
    if (messung_)
        messung_->Anhalten();
    messung_.reset();
}

void TForm1::Zeige(const Befund& befund) {
    Setze(ui->EditG5, befund.EditG5);
    Setze(ui->EditG1, befund.EditG1);
    Setze(ui->EditG2, befund.EditG2);
    Setze(ui->EditG3, befund.EditG3);
    Setze(ui->EditG4, befund.EditG4);
    if (befund.videoseite)
        ZeigeStromseite(ui->TabVideo);
    Setze(ui->EditV1, befund.EditV1);
    Setze(ui->EditV2, befund.EditV2);
    Setze(ui->EditV3, befund.EditV3);
    Setze(ui->EditV4, befund.EditV4);
    Setze(ui->EditV5, befund.EditV5);

    const std::array<QWidget*, 4> seiten{ui->TabAudio1, ui->TabAudio2, ui->TabAudio3,
                                         ui->TabAudio4};
    const std::array<std::array<QLineEdit*, 3>, 4> felder{{
        {ui->EditA11, ui->EditA12, ui->EditA13},
        {ui->EditA21, ui->EditA22, ui->EditA23},
        {ui->EditA31, ui->EditA32, ui->EditA33},
        {ui->EditA41, ui->EditA42, ui->EditA43},
    }};
    for (std::size_t n = 0; n < seiten.size(); ++n) {
        if (static_cast<int>(n) < befund.tonseiten)
            ZeigeStromseite(seiten[n]);
        const auto& [codec, bitrate, eigenschaften] = felder[n];
        Setze(codec, befund.ton[n].codec);
        Setze(bitrate, befund.ton[n].bitrate);
        Setze(eigenschaften, befund.ton[n].eigenschaften);
    }
}
