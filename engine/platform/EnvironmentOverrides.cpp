/*
 * Looks a variable up with getenv and copies its value, whose buffer may change later.
 */
#include "engine/platform/EnvironmentOverrides.hpp"

#include <cstdlib>

namespace engine {

std::optional<std::string> EnvironmentOverrides::Get(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

}  // namespace engine
