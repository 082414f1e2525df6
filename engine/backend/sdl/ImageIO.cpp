// PNG reading and writing through SDL_image.
#include "engine/render/ImageIO.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.hpp"

namespace engine {

std::optional<ImageData> LoadImageFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Error("Picture '" + path + "' could not be loaded: " + IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Picture '" + path + "' could not be converted to RGBA: " + SDL_GetError());
    return std::nullopt;
  }
  ImageData image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

bool SaveImageFile(const std::string& path, const ImageData& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Error("Picture for '" + path + "' has no pixels or a wrong size; not saved");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error("Picture for '" + path + "' could not be prepared: " + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Error("Picture '" + path + "' could not be written: " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
