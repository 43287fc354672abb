// The game's own values in the settings key: options, unlocks, time-trial records and the
// party controllers, read at start-up and written when progress is kept and at quit.

#include "shell/app/GameApp.h"

#include <cmath>
#include <cstring>

#include "engine/core/RegistryKey.h"
#include "game/courses/races/RaceIdentity.h"

namespace {

constexpr float kMinimumMouseSensitivity = 0.0f;
constexpr float kMaximumMouseSensitivity = 1.0f;

// The registry names of the unlock flags, in the order of races and arenas 4 to 12.
// The registry value of race unlock i: the race table names it.
const char* RaceFlagName(int i)
{
    return RaceIdentity::Of(RaceIdentity::kFirstUnlockableRace + i)->unlockName;
}
constexpr const char* kArenaFlagNames[GameApp::UnlockCount] = {
    "DizzyArena", "TowerArena", "UpArena", "ExpertArena", "OddArena", "ToobArena", "WobblyArena", "SkyArena", "MasterArena",
};
constexpr const char* kControllerChoiceNames[GameApp::PlayerCount] = {
    "2PController1", "2PController2", "2PController3", "2PController4",
};

// True only when the value holds exactly size bytes: a longer value cannot be read, and a
// shorter one leaves the bytes past it as they were, which two reads over different fillings
// tell apart.
bool QueryExact(RegistryKey* key, const char* name, void* buffer, uint32_t size)
{
    uint8_t zeros[256];
    uint8_t ones[256];
    if (size > sizeof zeros)
        return false;
    std::memset(zeros, 0x00, size);
    std::memset(ones, 0xFF, size);
    if (!key->QueryValue(name, zeros, size) || !key->QueryValue(name, ones, size))
        return false;
    if (std::memcmp(zeros, ones, size) != 0)
        return false;
    std::memcpy(buffer, zeros, size);
    return true;
}

// A one-byte flag: 0 or 1; anything else, or a missing value, keeps the default.
bool ReadFlag(RegistryKey* key, const char* name, bool fallback)
{
    uint8_t byte = 0;
    if (!QueryExact(key, name, &byte, 1) || byte > 1)
        return fallback;
    return byte == 1;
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

bool IsControllerChoice(int32_t choice)
{
    return (choice >= 0 && choice < GameApp::ControllerCount) || choice == GameApp::ComputerPlayer ||
           choice == GameApp::PlayerOff;
}

bool IsBestTime(int32_t time) { return time > 0 && time <= GameApp::NoBestTime; }

}  // namespace

void GameApp::LoadSettings()
{
    App::LoadSettings();
    RegistryKey* key = registryKey;
    key->Open();

    // Every value is checked for size and range; one that fails keeps its default.
    float sensitivity = 0.0f;
    if (QueryExact(key, "MouseSensitivity", &sensitivity, sizeof sensitivity) && std::isfinite(sensitivity) &&
        sensitivity >= kMinimumMouseSensitivity && sensitivity <= kMaximumMouseSensitivity)
        mouseSensitivity = sensitivity;

    mirrorUnlocked = ReadFlag(key, "MirrorTournament", false);
    for (int i = 0; i < UnlockCount; ++i)
        raceUnlocked[i] = ReadFlag(key, RaceFlagName(i), false);
    for (int i = 0; i < UnlockCount; ++i)
        arenaUnlocked[i] = ReadFlag(key, kArenaFlagNames[i], false);
    rightButtonPause = ReadFlag(key, "RightButtonPause", true);

    uint8_t bytes[RaceSlots * 4];
    if (QueryExact(key, "BestTime", bytes, sizeof bytes)) {
        for (int i = 0; i < RaceSlots; ++i) {
            const int32_t time = LittleEndian32(bytes + 4 * i);
            bestTime[i] = IsBestTime(time) ? time : NoBestTime;
        }
    }
    if (QueryExact(key, "Medals", bytes, sizeof bytes)) {
        for (int i = 0; i < RaceSlots; ++i)
            for (int m = 0; m < MedalKinds; ++m)
                medals[i][m] = bytes[i * MedalKinds + m] == 1 ? 1 : 0;
    }

    for (int i = 0; i < PlayerCount; ++i) {
        uint8_t number[4];
        if (!QueryExact(key, kControllerChoiceNames[i], number, sizeof number))
            continue;
        const int32_t choice = LittleEndian32(number);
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
