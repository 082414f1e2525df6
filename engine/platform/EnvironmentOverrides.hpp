#pragma once
// The one place the program reads its environment: settings a player, a script or a test may
// override from outside (the save folder, the cipher setting, frame limits, ...). Game code asks
// here instead of calling getenv, so every override is found in one list of callers.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class EnvironmentOverrides {
 public:
  // The value of the variable, or nothing when it is unset or empty (an empty value overrides
  // nothing, as if it had not been set).
  static std::optional<std::string> Get(std::string_view name);
  // True when the variable is set to a non-empty value.
  static bool IsSet(std::string_view name) { return Get(name).has_value(); }
};

}  // namespace engine
