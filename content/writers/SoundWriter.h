#pragma once
// Sound effects: canonical 44-byte-header PCM WAV files (8 or 16 bits) and Ogg Vorbis.

#include "content/writers/ByteBuffer.h"

namespace content {

struct SoundData {
    int channels = 1;
    int rate = 22050;
    std::vector<float> samples;  // interleaved, -1 .. 1
    int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

// bits is 8 (unsigned samples) or 16 (signed).
Bytes EncodeWav(const SoundData& sound, int bits = 16);
Bytes EncodeOgg(const SoundData& sound, float quality = 0.4f);
// The stream encoded with its samples scaled so that the loudest sample a decoder gives back
// sits at peak (0..1): lossy coding moves the peaks of hard-edged and dense sounds.
Bytes EncodeOggAtPeak(const SoundData& sound, float quality, float peak);
// The loudest sample (0..1) of an Ogg Vorbis stream as it decodes; 0 when it holds none.
float OggPeak(const Bytes& ogg);
bool WriteWav(const std::string& path, const SoundData& sound, int bits = 16);
bool WriteOgg(const std::string& path, const SoundData& sound, float quality = 0.4f);

}  // namespace content
