// The peer for opening a medium: a bare Qt Multimedia program loading a file as its users do, with
// an audio output, until the medium is loaded. Prints the milliseconds from the request to then.
#include "bench/timing.h"

#include <QApplication>
#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QUrl>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    const auto start = BenchClock::now();
    QMediaPlayer player;
    QAudioOutput audio;
    player.setAudioOutput(&audio);
    QEventLoop loop;
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia) loop.quit();
    });
    player.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    loop.exec();
    if (player.mediaStatus() != QMediaPlayer::LoadedMedia) return 1;
    std::printf("%.3f\n", msSince(start));
    return 0;
}
