#pragma once
// Small UI builders for the loop's tests: the objects a scene would hold, made fields first.
#include <string>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace loopui {

inline engine::GameObject* Panel(engine::World& world, const std::string& name, engine::Transform* parent = nullptr) {
  return &engine::RectTransform::Create(world, name, parent)->gameObject();
}

inline engine::Text* Label(engine::World& world, const std::string& name, engine::Transform* parent = nullptr) {
  return engine::RectTransform::Create(world, name, parent)->gameObject().AddComponent<engine::Text>();
}

inline engine::Button* Press(engine::World& world, const std::string& name, engine::Transform* parent = nullptr) {
  engine::GameObject& go = engine::RectTransform::Create(world, name, parent)->gameObject();
  go.AddComponent<engine::Image>();
  return go.AddComponent<engine::Button>();
}

// An object whose Image marks a selection.
inline engine::GameObject* Marker(engine::World& world, const std::string& name, engine::Transform* parent = nullptr) {
  engine::GameObject& go = engine::RectTransform::Create(world, name, parent)->gameObject();
  go.AddComponent<engine::Image>();
  return &go;
}

}  // namespace loopui
