#include "Schliessdurchlass.h"

#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

// Qt hands every event of the window system to one such handler, if one is installed, before
// it processes the event itself; nothing else of ours installs one.
class Schliessdurchlass::Filter : public QWindowSystemEventHandler {
  public:
    explicit Filter(QWidget* fenster) : fenster_(fenster) {}

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* ereignis) override {
        if (ereignis->type == QWindowSystemInterfacePrivate::Close && Gesperrt(ereignis)) {
            // Closed once this event is out of the way, as a request that got through would.
            QMetaObject::invokeMethod(
                fenster_, [fenster = fenster_] { fenster->close(); }, Qt::QueuedConnection);
            ereignis->eventAccepted = true;
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(ereignis);
    }

  private:
    bool Gesperrt(QWindowSystemInterfacePrivate::WindowSystemEvent* ereignis) const {
        QWindow* ziel = static_cast<QWindowSystemInterfacePrivate::CloseEvent*>(ereignis)->window;
        return fenster_ && ziel != nullptr && ziel == fenster_->windowHandle() &&
               QGuiApplicationPrivate::instance()->isWindowBlocked(ziel);
    }

    QPointer<QWidget> fenster_;
};

Schliessdurchlass::Schliessdurchlass(QWidget* fenster)
    : filter_(std::make_unique<Filter>(fenster)) {
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(filter_.get());
}

Schliessdurchlass::~Schliessdurchlass() {
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(filter_.get());
}
