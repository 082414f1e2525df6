#pragma once
// What a layout pass over a UI subtree read, kept so a later frame can tell whether anything it
// depends on changed: the objects (active flags, children in order), their components (identity,
// enabled, destroy requested) and every value a layout controller or a layout element reads
// (rectangles and scales, texts with their settings, sprites, layout elements, groups' and fitters'
// settings, the root canvas's scaling and the screen). Game code writes these fields directly, so
// the check compares values instead of relying on setters; recording and checking walk the same
// code, so the two cannot drift apart.
//
// The check only follows pointers it reads from the live objects (never recorded ones), and stops
// at the first difference.
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class GameObject;

class LayoutInputs {
 public:
  // The subtree under `object`, as a pass visits it (an inactive object stops the walk).
  void RecordSubtree(GameObject& object);
  bool SubtreeUnchanged(GameObject& object);
  // The root canvas's own object only (its children as a list, not their subtrees), with the
  // screen size and the canvas's scaling. True when that object has a layout controller.
  bool RecordCanvasObject(const Canvas& canvas);
  bool CanvasObjectUnchanged(const Canvas& canvas);

  void Clear() {
    words_.clear();
    recorded_ = false;
  }

 private:
  friend class LayoutWalk;
  std::vector<uint64_t> words_;
  bool recorded_ = false;
  bool unknown_ = false;  // saw a layout type the check does not know: always treated as changed
};

// What the rebuilder remembers per root canvas. Copies start empty (a cloned canvas lays out anew).
struct CanvasLayoutRecord {
  CanvasLayoutRecord() = default;
  CanvasLayoutRecord(const CanvasLayoutRecord&) {}
  CanvasLayoutRecord& operator=(const CanvasLayoutRecord&) { return *this; }

  LayoutInputs canvasObject;
  // One per child of the canvas's object, in order: when the canvas's object has no layout
  // controller, each child's subtree is laid out on its own, as nothing in it reads a sibling.
  std::vector<LayoutInputs> children;
  bool whole = true;  // the canvas's object has a controller: any change lays out the whole canvas
  bool active = false;
};

}  // namespace engine
