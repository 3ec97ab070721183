#include "platform/media/media_device.h"

#include "platform/app/failure.h"
#include "platform/media/media_engine_loader.h"
#include "platform/system/background_open.h"
#include "platform/system/disk_names.h"
#include "platform/system/drives.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <libintl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A medium that neither opens nor fails by then would hold the shell for good.
constexpr std::chrono::seconds kOpenLimit(30);

// One of the multimedia system's own messages, in the user's language as it would say it.
QString multimediaText(const char* message)
{
    // As the multimedia system asks for its own, whatever the locale's character set.
    bind_textdomain_codeset("gstreamer-1.0", "UTF-8");
    return QString::fromUtf8(dgettext("gstreamer-1.0", message));
}

// What the multimedia system says of a file it cannot open.
QString openFailure(int error, const QString& windowsPath)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return multimediaText("Resource not found.");
    case ETIMEDOUT:
        return u"Unknown error code"_s;
    default:
        return multimediaText("Could not open file \"%s\" for reading.").replace(u"%s"_s, windowsPath);
    }
}

} // namespace

// Defined here, where MediaMedium is complete: the header only declares it, and unique_ptr must be
// able to delete it.
MediaDevice::MediaDevice() = default;

MediaDevice::~MediaDevice()
{
    close();
}

void MediaDevice::open(const QString& windowsPath, const QString& windowTitle)
{
    close();
    const QDeadlineTimer deadline(kOpenLimit);
    MediaEngine& engine = loadMediaEngine();
    // Opened on a thread of its own and checked to be a regular file, so that neither a FIFO nor
    // a file system that does not answer holds the shell. The multimedia system then reads the
    // file checked, through its descriptor, whatever takes its name meanwhile.
    const std::optional<QString> local = DriveMap::instance().resolve(windowsPath);
    int error = ENOENT;
    const int file = local ? openRegularFileInBackground(nameOnDisk(*local), deadline, error) : -1;
    if (file < 0) throw Failure(openFailure(error, windowsPath));
    file_ = file;
    const std::optional<DeviceType> claimed = deviceTypeForName(windowsPath);
    const MediaRequest request{.localPath = u"/proc/self/fd/%1"_s.arg(file),
                               .deadline = deadline,
                               .showVideo = !claimed || *claimed == DeviceType::DigitalVideo,
                               .windowTitle = windowTitle};
    QString text;
    std::unique_ptr<MediaMedium> medium = engine.open(request, text);
    if (!medium) {
        close();
        throw Failure(text.isEmpty() ? u"Unknown error code"_s : text);
    }
    abilities_ = DeviceAbilities{};
    abilities_.hasVideo = medium->hasVideo();
    abilities_.type =
        claimed.value_or(abilities_.hasVideo ? DeviceType::DigitalVideo : DeviceType::WaveAudio);
    medium->onEnded = [this] {
        if (mode_ != Mode::Playing) return;
        mode_ = Mode::Stopped;
        if (onPlaybackEnded) onPlaybackEnded();
    };
    medium_ = std::move(medium);
    mode_ = Mode::Stopped;
}

void MediaDevice::close()
{
    medium_.reset();
    // Kept while the medium lives: the multimedia system may open the file again through it.
    if (file_ >= 0) ::close(file_);
    file_ = -1;
    mode_ = Mode::Stopped;
}

bool MediaDevice::playing() const
{
    return medium_ && mode_ == Mode::Playing;
}

MediaMedium& MediaDevice::medium() const
{
    if (!medium_) throw Failure(QStringLiteral("No MCI device open"));
    return *medium_;
}

void MediaDevice::play()
{
    MediaMedium& m = medium();
    // The length test keeps a medium of length 0 from being sent back to 0 at every play.
    if (m.length() > 0 && m.position() >= m.length()) m.seek(0);
    m.play();
    mode_ = Mode::Playing;
}

bool MediaDevice::pause()
{
    MediaMedium& m = medium();
    switch (mode_) {
    case Mode::Playing:
        m.halt();
        mode_ = Mode::Paused;
        return true;
    case Mode::Paused:
        m.play();
        mode_ = Mode::Playing;
        return true;
    case Mode::Stopped:
        return false;
    }
    return false;
}

void MediaDevice::stop()
{
    // The position is kept, so a later play goes on from here.
    medium().halt();
    mode_ = Mode::Stopped;
}

void MediaDevice::moveTo(qint64 ms)
{
    MediaMedium& m = medium();
    m.halt();
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    m.seek(std::clamp<qint64>(ms, 0, std::max<qint64>(m.length(), 0)));
    mode_ = Mode::Stopped;
}

void MediaDevice::next()
{
    moveTo(medium().length());
}

void MediaDevice::previous()
{
    moveTo(0);
}

bool MediaDevice::stepBy(qint64 tenths)
{
    MediaMedium& m = medium();
    if (!abilities_.hasVideo) return false;
    // At 90000 of 95000 ms, one step forward asks for 99500, which moveTo limits to 95000.
    moveTo(m.position() + tenths * m.length() / 10);
    return true;
}

bool MediaDevice::step()
{
    return stepBy(1);
}

bool MediaDevice::back()
{
    return stepBy(-1);
}

bool MediaDevice::record()
{
    // Called only for its throw when no device is open.
    medium();
    return false;
}

bool MediaDevice::eject()
{
    medium();
    return false;
}
