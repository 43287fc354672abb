#pragma once

#include <cstddef>

// One race's time limit, par and medal times, in hundredths of a second, from the race data file.
class RaceData {
public:
    enum Result { Loaded = 0, FileMissing = 1, RaceMissing = 2 };

    static constexpr const char* kFileName = "racedata.xml";
    // The twelve races' times take a few kilobytes; a larger file is no race data.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    // The reference times carry nine hundredths of slack over the clock.
    static constexpr int kReferenceMargin = 9;

    RaceData() = default;
    virtual ~RaceData() = default;

    // Fills the times from the element named raceKey (ignoring case). A missing file or race
    // element is reported, and the times it would have set stay 0; a missing tag or a number
    // that does not parse gives 0.
    Result Load(const char* raceKey, const char* fileName = kFileName);

    // The next medal to earn: bronze, then silver, gold and the weasel time as medals are held.
    int TargetTime(bool bronzeHeld, bool silverHeld, bool goldHeld) const;

    int par = 100;
    int weaselTime = 0;
    int timeLimit = 0;
    int goldTime = 0;
    int silverTime = 0;
    int bronzeTime = 0;
};
