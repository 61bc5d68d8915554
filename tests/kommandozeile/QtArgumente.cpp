// Qt's own reading of a command line: builds the application object the program builds, on the
// platform QT_QPA_PLATFORM names, and prints each argument Qt left in place on a line of its
// own.

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", argv[i]);
    return 0;
}
