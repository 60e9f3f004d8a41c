/*
 * Plays the sound system's voices on OpenAL sources. A whole sound sits in one buffer shared by
 * its voices, while music is decoded in pieces into a few buffers that advance_frame refills
 * through pump and fill. Sources are reused: take_source hands them out and end_source takes them
 * back, after a short silent wait in releases_ when the voice was still sounding. open makes the
 * context current, which the other calls rely on. Without a regular advance_frame, streams run dry
 * and silenced sources are not given back.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/log.h"

namespace eng {

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& error) {
  auto b = std::make_unique<OpenAlBackend>();
  b->device_ = alcOpenDevice(nullptr);
  if (!b->device_) {
    error = "no OpenAL device opens";
    return nullptr;
  }
  b->context_ = alcCreateContext(b->device_, nullptr);
  if (!b->context_ || !alcMakeContextCurrent(b->context_)) {
    error = "no OpenAL context";
    return nullptr;  // the destructor closes the device
  }
  alDistanceModel(AL_NONE);  // the game's sounds have no place
  return b;
}

// Sources let go of their buffers before these are deleted, because OpenAL refuses to delete a
// buffer in use. The context goes before its device. After a failed open, either may be null.
OpenAlBackend::~OpenAlBackend() {
  if (context_) {
    for (auto& [id, v] : voices_) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      if (v.stream) alDeleteBuffers(stream_buffers, v.stream->buffers);
      alDeleteSources(1, &v.source);
    }
    for (Release& r : releases_) {
      alSourceStop(r.source);
      alSourcei(r.source, AL_BUFFER, 0);
      if (r.stream) alDeleteBuffers(stream_buffers, r.stream->buffers);
      alDeleteSources(1, &r.source);
    }
    for (unsigned s : free_sources_) alDeleteSources(1, &s);
    for (auto& [asset, buf] : buffers_) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

namespace {
ALenum format_of(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }
}  // namespace

bool OpenAlBackend::load_sound(int asset, const std::string& path, double& seconds, std::string& error) {
  Pcm pcm;
  if (!decode_sound_file(path, pcm, error)) return false;
  // OpenAL holds an error until it is read; clearing it makes the test below judge these calls
  // alone.
  alGetError();
  unsigned buf = 0;
  alGenBuffers(1, &buf);
  alBufferData(buf, format_of(pcm.channels), pcm.samples.data(),
               static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buf);
    error = path + ": OpenAL refused the sound data";
    return false;
  }
  if (auto it = buffers_.find(asset); it != buffers_.end()) alDeleteBuffers(1, &it->second);
  buffers_[asset] = buf;
  seconds = pcm.seconds();
  return true;
}

bool OpenAlBackend::probe_stream(const std::string& path, double& seconds, std::string& error) {
  auto s = OggStream::open(path, error);
  if (!s) return false;
  seconds = s->seconds();
  return true;
}

// Returns 0 when no source can be had. A reused source still carries settings of its last voice,
// so the start functions must set looping, gain and pitch anew.
unsigned OpenAlBackend::take_source() {
  if (!free_sources_.empty()) {
    unsigned s = free_sources_.back();
    free_sources_.pop_back();
    return s;
  }
  alGetError();
  unsigned s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  return s;
}

bool OpenAlBackend::start_sound(int64_t voice, int asset, bool loop, double gain, double pitch) {
  auto it = buffers_.find(asset);
  if (it == buffers_.end()) return false;
  unsigned s = take_source();
  if (!s) return false;
  alSourcei(s, AL_BUFFER, static_cast<ALint>(it->second));
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_GAIN, static_cast<float>(gain));
  alSourcef(s, AL_PITCH, static_cast<float>(pitch));
  alSourcePlay(s);
  voices_[voice] = Voice{s, false, nullptr};
  return true;
}

// Decodes the next piece into the buffer. True means that the piece is already listed in s.queued,
// so the caller must queue the buffer on the source; false means that there is nothing to queue.
bool OpenAlBackend::fill(Stream& s, unsigned buffer) {
  if (s.at_end || s.damaged) return false;
  const int ch = s.file->channels();
  scratch_.resize(static_cast<size_t>(stream_buffer_frames) * ch);
  long first = s.next_frame;
  long got = s.file->read(scratch_.data(), stream_buffer_frames);
  // A looped stream goes back to its start when a read gives nothing. At frame 0 that means a file
  // without sound, which is not rewound but ends below.
  if (got == 0 && s.loop && s.next_frame > 0 && s.file->rewind()) {
    s.next_frame = first = 0;
    got = s.file->read(scratch_.data(), stream_buffer_frames);
  }
  if (got < 0) {
    // Later calls return at the top because of this flag, so the message is logged once for the
    // stream.
    s.damaged = true;
    log_line("music: " + s.path + ": damaged Ogg Vorbis data; the stream ends here");
    return false;
  }
  if (got == 0) {
    s.at_end = true;
    return false;
  }
  s.next_frame += got;
  if (s.fresh) {
    // A tune may begin mid-wave (a looped one starts with its own tail): it fades in.
    s.fresh = false;
    // The ramp is at least 1 frame, which keeps the division valid. With a ramp of 100 frames,
    // frame 0 becomes silent, frame 50 is halved and frame 100 is left as it was.
    const long ramp = std::min(got, std::max(1L, std::lround(fade_in_seconds * s.file->rate())));
    for (long f = 0; f < ramp; ++f)
      for (int c = 0; c < ch; ++c) {
        int16_t& v = scratch_[static_cast<size_t>(f * ch + c)];
        v = static_cast<int16_t>(v * f / ramp);
      }
  }
  alBufferData(buffer, format_of(ch), scratch_.data(), static_cast<ALsizei>(got * ch * sizeof(int16_t)),
               s.file->rate());
  // The first frame number goes along with the buffer, so that position() can tell where in the
  // file it begins.
  s.queued.emplace_back(buffer, first);
  return true;
}

bool OpenAlBackend::start_stream(int64_t voice, const std::string& path, bool loop, double gain, double pitch,
                                 std::string& error) {
  auto st = std::make_unique<Stream>();
  st->file = OggStream::open(path, error);
  st->path = path;
  if (!st->file) return false;
  st->loop = loop;
  unsigned s = take_source();
  if (!s) {
    error = path + ": no free OpenAL source";
    return false;
  }
  alGetError();
  alGenBuffers(stream_buffers, st->buffers);
  if (alGetError() != AL_NO_ERROR) {
    // The source was already taken, so it goes back to the free list before the failure is
    // reported.
    free_sources_.push_back(s);
    error = path + ": no OpenAL buffers";
    return false;
  }
  alSourcei(s, AL_BUFFER, 0);
  alSourcei(s, AL_LOOPING, AL_FALSE);  // the stream loops itself
  alSourcef(s, AL_GAIN, static_cast<float>(gain));
  alSourcef(s, AL_PITCH, static_cast<float>(pitch));
  for (unsigned b : st->buffers) {
    // A short file may fill fewer buffers than there are; the unused ones stay with the stream and
    // are deleted with it.
    if (!fill(*st, b)) break;
    alSourceQueueBuffers(s, 1, &b);
  }
  if (st->queued.empty()) {
    alDeleteBuffers(stream_buffers, st->buffers);
    free_sources_.push_back(s);
    error = path + ": no sound in the stream";
    return false;
  }
  alSourcePlay(s);
  voices_[voice] = Voice{s, false, std::move(st)};
  return true;
}

// The source must stop and drop its buffers before they can be deleted, and it joins the free list
// last, when nothing of the old voice is left on it.
void OpenAlBackend::end_source(unsigned source, Stream* stream) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);  // also unqueues a stream's buffers
  // Undoes the 0 that stop sets on a sounding source.
  alSourcef(source, AL_GAIN, 1);
  if (stream) alDeleteBuffers(stream_buffers, stream->buffers);
  free_sources_.push_back(source);
}

void OpenAlBackend::stop(int64_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  // A paused or ended source makes no sound that could click, so it is ended directly.
  if (state == AL_PLAYING) {
    // Cut off mid-wave it would click: the gain goes to 0 first.
    alSourcef(v.source, AL_GAIN, 0);
    // The stream moves along, because its buffers must live as long as the source that still plays
    // them. The voice number is forgotten at once.
    releases_.push_back(Release{v.source, std::move(v.stream), release_frames});
  } else {
    end_source(v.source, v.stream.get());
  }
  voices_.erase(it);
}

void OpenAlBackend::set_paused(int64_t voice, bool paused) {
  auto it = voices_.find(voice);
  // A repeated resume must not get through: alSourcePlay on a source that is playing starts it
  // from the beginning.
  if (it == voices_.end() || it->second.paused == paused) return;
  it->second.paused = paused;
  if (paused) {
    alSourcePause(it->second.source);
  } else {
    alSourcePlay(it->second.source);
  }
}

void OpenAlBackend::set_gain(int64_t voice, double gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) alSourcef(it->second.source, AL_GAIN, static_cast<float>(gain));
}

void OpenAlBackend::set_pitch(int64_t voice, double pitch) {
  if (auto it = voices_.find(voice); it != voices_.end())
    alSourcef(it->second.source, AL_PITCH, static_cast<float>(pitch));
}

double OpenAlBackend::position(int64_t voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  const Voice& v = it->second;
  if (!v.stream) {
    float sec = 0;
    alGetSourcef(v.source, AL_SEC_OFFSET, &sec);
    return sec;
  }
  // With no buffer queued the stream has played out, and its full length is the answer.
  if (v.stream->queued.empty()) return v.stream->file->seconds();
  ALint offset = 0;
  alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the front of the queue: a front buffer that begins at frame 44100 and
  // an offset of 22050 give 1.5 seconds at a rate of 44100.
  return static_cast<double>(v.stream->queued.front().second + offset) / v.stream->file->rate();
}

bool OpenAlBackend::finished(int64_t voice) const {
  auto it = voices_.find(voice);
  // An unknown voice counts as finished, so the sound system drops it.
  if (it == voices_.end()) return true;
  const Voice& v = it->second;
  if (v.paused) return false;
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (state != AL_STOPPED) return false;
  // A stream's source also stops when its buffers merely ran out. The flags tell that from the
  // real end; without them pump would have no chance to start it again.
  return !v.stream || v.stream->at_end || v.stream->damaged;
}

void OpenAlBackend::pump(Voice& v) {
  Stream& s = *v.stream;
  ALint processed = 0;
  alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    unsigned b = 0;
    alSourceUnqueueBuffers(v.source, 1, &b);
    // OpenAL gives buffers back in the order they were queued, so the front entry is the one that
    // belongs to b.
    if (!s.queued.empty()) s.queued.pop_front();
    // A buffer that could not be filled is left out, and the queue then runs down to the end of
    // the music.
    if (fill(s, b)) alSourceQueueBuffers(v.source, 1, &b);
  }
  if (s.damaged) return;
  // A stream that ran dry while the game was busy starts again where it stopped.
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED && !v.paused && !s.queued.empty()) alSourcePlay(v.source);
}

double OpenAlBackend::advance_frame() {
  for (auto& [id, v] : voices_)
    if (v.stream) pump(v);
  // Counts calls, not time: with 2 frames left, the first call leaves 1 and the second ends the
  // source.
  std::erase_if(releases_, [&](Release& r) {
    if (--r.frames_left > 0) return false;
    end_source(r.source, r.stream.get());
    return true;
  });
  auto now = std::chrono::steady_clock::now();
  // The first call has no earlier time to measure from, so it counts as one frame at 60 a second,
  // about 16.7 ms.
  double ms = 1000.0 / 60;
  if (clock_started_) ms = std::chrono::duration<double, std::milli>(now - last_frame_).count();
  last_frame_ = now;
  clock_started_ = true;
  // A long stall (a load, a breakpoint) does not jump a fade to its end.
  return std::clamp(ms, 0.0, 250.0);
}

int OpenAlBackend::open_streams() const {
  int n = 0;
  for (const auto& [id, v] : voices_) n += v.stream ? 1 : 0;
  return n;
}

}  // namespace eng
