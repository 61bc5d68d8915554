// GoogleTest's entry with a QApplication around it: the one entry of every test program that
// builds real widgets, offscreen or, where the test asks for it (QT_QPA_PLATFORM=xcb), on an
// X server.

#include "Anwendung.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    // Widgets need no screen unless a test asks for a real one. Without an X server the xcb
    // platform cannot start at all; the real-window cases then skip on the offscreen one
    // rather than the whole program aborting.
    const QByteArray plattform = qgetenv("QT_QPA_PLATFORM");
    if (plattform.isEmpty() || (plattform == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A desktop's native dialog is no widget of ours to type into; the program's call
    // (QFileDialog::getOpenFileName) gives Qt's own dialog wherever there is no such desktop.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication anwendung(argc, argv);
    // As the program sets itself up: its names, its icon, Qt's German texts.
    RichteAnwendungEin();
    return RUN_ALL_TESTS();
}
