/*
 * Encodes float samples as PCM WAV or Ogg Vorbis and measures how loud an Ogg stream decodes.
 * EncodeWav writes the header and samples directly; EncodeOgg passes them through libvorbis, which
 * yields packets, and libogg, which packs those into pages. EncodeOggAtPeak runs EncodeOgg and
 * OggPeak in turn to correct the level. The library objects are set up and cleared by hand, so an
 * early exit must clear what has been initialised by then.
 */
#include "content/writers/SoundWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Louder samples are cut here, since beyond -1 to 1 the conversion to integers in EncodeWav would
// wrap round.
float Clamp(float s) { return std::max(-1.0f, std::min(1.0f, s)); }

void AppendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

Bytes EncodeWav(const SoundData& sound, int bits) {
    // Any value of bits other than 8 is written as 16, here and in the header below.
    const int bytesPerSample = bits == 8 ? 1 : 2;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(sound.samples.size()) * bytesPerSample;
    ByteBuffer out;
    out.Text("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. One
    // second of mono at 22050 Hz and 16 bits has 44100 bytes of data and gives 44136.
    out.U32(36 + dataSize);
    out.Text("WAVE");
    out.Text("fmt ");
    out.U32(16);
    out.U16(1);
    out.U16(static_cast<std::uint16_t>(sound.channels));
    out.U32(static_cast<std::uint32_t>(sound.rate));
    out.U32(static_cast<std::uint32_t>(sound.rate * sound.channels * bytesPerSample));
    out.U16(static_cast<std::uint16_t>(sound.channels * bytesPerSample));
    out.U16(static_cast<std::uint16_t>(bits == 8 ? 8 : 16));
    out.Text("data");
    out.U32(dataSize);
    for (float s : sound.samples) {
        // 8-bit samples are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
        // 16-bit samples are signed and run from -32767 to 32767.
        if (bits == 8)
            out.U8(static_cast<std::uint8_t>(std::lround(Clamp(s) * 127.0f) + 128));
        else
            out.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(Clamp(s) * 32767.0f))));
    }
    return out.bytes;
}

Bytes EncodeOgg(const SoundData& sound, float quality) {
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    // The encoder refuses channel counts, rates or qualities it has no mode for; the empty result
    // is how callers learn of it.
    if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5457);  // fixed serial: the same input gives the same bytes

    ogg_packet header, headerComment, headerCode;
    // A decoder needs these three packets first and in this order. The flush below ends their last
    // page, because Vorbis audio must start on a fresh one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    // Moves everything the encoder has ready into the output: blocks become packets, and packets
    // become pages once enough have gathered. It runs after each vorbis_analysis_wrote, as one
    // call may complete several blocks or none.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
            }
        }
    };
    const int frames = sound.Frames();
    const int chunk = 1024;
    // Feeding in pieces keeps the encoder's buffer small: 2500 frames go in as 1024, 1024 and 452.
    for (int start = 0; start < frames; start += chunk) {
        int count = std::min(chunk, frames - start);
        // The encoder wants one array for each channel, while the samples are interleaved: in
        // stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7.
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < sound.channels; ++c)
                buffer[c][i] = Clamp(sound.samples[static_cast<std::size_t>(start + i) * sound.channels + c]);
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    // A count of zero marks the end of the sound. The encoder then releases the blocks it held
    // back, which the last drain collects, and the flush writes the page that is still partly
    // filled.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    // Cleared in reverse order of use: the block refers to the dsp state, and that to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Decodes the whole stream from memory and keeps the largest absolute sample. Decoded floats are
// not clipped, so the result can exceed 1.
float OggPeak(const Bytes& ogg) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
    std::copy(ogg.begin(), ogg.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool streaming = false, decoding = false, failed = false;
    int headers = 0;
    float peak = 0;
    ogg_page page;
    // Stops at 0, when no whole page is left, and also at -1, when bytes had to be skipped to find
    // one.
    while (!failed && ogg_sync_pageout(&sync, &page) == 1) {
        if (!streaming) {
            // The stream state needs the serial number, which is known only once the first page
            // has arrived.
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streaming = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (!failed && ogg_stream_packetout(&stream, &packet) == 1) {
            // The first three packets are the headers. The decoder can be built only after the
            // third, so no audio is touched before that.
            if (headers < 3) {
                failed = vorbis_synthesis_headerin(&info, &comment, &packet) != 0;
                if (++headers == 3 && !failed) {
                    vorbis_synthesis_init(&dsp, &info);
                    vorbis_block_init(&dsp, &block);
                    decoding = true;
                }
                continue;
            }
            if (vorbis_synthesis(&block, &packet) == 0) vorbis_synthesis_blockin(&dsp, &block);
            float** pcm = nullptr;
            int frames = 0;
            while ((frames = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
                for (int c = 0; c < info.channels; ++c)
                    for (int i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(pcm[c][i]));
                // Tells the decoder these frames are used; without it vorbis_synthesis_pcmout
                // would return them again and the loop would not end.
                vorbis_synthesis_read(&dsp, frames);
            }
        }
    }
    // Block and dsp are uninitialised until all three headers have been accepted, so they must not
    // be cleared before that.
    if (decoding) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    if (streaming) ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
    return peak;
}

Bytes EncodeOggAtPeak(const SoundData& sound, float quality, float peak) {
    // Coding is close to linear in level, so two corrections land within a hundredth of a dB.
    constexpr int kCorrections = 2;
    SoundData scaled = sound;
    Bytes out = EncodeOgg(scaled, quality);
    for (int pass = 0; pass < kCorrections; ++pass) {
        const float decoded = OggPeak(out);
        // Silence and a failed encoding both measure 0, which cannot be divided by; the stream is
        // then returned as it is.
        if (decoded <= 0) break;
        const float gain = peak / decoded;
        // The gains multiply, since scaled keeps its level between passes. For a peak of 0.5 and a
        // decoded 0.8 the gain is 0.625.
        for (float& s : scaled.samples) s *= gain;
        out = EncodeOgg(scaled, quality);
    }
    return out;
}

bool WriteWav(const std::string& path, const SoundData& sound, int bits) {
    return SaveFile(path, EncodeWav(sound, bits));
}

bool WriteOgg(const std::string& path, const SoundData& sound, float quality) {
    Bytes bytes = EncodeOgg(sound, quality);
    // A failed encoding returns false before any file is written.
    return !bytes.empty() && SaveFile(path, bytes);
}

}  // namespace content
