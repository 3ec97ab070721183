#pragma once

#include <QStringView>
#include <optional>

// The kinds of multimedia device a file can be opened on.
enum class DeviceType {
    WaveAudio,    // sound files
    Sequencer,    // MIDI
    DigitalVideo, // video files
};

// What an open device can do. No device here records or ejects, and none counts in tracks.
struct DeviceAbilities {
    DeviceType type = DeviceType::WaveAudio;
    bool canPlay = true;
    bool canRecord = false;
    bool canEject = false;
    bool hasVideo = false;
    bool usesTracks = false;
};

// The device for a file, from the extension of its name (case aside); nothing for an extension
// no device claims, which the multimedia system then tells from the file's content.
std::optional<DeviceType> deviceTypeForName(QStringView path);

// Devices that go forward and back by a tenth of their length.
bool stepsFrames(DeviceType type);
