/*
 * Turns the visible tab pages into plain text and adds a copy entry to the context menu of the
 * edit boxes. Values are found through the labels' buddies, so a box that no label names as its
 * buddy is missing from the report. The menu knows nothing of the text and just runs the function
 * it was given.
 */
#include "Bericht.h"

#include "Ratenmessung.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A page's labels that caption an edit box, in reading order.
std::vector<const QLabel*> BeschriftungenVon(const QWidget& seite) {
    std::vector<const QLabel*> labels;
    for (const QLabel* label : seite.findChildren<QLabel*>())
        if (qobject_cast<const QLineEdit*>(label->buddy()) != nullptr)
            labels.push_back(label);
    // findChildren follows the object tree, not the layout, so the labels are sorted by row and
    // then by column. Positions count from each label's parent, and an offset of one pixel in y
    // already makes another row.
    std::ranges::sort(labels, [](const QLabel* a, const QLabel* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return labels;
}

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
        // exec returns only once the menu has closed, so the menu can be destroyed on leaving.
        menue->exec(static_cast<QContextMenuEvent*>(ereignis)->globalPos());
        // Ends the event here; passed on, it would make the box open its standard menu as well.
        return true;
    }

  private:
    std::function<void()> kopieren_;
};

} // namespace

std::string Bericht(const std::string& dateiname, const QTabWidget& seiten) {
    QString text = QString::fromStdString(dateiname) + '\n';
    for (int i = 0; i < seiten.count(); ++i) {
        if (!seiten.isTabVisible(i))
            continue;
        text += '\n' + seiten.tabText(i) + '\n';
        for (const QLabel* label : BeschriftungenVon(*seiten.widget(i))) {
            QString wert = qobject_cast<const QLineEdit*>(label->buddy())->text();
            // A rate not yet measured is not known yet.
            if (wert == QString::fromUtf8(Ratenmessung::Platzhalter))
                wert.clear();
            text += label->text() + ':' + (wert.isEmpty() ? QString() : ' ' + wert) + '\n';
        }
    }
    return text.toStdString();
}

void KopiereInZwischenablage(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

void BieteBerichtImKontextmenue(QWidget& fenster, std::function<void()> kopieren) {
    // Owned by the window, so it outlives this call and goes with the window.
    auto* menue = new Berichtsmenue(&fenster, std::move(kopieren));
    // Reaches only the boxes that exist now; one added later keeps Qt's plain menu.
    for (QLineEdit* feld : fenster.findChildren<QLineEdit*>())
        feld->installEventFilter(menue);
}
