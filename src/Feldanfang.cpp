#include "Feldanfang.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>

namespace {

// Qt leaves the cursor at the end of a text it was given, and scrolls the box so that the
// cursor shows: the end of a long codec text, or "4.1 kHz" of "44.1 kHz". A focus that
// arrives by keyboard selects the whole text, which also ends with the cursor at its end.
class Anfangshalter : public QObject {
  public:
    explicit Anfangshalter(QObject* eltern) : QObject(eltern) {}

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        auto* feld = qobject_cast<QLineEdit*>(objekt);
        if (feld == nullptr || ereignis->type() != QEvent::FocusIn)
            return false;
        const auto grund = static_cast<QFocusEvent*>(ereignis)->reason();
        // Selected already, the text stays selected as Qt would select it, but from the end
        // to the start, so the cursor and the view stand at the start.
        if (grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason ||
            grund == Qt::ShortcutFocusReason)
            feld->setSelection(static_cast<int>(feld->text().size()),
                               -static_cast<int>(feld->text().size()));
        return false;
    }
};

} // namespace

void ZeigeFeldanfaenge(QWidget& fenster) {
    auto* halter = new Anfangshalter(&fenster);
    for (QLineEdit* feld : fenster.findChildren<QLineEdit*>()) {
        feld->installEventFilter(halter);
        // Text the window sets leaves the box unmodified; text the user types does not, and
        // keeps its cursor where the typing is.
        QObject::connect(feld, &QLineEdit::textChanged, feld, [feld] {
            if (!feld->isModified())
                feld->setCursorPosition(0);
        });
    }
}
