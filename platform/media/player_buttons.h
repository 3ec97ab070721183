#pragma once

#include "platform/media/device_type.h"

#include <bitset>

// The player control's nine buttons, left to right.
enum TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
constexpr int kPlayerButtonCount = 9;

// Which of the nine are enabled, indexed by TMPBtnType.
using PlayerButtons = std::bitset<kPlayerButtonCount>;

// The automatic enabling: after a device has opened, after a button's action on it, and after
// its report that playback ended by itself.
PlayerButtons enabledAfterOpen(const DeviceAbilities& device, bool playing);
PlayerButtons enabledAfterPress(TMPBtnType button, const DeviceAbilities& device, PlayerButtons before);
PlayerButtons enabledAfterEnd(const DeviceAbilities& device, PlayerButtons before);
