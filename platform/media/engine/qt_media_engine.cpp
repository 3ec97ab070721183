// The multimedia system over Qt Multimedia and its GStreamer backend, built as the module that the
// device layer loads at its first open.
#include "platform/media/media_engine.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace {

class QtMedium : public MediaMedium {
public:
    explicit QtMedium(const MediaRequest& request) : request_(request)
    {
        // Without an audio output GStreamer fails sound files; with no sound card it plays into
        // a null sink in real time.
        player_.setAudioOutput(&audio_);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::EndOfMedia && onEnded) onEnded();
                         });
        if (request.showVideo) {
            video_ = std::make_unique<QVideoWidget>();
            video_->setWindowTitle(request.windowTitle);
            // Seen above the shell's always-on-top desktop, leaving the focus with the player.
            video_->setWindowFlag(Qt::WindowStaysOnTopHint);
            video_->setAttribute(Qt::WA_ShowWithoutActivating);
            player_.setVideoOutput(video_.get());
        }
    }

    ~QtMedium() override
    {
        player_.stop();
        player_.setVideoOutput(nullptr);
    }

    bool load(QString& error)
    {
        QEventLoop loop;
        QObject scope; // ends the connections below with this function
        bool failed = false;
        const auto fail = [&](const QString& text) {
            // Each failure comes twice, the first text being the telling one.
            if (!failed) error = text;
            failed = true;
            loop.quit();
        };
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &scope,
                         [&](QMediaPlayer::Error, const QString& text) { fail(text); });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &scope,
                         [&](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::InvalidMedia) fail(player_.errorString());
                             if (s == QMediaPlayer::LoadedMedia) loop.quit();
                         });
        QTimer::singleShot(std::chrono::milliseconds(request_.deadline.remainingTime()), &scope,
                           [&] { fail(QString()); });
        player_.setSource(QUrl::fromLocalFile(request_.localPath));
        if (!failed && player_.mediaStatus() != QMediaPlayer::LoadedMedia)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (failed) return false;
        if (video_ && !player_.hasVideo()) {
            player_.setVideoOutput(nullptr);
            video_.reset();
        }
        if (video_) video_->resize(windowSize());
        return true;
    }

    bool hasVideo() const override { return video_ != nullptr; }
    qint64 length() const override { return player_.duration(); }
    qint64 position() const override { return player_.position(); }
    bool playing() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }

    void play() override
    {
        if (video_) {
            video_->show();
            video_->raise();
        }
        player_.play();
    }

    void halt() override { player_.pause(); }
    void seek(qint64 ms) override { player_.setPosition(ms); }

private:
    QSize pictureSize() const
    {
        const QSize size = player_.metaData().value(QMediaMetaData::Resolution).toSize();
        return size.isValid() && !size.isEmpty() ? size : QSize(320, 240);
    }

    // The picture's size, widened where the window's title, the file's path, would not read whole
    // beside the title bar's icon and buttons, which take about six lines of the title font; the
    // picture keeps its size, between black bands.
    QSize windowSize() const
    {
        const QSize picture = pictureSize();
        const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        int wide = title.horizontalAdvance(request_.windowTitle) + 6 * title.height();
        if (const QScreen* screen = video_->screen())
            wide = std::min(wide, screen->availableGeometry().width());
        return {std::max(picture.width(), wide), picture.height()};
    }

    MediaRequest request_;
    QMediaPlayer player_;
    QAudioOutput audio_;
    std::unique_ptr<QVideoWidget> video_;
};

class QtMediaEngine : public MediaEngine {
public:
    std::unique_ptr<MediaMedium> open(const MediaRequest& request, QString& error) override
    {
        auto medium = std::make_unique<QtMedium>(request);
        if (!medium->load(error)) return nullptr;
        return medium;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT MediaEngine* orvikMediaEngine()
{
    // GStreamer is the backend these devices are made for, whatever else is installed.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    static QtMediaEngine engine;
    return &engine;
}
