// PNG reading and writing through SDL_image.
#include "engine/render/ImageIO.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.hpp"

namespace engine {

// Whatever format the file has, the result is tightly packed RGBA, four bytes a pixel with no gaps
// between rows. Failures are logged here and give an empty optional.
std::optional<ImageData> LoadImageFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Error("Picture '" + path + "' could not be loaded: " + IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // The converted surface is a separate copy, so the loaded one is released before the check and
  // neither outcome leaks it.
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
  // Copied row by row because a surface's pitch may be larger than width times 4; one block copy
  // would then carry the padding into the picture and skew it.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

bool SaveImageFile(const std::string& path, const ImageData& image) {
  // The buffer must match exactly, 16 bytes for a 2 by 2 picture, because the surface made below
  // reads it by these dimensions.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Error("Picture for '" + path + "' has no pixels or a wrong size; not saved");
    return false;
  }
  // The surface borrows the pixels rather than copying them, so the image must outlive it. The
  // cast only satisfies SDL's signature.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error("Picture for '" + path + "' could not be prepared: " + SDL_GetError());
    return false;
  }
  // Opened without following a symbolic link: a link named like the picture must not redirect the
  // write onto another file.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Saved at once, since building the message or logging it could change errno.
    const int err = errno;
    Log::Error("Picture '" + path + "' could not be opened for writing: " +
               (err == ELOOP ? std::string("it is a symbolic link") : std::string(std::strerror(err))));
    SDL_FreeSurface(surface);
    return false;
  }
  FILE* file = ::fdopen(fd, "wb");
  // SDL_TRUE hands the FILE over, so closing the stream closes the file and its descriptor too.
  SDL_RWops* out = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
  if (!out) {
    Log::Error("Picture '" + path + "' could not be opened for writing: " + SDL_GetError());
    // Once fdopen succeeds the FILE owns the descriptor, so exactly one of the two is closed.
    if (file)
      std::fclose(file);
    else
      ::close(fd);
    SDL_FreeSurface(surface);
    return false;
  }
  // The 0 keeps the stream open after encoding, so that the result of closing it can be checked
  // separately.
  bool ok = IMG_SavePNG_RW(surface, out, 0) == 0;
  if (!ok) Log::Error("Picture '" + path + "' could not be written: " + IMG_GetError());
  // Closing flushes the last bytes: a full disk shows here.
  if (SDL_RWclose(out) != 0 && ok) {
    // Only reached when encoding succeeded, so a failed save is logged once, with its first cause.
    ok = false;
    Log::Error("Picture '" + path + "' could not be written: " + SDL_GetError());
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
