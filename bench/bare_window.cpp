// The yardstick of bench/startup.sh: a Qt window of Spurlupe's size and title with nothing in
// it, started as Spurlupe starts its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    QWidget fenster;
    fenster.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    fenster.setFixedSize(337, 162);
    fenster.setWindowTitle(QStringLiteral("Spurlupe"));
    fenster.show();
    return anwendung.exec();
}
