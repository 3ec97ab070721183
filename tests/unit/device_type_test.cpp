// The device a media file opens on, from its name's extension.
#include "platform/media/device_type.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(DeviceType, ChosenByTheExtensionOfTheLastPathElement)
{
    const struct {
        const char* path;
        std::optional<DeviceType> type;
    } cases[] = {
        {"C:\\musica\\tono.wav", DeviceType::WaveAudio},
        {"C:\\MUSICA\\TONO.MP3", DeviceType::WaveAudio},
        {"c:/musica/tono.Ogg", DeviceType::WaveAudio},
        {"C:\\musica\\pieza.mid", DeviceType::Sequencer},
        {"C:\\videos\\viaje.avi", DeviceType::DigitalVideo},
        {"C:\\videos\\copia.de.viaje.MP4", DeviceType::DigitalVideo},
        // The multimedia system tells these from their content.
        {"C:\\videos.avi\\leeme", std::nullopt},
        {"C:\\musica\\tono.", std::nullopt},
        {"C:\\musica\\notas.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviceTypeForName(QString::fromUtf8(c.path)), c.type) << c.path;
}

} // namespace
