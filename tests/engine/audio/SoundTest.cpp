/*
 * Drives SoundSystem, Sound and SoundChannel against a NullSoundDevice, which records buffers and
 * events instead of making sound. A test loads a WAV or Ogg file, plays it, then reads the
 * recorded formats, samples, volumes and events, while the headless platform collects the message
 * boxes that loading raises. SetUp hands the device to the SoundSystem and keeps a plain pointer
 * to it, so tests can look at it or make its calls fail. The last test swaps that setup for
 * systems of its own, to follow the volume from the settings to the output and back.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/audio/SoundSystem.h"
#include "platform/files/Files.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

using platform::NullSoundEvent;

using Bytes = std::vector<uint8_t>;

std::string Fixture(const char* name)
{
    return std::string(TW_AUDIO_FIXTURES) + "/" + name;
}

// Takes the full file name with its extension, unlike LoadSound, which is given the bare name. A
// failed read is reported but does not stop the caller, because EXPECT is not fatal.
Bytes FixtureBytes(const char* name)
{
    Bytes bytes;
    EXPECT_TRUE(platform::ReadWholeFile(Fixture(name), bytes, SIZE_MAX)) << name;
    return bytes;
}

class SoundTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        auto owned = std::make_unique<platform::NullSoundDevice>();
        // The pointer has to be taken before the move below, which leaves owned empty.
        device = owned.get();
        sounds = std::make_unique<SoundSystem>(app.get(), std::move(owned));
    }

    // Saves bytes as a WAV under the scratch folder; returns the name without extension.
    std::string SaveWav(const std::string& name, const Bytes& bytes)
    {
        EXPECT_TRUE(platform::WriteWholeFile(PathOf(name + ".wav"), bytes));
        // LoadSound takes a path without an extension, so the result can go straight to it;
        // LoadWav needs ".wav" added again.
        return PathOf(name);
    }

    // Borrowed: the SoundSystem in sounds owns the device, so this is valid only while that system
    // lives.
    platform::NullSoundDevice* device = nullptr;
    std::unique_ptr<SoundSystem> sounds;
};

TEST_F(SoundTest, PlaysGoRoundTheChannels)
{
    // The second argument counts extra channels beyond the first: 2 gives three channels, and 0
    // gives one.
    Sound* sound = sounds->LoadSound(Fixture("mono8").c_str(), 2);
    ASSERT_EQ(sound->channels.Count(), 3);
    for (int i = 0; i < 4; ++i)
        sound->Play(1.0f);
    // With three channels the step wraps after index 2, so the fourth play lands on buffer 0
    // again. That channel is therefore stopped before it restarts, and the stop is the third event
    // from the end.
    EXPECT_EQ(device->PlayedBuffers(), (std::vector<int>{0, 1, 2, 0}));
    // The fourth play restarts the first channel from its beginning.
    EXPECT_EQ(device->events[device->events.size() - 3].kind, NullSoundEvent::kStop);
    // Buffer 1 is a duplicate of buffer 0 and shares its sample storage, so extra channels do not
    // copy the sound data.
    EXPECT_EQ(device->buffers[1]->original, 0);
    EXPECT_EQ(device->buffers[1]->samples, device->buffers[0]->samples);

    // Four plays moved the step on to index 1, and NextChannel hands out that channel.
    EXPECT_EQ(sound->NextChannel(), sound->channels.Get(1));
}

TEST_F(SoundTest, MasterVolumeZeroSkipsEvenTheChannelStep)
{
    Sound* sound = sounds->LoadSound(Fixture("mono8").c_str(), 2);
    sounds->masterVolume = 0.0f;
    // Loading already produced events, so the test compares counts around Play rather than
    // expecting an empty list.
    std::size_t before = device->events.size();
    sound->Play(1.0f);
    EXPECT_EQ(device->events.size(), before);
    // A muted Play returns before it picks a channel; the next audible Play still starts at
    // channel 0.
    EXPECT_EQ(sound->nextChannel, 0);
}

// Volumes are in hundredths of a decibel, from 0 for full down to -10000 for silence. The curve is
// the function's own: an exact 2000 * log10(0.5) would be -602, while half volume gives -605 here.
// Products above 1 are held at 0, negative ones are silent, and a NaN on either side gives silence
// rather than full volume.
TEST_F(SoundTest, VolumeMapping)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN(), kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        float volume, master;
        int expected;
    } cases[] = {
        {1.0f, 1.0f, 0},       {0.5f, 1.0f, -605},    {0.01f, 1.0f, -10000}, {0.0f, 1.0f, -10000},
        {1.0f, 0.5f, -605},    {2.0f, 1.0f, 0},       {-0.5f, 1.0f, -10000}, {0.2f, 1.0f, -1289},
        {1.0f, kNaN, -10000},  {kNaN, 1.0f, -10000},  {1.0f, kInfinity, 0},  {0.5f, -kInfinity, -10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundChannel::VolumeToHundredthsOfDecibel(c.volume, c.master), c.expected)
            << c.volume << " at " << c.master;

    // The same -605 has to reach the buffer through Play, which shows that the master volume is 1
    // in this fixture.
    Sound* sound = sounds->LoadSound(Fixture("mono8").c_str(), 0);
    sound->Play(0.5f);
    EXPECT_EQ(device->buffers[0]->volume, -605);
}

TEST_F(SoundTest, DistanceVolume)
{
    Sound* sound = sounds->LoadSound(Fixture("mono8").c_str(), 0);
    sound->PlayAt(0, 0, 0, 1.0f);
    EXPECT_EQ(device->buffers[0]->volume, platform::kSoundVolumeSilent);  // no listeners

    // Volume is full up to nearDistance and falls in a straight line to zero at farDistance. At
    // 1000 from the listener that is (1500 - 1000) / (1500 - 500) = 0.5.
    sounds->nearDistance = 500;
    sounds->farDistance = 1500;
    sounds->listenerCount = 2;
    // The first listener is far out of range, so the checks below pass only if the nearest
    // listener decides the volume, not the first one.
    sounds->listeners[0] = Vector(10000, 0, 0);
    sounds->listeners[1] = Vector(0, 0, 0);
    EXPECT_EQ(sounds->DistanceVolume(0, 500, 0), 1.0f);
    EXPECT_EQ(sounds->DistanceVolume(0, 0, 1000), 0.5f);
    EXPECT_EQ(sounds->DistanceVolume(1500.5f, 0, 0), 0.0f);
    sound->PlayAt(0, 500, 0, 1.0f);
    EXPECT_EQ(device->buffers[0]->volume, 0);

    // With near equal to far the fade has zero width, and a point exactly on the limit must still
    // give full volume instead of a division by zero.
    sounds->farDistance = 500;  // an empty range
    EXPECT_EQ(sounds->DistanceVolume(0, 500, 0), 1.0f);
}

TEST_F(SoundTest, StereoWavKeepsItsFormatAndSamples)
{
    Bytes wav = FixtureBytes("stereo16.wav");
    Sound* sound = sounds->LoadSound(Fixture("stereo16").c_str(), 0);
    ASSERT_EQ(sound->channels.Count(), 1);
    const platform::WaveFormat& format = device->buffers[0]->format;
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.samplesPerSec, 44100u);
    // A stereo 16-bit frame is 2 * 2 = 4 bytes, which is also the blockAlign checked above.
    EXPECT_EQ(format.avgBytesPerSec, 44100u * 4);
    ASSERT_EQ(device->buffers[0]->samples->size(), 200u);
    // In this fixture the samples start at byte 44, right after the header, and the 200 bytes are
    // 50 frames.
    EXPECT_EQ(std::memcmp(device->buffers[0]->samples->data(), wav.data() + 44, 200), 0);
    EXPECT_TRUE(headless->MessageBoxes().empty());
}

// The number in the message tells which stage failed: 1 the RIFF tag, 2 the WAVE tag, 3 the data
// chunk, 4 the format or the creation of the buffer, 5 the lock, 6 the unlock.
TEST_F(SoundTest, DamagedWavShowsItsBoxAndStaysSilent)
{
    Bytes good = FixtureBytes("mono8.wav");
    // Overwrites n bytes of a copy and keeps the length, so at + n must stay inside the file.
    // Offsets follow the fixture's layout: WAVE at 8, format tag at 20, data tag at 36, data
    // length at 40.
    auto with = [&](std::size_t at, const char* bytes, std::size_t n) {
        Bytes copy = good;
        std::memcpy(copy.data() + at, bytes, n);
        return copy;
    };
    // "cut" ends one byte into the data length, and "toolong" claims 0x7fffffff bytes, far more
    // than follow. The last three rows use the good file and let the device fail instead.
    struct Case {
        const char* label;
        Bytes bytes;
        const char* text;
        bool failCreate, failLock, failUnlock;
    } cases[] = {
        {"riff", with(0, "RIFX", 4), "Could not load sound (1)", false, false, false},
        {"short", Bytes(good.begin(), good.begin() + 6), "Could not load sound (2)", false, false, false},
        {"wave", with(8, "WAVF", 4), "Could not load sound (2)", false, false, false},
        {"nodata", with(36, "date", 4), "Could not load sound (3)", false, false, false},
        {"cut", Bytes(good.begin(), good.begin() + 41), "Could not load sound (3)", false, false, false},
        {"toolong", with(40, "\xff\xff\xff\x7f", 4), "Could not load sound (3)", false, false, false},
        {"float", with(20, "\x03\x00", 2), "Could not load sound (4)", false, false, false},
        {"create", good, "Could not load sound (4)", true, false, false},
        {"lock", good, "Could not load sound (5)", false, true, false},
        {"unlock", good, "Could not load sound (6)", false, false, true},
    };
    for (const Case& c : cases) {
        // All three switches are set on every round, so a failure asked for by one case does not
        // carry over to the next.
        device->failCreate = c.failCreate;
        device->failLock = c.failLock;
        device->failUnlock = c.failUnlock;
        std::size_t boxes = headless->MessageBoxes().size();
        Sound* sound = sounds->LoadSound(SaveWav(c.label, c.bytes).c_str(), 2);
        ASSERT_EQ(headless->MessageBoxes().size(), boxes + 1) << c.label;
        EXPECT_EQ(headless->MessageBoxes().back().first, "HEY") << c.label;
        EXPECT_EQ(headless->MessageBoxes().back().second, c.text) << c.label;
        EXPECT_EQ(sound->channels.Count(), 0) << c.label;
        sound->Play(1.0f);
        // The device is shared by all the cases and its events add up, so a count of zero also
        // covers the rounds before.
        EXPECT_EQ(device->CountEvents(NullSoundEvent::kPlay), 0) << c.label;
    }
}

TEST_F(SoundTest, EveryTruncationLoadsWholeOrShowsOneBox)
{
    Bytes good = FixtureBytes("stereo16.wav");
    // The range includes both the empty file and the whole one; only the whole one may load. Any
    // shorter length must give exactly one box, neither none nor several.
    for (std::size_t n = 0; n <= good.size(); ++n) {
        std::size_t boxes = headless->MessageBoxes().size();
        // Built directly rather than through LoadSound, so the Sound and its channels are gone at
        // the end of the round.
        Sound sound(sounds.get());
        std::string path = SaveWav("cut", Bytes(good.begin(), good.begin() + n)) + ".wav";
        sound.LoadWav(path.c_str(), 0);
        bool loaded = sound.channels.Count() == 1;
        EXPECT_EQ(loaded, n == good.size()) << n;
        EXPECT_EQ(headless->MessageBoxes().size(), boxes + (loaded ? 0 : 1)) << n;
    }
}

TEST_F(SoundTest, MissingOrUnopenableFiles)
{
    // Neither file exists: silent, no message.
    Sound* missing = sounds->LoadSound(PathOf("nothing").c_str(), 0);
    EXPECT_EQ(missing->channels.Count(), 0);
    EXPECT_TRUE(headless->MessageBoxes().empty());
    EXPECT_EQ(missing->NextChannel(), nullptr);

    // LoadWav called directly does complain about a missing file, with the path in the first field
    // and no stage number. LoadSound above stayed silent for the same situation.
    Sound direct(sounds.get());
    std::string path = PathOf("gone.wav");
    direct.LoadWav(path.c_str(), 0);
    ASSERT_EQ(headless->MessageBoxes().size(), 1u);
    EXPECT_EQ(headless->MessageBoxes()[0].first, path);
    EXPECT_EQ(headless->MessageBoxes()[0].second, "Could not load sound");

    // A name of 300 characters must be turned down quietly and still give a usable Sound without
    // channels.
    std::string tooLong(300, 'x');
    Sound* longName = sounds->LoadSound(tooLong.c_str(), 0);
    EXPECT_EQ(longName->channels.Count(), 0);
}

TEST_F(SoundTest, OggIsPreferredAndDecodedTo16Bits)
{
    // swoosh.wav lies beside it too.
    Sound* sound = sounds->LoadSound(Fixture("swoosh").c_str(), 1);
    ASSERT_EQ(sound->channels.Count(), 2);
    const platform::NullSoundBufferRecord& buffer = *device->buffers[0];
    EXPECT_EQ(buffer.format.channels, 2);
    EXPECT_EQ(buffer.format.samplesPerSec, 22050u);
    EXPECT_EQ(buffer.format.bitsPerSample, 16);
    EXPECT_EQ(buffer.format.blockAlign, 4);
    // 4410 frames of 4 bytes are 0.2 seconds at 22050 Hz.
    EXPECT_EQ(buffer.samples->size(), 4410u * 4);
    // The right size alone would also fit a buffer of zeros, so this checks that real samples were
    // decoded.
    int nonZero = 0;
    for (unsigned char b : *buffer.samples)
        nonZero += b != 0;
    EXPECT_GT(nonZero, 1000);
}

// Unlike a damaged WAV, an Ogg file that cannot be decoded raises no box. The three files are a
// header cut at 40 bytes, plain text and nothing at all.
TEST_F(SoundTest, BrokenOggIsSilentWithoutMessage)
{
    Bytes ogg = FixtureBytes("swoosh.ogg");
    ASSERT_TRUE(platform::WriteWholeFile(PathOf("cut.ogg"), Bytes(ogg.begin(), ogg.begin() + 40)));
    ASSERT_TRUE(platform::WriteWholeFile(PathOf("text.ogg"), Bytes{'h', 'e', 'l', 'l', 'o'}));
    ASSERT_TRUE(platform::WriteWholeFile(PathOf("empty.ogg"), Bytes{}));
    for (const char* name : {"cut", "text", "empty"})
        EXPECT_EQ(sounds->LoadSound(PathOf(name).c_str(), 0)->channels.Count(), 0) << name;
    EXPECT_TRUE(headless->MessageBoxes().empty());
}

TEST_F(SoundTest, StopAllAndLooping)
{
    Sound* a = sounds->LoadSound(Fixture("mono8").c_str(), 1);
    Sound* b = sounds->LoadSound(Fixture("mono8").c_str(), 0);
    SoundChannel* loop = b->NextChannel();
    ASSERT_NE(loop, nullptr);
    loop->PlayLooping(1.0f);
    a->Play(1.0f);
    // Sound a took buffers 0 and 1 for its two channels, so b's single channel is buffer 2.
    // Loading the same file twice gives separate buffers.
    EXPECT_TRUE(device->buffers[2]->looping);
    sounds->StopAll();
    for (const auto& buffer : device->buffers)
        EXPECT_FALSE(buffer->playing);
}

TEST_F(SoundTest, NoDeviceMeansSilence)
{
    // A null device is a supported state: loading still returns a Sound, but one without channels,
    // so Play has nothing to do.
    SoundSystem silent(app.get(), nullptr);
    Sound* sound = silent.LoadSound(Fixture("mono8").c_str(), 2);
    EXPECT_EQ(sound->channels.Count(), 0);
    sound->Play(1.0f);
    EXPECT_EQ(sound->NextChannel(), nullptr);
    EXPECT_TRUE(headless->MessageBoxes().empty());
}

TEST_F(SoundTest, SoundVolumeSetting)
{
    PutFloat("Sound Volume", 0.25f);
    {
        SoundSystem system(app.get(), nullptr);
        EXPECT_EQ(system.masterVolume, 0.25f);
        system.masterVolume = 0.75f;
    }
    const auto* stored = Stored("Sound Volume");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->bytes.size(), 4u);
    float value = 0;
    std::memcpy(&value, stored->bytes.data(), 4);
    EXPECT_EQ(value, 0.75f);

    // These are 12 bytes with the terminator, too many for a float, and such a value reads as 0
    // rather than as the default.
    const char text[] = "loud please";
    settings.Put(platform::SettingsScope::User, KeyPath, "Sound Volume", platform::ValueType::Text, text, sizeof text);
    // This system lives until the test ends, so whatever it saves comes after the checks in the
    // loop below.
    SoundSystem unreadable(app.get(), nullptr);
    EXPECT_EQ(unreadable.masterVolume, 0.0f);

    // A damaged volume (not a number, or past either end) plays at the default volume, which is
    // what is saved in its place.
    for (const float damaged : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 2.0f, -1.0f}) {
        PutFloat("Sound Volume", damaged);
        {
            auto output = std::make_unique<platform::NullSoundDevice>();
            // Valid only inside this scope, because the system takes over the device and destroys
            // it.
            platform::NullSoundDevice* heard = output.get();
            SoundSystem system(app.get(), std::move(output));
            EXPECT_EQ(system.masterVolume, SoundSystem::DefaultVolume) << damaged;
            system.LoadSound(Fixture("mono8").c_str(), 0)->Play(1.0f);
            ASSERT_EQ(heard->buffers.size(), 1u);
            EXPECT_NE(heard->buffers[0]->volume, platform::kSoundVolumeSilent);
        }
        std::memcpy(&value, Stored("Sound Volume")->bytes.data(), 4);
        EXPECT_EQ(value, SoundSystem::DefaultVolume) << damaged;
    }
}

}  // namespace
