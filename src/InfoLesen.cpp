// The main window: its creation, the analysis behind "Öffnen", drops, and its settings at
// start and close.

#include "InfoLesen.h"

#include "Bericht.h"
#include "Einstellungen.h"
#include "Fehlergrund.h"
#include "Fensterhilfen.h"
#include "Fensterplattform.h"
#include "GanzeZahl.h"
#include "Medienbibliothek.h"
#include "Ratenmessung.h"
#include "plattform/Dateien.h"
#include "plattform/Programmpfad.h"
#include "ui_InfoLesen.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

// The globals the window sets for the whole program.
std::string ProgPfad;
std::uint8_t DllVersion = 0;
std::string DateiName;

namespace {

// The edit box becomes the label's buddy, so a screen reader names the box by the caption.
void SetzeText(QLabel* label, const char* text, QLineEdit* feld) {
    // The captions hold umlauts as UTF-8 bytes. The text must be set before the resize below,
    // since sizeHint is computed from it.
    label->setText(QString::fromUtf8(text));
    label->setBuddy(feld);
    // Labels are as wide as their captions, as the stored layout's were as wide as their names.
    label->resize(label->sizeHint().width(), label->height());
}

} // namespace

TForm1::TForm1(std::unique_ptr<Oeffnendialog> dialog, std::unique_ptr<Meldung> meldung,
               QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), OpenDialog1(std::move(dialog)),
      meldung_(std::move(meldung)) {
    ui->setupUi(this);
    for (std::size_t i = 0; i < felder_.size(); ++i)
        felder_[i] = findChild<QLineEdit*>(QString::fromLatin1(Angaben()[i].feld));
    seiten_ = {ui->TabGeneral, ui->TabVideo,  ui->TabAudio1,
               ui->TabAudio2,  ui->TabAudio3, ui->TabAudio4};
    fortschrittsverzug_.setSingleShot(true);
    fortschrittsverzug_.setInterval(std::chrono::milliseconds(500));
    connect(&fortschrittsverzug_, &QTimer::timeout, this, [this] {
        fortschritt_ = std::make_unique<Skriptfortschritt>(this, [this] { BrichSkriptscanAb(); });
    });
    // The stored layout's font is not found on Linux; Liberation Sans has the narrow metrics
    // its 55-pixel tabs and label columns were laid out for. 11 pixels high on any screen.
    QFont schrift = font();
    schrift.setFamilies({schrift.family(), QStringLiteral("Liberation Sans")});
    schrift.setPixelSize(11);
    setFont(schrift);
    auto* tabbreite = new FesteTabbreite(ui->PageMain->property("tabWidth").toInt());
    tabbreite->setParent(ui->PageMain);
    ui->PageMain->tabBar()->setStyle(tabbreite);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(337, 162);
    setAcceptDrops(true);
    meldung_->SetzeFenster(this);
    ZeigeFeldanfaenge(*this);
    // Once the measurement has ended the report is the command line's, sources and all.
    const auto kopieren = [this] {
        KopiereInZwischenablage(bericht_ ? Berichtstext(DateiName, *bericht_)
                                         : Bericht(ui->DateiEdit->text().toStdString(), gezeigt_));
    };
    RichteTastaturEin(*this, *ui->PageMain,
                      {[this] { Button1Click(); }, kopieren, [this] { BrichRatenmessungAb(); }});
    MacheKlickbar(*ui->Label1, [this] { BrichRatenmessungAb(); });
    messanzeige_.setInterval(std::chrono::milliseconds(250));
    connect(&messanzeige_, &QTimer::timeout, this, [this] { ZeigeMessfortschritt(); });
    BieteBerichtImKontextmenue(*this, kopieren);
    FormCreate();
}

TForm1::~TForm1() {
    BeendeBibliotheksarbeit();
}

void TForm1::FormCreate() {
    ProgPfad = Plattform::OrdnerVon(Plattform::EigenerPfad());
    ablage_ = Ablageorte::Bestimme();
    setWindowTitle(QStringLiteral("Spurlupe"));
    EinstellungenAnwenden();
    DllVersion = DllVersionPruefen();
    BeschrifteLabels();
    ui->PageMain->setCurrentWidget(ui->TabGeneral);
    // Comes after General was made active, so seiteDesNutzers_ starts as General and the first
    // stream page shown does not pull the user away.
    VerbergeStromseiten();
}

void TForm1::VerbergeStromseiten() {
    // Hiding the active page's tab would make the page control pick a neighbour of its own.
    seiteDesNutzers_ = ui->PageMain->currentWidget();
    ui->PageMain->setCurrentWidget(ui->TabGeneral);
    for (QWidget* seite :
         {ui->TabVideo, ui->TabAudio1, ui->TabAudio2, ui->TabAudio3, ui->TabAudio4})
        ui->PageMain->setTabVisible(ui->PageMain->indexOf(seite), false);
    gezeigt_.videoseite = false;
    gezeigt_.tonseiten = 0;
}

// If the user was on TabAudio2 and only TabAudio1 is shown again, General stays active.
void TForm1::ZeigeStromseite(QWidget* seite) {
    ui->PageMain->setTabVisible(ui->PageMain->indexOf(seite), true);
    if (seite == seiteDesNutzers_)
        ui->PageMain->setCurrentWidget(seite);
}

std::uint8_t TForm1::DllVersionPruefen() {
    const auto pruefung = Medienbibliothek::Pruefe();
    statuszeile_ = pruefung.text;
    statusfehler_ = pruefung.fehler;
    ZeigeStatus(pruefung.text, pruefung.fehler);
    return pruefung.generation;
}

void TForm1::ZeigeStatus(const std::string& text, bool fehler) {
    FaerbeStatus(*ui->Label1, fehler);
    ui->Label1->setText(QString::fromStdString(text));
}

// Numbers of label and box do not always agree: LabelV4 belongs to EditV3, LabelV7 to EditV5,
// LabelV5 to EditV4. Hence each pair is written out.
void TForm1::BeschrifteLabels() {
    SetzeText(ui->LabelG5, "Format", ui->EditG5);
    SetzeText(ui->LabelG1, "Dateigröße", ui->EditG1);
    SetzeText(ui->LabelG3, "Spieldauer", ui->EditG3);
    SetzeText(ui->LabelG2, "Bitrate", ui->EditG2);
    SetzeText(ui->LabelG4, "Tonspuren", ui->EditG4);
    SetzeText(ui->LabelV1, "Codec", ui->EditV1);
    SetzeText(ui->LabelV4, "Bitrate", ui->EditV3);
    SetzeText(ui->LabelV2, "Bildgröße", ui->EditV2);
    SetzeText(ui->LabelV7, "Bilder/s", ui->EditV5);
    SetzeText(ui->LabelV5, "AspectRatio", ui->EditV4);
    using Paar = std::pair<QLabel*, QLineEdit*>;
    // Naming Paar in each element lets the braced list deduce a single element type for the loop.
    for (const auto& [label, feld] :
         {Paar{ui->LabelA11, ui->EditA11}, Paar{ui->LabelA21, ui->EditA21},
          Paar{ui->LabelA31, ui->EditA31}, Paar{ui->LabelA41, ui->EditA41}})
        SetzeText(label, "Codec", feld);
    for (const auto& [label, feld] :
         {Paar{ui->LabelA12, ui->EditA12}, Paar{ui->LabelA22, ui->EditA22},
          Paar{ui->LabelA32, ui->EditA32}, Paar{ui->LabelA42, ui->EditA42}})
        SetzeText(label, "Bitrate", feld);
    for (const auto& [label, feld] :
         {Paar{ui->LabelA13, ui->EditA13}, Paar{ui->LabelA23, ui->EditA23},
          Paar{ui->LabelA33, ui->EditA33}, Paar{ui->LabelA43, ui->EditA43}})
        SetzeText(label, "Eigensch.", feld);
}

// What the "Öffnen" button does: ask the media library about the chosen file, compose what it
// answers, and show it on the pages. The library works off the window's thread, so the window
// paints and answers throughout; the composition pauses where it asks for the play time through
// the script, and resumes when the scan's result arrives.

namespace {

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
    ui->DateiEdit->setToolTip(QString::fromStdString(DateiName));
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
    bericht_.reset();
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
    // The window waits for the analysis before it goes, so `this` outlives it.
    analyse_ = werkstatt_.Starte(
        Werkstatt::Bahn::Analyse,
        [this, lauf, spieldauer, datei = DateiName, generation = DllVersion] {
            Dateiquelle quelle(datei, [&](const Befund& bisher) {
                werkstatt_.Melde([this, lauf, bisher] { SpieldauerAusSkript(lauf, bisher); });
                return spieldauer.get();
            });
            return SetzeBefundZusammen(quelle, generation);
        },
        [this](const Analyseergebnis& ergebnis) { AnalyseBeendet(ergebnis); });
}

void TForm1::AnalyseBeendet(const Analyseergebnis& ergebnis) {
    analyse_ = 0;
    spieldauer_.reset();
    sanduhr_.reset();
    ui->Button1->setEnabled(true);

    Zeige(ergebnis.befund);
    switch (ergebnis.ausgang) {
    case Ausgang::Analysiert:
        messung_ =
            Ratenmessung::Starte(werkstatt_, DateiName, ergebnis.befund,
                                 [this](const Befund& gemessen) { ZeigeGemessen(gemessen); });
        if (messung_) {
            messbeginn_ = std::chrono::steady_clock::now();
            messanzeige_.start();
            ZeigeMessfortschritt();
        }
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
    std::string skript = ablage_.Skriptdatei();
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
    skriptscan_ = werkstatt_.Starte(
        Werkstatt::Bahn::Skriptscan,
        [skript = skript_]() -> std::optional<std::string> {
            try {
                return Medienbibliothek::SpieldauerDesSkripts(skript);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        },
        [this](const std::optional<std::string>& spieldauer) { SkriptscanBeendet(spieldauer); });
    fortschrittsverzug_.start();
}

void TForm1::SkriptscanBeendet(const std::optional<std::string>& spieldauer) {
    skriptscan_ = 0;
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
    if (skriptscan_ == 0)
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
    // Its late answer is nobody's.
    werkstatt_.LasseLos(skriptscan_);
    skriptscan_ = 0;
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
    if (analyse_ != 0) {
        werkstatt_.Warte(analyse_);
        analyse_ = 0;
        sanduhr_.reset();
        ui->Button1->setEnabled(true);
    }
    BeendeRatenmessung();
}

bool TForm1::HintergrundarbeitBeendet(std::chrono::milliseconds frist) {
    return werkstatt_.Beendet(frist);
}

void TForm1::BeendeRatenmessung() {
    if (messung_)
        messung_->Anhalten();
    messung_.reset();
    ZeigeMessfortschritt();
}

void TForm1::BrichRatenmessungAb() {
    if (!messung_ || !messung_->Laeuft())
        return;
    const Befund felder = messung_->Felder();
    BeendeRatenmessung();
    const auto texte = Texte(felder);
    for (std::size_t i = 0; i < texte.size(); ++i)
        if (*texte[i])
            felder_[i]->setToolTip(QStringLiteral("nicht gemessen (abgebrochen)"));
}

void TForm1::ZeigeMessfortschritt() {
    if (!messung_ || !messung_->Laeuft()) {
        messanzeige_.stop();
        ZeigeStatus(statuszeile_, statusfehler_);
        return;
    }
    const int wert = messung_->Fortschritt();
    ZeigeStatus("Raten werden gemessen … " + std::to_string(wert / 100) + " %" +
                    NochEtwa(std::chrono::steady_clock::now() - messbeginn_, wert),
                false);
}

void TForm1::ZeigeGemessen(const Befund& gemessen) {
    Zeige(gemessen, "gemessen: alle Pakete gelesen");
    if (messung_ && !messung_->Laeuft() && messung_->Bericht()) {
        bericht_ = messung_->Bericht();
        ZeigeHerkunft(*bericht_);
    }
    if (!messung_ || !messung_->Laeuft())
        ZeigeMessfortschritt();
}

namespace {

// A value's source as the tooltip's second line says it.
std::string Herkunft(const std::string& quelle) {
    if (quelle == "Header")
        return "aus dem Dateikopf";
    if (quelle == "Derived")
        return "aus anderen Angaben der Datei berechnet";
    if (quelle == "Measured")
        return "gemessen: alle Pakete gelesen";
    return {};
}

} // namespace

void TForm1::ZeigeHerkunft(const Berichtsinhalt& bericht) {
    // The report's pages hold the window's fields in the window's order, page by page.
    std::array<int, Seitentitel.size()> stelle{};
    for (std::size_t i = 0; i < felder_.size(); ++i) {
        const int seite = Angaben()[i].seite;
        const int nummer = stelle[static_cast<std::size_t>(seite)]++;
        const std::string titel = Seitentitel[static_cast<std::size_t>(seite)];
        const auto gefunden =
            std::find_if(bericht.seiten.begin(), bericht.seiten.end(),
                         [&](const Berichtsinhalt::Seite& s) { return s.titel == titel; });
        if (gefunden == bericht.seiten.end() ||
            nummer >= static_cast<int>(gefunden->angaben.size()))
            continue;
        const auto& angabe = gefunden->angaben[static_cast<std::size_t>(nummer)];
        const std::string herkunft = Herkunft(angabe.quelle);
        if (!angabe.wert || angabe.wert->empty() || herkunft.empty())
            continue;
        felder_[i]->setToolTip(QString::fromStdString(*angabe.wert + "\n" + herkunft));
    }
}

void TForm1::Zeige(const Befund& befund, const std::string& herkunft) {
    gezeigt_.Uebernimm(befund);
    const auto texte = Texte(befund);
    for (std::size_t i = 0; i < texte.size(); ++i)
        if (const Befund::Text& text = *texte[i]) {
            felder_[i]->setText(QString::fromStdString(*text));
            // The whole text, which a narrow field cuts off; where it comes from beneath.
            const bool mitHerkunft =
                !text->empty() && *text != Ratenmessung::Platzhalter && !herkunft.empty();
            felder_[i]->setToolTip(
                QString::fromStdString(mitHerkunft ? *text + "\n" + herkunft : *text));
        }
    for (int seite = 1; seite < static_cast<int>(seiten_.size()); ++seite)
        if (ZeigtSeite(befund, seite))
            ZeigeStromseite(seiten_[static_cast<std::size_t>(seite)]);
    // Four audio pages at most: the last one's tab tells of the tracks beyond it.
    if (befund.tonspuren) {
        const int weitere = GanzeZahl(*befund.tonspuren).value_or(0) - 4;
        ui->PageMain->setTabToolTip(
            ui->PageMain->indexOf(ui->TabAudio4),
            weitere > 0 ? QString::fromStdString(std::to_string(weitere) +
                                                 (weitere == 1 ? " weitere Tonspur ohne Seite"
                                                               : " weitere Tonspuren ohne Seite"))
                        : QString());
    }
}

// A file dropped on the window is opened as if it had been confirmed in the open dialog.

namespace {

// The first of the dragged items, when it is a file on this machine; nothing for text, links
// of other schemes or folders, so the cursor shows at once that they cannot be dropped.
std::optional<std::string> GezogeneDatei(const QMimeData* daten) {
    if (daten == nullptr || !daten->hasUrls())
        return std::nullopt;
    const QList<QUrl> adressen = daten->urls();
    if (adressen.isEmpty() || !adressen.front().isLocalFile())
        return std::nullopt;
    // The name's bytes as the address carries them, percent-encoded: decoded to text first, a
    // name that is no UTF-8 (an old Latin-1 archive's) would lose them.
    std::string pfad =
        QByteArray::fromPercentEncoding(adressen.front().path(QUrl::FullyEncoded).toLatin1())
            .toStdString();
    // Folders and the like cannot be dropped; a file gone or unreadable by now is told about.
    if (Plattform::Existiert(pfad) && !Plattform::IstDatei(pfad))
        return std::nullopt;
    return pfad;
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* ereignis) {
    // Refused while an analysis runs: DateiName must not change under it.
    if (!AnalyseLaeuft() && GezogeneDatei(ereignis->mimeData()))
        ereignis->acceptProposedAction();
    else
        ereignis->ignore();
}

void TForm1::dragMoveEvent(QDragMoveEvent* ereignis) {
    if (!AnalyseLaeuft() && GezogeneDatei(ereignis->mimeData()))
        ereignis->acceptProposedAction();
    else
        ereignis->ignore();
}

void TForm1::dropEvent(QDropEvent* ereignis) {
    const auto datei = GezogeneDatei(ereignis->mimeData());
    if (!datei || AnalyseLaeuft()) {
        ereignis->ignore();
        return;
    }
    ereignis->acceptProposedAction();
    // The file manager waits for the drop to end; the analysis, and any message box it ends
    // in, comes right after.
    QTimer::singleShot(0, this, [this, pfad = *datei] { OeffneDatei(pfad); });
}

// The window and its settings file: where it comes back at start-up, and what it stores when it
// closes.

void TForm1::EinstellungenAnwenden() {
    const std::string datei = ablage_.Einstellungsdatei();
    const auto einstellungen = datei.empty() ? Einstellungen() : LiesEinstellungen(datei);
    OpenDialog1->SetzeStartordner(einstellungen.video);
    // A position on no screen at all (one that was unplugged, say) would strand the window
    // out of sight; partly off-screen is kept, as the user left it. Compared in 64 bits: a
    // stored number near the int limits would overflow the window's far edge.
    const long long links = einstellungen.links;
    const long long oben = einstellungen.oben;
    const auto ueberlappt = [&](const QScreen* bildschirm) {
        const QRect flaeche = bildschirm->geometry();
        return links < flaeche.x() + static_cast<long long>(flaeche.width()) &&
               flaeche.x() < links + width() &&
               oben < flaeche.y() + static_cast<long long>(flaeche.height()) &&
               flaeche.y() < oben + height();
    };
    const auto bildschirme = QGuiApplication::screens();
    if (bildschirme.isEmpty() || std::any_of(bildschirme.begin(), bildschirme.end(), ueberlappt))
        move(einstellungen.links, einstellungen.oben);
    else
        move(100, 100);
}

void TForm1::closeEvent(QCloseEvent* ereignis) {
    FormClose();
    // A close waits for the analysis (at most the library's open, once a scan is cancelled) and
    // discards what it found.
    BeendeBibliotheksarbeit();
    ereignis->accept();
}

void TForm1::FormClose() {
    const std::string datei = ablage_.Einstellungsdatei();
    if (datei.empty())
        return;
    // A window system that does not tell where the window stands (Wayland) would have us
    // store a made-up place over the one the user left; the stored one stays then.
    const auto stelle =
        FensterstelleBekannt() ? std::optional(Fensterstelle{x(), y()}) : std::nullopt;
    // The folder of the file last confirmed in the open dialog, if any.
    const std::string video = DateiName.empty() ? std::string() : Plattform::OrdnerVon(DateiName);
    try {
        SchreibeEinstellungen(datei, stelle, video);
    } catch (const std::exception&) {
        // A read-only program folder must not keep the window from closing.
    }
}
