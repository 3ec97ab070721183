// The floor for start-up: a one-window Qt program showing what the shell's desktop shows at its
// simplest: a black, borderless, always-on-top window over the whole screen with a line of text.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setWindowTitle("Floor");
    window.setStyleSheet("background: black; color: lime");
    QLabel line("12:00:00 Bienvenido", &window);
    line.setFont(QFont("Souvenir Lt BT", 14, QFont::Bold, true));
    line.move(32, 560);
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();
    return app.exec();
}
