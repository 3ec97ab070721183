/*
 * Drives one open medium through a small state machine. A successful open puts a ready medium in
 * medium_, the actions reach it through medium(), which throws when there is none, and mode_
 * records whether it is stopped, playing or paused. The moves to the end, to the start and by
 * tenths all go through moveTo, which leaves the device stopped. The medium's end report comes
 * back through a callback set in open.
 */
#include "platform/media/media_device.h"

#include "platform/app/failure.h"
#include "platform/media/media_engine_loader.h"
#include "platform/system/drives.h"

#include <QTemporaryDir>
#include <algorithm>

namespace {

// The local file a Windows path names. A name that names nothing is handed on as a file that is
// certainly missing, so the multimedia system says so in its own words.
QString localFileFor(const QString& windowsPath, const QTemporaryDir& nowhere)
{
    if (std::optional<QString> local = DriveMap::instance().resolve(windowsPath)) return *local;
    return nowhere.filePath(QStringLiteral("missing"));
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
    const std::optional<DeviceType> claimed = deviceTypeForName(windowsPath);
    const QTemporaryDir nowhere;
    // An unclaimed extension also asks for a window, since only the loaded file can tell whether
    // it has a picture.
    const MediaRequest request{.localPath = localFileFor(windowsPath, nowhere),
                               .showVideo = !claimed || *claimed == DeviceType::DigitalVideo,
                               .windowTitle = windowTitle};
    QString error;
    std::unique_ptr<MediaMedium> medium = loadMediaEngine().open(request, error);
    if (!medium) throw Failure(error.isEmpty() ? QStringLiteral("Unknown error code") : error);
    abilities_ = DeviceAbilities{};
    abilities_.hasVideo = medium->hasVideo();
    abilities_.type =
        claimed.value_or(abilities_.hasVideo ? DeviceType::DigitalVideo : DeviceType::WaveAudio);
    medium->onEnded = [this] {
        // An end reported after a stop, pause or move is dropped.
        if (mode_ != Mode::Playing) return;
        // Set before the callback, which so finds the device stopped and can call play again.
        mode_ = Mode::Stopped;
        if (onPlaybackEnded) onPlaybackEnded();
    };
    medium_ = std::move(medium);
    mode_ = Mode::Stopped;
}

void MediaDevice::close()
{
    medium_.reset();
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
