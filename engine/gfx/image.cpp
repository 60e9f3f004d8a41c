/*
 * Reads and writes PNG files through SDL_image, with pixels held as 32-bit ARGB. Loading converts
 * whatever format the file has; saving sends the encoder's output through a small custom SDL
 * stream into write_path_whole. Both return false and fill in error on failure.
 */
#include "engine/gfx/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/io/files.h"

namespace eng {

bool load_png(const std::string& file, Image& out, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    error = file + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    error = file + ": " + SDL_GetError();
    return false;
  }
  // Reached only after decoding and converting have worked, so a failed load leaves out as it was.
  out = Image(argb->w, argb->h);
  SDL_LockSurface(argb);
  // Copied row by row because SDL may pad its rows: pitch can be larger than the width times 4.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&out.px[static_cast<size_t>(y) * out.w], static_cast<const char*>(argb->pixels) + y * argb->pitch,
                sizeof(Pixel) * out.w);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

namespace {

// An SDL stream that hands what is written to a whole-file write.
struct PutStream {
  const FilePut* put = nullptr;
  bool failed = false;
};

// Returns the number of items taken, with 0 meaning failure. After one refused write the rest are
// refused too, so no later piece can follow a gap.
size_t put_stream_write(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  auto* stream = static_cast<PutStream*>(ops->hidden.unknown.data1);
  if (stream->failed) return 0;
  if (!(*stream->put)(std::string_view(static_cast<const char*>(data), size * count))) {
    stream->failed = true;
    return 0;
  }
  return count;
}

// The stream only passes bytes on, so it has no size, cannot seek and has nothing to read.
Sint64 put_stream_size(SDL_RWops*) { return -1; }
Sint64 put_stream_seek(SDL_RWops*, Sint64, int) { return -1; }
size_t put_stream_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees the SDL handle alone; the PutStream lives on the stack of save_png's callback.
int put_stream_close(SDL_RWops* ops) {
  SDL_FreeRW(ops);
  return 0;
}

}  // namespace

bool save_png(const std::string& file, const Image& image, std::string& error) {
  if (image.empty()) {
    error = file + ": empty picture";
    return false;
  }
  // The surface borrows the image's pixels instead of copying them, so the image must outlive it;
  // freeing the surface leaves them alone. The cast is there because SDL takes a non-const
  // pointer, though saving only reads.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(image.px.data()), image.w, image.h, 32,
                                                      image.w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  std::string reason;
  const bool ok = write_path_whole(
      file,
      [&](const FilePut& put) {
        SDL_RWops* ops = SDL_AllocRW();
        if (!ops) return false;
        PutStream stream{&put};
        ops->type = SDL_RWOPS_UNKNOWN;
        ops->hidden.unknown.data1 = &stream;
        ops->size = put_stream_size;
        ops->seek = put_stream_seek;
        ops->read = put_stream_read;
        ops->write = put_stream_write;
        ops->close = put_stream_close;
        // The final 1 makes SDL_image close the stream, so ops must not be used or freed
        // afterwards. The failed flag is checked as well, so a refused write counts even if the
        // encoder reports success.
        const bool saved = IMG_SavePNG_RW(s, ops, 1) == 0;
        return saved && !stream.failed;
      },
      &reason);
  SDL_FreeSurface(s);
  if (!ok) {
    error = file + ": cannot be written (" + reason + ")";
    return false;
  }
  return true;
}

}  // namespace eng
