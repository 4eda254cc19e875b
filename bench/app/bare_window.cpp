// The peer of the whole-process rows: a bare Qt window, nothing in it, of
// the size given on the command line, at the screen's top-left corner.
// Usage: bare_window WIDTH HEIGHT
#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_window WIDTH HEIGHT\n");
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt());
    window.move(0, 0);
    window.show();
    return app.exec();
}
