/*
 * Keeps object factories in one process-wide map by path; registering a path again replaces its
 * factory.
 */
#include "engine/core/Templates.hpp"

#include <map>

namespace engine {

namespace {
std::map<std::string, TemplateFactory, std::less<>>& Registry() {
  static std::map<std::string, TemplateFactory, std::less<>> registry;
  return registry;
}
}  // namespace

void Templates::Register(const std::string& path, TemplateFactory factory) { Registry()[path] = std::move(factory); }

bool Templates::Has(std::string_view path) { return Registry().find(path) != Registry().end(); }

// Null means not registered. Otherwise the pointer leads into the map itself, so it holds until
// Reset and sees a later registration of the same path.
const TemplateFactory* Templates::Find(std::string_view path) {
  auto it = Registry().find(path);
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> Templates::Paths() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

void Templates::Reset() { Registry().clear(); }

}  // namespace engine
