// GoogleTest's entry with a QApplication around it, for tests that build real widgets.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    // Widgets need no screen unless a test asks for a real one (QT_QPA_PLATFORM=xcb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    return RUN_ALL_TESTS();
}
