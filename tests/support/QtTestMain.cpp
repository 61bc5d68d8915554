// GoogleTest's entry with a QApplication around it, for tests that build real widgets.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    return RUN_ALL_TESTS();
}
