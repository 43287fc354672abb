// Every sound effect of the start-up queue, synthesised from a small recipe each.

#include "content/generator/Output.h"
#include "content/writers/SoundWriter.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRate = 22050;
constexpr float kNoiseDrive = 3.0f;

enum Wave { Sine, Square, Saw, Triangle, Noise };

struct Recipe {
    const char* name;
    Wave wave;
    float f0, f1;      // pitch sweep, Hz
    float seconds;
    float noise;       // share of noise mixed in
    float decay;       // exponential decay per second (0: flat)
    int repeats;       // hits in a row
    float gap;         // seconds between hits
    float vibratoHz, vibratoDepth;
    bool loop;         // seamless, no envelope: played looping
    int format;        // 0 Ogg, 8 or 16: WAV with that many bits, 2: stereo 16-bit WAV
    float peakDb;      // level of its loudest sample as played back, in dB of full scale
};

// Every sound plays over the music and beside others, and the output adds them up: each is
// scaled to a peak that leaves room for that. Loops that run under everything (the rolling
// ball) and contacts that come several at once (collisions, bumpers) stay lowest; one-off
// signals (the start whistle, pop-ups, bonuses) may stand out most.

const Recipe kSounds[] = {
    {"collide", Sine, 180, 90, 0.18f, 0.5f, 18, 1, 0, 0, 0, false, 16, -10},
    {"roll", Noise, 0, 0, 1.0f, 1, 0, 1, 0, 3, 0.4f, true, 0, -9},
    {"whistle", Sine, 2200, 2300, 0.6f, 0.05f, 1, 1, 0, 28, 0.04f, false, 0, -7},
    {"bumper", Square, 520, 1040, 0.25f, 0, 10, 1, 0, 0, 0, false, 0, -10},
    {"ballbreak", Noise, 2000, 400, 0.7f, 1, 6, 3, 0.08f, 0, 0, false, 0, -8},
    {"ballbreaksmall", Noise, 3000, 800, 0.35f, 1, 10, 2, 0.06f, 0, 0, false, 0, -8},
    {"thwomp", Sine, 90, 40, 0.6f, 0.4f, 6, 1, 0, 0, 0, false, 0, -8},
    {"snap", Square, 1500, 300, 0.12f, 0.6f, 30, 1, 0, 0, 0, false, 0, -8},
    {"popup", Sine, 300, 900, 0.25f, 0, 6, 1, 0, 0, 0, false, 0, -7},
    {"dropin", Sine, 900, 200, 0.45f, 0.1f, 3, 1, 0, 0, 0, false, 0, -7},
    {"dropinshort", Sine, 800, 300, 0.2f, 0.1f, 8, 1, 0, 0, 0, false, 0, -7},
    {"popout", Sine, 250, 1200, 0.2f, 0.05f, 6, 1, 0, 0, 0, false, 0, -7},
    {"pipebump1", Triangle, 220, 200, 0.2f, 0.2f, 14, 1, 0, 0, 0, false, 0, -10},
    {"pipebump2", Triangle, 260, 240, 0.2f, 0.2f, 14, 1, 0, 0, 0, false, 0, -10},
    {"pipebump3", Triangle, 310, 290, 0.2f, 0.2f, 14, 1, 0, 0, 0, false, 0, -10},
    {"gearclank", Square, 700, 650, 0.1f, 0.5f, 30, 2, 0.04f, 0, 0, false, 0, -10},
    {"bridgeslam", Noise, 200, 60, 0.5f, 0.8f, 8, 1, 0, 0, 0, false, 0, -8},
    {"platformtick", Square, 1800, 1800, 0.05f, 0.2f, 60, 1, 0, 0, 0, false, 0, -10},
    {"gluestuck", Saw, 120, 60, 0.5f, 0.3f, 4, 1, 0, 9, 0.3f, false, 0, -8},
    {"bubble1", Sine, 400, 900, 0.12f, 0, 12, 1, 0, 0, 0, false, 0, -10},
    {"bubble2", Sine, 300, 700, 0.15f, 0, 10, 1, 0, 0, 0, false, 0, -10},
    {"wheelcreak", Saw, 140, 140, 1.2f, 0.2f, 0, 1, 0, 1.6f, 0.25f, true, 0, -10},
    {"catapult", Noise, 600, 2400, 0.4f, 0.7f, 4, 1, 0, 0, 0, false, 0, -8},
    {"trapdoor", Square, 300, 120, 0.35f, 0.4f, 6, 1, 0, 0, 0, false, 0, -8},
    {"fwing", Sine, 400, 2400, 0.35f, 0, 4, 1, 0, 12, 0.05f, false, 0, -7},
    {"clink", Triangle, 2500, 2400, 0.3f, 0, 12, 2, 0.07f, 0, 0, false, 0, -10},
    {"whoosh", Noise, 300, 1500, 0.5f, 1, 3, 1, 0, 0, 0, false, 0, -8},
    {"chomp", Square, 160, 80, 0.2f, 0.5f, 10, 2, 0.12f, 0, 0, false, 0, -8},
    {"fan-start", Saw, 40, 160, 0.8f, 0.5f, 0.5f, 1, 0, 0, 0, false, 0, -8},
    {"fan-blow", Noise, 0, 0, 1.0f, 1, 0, 1, 0, 20, 0.2f, true, 0, -10},
    {"crack", Noise, 3000, 1000, 0.2f, 1, 20, 1, 0, 0, 0, false, 0, -8},
    {"crumble", Noise, 800, 200, 0.8f, 1, 3, 5, 0.1f, 0, 0, false, 0, -8},
    {"sawstartup", Saw, 100, 600, 0.7f, 0.2f, 0.5f, 1, 0, 0, 0, false, 0, -8},
    {"sawcut", Saw, 600, 550, 0.5f, 0.4f, 2, 1, 0, 40, 0.1f, false, 0, -8},
    {"minipop", Sine, 600, 1200, 0.08f, 0, 20, 1, 0, 0, 0, false, 0, -10},
    {"bell", Sine, 880, 880, 1.2f, 0, 2.5f, 1, 0, 5, 0.01f, false, 2, -7},
    {"zip", Saw, 300, 3000, 0.2f, 0, 3, 1, 0, 0, 0, false, 0, -7},
    {"ting", Triangle, 3200, 3200, 0.3f, 0, 10, 1, 0, 0, 0, false, 0, -10},
    {"shrink", Square, 1200, 200, 0.5f, 0, 2, 1, 0, 15, 0.05f, false, 0, -7},
    {"grow", Square, 200, 1200, 0.5f, 0, 2, 1, 0, 15, 0.05f, false, 0, -7},
    {"tweet", Sine, 2600, 3400, 0.12f, 0, 8, 3, 0.05f, 30, 0.06f, false, 8, -7},
    {"creakyplatform", Saw, 90, 90, 1.0f, 0.15f, 0, 1, 0, 2, 0.3f, true, 0, -10},
    {"wubba", Sine, 150, 150, 0.6f, 0, 2, 1, 0, 7, 0.4f, false, 0, -7},
    {"saw", Saw, 400, 400, 0.8f, 0.3f, 1, 1, 0, 30, 0.08f, false, 0, -8},
    {"sawspeedy", Saw, 700, 700, 0.6f, 0.3f, 1, 1, 0, 45, 0.08f, false, 0, -8},
    {"dawgstep1", Sine, 80, 50, 0.2f, 0.5f, 14, 1, 0, 0, 0, false, 0, -10},
    {"dawgstep2", Sine, 95, 60, 0.2f, 0.5f, 14, 1, 0, 0, 0, false, 0, -10},
    {"dawgsmash", Noise, 300, 50, 0.6f, 0.9f, 5, 1, 0, 0, 0, false, 0, -8},
    {"sizzle", Noise, 0, 0, 1.0f, 1, 0, 1, 0, 0, 0, true, 0, -10},
    {"explode", Noise, 1200, 60, 1.0f, 1, 3, 1, 0, 0, 0, false, 0, -8},
    {"vac-o-sux", Saw, 200, 800, 0.8f, 0.5f, 1, 1, 0, 6, 0.1f, false, 0, -8},
    {"speedcylinder", Square, 300, 1800, 0.3f, 0.2f, 4, 1, 0, 0, 0, false, 0, -7},
    {"bonuspop", Sine, 660, 1320, 0.3f, 0, 6, 2, 0.08f, 0, 0, false, 0, -7},
    {"buzzbonus", Square, 220, 220, 0.4f, 0, 3, 1, 0, 25, 0.05f, false, 0, -7},
    {"breakbridge", Noise, 900, 150, 0.9f, 1, 3, 3, 0.12f, 0, 0, false, 0, -8},
    {"unlock", Triangle, 520, 1560, 0.6f, 0, 2, 3, 0.12f, 0, 0, false, 0, -7},
};

float WaveAt(Wave wave, float phase) {
    float p = phase - std::floor(phase);
    switch (wave) {
        case Square: return p < 0.5f ? 0.6f : -0.6f;
        case Saw: return (2 * p - 1) * 0.7f;
        case Triangle: return (p < 0.5f ? 4 * p - 1 : 3 - 4 * p);
        default: return std::sin(2 * kPi * p);
    }
}

SoundData Synthesise(const Recipe& r, unsigned seed) {
    SoundData sound;
    sound.rate = kRate;
    const float total = r.repeats > 1 ? r.seconds + r.gap * (r.repeats - 1) : r.seconds;
    const int frames = static_cast<int>(total * kRate);
    sound.samples.assign(frames, 0.0f);
    unsigned state = seed * 2654435761u + 1;
    float low = 0;
    for (int hit = 0; hit < r.repeats; ++hit) {
        const int start = static_cast<int>(hit * r.gap * kRate);
        const int length = static_cast<int>(r.seconds * kRate);
        float phase = 0;
        // the pitch of later hits steps down a little so repeats do not sound pasted
        const float step = 1.0f - 0.08f * hit;
        for (int i = 0; i < length && start + i < frames; ++i) {
            float t = static_cast<float>(i) / kRate, k = t / r.seconds;
            float freq = (r.f0 + (r.f1 - r.f0) * k) * step;
            if (r.vibratoHz > 0 && r.wave != Noise) freq *= 1 + r.vibratoDepth * std::sin(2 * kPi * r.vibratoHz * t);
            phase += freq / kRate;
            float tone = r.wave == Noise ? 0 : WaveAt(r.wave, phase);
            state = state * 1664525u + 1013904223u;
            float white = static_cast<float>(state >> 8) / 8388608.0f - 1;
            // one-pole low-pass whose cut-off follows the sweep gives the noise its colour
            float cutoff = r.wave == Noise && r.f0 > 0 ? std::min(1.0f, (r.f0 + (r.f1 - r.f0) * k) / 4000.0f) : 0.3f;
            low += (white - low) * cutoff;
            float noise = low;
            if (r.wave == Noise && r.vibratoHz > 0) noise *= 1 - r.vibratoDepth * (0.5f + 0.5f * std::sin(2 * kPi * r.vibratoHz * t));
            float s = tone * (1 - r.noise) + noise * r.noise * (r.wave == Noise ? 1.6f : 1);
            float envelope = 1;
            if (!r.loop) {
                envelope = std::min(1.0f, t / 0.004f);
                if (r.decay > 0) envelope *= std::exp(-r.decay * t);
                envelope *= std::min(1.0f, (r.seconds - t) / 0.01f);
            }
            sound.samples[start + i] += s * envelope * 0.8f;
        }
    }
    if (r.wave == Noise) {
        // Noise is heard by its average level, not by its rare peaks: rounding them off keeps
        // it as loud at a lower peak.
        for (float& s : sound.samples) s = std::tanh(kNoiseDrive * s);
    }
    if (r.loop) {
        // fade the ends into each other so the loop point does not click
        const int blend = kRate / 20;
        for (int i = 0; i < blend && i < frames / 2; ++i) {
            float w = static_cast<float>(i) / blend;
            float a = sound.samples[i], b = sound.samples[frames - blend + i];
            sound.samples[frames - blend + i] = b * (1 - w) + a * w;
        }
    }
    return sound;
}

float PeakOf(const Recipe& r) { return std::pow(10.0f, r.peakDb / 20); }

// Scales the samples so that the loudest one sits at the recipe's peak.
void ScaleToPeak(SoundData& sound, const Recipe& r) {
    float peak = 0;
    for (float s : sound.samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0) return;
    const float gain = PeakOf(r) / peak;
    for (float& s : sound.samples) s *= gain;
}

}  // namespace

void GenerateSounds(Output& out) {
    unsigned seed = 1;
    for (const Recipe& r : kSounds) {
        SoundData sound = Synthesise(r, seed++);
        std::string name = std::string("sounds\\") + r.name;
        if (r.format != 2) ScaleToPeak(sound, r);
        if (r.format == 0) {
            out.Binary(name + ".ogg", EncodeOggAtPeak(sound, 0.3f, PeakOf(r)));
        } else if (r.format == 2) {
            SoundData stereo;
            stereo.channels = 2;
            stereo.rate = sound.rate;
            for (std::size_t i = 0; i < sound.samples.size(); ++i) {
                float pan = 0.5f + 0.4f * std::sin(i * 2 * kPi / kRate);
                stereo.samples.push_back(sound.samples[i] * (1 - pan) * 1.4f);
                stereo.samples.push_back(sound.samples[i] * pan * 1.4f);
            }
            ScaleToPeak(stereo, r);
            out.Binary(name + ".wav", EncodeWav(stereo, 16));
        } else {
            out.Binary(name + ".wav", EncodeWav(sound, r.format));
        }
    }
}

}  // namespace content
