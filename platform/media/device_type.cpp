/*
 * Sorts files into device types by a fixed table of extensions, without opening them. The lookup
 * cuts a path down to the text after the last dot of its last element and compares it with the
 * entries in turn. MediaDevice uses the answer to decide whether to ask for a video window, and
 * lets the loaded medium settle the type when there is none.
 */
#include "platform/media/device_type.h"

#include <QString>
#include <array>

namespace {

struct Claim {
    QStringView extension;
    DeviceType type;
};

// The views point at string literals, which live as long as the program. No extension appears
// twice, so the order of entries does not matter.
constexpr std::array claims{
    Claim{u"wav", DeviceType::WaveAudio},     Claim{u"mp3", DeviceType::WaveAudio},
    Claim{u"ogg", DeviceType::WaveAudio},     Claim{u"oga", DeviceType::WaveAudio},
    Claim{u"opus", DeviceType::WaveAudio},    Claim{u"flac", DeviceType::WaveAudio},
    Claim{u"aac", DeviceType::WaveAudio},     Claim{u"m4a", DeviceType::WaveAudio},
    Claim{u"wma", DeviceType::WaveAudio},     Claim{u"aif", DeviceType::WaveAudio},
    Claim{u"aiff", DeviceType::WaveAudio},    Claim{u"au", DeviceType::WaveAudio},
    Claim{u"mid", DeviceType::Sequencer},     Claim{u"midi", DeviceType::Sequencer},
    Claim{u"rmi", DeviceType::Sequencer},     Claim{u"kar", DeviceType::Sequencer},
    Claim{u"avi", DeviceType::DigitalVideo},  Claim{u"mp4", DeviceType::DigitalVideo},
    Claim{u"m4v", DeviceType::DigitalVideo},  Claim{u"mpg", DeviceType::DigitalVideo},
    Claim{u"mpeg", DeviceType::DigitalVideo}, Claim{u"mkv", DeviceType::DigitalVideo},
    Claim{u"webm", DeviceType::DigitalVideo}, Claim{u"mov", DeviceType::DigitalVideo},
    Claim{u"wmv", DeviceType::DigitalVideo},  Claim{u"ogv", DeviceType::DigitalVideo},
    Claim{u"flv", DeviceType::DigitalVideo},  Claim{u"3gp", DeviceType::DigitalVideo},
};

} // namespace

std::optional<DeviceType> deviceTypeForName(QStringView path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QStringView name = path.mid(slash + 1);
    // A folder's dot does not count, and "tema." gives an empty extension, which matches no entry.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return std::nullopt;
    const QStringView extension = name.mid(dot + 1);
    for (const Claim& claim : claims)
        if (extension.compare(claim.extension, Qt::CaseInsensitive) == 0) return claim.type;
    return std::nullopt;
}

bool stepsFrames(DeviceType type)
{
    return type == DeviceType::DigitalVideo;
}
