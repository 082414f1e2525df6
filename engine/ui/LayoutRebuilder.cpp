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

namespace {
uint64_t gPasses = 0;

// A canvas changed as a whole (its own object, the screen, its scaling, or it has a controller):
// everything is recorded and laid out, as one pass.
void RebuildCanvas(Canvas& canvas, CanvasLayoutRecord& record) {
  GameObject& go = canvas.gameObject();
  bool controlled = record.canvasObject.RecordCanvasObject(canvas);
  record.active = go.activeInHierarchy();
  record.whole = controlled;
  record.children.clear();
  if (record.active) {
    const std::vector<Transform*>& children = go.transform().children();
    record.children.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) record.children[i].RecordSubtree(children[i]->gameObject());
  }
  ++gPasses;
  LayoutRebuilder::ForceRebuildLayoutImmediate(canvas.rectTransform());
}
}  // namespace

void LayoutRebuilder::RebuildAll(World& world) {
  for (Canvas* c : world.FindAll<Canvas>()) {
    if (!c->isRootCanvas() || !c->enabled()) continue;
    CanvasLayoutRecord& record = c->layout_;
    if (!record.canvasObject.CanvasObjectUnchanged(*c)) {
      RebuildCanvas(*c, record);
      continue;
    }
    if (!record.active) continue;  // nothing under an inactive canvas is laid out
    // The canvas's object is as recorded, its list of children too.
    const std::vector<Transform*>& children = c->gameObject().transform().children();
    if (record.whole) {
      for (size_t i = 0; i < children.size(); ++i)
        if (!record.children[i].SubtreeUnchanged(children[i]->gameObject())) {
          RebuildCanvas(*c, record);
          break;
        }
      continue;
    }
    // Each child's subtree reads only itself and the canvas above it: lay out the changed ones.
    for (size_t i = 0; i < children.size() && i < record.children.size(); ++i) {
      GameObject& child = children[i]->gameObject();
      if (record.children[i].SubtreeUnchanged(child)) continue;
      record.children[i].RecordSubtree(child);
      ++gPasses;
      Pass(child, true);
      Pass(child, false);
    }
  }
}

uint64_t LayoutRebuilder::PassCount() { return gPasses; }

}  // namespace engine
