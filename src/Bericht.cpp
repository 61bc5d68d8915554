/*
 * Turns the findings into a plain-text report, puts text on the clipboard and offers the copying
 * in the edit boxes' context menus. The report walks the findings' texts and Angaben() side by
 * side by index, while the menu entry merely runs the function the caller hands in.
 */
#include "Bericht.h"

#include "Befund.h"
#include "Ratenmessung.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>
#include <vector>

namespace {

// One filter object serves all the edit boxes and belongs to the window, which deletes it. It
// replaces the box's own handling of the context menu: true stops the event there, as otherwise a
// second menu would follow; other events pass on untouched.
class Berichtsmenue : public QObject {
  public:
    Berichtsmenue(QObject* eltern, std::function<void()> kopieren)
        : QObject(eltern), kopieren_(std::move(kopieren)) {}

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        auto* feld = qobject_cast<QLineEdit*>(objekt);
        if (feld == nullptr || ereignis->type() != QEvent::ContextMenu)
            return false;
        // Qt's own menu for the box (translated with Qt's texts), with the report below it.
        const std::unique_ptr<QMenu> menue(feld->createStandardContextMenu());
        menue->addSeparator();
        menue->addAction(QStringLiteral("Bericht kopieren"), kopieren_);
        menue->exec(static_cast<QContextMenuEvent*>(ereignis)->globalPos());
        return true;
    }

  private:
    std::function<void()> kopieren_;
};

} // namespace

std::string Bericht(const std::string& dateiname, const Befund& befund) {
    std::string text = dateiname + '\n';
    const auto texte = Texte(befund);
    // No page has this number, so the first finding shown always writes its caption.
    int seite = -1;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const Angabe& angabe = Angaben()[i];
        if (!ZeigtSeite(befund, angabe.seite))
            continue;
        if (angabe.seite != seite) {
            seite = angabe.seite;
            text += std::string("\n") + Seitentitel[static_cast<std::size_t>(seite)] + '\n';
        }
        std::string wert = texte[i]->value_or("");
        // A rate not yet measured is not known yet.
        if (wert == Ratenmessung::Platzhalter)
            wert.clear();
        text += std::string(angabe.beschriftung) + ':' + (wert.empty() ? "" : " " + wert) + '\n';
    }
    return text;
}

void KopiereInZwischenablage(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

void BieteBerichtImKontextmenue(QWidget& fenster, std::function<void()> kopieren) {
    auto* menue = new Berichtsmenue(&fenster, std::move(kopieren));
    // Reaches only the edit boxes that exist now, so call this once the window is built.
    for (QLineEdit* feld : fenster.findChildren<QLineEdit*>())
        feld->installEventFilter(menue);
}
