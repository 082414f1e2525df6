#include "engine/ui/CanvasWalk.hpp"

#include <algorithm>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiRoles.hpp"

namespace engine {

namespace {

// Children of the objects being walked, deepest last: handlers may re-parent children while they
// are walked, so each object's list is copied, here instead of into a vector per object.
std::vector<Transform*>& ChildStack() {
  static std::vector<Transform*> stack;
  return stack;
}

std::vector<Graphic*>& GraphicStack() {
  static std::vector<Graphic*> stack;
  return stack;
}

void Visit(GameObject& go, float alpha, const CanvasWalk::Visitor& v, bool isLayerRoot) {
  if (!go.activeSelf() || go.IsDestroyed()) return;
  // One look at each component answers what the walk asks of the object: the first canvas (a
  // nested one ends the walk here), its groups, its first mask of each kind, its graphics.
  const auto& components = go.components();
  uint32_t seen = 0;
  for (const auto& owned : components) {
    const Component& c = *owned;
    if (c.destroyRequested()) continue;
    const uint32_t roles = UiRoles::Of(c);
    if (!isLayerRoot && (roles & UiRoles::kCanvas) && !(seen & UiRoles::kCanvas)) {
      const auto& canvas = static_cast<const Canvas&>(c);
      if (!canvas.enabled() || canvas.overrideSorting) return;  // hidden, or drawn as its own layer
    }
    seen |= roles;
  }
  if (seen & UiRoles::kCanvasGroup)
    for (const auto& owned : components) {
      if (owned->destroyRequested() || !(UiRoles::Of(*owned) & UiRoles::kCanvasGroup)) continue;
      const auto& g = static_cast<const CanvasGroup&>(*owned);
      if (!g.enabled()) continue;
      if (g.ignoreParentGroups) alpha = 1;
      alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    }
  bool clips = false, showOwn = true;
  if (seen & UiRoles::kMask)
    if (auto* m = UiRoles::First<Mask>(go, UiRoles::kMask); m && m->enabled()) {
      clips = true;
      showOwn = m->showMaskGraphic;
    }
  if (seen & UiRoles::kRectMask2D)
    if (auto* m = UiRoles::First<RectMask2D>(go, UiRoles::kRectMask2D); m && m->enabled()) clips = true;
  if (seen & UiRoles::kGraphic) {
    // The graphics as they are now: what a handler adds or removes counts from the next walk.
    std::vector<Graphic*>& graphics = GraphicStack();
    const size_t from = graphics.size();
    for (const auto& owned : components)
      if (!owned->destroyRequested() && (UiRoles::Of(*owned) & UiRoles::kGraphic))
        graphics.push_back(static_cast<Graphic*>(owned.get()));
    const size_t to = graphics.size();
    for (size_t i = from; i < to; ++i)
      if (graphics[i]->enabled() && v.graphic) v.graphic(*graphics[i], alpha, showOwn);
    graphics.resize(from);
  }
  if (clips && v.pushClip) v.pushClip(RectTransform::Of(go).ScreenRect());
  std::vector<Transform*>& stack = ChildStack();
  const size_t first = stack.size();
  const std::vector<Transform*>& children = go.transform().children();
  stack.insert(stack.end(), children.begin(), children.end());
  const size_t end = stack.size();
  for (size_t i = first; i < end; ++i) Visit(stack[i]->gameObject(), alpha, v, false);
  stack.resize(first);
  if (clips && v.popClip) v.popClip();
}

}  // namespace

std::vector<Canvas*> CanvasWalk::Layers(const World& world) {
  std::vector<Canvas*> layers;
  for (Canvas* c : world.FindAll<Canvas>())
    if (c->enabled() && c->isSortingLayer()) layers.push_back(c);
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return layers;
}

void CanvasWalk::Walk(Canvas& layer, const Visitor& visitor) {
  GameObject& go = layer.gameObject();
  if (!go.activeInHierarchy()) return;
  // Groups above a nested layer still fade it.
  float alpha = 1;
  if (Transform* p = go.transform().parent()) alpha = CanvasGroup::EffectiveAlpha(p->gameObject());
  Visit(go, alpha, visitor, true);
}

void CanvasWalk::WalkAll(const World& world, const Visitor& visitor) {
  for (Canvas* c : Layers(world)) Walk(*c, visitor);
}

}  // namespace engine
