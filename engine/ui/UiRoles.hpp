#pragma once
// What a component is to the UI (a canvas, a group, a mask, a graphic, a rect transform, a layout
// element or controller), decided once per concrete type and then looked up by the type alone.
// The UI's walks ask this of every component of every object each frame; a cast per question
// compares type names all the way up each class tree.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"

namespace engine {

class UiRoles {
 public:
  enum : uint32_t {
    kCanvas = 1u << 0,
    kCanvasGroup = 1u << 1,
    kMask = 1u << 2,
    kRectMask2D = 1u << 3,
    kGraphic = 1u << 4,
    kRectTransform = 1u << 5,
    kLayoutElement = 1u << 6,
    kLayoutController = 1u << 7,
  };

  static uint32_t Of(const Component& component) {
    const std::type_info* type = &typeid(component);
    if (type == lastType_) return lastRoles_;
    auto it = known_.find(type);
    uint32_t roles = it != known_.end() ? it->second : Learn(component, type);
    lastType_ = type;
    lastRoles_ = roles;
    return roles;
  }

  // The first component of `object` with `role`, as GetComponent<T> finds it (skipping those whose
  // destroy was requested). T is the role's class, derived from Component without virtual bases.
  template <class T>
  static T* First(const GameObject& object, uint32_t role) {
    for (const auto& c : object.components())
      if (!c->destroyRequested() && (Of(*c) & role)) return static_cast<T*>(c.get());
    return nullptr;
  }

  static void Reset() {
    known_.clear();
    lastType_ = nullptr;
    lastRoles_ = 0;
  }
  static inline const StaticState resetsWith_{&Reset};

 private:
  static uint32_t Learn(const Component& component, const std::type_info* type);
  static inline std::unordered_map<const std::type_info*, uint32_t> known_;
  static inline const std::type_info* lastType_ = nullptr;
  static inline uint32_t lastRoles_ = 0;
};

}  // namespace engine
