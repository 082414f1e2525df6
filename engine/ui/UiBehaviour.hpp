#pragma once
// Base of every UI component. UI components can be copied with their settings (UiClone), so each
// one says how: Clone returns a detached copy (events without listeners, no run-time state), and
// RemapReferences points references into the cloned subtree at the copies.
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/ui/UiCloneMap.hpp"

namespace engine {

class RectTransform;

class UiBehaviour : public Component {
 public:
  UiBehaviour() = default;
  // A copy carries settings only; identity (object, lifecycle flags) belongs to the new owner.
  UiBehaviour(const UiBehaviour&) : Component() {}
  UiBehaviour& operator=(const UiBehaviour&) = delete;

  virtual std::unique_ptr<UiBehaviour> Clone() const = 0;
  virtual void RemapReferences(const UiCloneMap&) {}

  // The object's rect transform, added when missing.
  RectTransform& rectTransform() const;

 private:
  // The one last found: the first of the object's that is not being destroyed stays the first.
  mutable Ref<RectTransform> rect_;
};

}  // namespace engine
