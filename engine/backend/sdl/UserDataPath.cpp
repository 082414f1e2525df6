// The per-user data folder on SDL platforms: SDL_GetPrefPath follows XDG_DATA_HOME on Linux
// (~/.local/share/<product>/ by default) and creates the folder.
#include <SDL.h>

#include "engine/platform/UserData.hpp"

namespace engine {

std::filesystem::path UserData::PlatformFolder(const std::string& product) {
  char* path = SDL_GetPrefPath("", product.c_str());
  if (!path) return {};
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

}  // namespace engine
