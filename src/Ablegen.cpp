// A file dropped on the window is opened as if it had been confirmed in the open dialog.

#include "InfoLesen.h"

#include "plattform/Dateien.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <optional>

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
