/*
 * Decodes Ogg Vorbis from a byte vector through callbacks that let the library read and seek in it
 * as if it were a file. Open checks channels, rate and length before it hands out an object, so
 * Read can go straight to the decoder. The bytes, the read offset and the library's state share
 * one heap object, because the library keeps a pointer to it between calls.
 */
#include "platform/sound/OggVorbisFile.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace platform {

struct OggVorbisFile::Decoder {
  std::vector<unsigned char> bytes;
  std::size_t offset = 0;
  OggVorbis_File file{};
  bool open = false;

  ~Decoder() {
    if (open) ov_clear(&file);
  }

  static size_t ReadFn(void* ptr, size_t size, size_t count, void* source) {
    auto* d = static_cast<Decoder*>(source);
    if (size == 0) return 0;
    std::size_t left = d->bytes.size() - d->offset;
    // Only whole items are copied: with 10 bytes left and a size of 4, at most 2 items go out and
    // 2 bytes stay unread.
    std::size_t n = std::min(count, left / size);
    if (n == 0) return 0;  // an empty file has no bytes to copy from
    std::memcpy(ptr, d->bytes.data() + d->offset, n * size);
    d->offset += n * size;
    return n;
  }
  static int SeekFn(void* source, ogg_int64_t offset, int whence) {
    auto* d = static_cast<Decoder*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(d->offset) : ogg_int64_t(d->bytes.size());
    ogg_int64_t target = base + offset;
    // The end itself is a valid target, since the library seeks there to learn the length.
    if (target < 0 || target > ogg_int64_t(d->bytes.size())) return -1;
    d->offset = std::size_t(target);
    return 0;
  }
  static int CloseFn(void*) { return 0; }
  static long TellFn(void* source) { return long(static_cast<Decoder*>(source)->offset); }
};

std::unique_ptr<OggVorbisFile> OggVorbisFile::Open(std::vector<unsigned char> bytes) {
  auto decoder = std::make_unique<Decoder>();
  decoder->bytes = std::move(bytes);
  ov_callbacks callbacks{&Decoder::ReadFn, &Decoder::SeekFn, &Decoder::CloseFn, &Decoder::TellFn};
  if (ov_open_callbacks(decoder.get(), &decoder->file, nullptr, 0, callbacks) != 0) return nullptr;
  // Set only after a successful open; from here on, an early return also clears the library's
  // state through the destructor.
  decoder->open = true;

  vorbis_info* info = ov_info(&decoder->file, -1);
  ogg_int64_t total = ov_pcm_total(&decoder->file, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || total <= 0) return nullptr;
  // Dividing the limit instead of multiplying total avoids overflow; stereo may have up to
  // 33554432 frames.
  if (total > kMaxPcmBytes / (2 * info->channels)) return nullptr;

  std::unique_ptr<OggVorbisFile> file(new OggVorbisFile());
  file->channels_ = info->channels;
  file->rate_ = info->rate;
  file->totalFrames_ = total;
  file->decoder_ = std::move(decoder);
  return file;
}

OggVorbisFile::~OggVorbisFile() = default;

long OggVorbisFile::Read(void* out, int bytes) {
  int section = 0;
  return ov_read(&decoder_->file, static_cast<char*>(out), bytes, &section);
}

}  // namespace platform
