/*
 * Recognises a sound file by its first four bytes and either measures it or decodes it to
 * interleaved 16-bit samples. A WAVE file is read whole into memory and parsed in place, while Ogg
 * Vorbis goes through libvorbisfile in pieces. The one-shot Ogg decoder is built on the same
 * stream type that serves music, so both share one open check and one read loop. Opening, probing
 * and decoding put the path and a reason in the caller's error string; a stream read reports
 * failure through its return value alone.
 */
#include "engine/audio/sound_file.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/io/files.h"

namespace eng {
namespace {

// Bounds both the WAVE file read and the decoded Ogg samples, in bytes: 67108864 bytes is about
// 380 seconds of 44100 Hz stereo.
constexpr size_t max_sound_file = 64u << 20;

bool fail(std::string& error, const std::string& path, const char* why) {
  error = path + ": " + why;
  return false;
}

// A file that cannot be opened gives an empty string and a short one gives fewer than n bytes, so
// callers check the length or compare the whole tag.
std::string first_bytes(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string head(n, '\0');
  in.read(head.data(), static_cast<std::streamsize>(n));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

// The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
// overflow an int.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The data pointer leads into the string that was parsed, which must outlive the view.
struct WaveView {
  int channels = 0, rate = 0, bits = 0;
  const unsigned char* data = nullptr;
  size_t data_bytes = 0;
};

bool parse_wave(const std::string& bytes, const std::string& path, WaveView& w, std::string& error) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return fail(error, path, "not a RIFF WAVE file");
  bool have_fmt = false;
  size_t at = 12;
  while (at + 8 <= n) {
    uint32_t size = le32(p + at + 4);
    const unsigned char* body = p + at + 8;
    size_t avail = n - at - 8;
    if (std::memcmp(p + at, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) return fail(error, path, "short format chunk");
      // Plain PCM, or the extensible header whose sub-format says PCM.
      const uint16_t tag = le16(body);
      // The sub-format tag sits at bytes 24 and 25 of the chunk, hence the demand for 26 bytes
      // before it is read.
      const bool pcm = tag == 1 || (tag == 0xFFFE && size >= 26 && le16(body + 24) == 1);
      if (!pcm) return fail(error, path, "not PCM");
      w.channels = le16(body + 2);
      w.rate = static_cast<int>(le32(body + 4));
      w.bits = le16(body + 14);
      if (w.channels < 1 || w.channels > 2) return fail(error, path, "only mono or stereo");
      if (w.rate < 1000 || w.rate > 192000) return fail(error, path, "unusable sample rate");
      if (w.bits != 8 && w.bits != 16) return fail(error, path, "only 8 or 16 bit samples");
      have_fmt = true;
    } else if (std::memcmp(p + at, "data", 4) == 0) {
      // Without a format the frame size below would be 0 and the remainder a division by zero.
      if (!have_fmt) return fail(error, path, "data before format");
      w.data = body;
      // A data chunk cut short by a broken writer is read as far as it goes.
      w.data_bytes = std::min<size_t>(size, avail);
      // Drops a partial last frame: 1003 bytes of 16-bit stereo, at 4 bytes a frame, become 1000.
      size_t frame = static_cast<size_t>(w.channels) * (w.bits / 8);
      w.data_bytes -= w.data_bytes % frame;
      return true;
    }
    if (size > avail) break;
    // Chunks are padded to an even length that the size field leaves out, so a size of 5 moves on
    // by 14 bytes.
    at += 8 + size + (size & 1);
  }
  return fail(error, path, have_fmt ? "no sound data" : "no format chunk");
}

// An open vorbisfile handle, cleared when it goes.
struct VorbisFile {
  OggVorbis_File vf{};
  bool opened = false;
  VorbisFile() = default;
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;
  ~VorbisFile() {
    if (opened) ov_clear(&vf);
  }
};
using VorbisPtr = std::unique_ptr<VorbisFile>;

VorbisPtr open_vorbis(const std::string& path, std::string& error) {
  auto f = std::make_unique<VorbisFile>();
  if (ov_fopen(path.c_str(), &f->vf) != 0) {
    fail(error, path, "not a readable Ogg Vorbis file");
    return nullptr;
  }
  // From here the destructor closes the handle, also when the format check below refuses the file.
  f->opened = true;
  vorbis_info* vi = ov_info(&f->vf, -1);
  if (!vi || vi->channels < 1 || vi->channels > 2 || vi->rate < 1000 || vi->rate > 192000) {
    fail(error, path, "only mono or stereo Ogg Vorbis");
    return nullptr;
  }
  return f;
}

// Gathers the short pieces that ov_read gives until the request is filled or the data ends. An
// error after some frames returns those frames; -1 means that nothing was read before it.
long read_vorbis(OggVorbis_File* vf, int channels, int16_t* out, long frames) {
  long done = 0;
  int holes = 0;
  while (done < frames) {
    int section = 0;
    long want = (frames - done) * channels * 2;
    long got = ov_read(vf, reinterpret_cast<char*>(out + done * channels), static_cast<int>(std::min(want, 1L << 16)),
                       0, 2, 1, &section);
    if (got == 0) break;
    // Up to 15 gaps in one call are skipped; the sixteenth falls through and counts as an error.
    if (got == OV_HOLE && ++holes < 16) continue;  // a gap in the data: skip it
    if (got < 0) return done > 0 ? done : -1;
    done += got / (channels * 2);
  }
  return done;
}

}  // namespace

bool probe_sound_file(const std::string& path, SoundFileInfo& info, std::string& error) {
  std::string head = first_bytes(path, 4);
  if (head.size() < 4) return fail(error, path, file_exists(path) ? "too short" : "missing");
  if (head == "RIFF") {
    auto bytes = read_file(path, max_sound_file);
    if (!bytes) return fail(error, path, "unreadable or too large");
    WaveView w;
    if (!parse_wave(*bytes, path, w, error)) return false;
    info.channels = w.channels;
    info.rate = w.rate;
    // Bytes over frame size over rate: 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames,
    // 1 second.
    info.seconds = static_cast<double>(w.data_bytes) / (w.channels * (w.bits / 8)) / w.rate;
    return true;
  }
  if (head == "OggS") {
    VorbisPtr vf = open_vorbis(path, error);
    if (!vf) return false;
    vorbis_info* vi = ov_info(&vf->vf, -1);
    info.channels = vi->channels;
    info.rate = static_cast<int>(vi->rate);
    double t = ov_time_total(&vf->vf, -1);
    if (t <= 0) return fail(error, path, "no sound in the file");
    info.seconds = t;
    return true;
  }
  return fail(error, path, "neither WAVE nor Ogg Vorbis");
}

bool decode_sound_file(const std::string& path, Pcm& out, std::string& error) {
  std::string head = first_bytes(path, 4);
  if (head.size() < 4) return fail(error, path, file_exists(path) ? "too short" : "missing");
  if (head == "RIFF") {
    auto bytes = read_file(path, max_sound_file);
    if (!bytes) return fail(error, path, "unreadable or too large");
    WaveView w;
    if (!parse_wave(*bytes, path, w, error)) return false;
    if (w.data_bytes == 0) return fail(error, path, "no sound in the file");
    out.channels = w.channels;
    out.rate = w.rate;
    if (w.bits == 16) {
      out.samples.resize(w.data_bytes / 2);
      for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<int16_t>(le16(w.data + 2 * i));
    } else {
      out.samples.resize(w.data_bytes);
      // Eight-bit WAVE samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = static_cast<int16_t>((w.data[i] - 128) << 8);
    }
    return true;
  }
  if (head == "OggS") {
    auto stream = OggStream::open(path, error);
    if (!stream) return false;
    out.channels = stream->channels();
    out.rate = stream->rate();
    out.samples.clear();
    std::vector<int16_t> buf(8192 * static_cast<size_t>(out.channels));
    for (;;) {
      long got = stream->read(buf.data(), 8192);
      if (got < 0) return fail(error, path, "damaged Ogg Vorbis data");
      if (got == 0) break;
      out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + got * out.channels);
      if (out.samples.size() * 2 > max_sound_file) return fail(error, path, "too long for a sound");
    }
    if (out.samples.empty()) return fail(error, path, "no sound in the file");
    return true;
  }
  return fail(error, path, "neither WAVE nor Ogg Vorbis");
}

struct OggStream::File {
  VorbisPtr vf;
};

std::unique_ptr<OggStream> OggStream::open(const std::string& path, std::string& error) {
  if (first_bytes(path, 4) != "OggS") {
    fail(error, path, file_exists(path) ? "not an Ogg Vorbis file" : "missing");
    return nullptr;
  }
  VorbisPtr vf = open_vorbis(path, error);
  if (!vf) return nullptr;
  auto s = std::make_unique<OggStream>();
  vorbis_info* vi = ov_info(&vf->vf, -1);
  s->channels_ = vi->channels;
  s->rate_ = static_cast<int>(vi->rate);
  // ov_time_total gives a negative code for a file that cannot seek, which is kept as a length of
  // 0.
  s->seconds_ = std::max(0.0, ov_time_total(&vf->vf, -1));
  s->file_ = std::make_unique<File>();
  s->file_->vf = std::move(vf);
  return s;
}

// Defined here because the header sees File as an incomplete type, which unique_ptr cannot delete.
OggStream::~OggStream() = default;

long OggStream::read(int16_t* out, long frames) { return read_vorbis(&file_->vf->vf, channels_, out, frames); }

bool OggStream::rewind() { return ov_pcm_seek(&file_->vf->vf, 0) == 0; }

}  // namespace eng
