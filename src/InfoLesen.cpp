#include "InfoLesen.h"

#include "Bericht.h"
#include "Fensterhilfen.h"
#include "Ratenmessung.h"
#include "plattform/Programmpfad.h"
#include "ui_InfoLesen.h"

#include <QFont>
#include <QLabel>
#include <QTabBar>

#include <utility>

namespace {

// The edit box becomes the label's buddy, so a screen reader names the box by the caption.
void SetzeText(QLabel* label, const char* text, QLineEdit* feld) {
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
    // One thread for each kind of library work: the analysis, the script's scan, the
    // measurement.
    werkstatt_.setMaxThreadCount(3);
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
    const auto kopieren = [this] {
        KopiereInZwischenablage(Bericht(ui->DateiEdit->text().toStdString(), gezeigt_));
    };
    RichteTastaturEin(*this, *ui->PageMain, {[this] { Button1Click(); }, kopieren});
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

void TForm1::ZeigeStromseite(QWidget* seite) {
    ui->PageMain->setTabVisible(ui->PageMain->indexOf(seite), true);
    if (seite == seiteDesNutzers_)
        ui->PageMain->setCurrentWidget(seite);
}

std::uint8_t TForm1::DllVersionPruefen() {
    const auto pruefung = Medienbibliothek::Pruefe();
    ZeigeStatus(pruefung.text, pruefung.fehler);
    return pruefung.generation;
}

void TForm1::ZeigeStatus(const std::string& text, bool fehler) {
    FaerbeStatus(*ui->Label1, fehler);
    ui->Label1->setText(QString::fromStdString(text));
}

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
