#pragma once
// Decoding of Ogg Vorbis sound files held in memory, to 16-bit PCM.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class OggVorbisFile {
public:
  // Longest decoded stream accepted, in bytes of 16-bit PCM.
  static constexpr std::int64_t kMaxPcmBytes = std::int64_t(128) << 20;

  // Null when the bytes are not Ogg Vorbis or the stream's length is unknown or too long.
  static std::unique_ptr<OggVorbisFile> Open(std::vector<unsigned char> bytes);
  ~OggVorbisFile();

  int Channels() const { return channels_; }
  long Rate() const { return rate_; }
  std::int64_t TotalFrames() const { return totalFrames_; }
  // Decodes up to bytes of little-endian 16-bit samples; 0 at the end, negative on error.
  long Read(void* out, int bytes);

private:
  OggVorbisFile() = default;
  struct Decoder;
  std::unique_ptr<Decoder> decoder_;
  int channels_ = 0;
  long rate_ = 0;
  std::int64_t totalFrames_ = 0;
};

}  // namespace platform
