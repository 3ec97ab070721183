// The floor for start-up: a one-window Qt program showing a black, borderless, always-on-top
// window over the whole screen, as the shell's desktop is.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setWindowTitle("Floor");
    window.setStyleSheet("background: black");
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();
    return app.exec();
}
