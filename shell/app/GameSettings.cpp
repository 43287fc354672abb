// The game's own values in the settings key: options, unlocks, time-trial records and the
// party controllers, read at start-up and written when progress is kept and at quit.

#include "shell/app/GameApp.h"

#include <algorithm>

#include "engine/core/RegistryKey.h"
#include "game/courses/races/RaceIdentity.h"

namespace {

constexpr float kDefaultMouseSensitivity = 0.5f;

// The registry value of race unlock i: the race table names it.
const char* RaceFlagName(int i)
{
    return RaceIdentity::Of(RaceIdentity::kFirstUnlockableRace + i)->unlockName;
}
// The registry names of the arena unlock flags, in the order of arenas 4 to 12.
constexpr const char* kArenaFlagNames[GameApp::UnlockCount] = {
    "DizzyArena", "TowerArena", "UpArena", "ExpertArena", "OddArena", "ToobArena", "WobblyArena", "SkyArena", "MasterArena",
};
constexpr const char* kControllerChoiceNames[GameApp::PlayerCount] = {
    "2PController1", "2PController2", "2PController3", "2PController4",
};

// A one-byte flag: true only when the value is a single byte holding 1; missing, it is absent.
bool ReadFlag(RegistryKey* key, const char* name, bool absent)
{
    if (!key->ValueExists(name))
        return absent;
    uint8_t byte = 0;
    return key->QueryValue(name, &byte, 1) && byte == 1;
}

void WriteFlag(RegistryKey* key, const char* name, bool flag)
{
    const uint8_t byte = flag ? 1 : 0;
    key->SetBinary(name, &byte, 1);
}

int32_t LittleEndian32(const uint8_t* bytes)
{
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
}

void PutLittleEndian32(uint8_t* bytes, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Whole numbers stored little-endian over the values held: a shorter value replaces only their
// first bytes, a longer one cannot be read and leaves them; false when it could not be read.
bool ReadWholeNumbers(RegistryKey* key, const char* name, int32_t* values, int count)
{
    uint8_t bytes[GameApp::RaceSlots * 4];
    const uint32_t size = uint32_t(count) * 4;
    if (size > sizeof bytes)
        return false;
    for (int i = 0; i < count; ++i)
        PutLittleEndian32(bytes + 4 * i, values[i]);
    if (!key->QueryValue(name, bytes, size))
        return false;
    for (int i = 0; i < count; ++i)
        values[i] = LittleEndian32(bytes + 4 * i);
    return true;
}

// The choices a party player may hold: the others would index past the controllers.
bool IsControllerChoice(int32_t choice)
{
    return (choice >= 0 && choice < GameApp::ControllerCount) || choice == GameApp::ComputerPlayer ||
           choice == GameApp::PlayerOff;
}

}  // namespace

void GameApp::LoadSettings()
{
    App::LoadSettings();
    RegistryKey* key = registryKey;
    key->Open();

    mouseSensitivity = key->ReadFraction("MouseSensitivity", kDefaultMouseSensitivity);
    mirrorUnlocked = ReadFlag(key, "MirrorTournament", false);
    for (int i = 0; i < UnlockCount; ++i)
        raceUnlocked[i] = ReadFlag(key, RaceFlagName(i), false);
    for (int i = 0; i < UnlockCount; ++i)
        arenaUnlocked[i] = ReadFlag(key, kArenaFlagNames[i], false);
    rightButtonPause = ReadFlag(key, "RightButtonPause", true);

    if (ReadWholeNumbers(key, "BestTime", bestTime, RaceSlots)) {
        // Nothing is slower than no time at all; a larger number would overflow the result
        // panel's count up to it.
        for (int32_t& time : bestTime)
            time = std::min(time, NoBestTime);
    }
    key->QueryValue("Medals", medals, sizeof medals);

    for (int i = 0; i < PlayerCount; ++i) {
        if (!key->ValueExists(kControllerChoiceNames[i]))
            continue;
        int32_t choice = controllerChoice[i];
        if (!ReadWholeNumbers(key, kControllerChoiceNames[i], &choice, 1))
            choice = 0;
        if (IsControllerChoice(choice))
            controllerChoice[i] = choice;
    }
    key->Close();
}

void GameApp::SaveSettings()
{
    App::SaveSettings();
    SaveProgress();
}

void GameApp::SaveProgress()
{
    RegistryKey* key = registryKey;
    key->Open();
    key->SetBinary("MouseSensitivity", &mouseSensitivity, sizeof mouseSensitivity);
    WriteFlag(key, "MirrorTournament", mirrorUnlocked);
    for (int i = 0; i < UnlockCount; ++i)
        WriteFlag(key, RaceFlagName(i), raceUnlocked[i]);
    WriteFlag(key, "RightButtonPause", rightButtonPause);
    for (int i = 0; i < UnlockCount; ++i)
        WriteFlag(key, kArenaFlagNames[i], arenaUnlocked[i]);

    uint8_t bytes[RaceSlots * 4];
    for (int i = 0; i < RaceSlots; ++i)
        PutLittleEndian32(bytes + 4 * i, bestTime[i]);
    key->SetBinary("BestTime", bytes, sizeof bytes);
    key->SetBinary("Medals", medals, sizeof medals);
    for (int i = 0; i < PlayerCount; ++i)
        key->SetWholeNumber(kControllerChoiceNames[i], controllerChoice[i]);
    key->Close();
}
