#include "engine/ui/CanvasWalk.hpp"

#include <algorithm>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

float OwnGroupAlpha(const GameObject& go, float inherited) {
  float a = inherited;
  for (auto* g : go.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) a = 1;
    a *= std::clamp(g->alpha, 0.0f, 1.0f);
  }
  return a;
}

void Visit(GameObject& go, float alpha, const CanvasWalk::Visitor& v, bool isLayerRoot) {
  if (!go.activeSelf() || go.IsDestroyed()) return;
  if (!isLayerRoot)
    if (auto* c = go.GetComponent<Canvas>()) {
      if (!c->enabled() || c->overrideSorting) return;  // hidden, or drawn as its own layer
    }
  alpha = OwnGroupAlpha(go, alpha);
  bool clips = false, showOwn = true;
  if (auto* m = go.GetComponent<Mask>(); m && m->enabled()) {
    clips = true;
    showOwn = m->showMaskGraphic;
  }
  if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled()) clips = true;
  for (auto* g : go.GetComponents<Graphic>())
    if (g->enabled() && v.graphic) v.graphic(*g, alpha, showOwn);
  if (clips && v.pushClip) v.pushClip(RectTransform::Of(go).ScreenRect());
  // Children may be re-parented by handlers; walk a copy.
  std::vector<Transform*> children = go.transform().children();
  for (Transform* child : children) Visit(child->gameObject(), alpha, v, false);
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
