/*
 * Loads a sound effect from an Ogg Vorbis or wave file into device buffers and plays it on several
 * channels in turn. Load picks the file, LoadOgg or LoadWav fills one buffer, and AddChannels
 * wraps it and its duplicates in channels. Play asks NextChannel for the one to use. A failed load
 * adds no channels, which makes later plays do nothing. Once a wave file is being read, its
 * failures show a message box, while Ogg failures are silent.
 */
#include "engine/audio/Sound.h"

#include <cstdio>
#include <cstring>

#include "engine/audio/SoundChannel.h"
#include "engine/audio/SoundSystem.h"
#include "platform/files/ByteReader.h"
#include "platform/files/Files.h"
#include "platform/sound/OggVorbisFile.h"
#include "platform/system/System.h"

namespace {

const char* const NumberedCaption = "HEY";

// Byte positions of a wave file whose format chunk comes first.
constexpr std::size_t RiffTagAt = 0;
// The RIFF tag and a four-byte size come before this tag.
constexpr std::size_t WaveTagAt = 8;
constexpr std::size_t FormatTagAt = 20;
constexpr std::size_t ChannelsAt = 22;
constexpr std::size_t SampleRateAt = 24;
constexpr std::size_t BlockAlignAt = 32;
constexpr std::size_t BitsPerSampleAt = 34;
// With a 16-byte format chunk the data tag sits at 36, so the search meets it two steps after its
// start.
constexpr std::size_t DataSearchFrom = 34;

constexpr int OggBitsPerSample = 16;
// A sound effect runs to a few megabytes at most (a minute of CD sound is ten); larger files are
// not read.
constexpr std::size_t MaxSoundFileBytes = std::size_t(64) << 20;

// The number tells which step of LoadWav failed: 1 RIFF tag, 2 WAVE tag, 3 data chunk, 4 buffer
// creation, 5 lock, 6 unlock.
void ShowNumbered(int number)
{
    char text[64];
    std::snprintf(text, sizeof text, "Could not load sound (%d)", number);
    platform::CurrentSystem().ShowMessageBox(NumberedCaption, text);
}

bool TagAt(const std::vector<uint8_t>& bytes, std::size_t at, const char* tag)
{
    // The size test comes first so that the comparison cannot read past the end of a short file.
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

uint16_t U16At(const std::vector<uint8_t>& bytes, std::size_t at)
{
    platform::ByteReader reader(bytes);
    reader.Skip(at);
    uint8_t b[2] = {};
    reader.ReadBytes(b, 2);
    // Low byte first: the bytes 10 and 01 (hex) give 0x0110, or 272.
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t U32At(const std::vector<uint8_t>& bytes, std::size_t at)
{
    platform::ByteReader reader(bytes);
    reader.Skip(at);
    uint32_t value = 0;
    reader.ReadU32(value);
    return value;
}

}  // namespace

Sound::Sound(SoundSystem* soundSystem) : soundSystem(soundSystem) {}

Sound::~Sound()
{
    for (int i = 0; i < channels.Count(); ++i)
        delete static_cast<SoundChannel*>(channels.Get(i));
}

// Null when there is no sound system or it has no device; loading and playing both check this
// before anything else.
platform::SoundDevice* Sound::Device() const
{
    return soundSystem ? soundSystem->device.get() : nullptr;
}

void Sound::Load(const char* name, int extraChannels)
{
    char fileName[MaxNameLength + 1];
    int n = std::snprintf(fileName, sizeof fileName, "%s.ogg", name);
    // snprintf returns the length the full name needs, so a name that would be cut short is
    // rejected instead of opening another file. With the four-character extension, name may have
    // up to 251 characters. ".wav" is as long as ".ogg", so the second snprintf needs no check.
    if (n < 0 || n > MaxNameLength)
        return;
    if (platform::FileExists(fileName)) {
        LoadOgg(fileName, extraChannels);
        return;
    }
    std::snprintf(fileName, sizeof fileName, "%s.wav", name);
    if (platform::FileExists(fileName))
        LoadWav(fileName, extraChannels);
}

void Sound::AddChannels(std::unique_ptr<platform::SoundBuffer> buffer, int extraChannels)
{
    // The first channel takes over the filled buffer, and the duplicates are made from there. With
    // extraChannels at 3 the sound gets four channels; at 0 it gets one.
    SoundChannel* first = new SoundChannel(soundSystem, std::move(buffer));
    channels.Add(first);
    for (int i = 0; i < extraChannels; ++i) {
        // A failed duplicate ends the loop but not the load: the sound keeps the channels made so
        // far and overlaps itself less.
        std::unique_ptr<platform::SoundBuffer> copy = first->buffer->Duplicate();
        if (!copy)
            break;
        channels.Add(new SoundChannel(soundSystem, std::move(copy)));
    }
}

void Sound::LoadWav(const char* fileName, int extraChannels)
{
    platform::SoundDevice* device = Device();
    if (!device)
        return;
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(fileName, bytes, MaxSoundFileBytes)) {
        platform::CurrentSystem().ShowMessageBox(fileName, "Could not load sound");
        return;
    }
    if (!TagAt(bytes, RiffTagAt, "RIFF")) {
        ShowNumbered(1);
        return;
    }
    if (!TagAt(bytes, WaveTagAt, "WAVE")) {
        ShowNumbered(2);
        return;
    }

    platform::WaveFormat format;
    format.formatTag = U16At(bytes, FormatTagAt);
    format.channels = U16At(bytes, ChannelsAt);
    format.samplesPerSec = U32At(bytes, SampleRateAt);
    format.blockAlign = U16At(bytes, BlockAlignAt);
    format.bitsPerSample = U16At(bytes, BitsPerSampleAt);
    // For 16-bit stereo at 44100 Hz, blockAlign is 4 and this gives 176400.
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;

    // The data chunk: its tag, its length, then that many bytes, all inside the file.
    std::size_t samplesAt = 0;
    uint32_t dataLength = 0;
    bool found = false;
    // Steps one byte at a time, so chunks between the format and the data need no parsing. The
    // first "data" tag decides. The loop condition keeps both tag and length inside the file,
    // which also means the subtraction below cannot wrap.
    for (std::size_t at = DataSearchFrom; at + 8 <= bytes.size(); ++at) {
        if (TagAt(bytes, at, "data")) {
            dataLength = U32At(bytes, at + 4);
            samplesAt = at + 8;
            found = dataLength <= bytes.size() - samplesAt;
            break;
        }
    }
    if (!found) {
        ShowNumbered(3);
        return;
    }

    // Only PCM is played; any other format tag fails here like a buffer the output refuses.
    std::unique_ptr<platform::SoundBuffer> buffer;
    if (format.formatTag == platform::kWaveFormatPcm)
        buffer = device->CreateStaticBuffer(format, dataLength);
    if (!buffer) {
        ShowNumbered(4);
        return;
    }
    uint32_t locked = 0;
    void* memory = buffer->Lock(&locked);
    if (!memory) {
        ShowNumbered(5);
        return;
    }
    // The locked size may differ from the data length; copying the smaller of the two stays inside
    // both blocks.
    std::memcpy(memory, bytes.data() + samplesAt, locked < dataLength ? locked : dataLength);
    if (!buffer->Unlock()) {
        ShowNumbered(6);
        return;
    }
    AddChannels(std::move(buffer), extraChannels);
}

void Sound::LoadOgg(const char* fileName, int extraChannels)
{
    platform::SoundDevice* device = Device();
    if (!device)
        return;
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(fileName, bytes, MaxSoundFileBytes))
        return;
    std::unique_ptr<platform::OggVorbisFile> ogg = platform::OggVorbisFile::Open(std::move(bytes));
    if (!ogg)
        return;

    platform::WaveFormat format;
    format.formatTag = platform::kWaveFormatPcm;
    format.channels = uint16_t(ogg->Channels());
    format.samplesPerSec = uint32_t(ogg->Rate());
    format.bitsPerSample = OggBitsPerSample;
    // Two bytes per 16-bit sample for each channel: 4 for stereo. One second at 44100 frames then
    // needs 176400 bytes.
    format.blockAlign = uint16_t(2 * ogg->Channels());
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    uint32_t size = uint32_t(ogg->TotalFrames() * format.blockAlign);

    std::unique_ptr<platform::SoundBuffer> buffer = device->CreateStaticBuffer(format, size);
    if (!buffer)
        return;
    uint32_t locked = 0;
    auto* memory = static_cast<unsigned char*>(buffer->Lock(&locked));
    if (!memory)
        return;
    uint32_t filled = 0;
    while (filled < locked) {
        // One Read may deliver less than was asked for, so reading goes on from where the last one
        // ended until the buffer is full or nothing more comes.
        long n = ogg->Read(memory + filled, int(locked - filled));
        if (n <= 0)
            break;
        filled += uint32_t(n);
    }
    if (!buffer->Unlock())
        return;
    AddChannels(std::move(buffer), extraChannels);
}

void Sound::Play(float volume)
{
    // At zero master volume the call returns before NextChannel, so the turn does not advance and
    // no playing channel is restarted.
    if (!Device() || soundSystem->masterVolume == 0.0f)
        return;
    SoundChannel* channel = NextChannel();
    if (channel)
        channel->Play(volume);
}

SoundChannel* Sound::NextChannel()
{
    if (!Device() || channels.Count() == 0)
        return nullptr;
    // nextChannel is a public field, so it is brought back into range before use as well as after
    // the step. Three channels are handed out as 0, 1, 2, 0. The one returned may still be
    // playing; SoundChannel::Play then stops and restarts it.
    if (nextChannel >= channels.Count())
        nextChannel = 0;
    SoundChannel* channel = static_cast<SoundChannel*>(channels.Get(nextChannel));
    ++nextChannel;
    if (nextChannel >= channels.Count())
        nextChannel = 0;
    return channel;
}

void Sound::PlayAt(float x, float y, float z, float volume)
{
    // The distance is measured once, when play starts. With the default range of 0 to 6000, a
    // volume of 0.5 at distance 3000 plays at 0.25.
    Play(volume * soundSystem->DistanceVolume(x, y, z));
}
