#pragma once
// Four-channel tracker modules ("M.K." layout): 31 sample slots, 64-row patterns, an order list.

#include "content/writers/ByteBuffer.h"

namespace content {

struct ModSample {
    std::string name;
    std::vector<std::int8_t> data;  // even length; at most 131070 bytes
    int volume = 64;
    int finetune = 0;
    int loopStart = 0, loopLength = 0;  // bytes, even; length 0: no loop
};

struct ModCell {
    int period = 0;  // 0: no note
    int sample = 0;  // 1-based; 0: keep
    int effect = 0;
    int param = 0;
};

struct ModPattern {
    ModCell cells[64][4];
};

struct ModFile {
    std::string title;
    std::vector<ModSample> samples;  // at most 31
    std::vector<ModPattern> patterns;
    std::vector<int> orders;  // at most 128
};

// Period of note 0..35 (three octaves from the lowest C), finetune 0.
int ModPeriod(int note);
// Effects used by the generator.
enum ModEffect { kModVolumeSlide = 0xA, kModPositionJump = 0xB, kModSetVolume = 0xC, kModPatternBreak = 0xD,
                 kModSetSpeed = 0xF };

Bytes EncodeMod(const ModFile& module);
bool WriteMod(const std::string& path, const ModFile& module);

}  // namespace content
