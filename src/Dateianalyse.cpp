// What the "Öffnen" button does: ask the media library about the chosen file, compose what it
// answers, and show it on the pages. The library works off the window's thread, so the window
// paints and answers throughout; the composition pauses where it asks for the play time through
// the script, and resumes when the scan's result arrives.

#include "InfoLesen.h"

#include "Fehlergrund.h"
#include "Fensterhilfen.h"
#include "Medienbibliothek.h"
#include "Ratenmessung.h"
#include "plattform/Dateien.h"
#include "plattform/Programmpfad.h"
#include "ui_InfoLesen.h"

#include <QLineEdit>
#include <QtConcurrent>

#include <functional>
#include <optional>
#include <utility>

std::string DateiName;

namespace {

// The RIFF form type, one character per byte; empty when the file cannot be opened at all.
std::optional<std::string> LiesRiffFormtyp(const std::string& datei) {
    const auto riff = Plattform::Lesedatei::Oeffne(datei);
    if (!riff)
        return std::nullopt;
    const std::string bytes = riff->LiesGenau(8, 4);
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

// The answers for one file, on the analysis' thread: the library's through its open analysis,
// the form type from the file itself, the play time from the window.
class Dateiquelle : public Befundquelle {
  public:
    Dateiquelle(std::string datei, std::function<std::string(const Befund&)> spieldauerAusSkript)
        : datei_(std::move(datei)), spieldauerAusSkript_(std::move(spieldauerAusSkript)) {}

    void Oeffne() override { analyse_.emplace(datei_); }
    std::string Q(int art, int nummer, const char* parameter) override {
        return analyse_->Q(art, nummer, parameter);
    }
    std::optional<std::string> RiffFormtyp() override { return LiesRiffFormtyp(datei_); }
    std::string SpieldauerAusSkript(const Befund& bisher) override {
        return spieldauerAusSkript_(bisher);
    }
    void Schliesse() override { analyse_->Close(); }

  private:
    std::string datei_;
    std::function<std::string(const Befund&)> spieldauerAusSkript_;
    // Closed by its destructor on every way out but the last step.
    std::optional<Medienbibliothek::Analyse> analyse_;
};

} // namespace

void TForm1::Button1Click() {
    // A direct call while the button is disabled asks for no file.
    if (AnalyseLaeuft())
        return;
    if (const auto gewaehlt = OpenDialog1->Ausfuehren())
        Uebernimm(*gewaehlt);
    AnalysiereDateiName();
}

void TForm1::OeffneDatei(const std::string& pfad) {
    // A file given during an analysis must not change DateiName under it.
    if (AnalyseLaeuft() || pfad.empty())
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
    StarteAnalyse();
}

void TForm1::StarteAnalyse() {
    const int lauf = ++lauf_;
    spieldauer_.emplace();
    std::shared_future<std::string> spieldauer = spieldauer_->get_future().share();
    // The hourglass, for as long as the library works.
    sanduhr_ = std::make_unique<Zeigerform>(Qt::WaitCursor);
    ui->Button1->setEnabled(false);
    analyse_ = new QFutureWatcher<Analyseergebnis>(this);
    connect(analyse_, &QFutureWatcherBase::finished, this, &TForm1::AnalyseBeendet);
    // The window waits for the analysis before it goes, so `this` outlives it.
    analyse_->setFuture(QtConcurrent::run(
        &werkstatt_, [this, lauf, spieldauer, datei = DateiName, generation = DllVersion] {
            Dateiquelle quelle(datei, [&](const Befund& bisher) {
                QMetaObject::invokeMethod(
                    this, [this, lauf, bisher] { SpieldauerAusSkript(lauf, bisher); },
                    Qt::QueuedConnection);
                return spieldauer.get();
            });
            return SetzeBefundZusammen(quelle, generation);
        }));
}

void TForm1::AnalyseBeendet() {
    const Analyseergebnis ergebnis = analyse_->result();
    analyse_->deleteLater();
    analyse_ = nullptr;
    spieldauer_.reset();
    sanduhr_.reset();
    ui->Button1->setEnabled(true);

    Zeige(ergebnis.befund);
    switch (ergebnis.ausgang) {
    case Ausgang::Analysiert:
        messung_ = Ratenmessung::Starte(werkstatt_, DateiName, ergebnis.befund,
                                        [this](const Befund& gemessen) { Zeige(gemessen); });
        break;
    case Ausgang::OhneFormtyp:
        break;
    case Ausgang::KeineMedien:
    case Ausgang::Abgeschnitten:
    case Ausgang::Fehler:
        MeldeFehler(DateiName, Fehlergrund::NachDerAnalyse(DateiName, ergebnis.ausgang));
        break;
    }
}

std::string TForm1::SchreibeSkript() {
    // A name with a quote or a line break would end the script's text early and let the
    // rest of the name speak as script; such a file gets no play time this way.
    if (DateiName.find_first_of("\"\r\n") != std::string::npos)
        return {};
    const std::string skript = ablage_.Skriptdatei();
    if (skript.empty())
        return {};
    try {
        Plattform::SchreibeErsetzend(skript, "DirectShowSource(\"" + DateiName + "\")\r\n");
        if (!Plattform::Existiert(skript) || !Medienbibliothek::LiestSkripte())
            return {};
        return skript;
    } catch (const std::exception&) {
        if (Plattform::Existiert(skript))
            Plattform::Loesche(skript);
        return {};
    }
}

void TForm1::SpieldauerAusSkript(int lauf, const Befund& bisher) {
    // An analysis let go meanwhile (the window closed) has its answer already.
    if (lauf != lauf_ || !spieldauer_)
        return;
    // The General page stands while the script is scanned.
    Zeige(bisher);
    skript_ = SchreibeSkript();
    if (skript_.empty()) {
        BeantworteSpieldauer("");
        return;
    }
    skriptscan_ = new QFutureWatcher<std::optional<std::string>>(this);
    connect(skriptscan_, &QFutureWatcherBase::finished, this, &TForm1::SkriptscanBeendet);
    skriptscan_->setFuture(
        QtConcurrent::run(&werkstatt_, [skript = skript_]() -> std::optional<std::string> {
            try {
                return Medienbibliothek::SpieldauerDesSkripts(skript);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }));
    fortschrittsverzug_.start();
}

void TForm1::SkriptscanBeendet() {
    const std::optional<std::string> spieldauer = skriptscan_->result();
    BeendeSkriptscan();
    // A script the library failed on goes; the play time stays empty.
    if (!spieldauer) {
        try {
            if (Plattform::Existiert(skript_))
                Plattform::Loesche(skript_);
        } catch (const std::exception&) {
        }
    }
    BeantworteSpieldauer(spieldauer.value_or(""));
}

void TForm1::BrichSkriptscanAb() {
    if (skriptscan_ == nullptr)
        return;
    // A library that cannot take the request goes on scanning; its late answer is nobody's.
    try {
        Medienbibliothek::HalteSkriptscansAn();
    } catch (const std::exception&) {
    }
    BeendeSkriptscan();
    BeantworteSpieldauer("");
}

void TForm1::BeendeSkriptscan() {
    fortschrittsverzug_.stop();
    fortschritt_.reset();
    if (skriptscan_ != nullptr) {
        skriptscan_->disconnect(this);
        skriptscan_->deleteLater();
        skriptscan_ = nullptr;
    }
}

void TForm1::BeantworteSpieldauer(const std::string& spieldauer) {
    if (!spieldauer_)
        return;
    spieldauer_->set_value(spieldauer);
    spieldauer_.reset();
}

void TForm1::BeendeBibliotheksarbeit() {
    BrichSkriptscanAb();
    // An analysis not yet at its play time gets none; what it finds is not shown any more.
    BeantworteSpieldauer("");
    if (analyse_ != nullptr) {
        analyse_->disconnect(this);
        analyse_->waitForFinished();
        analyse_->deleteLater();
        analyse_ = nullptr;
        sanduhr_.reset();
        ui->Button1->setEnabled(true);
    }
    BeendeRatenmessung();
}

bool TForm1::HintergrundarbeitBeendet(std::chrono::milliseconds frist) {
    return werkstatt_.waitForDone(static_cast<int>(frist.count()));
}

void TForm1::BeendeRatenmessung() {
    if (messung_)
        messung_->Anhalten();
    messung_.reset();
}

void TForm1::Zeige(const Befund& befund) {
    gezeigt_.Uebernimm(befund);
    const auto texte = Texte(befund);
    for (std::size_t i = 0; i < texte.size(); ++i)
        if (const Befund::Text& text = *texte[i])
            felder_[i]->setText(QString::fromStdString(*text));
    for (int seite = 1; seite < static_cast<int>(seiten_.size()); ++seite)
        if (ZeigtSeite(befund, seite))
            ZeigeStromseite(seiten_[static_cast<std::size_t>(seite)]);
}
