#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sound/Sound.h"
#include "platform/sound/sdl/AudioMixer.h"
#include "platform/sound/sdl/SdlSoundDevice.h"

namespace {

platform::WaveFormat Pcm(int channels, int bits, int rate)
{
    platform::WaveFormat format;
    format.channels = uint16_t(channels);
    format.bitsPerSample = uint16_t(bits);
    format.samplesPerSec = uint32_t(rate);
    format.blockAlign = uint16_t(channels * bits / 8);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    return format;
}

TEST(SoundDeviceTest, FormatsAndGains)
{
    platform::WaveFormat floats = Pcm(2, 16, 44100);
    floats.formatTag = 3;
    platform::WaveFormat badAlign = Pcm(2, 16, 44100);
    badAlign.blockAlign = 1;
    const struct {
        const char* what;
        platform::WaveFormat format;
        bool supported;
    } formats[] = {
        {"8-bit mono", Pcm(1, 8, 11025), true},
        {"16-bit stereo", Pcm(2, 16, 44100), true},
        {"float samples", floats, false},
        {"six channels", Pcm(6, 16, 44100), false},
        {"24-bit", Pcm(1, 24, 44100), false},
        {"no rate", Pcm(1, 16, 0), false},
        {"block too small", badAlign, false},
    };
    for (const auto& f : formats)
        EXPECT_EQ(platform::IsSupportedSoundFormat(f.format), f.supported) << f.what;

    EXPECT_EQ(platform::SoundGainOf(0), 1.0f);
    EXPECT_NEAR(platform::SoundGainOf(-2000), 0.1f, 1e-6f);
    EXPECT_NEAR(platform::SoundGainOf(-605), 0.4983f, 1e-4f);
    EXPECT_EQ(platform::SoundGainOf(-10000), 0.0f);
}

TEST(SoundDeviceTest, MixedBuffersPlayFromTheStartAndEnd)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // machines without a sound card still mix
    std::shared_ptr<platform::AudioMixer> mixer = platform::AudioMixer::Acquire();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(platform::AudioMixer::Acquire(), mixer);  // one output for every user
    platform::SdlSoundDevice device(mixer);
    EXPECT_EQ(device.CreateStaticBuffer(Pcm(1, 16, 22050), 1), nullptr);

    // 10 ms of sound.
    std::unique_ptr<platform::SoundBuffer> buffer = device.CreateStaticBuffer(Pcm(1, 16, 22050), 441);
    ASSERT_NE(buffer, nullptr);
    uint32_t size = 0;
    auto* samples = static_cast<uint8_t*>(buffer->Lock(&size));
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(size, 441u);
    std::memset(samples, 0x40, size);
    EXPECT_TRUE(buffer->Unlock());
    std::unique_ptr<platform::SoundBuffer> copy = buffer->Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Format().samplesPerSec, 22050u);

    EXPECT_TRUE(buffer->Play(false));
    EXPECT_TRUE(copy->Play(true));
    EXPECT_TRUE(buffer->IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(buffer->IsPlaying());  // a one-shot ends by itself
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_TRUE(buffer->Play(false));   // and plays again from its start
    EXPECT_TRUE(buffer->IsPlaying());
    copy->Stop();
    EXPECT_FALSE(copy->IsPlaying());
}

}  // namespace
