#pragma once

#include "platform/media/device_type.h"

#include <QString>
#include <functional>
#include <memory>

class MediaMedium;

// A multimedia device opened for one file, as the player control drives it. Opening closes the
// device open before. Every action needs an open device and fails with "No MCI device open"
// without one; an action that does not apply to the device does nothing and says so by its result.
class MediaDevice {
public:
    MediaDevice();
    ~MediaDevice();
    MediaDevice(const MediaDevice&) = delete;
    MediaDevice& operator=(const MediaDevice&) = delete;

    // Opens the file a Windows path names on the device its extension asks for, waiting until it
    // is ready, 30 s at most. Only a regular file opens. Fails with the multimedia system's text,
    // or "Unknown error code", leaving no device open. A video is shown in a window of its own,
    // titled `windowTitle`.
    void open(const QString& windowsPath, const QString& windowTitle);
    void close();
    bool isOpen() const { return medium_ != nullptr; }
    const DeviceAbilities& abilities() const { return abilities_; }
    bool playing() const;

    // From the current position, without waiting; at the end of the medium from its start.
    void play();
    // Pauses a playing device and resumes a paused one; false when it did neither.
    bool pause();
    void stop();
    // There are no tracks on these devices: next goes to the end, previous to the start.
    void next();
    void previous();
    // A tenth of the length forward or back, for a device with video; false for any other.
    bool step();
    bool back();
    // No device here records or ejects: false.
    bool record();
    bool eject();

    // The end-of-playback report: a playback started by play reached the end by itself.
    std::function<void()> onPlaybackEnded;

private:
    enum class Mode { Stopped, Playing, Paused };

    MediaMedium& medium() const;
    void moveTo(qint64 ms);
    bool stepBy(qint64 tenths);

    std::unique_ptr<MediaMedium> medium_;
    int file_ = -1; // the descriptor the medium reads the file through
    DeviceAbilities abilities_;
    Mode mode_ = Mode::Stopped;
};
