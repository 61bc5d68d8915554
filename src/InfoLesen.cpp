#include "InfoLesen.h"

#include "Einstellungen.h"
#include "Fensterplattform.h"
#include "FesteTabbreite.h"
#include "Hintergrundarbeit.h"
#include "MediaInfoDll_0401.h"
#include "MediaInfoDll_0500.h"
#include "plattform/Programmpfad.h"
#include "plattform/Schutz.h"
#include "plattform/Systemversion.h"
#include "ui_InfoLesen.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

std::uint8_t DllVersion = 0;
std::string ProgPfad;
std::string DateiName;
Ablageorte Ablage;

namespace {

const QColor Rot(255, 0, 0);

// The edit box becomes the label's buddy, so a screen reader names the box by the caption.
void SetzeText(QLabel* label, const char* text, QLineEdit* feld) {
    label->setText(QString::fromUtf8(text));
    label->setBuddy(feld);
    // Labels are as wide as their captions, as the stored layout's were as wide as their names.
    label->resize(label->sizeHint().width(), label->height());
}

} // namespace

bool IstWinNT5() {
    const auto system = Plattform::FrageSystemversion();
    return system.familie == Plattform::Systemfamilie::Modern && system.hauptversion >= 5;
}

TForm1::TForm1(std::unique_ptr<Oeffnendialog> dialog, std::unique_ptr<Meldung> meldung,
               QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), OpenDialog1(std::move(dialog)),
      meldung_(std::move(meldung)), hintergrund_(std::make_unique<Hintergrundarbeit>(this)) {
    ui->setupUi(this);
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
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    ProgPfad = Plattform::OrdnerVon(Plattform::EigenerPfad());
    Ablage = Ablageorte::Bestimme(ProgPfad);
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
}

void TForm1::ZeigeStromseite(QWidget* seite) {
    ui->PageMain->setTabVisible(ui->PageMain->indexOf(seite), true);
    if (seite == seiteDesNutzers_)
        ui->PageMain->setCurrentWidget(seite);
}

void TForm1::EinstellungenAnwenden() {
    const auto einstellungen = LiesEinstellungen(Ablage.Einstellungsdatei(ProgPfad));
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
    // A script scan still being waited for would keep the click, and the program, running.
    hintergrund_->Abbrechen();
    ereignis->accept();
}

bool TForm1::HintergrundarbeitBeendet(std::chrono::milliseconds frist) const {
    return hintergrund_->Beendet(frist);
}

int Programmende(const TForm1& fenster, int ergebnis) {
    if (fenster.HintergrundarbeitBeendet(std::chrono::seconds(1)))
        return ergebnis;
    std::fflush(nullptr);
    std::_Exit(ergebnis);
}

void TForm1::FormClose() {
    // A window system that does not tell where the window stands (Wayland) would have us
    // store a made-up place over the one the user left; the stored one stays then.
    const auto stelle =
        FensterstelleBekannt() ? std::optional(Fensterstelle{x(), y()}) : std::nullopt;
    // The folder of the file last confirmed in the open dialog, if any.
    const std::string video = DateiName.empty() ? std::string() : Plattform::OrdnerVon(DateiName);
    try {
        SchreibeEinstellungen(Ablage.Einstellungsdatei(ProgPfad), stelle, video);
    } catch (const std::exception&) {
        // A read-only program folder must not keep the window from closing.
    }
}

std::uint8_t TForm1::DllVersionPruefen() {
    std::uint8_t ergebnis = 0;
    std::string versionstext;
    // A library that faults while telling its version is treated as not having told it.
    if (MediaInfoDll_0401::LadeDll0401()) {
        try {
            versionstext = MediaInfoDll_0401::Info_Version();
        } catch (const Plattform::BibliotheksFehler&) {
        }
    }
    if (MediaInfoDll_0500::LadeDll0500()) {
        try {
            versionstext = MediaInfoDll_0500::Option_Info_Version();
        } catch (const Plattform::BibliotheksFehler&) {
        }
    }

    if (versionstext.empty()) {
        ZeigeStatus("Keine MediaInfo.Dll gefunden.", true);
        return ergebnis;
    }
    bool fehler = false;
    const auto enthaelt = [&](const char* nummer) {
        return versionstext.find(nummer) != std::string::npos;
    };
    if (enthaelt("0.4.0.0") || enthaelt("0.4.0.1")) {
        ergebnis = 4;
    } else if (enthaelt("0.5.0.0") || enthaelt("0.6.0.0")) {
        if (IstWinNT5()) {
            ergebnis = 5;
        } else {
            versionstext = "Nicht Unterstützt: " + versionstext;
            fehler = true;
        }
    } else if (enthaelt("0.5.0.1")) {
        versionstext = "Nicht Unterstützt: " + versionstext;
        fehler = true;
    }
    ZeigeStatus(versionstext, fehler);
    return ergebnis;
}

void TForm1::ZeigeStatus(const std::string& text, bool fehler) {
    // The normal state is the window's own text colour (black on the default palette), left
    // unset so that it follows a palette changed later, as by a switch to a dark theme. Red
    // is set for that one role only; every other role still follows.
    QPalette farben;
    if (fehler)
        farben.setColor(QPalette::WindowText, Rot);
    ui->Label1->setPalette(farben);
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
