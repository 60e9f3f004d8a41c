#include "engine/gfx/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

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
  out = Image(argb->w, argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&out.px[static_cast<size_t>(y) * out.w], static_cast<const char*>(argb->pixels) + y * argb->pitch,
                sizeof(Pixel) * out.w);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

bool save_png(const std::string& file, const Image& image, std::string& error) {
  if (image.empty()) {
    error = file + ": empty picture";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(image.px.data()), image.w, image.h, 32,
                                                      image.w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  const std::string temp = file + ".tmp";
  const bool ok = IMG_SavePNG(s, temp.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
    error = file + ": cannot be written";
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
