#pragma once
// Fades and switches a whole UI subtree: its alpha multiplies the subtree's drawing, interactable
// off makes its widgets refuse input, blocksRaycasts off lets the pointer fall through it. Groups
// nest (alphas multiply, any "off" wins) up to one that ignores its parents.
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class CanvasGroup : public UiBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // What the groups on `object` and above say (active, enabled groups only).
  static float EffectiveAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);

  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<CanvasGroup>(*this); }
};

}  // namespace engine
