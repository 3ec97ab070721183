/*
 * Works on the set of enabled buttons as a value: the functions take the set as it was and return
 * a changed copy, so next, previous, step, back and eject keep what enabledAfterOpen gave them.
 */
#include "platform/media/player_buttons.h"

namespace {

PlayerButtons running(PlayerButtons b)
{
    b.reset(btPlay).reset(btRecord).set(btPause).set(btStop);
    return b;
}

// Play and record as far as the device can do them.
PlayerButtons ready(const DeviceAbilities& device, PlayerButtons b)
{
    return b.set(btPlay, device.canPlay).set(btRecord, device.canRecord);
}

PlayerButtons halted(const DeviceAbilities& device, PlayerButtons b)
{
    return ready(device, b).reset(btPause).reset(btStop);
}

} // namespace

PlayerButtons enabledAfterOpen(const DeviceAbilities& device, bool playing)
{
    PlayerButtons b;
    b.set(btNext).set(btPrev).set(btEject, device.canEject);
    b.set(btStep, stepsFrames(device.type)).set(btBack, stepsFrames(device.type));
    return playing ? running(b) : halted(device, b);
}

PlayerButtons enabledAfterPress(TMPBtnType button, const DeviceAbilities& device, PlayerButtons before)
{
    switch (button) {
    case btPlay:
    case btRecord:
        return running(before);
    case btPause:
        // Pause's and stop's own bits stay: pause and stop enabled becomes play, pause and stop on
        // a device that cannot record.
        return ready(device, before);
    default:
        // The buttons not named above, stop and eject among them, end up here.
        return halted(device, before);
    }
}

PlayerButtons enabledAfterEnd(const DeviceAbilities& device, PlayerButtons before)
{
    return halted(device, before);
}
