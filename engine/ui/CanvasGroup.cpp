/*
 * Combines the canvas groups that apply to an object: ForEachGroup climbs from the object to the
 * root and hands each active group to a callback, which folds it into one alpha or flag.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <algorithm>

#include "engine/ui/UiRoles.hpp"

namespace engine {

namespace {
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().components()) {
      // Skipped groups, here and below, also lose their ignoreParentGroups effect.
      if (c->destroyRequested() || !(UiRoles::Of(*c) & UiRoles::kCanvasGroup)) continue;
      const auto& g = static_cast<const CanvasGroup&>(*c);
      if (!g.isActiveAndEnabled()) continue;
      fn(g);
      stop = stop || g.ignoreParentGroups;
    }
    // Checked after the whole component list, so other groups on the same object still count.
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float a = 1;
  // Clamped per group, so an alpha of 2 cannot cancel a parent's 0.5.
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
