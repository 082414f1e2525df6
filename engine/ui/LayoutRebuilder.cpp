#include "engine/ui/LayoutRebuilder.hpp"

#include <vector>

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ILayoutController.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

std::vector<ILayoutController*> Controllers(GameObject& go) {
  std::vector<ILayoutController*> self, others;
  for (auto& c : go.components()) {
    if (!c->enabled() || c->gameObject().IsDestroyed()) continue;
    if (auto* lc = dynamic_cast<ILayoutController*>(c.get())) (lc->ControlsSelf() ? self : others).push_back(lc);
  }
  self.insert(self.end(), others.begin(), others.end());
  return self;
}

void Pass(GameObject& go, bool horizontal) {
  if (!go.activeInHierarchy()) return;
  for (ILayoutController* lc : Controllers(go)) {
    if (horizontal)
      lc->SetLayoutHorizontal();
    else
      lc->SetLayoutVertical();
  }
  std::vector<Transform*> children = go.transform().children();
  for (Transform* child : children) Pass(child->gameObject(), horizontal);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  Pass(root.gameObject(), true);
  Pass(root.gameObject(), false);
}

void LayoutRebuilder::RebuildAll(World& world) {
  for (Canvas* c : world.FindAll<Canvas>())
    if (c->isRootCanvas() && c->enabled()) ForceRebuildLayoutImmediate(c->rectTransform());
}

}  // namespace engine
