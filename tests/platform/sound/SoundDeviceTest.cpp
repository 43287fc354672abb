#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sound/Sound.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "platform/sound/sdl/AudioMixer.h"
#include "platform/sound/sdl/SampleVoice.h"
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

    // Two seconds of sound: the audio thread mixes in real time, so a check straight after
    // Play sees it playing however loaded the machine is.
    constexpr uint32_t kBytes = 2 * 22050 * 2;
    std::unique_ptr<platform::SoundBuffer> buffer = device.CreateStaticBuffer(Pcm(1, 16, 22050), kBytes);
    ASSERT_NE(buffer, nullptr);
    uint32_t size = 0;
    auto* samples = static_cast<uint8_t*>(buffer->Lock(&size));
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(size, kBytes);
    std::memset(samples, 0x40, size);
    EXPECT_TRUE(buffer->Unlock());
    std::unique_ptr<platform::SoundBuffer> copy = buffer->Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Format().samplesPerSec, 22050u);

    EXPECT_TRUE(buffer->Play(false));
    EXPECT_TRUE(copy->Play(true));
    EXPECT_TRUE(buffer->IsPlaying());
    // A one-shot ends by itself: wait for it, with a bound far past its length.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (buffer->IsPlaying() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_TRUE(buffer->Play(false));   // and plays again from its start
    EXPECT_TRUE(buffer->IsPlaying());
    copy->Stop();
    EXPECT_FALSE(copy->IsPlaying());
}

// Each output frame reads the sample under the position; a loop wraps the position into the
// sound however far one step carries it.
TEST(SoundDeviceTest, VoicesReadOnlyInsideTheirSamples)
{
    const int16_t two[] = {1000, 2000};
    const int16_t one[] = {3000};
    const struct {
        const char* what;
        const int16_t* samples;
        int frames;
        uint32_t rate;
        bool looping;
        std::vector<int16_t> heard;  // 0 once a one-shot has ended
    } cases[] = {
        {"same rate", two, 2, 44100, true, {1000, 2000, 1000, 2000, 1000}},
        {"half rate", two, 2, 22050, false, {1000, 1000, 2000, 2000, 0}},
        {"step of three frames over two", two, 2, 3 * 44100, true, {1000, 2000, 1000, 2000, 1000}},
        {"step of three frames, once", two, 2, 3 * 44100, false, {1000, 0, 0, 0, 0}},
        {"one frame at the highest rate", one, 1, 0xffffffffu, true, {3000, 3000, 3000, 3000, 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::WaveFormat format = Pcm(1, 16, 44100);
        format.samplesPerSec = c.rate;
        platform::SampleVoice voice(format, size_t(c.frames) * 2, platform::AudioMixer::kRate);
        voice.Start(c.looping);
        std::vector<float> out(c.heard.size() * 2, 0.0f);
        for (size_t i = 0; i < c.heard.size(); i++)
            if (!voice.MixInto(reinterpret_cast<const unsigned char*>(c.samples), out.data() + 2 * i, 1)) break;
        for (size_t i = 0; i < c.heard.size(); i++) {
            EXPECT_FLOAT_EQ(out[2 * i], float(c.heard[i]) / 32768.0f) << i;
            EXPECT_EQ(out[2 * i + 1], out[2 * i]) << i;
        }
    }
}

}  // namespace

TEST(SoundDeviceTest, TheNullDevicesLogKeepsTheLatestCallsOnly)
{
    platform::NullSoundDevice device;
    std::unique_ptr<platform::SoundBuffer> buffer = device.CreateStaticBuffer(Pcm(1, 8, 11025), 64);
    ASSERT_NE(buffer, nullptr);
    // An hour of a busy board: far more calls than the log keeps.
    const int rounds = int(platform::NullSoundDevice::kEventLimit) * 50;
    for (int i = 0; i < rounds; ++i) {
        buffer->SetVolume(-(i % 10000));
        buffer->Play(false);
    }
    const std::uint64_t calls = 1 + 2 * std::uint64_t(rounds);
    ASSERT_EQ(device.events.size(), platform::NullSoundDevice::kEventLimit);
    EXPECT_EQ(device.droppedEvents, calls - platform::NullSoundDevice::kEventLimit);
    EXPECT_EQ(device.events.back().kind, platform::NullSoundEvent::kPlay);
    const platform::NullSoundEvent& lastVolume = device.events[device.events.size() - 2];
    EXPECT_EQ(lastVolume.kind, platform::NullSoundEvent::kVolume);
    EXPECT_EQ(lastVolume.value, -((rounds - 1) % 10000));
    EXPECT_EQ(device.CountEvents(platform::NullSoundEvent::kPlay), int(platform::NullSoundDevice::kEventLimit / 2));
    // The buffer's own record still counts every play.
    EXPECT_EQ(device.buffers[0]->plays, rounds);
}

TEST(SoundDeviceDeathTest, SoundWithoutAWindowLeavesTheStopSignalsToEndTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Sound alone starts SDL's event loop, whose handlers would only queue a quit event for
    // windows that a headless run does not have.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::shared_ptr<platform::AudioMixer> mixer = platform::AudioMixer::Acquire();
            if (!mixer)
                std::_Exit(3);
            int caught = 0;
            for (int signal : {SIGTERM, SIGINT}) {
                struct sigaction action {};
                sigaction(signal, nullptr, &action);
                caught += action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
            }
            std::_Exit(caught);
        },
        testing::ExitedWithCode(0), "");
}

// The device opened ahead on its thread is the one every user then shares; a device that could
// not be opened is not asked again (each case in a process of its own: the mixer is one).
TEST(SoundDeviceDeathTest, TheDeviceOpenedAheadIsTheOneAcquired)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            platform::AudioMixer::OpenAhead();
            const std::shared_ptr<platform::AudioMixer> mixer = platform::AudioMixer::Acquire();
            std::_Exit(mixer && platform::AudioMixer::Acquire() == mixer ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            platform::AudioMixer::OpenAhead();
            const bool failed = !platform::AudioMixer::Acquire();
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::_Exit(failed && !platform::AudioMixer::Acquire() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
