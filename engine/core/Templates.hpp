#pragma once
// Object templates registered under resource paths ("Prefabs/Effects/Arrow"). Instantiating one
// builds a fresh object through its factory: the factory adds the components, whose creation steps
// run as they are added.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StaticState.hpp"

namespace engine {

class World;
class GameObject;

using TemplateFactory = std::function<GameObject*(World&)>;

class Templates {
 public:
  static void Register(const std::string& path, TemplateFactory factory);
  static bool Has(std::string_view path);
  static const TemplateFactory* Find(std::string_view path);
  static std::vector<std::string> Paths();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
