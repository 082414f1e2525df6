#pragma once
// Routes the pointers to the UI at the start of each frame, right after Input: each touch (and the
// mouse as finger 0) is hit-tested against the raycast targets of every canvas, topmost first (the
// order they are drawn in: canvas sorting order, then hierarchy order; masks clip hits, canvas
// groups with blocksRaycasts off let them through). Presses, releases, clicks, drags, drops and
// wheel turns go to the first handler up the hierarchy from the hit object; enter and exit follow
// the hovered object. A drag starts once the pointer has moved `pixelDragThreshold` pixels; a drag
// that starts on another object than the pressed one cancels the click.
//
// Game code asks IsPointerOverGameObject(pointerId) to keep taps on the UI away from the world.
#include <map>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace engine {

class Graphic;

class EventSystem : public WorldModule {
 public:
  static constexpr int kPriority = -990;  // right after InputModule
  int Priority() const override { return kPriority; }
  void OnBeginFrame(World& world) override;

  // The event system of the current world; none when it has none.
  static EventSystem* current();

  float pixelDragThreshold = 10;
  bool sendNavigationEvents = false;

  // Whether the pointer (0 the mouse, a finger id for a touch; -1 the primary pointer, i.e. the
  // mouse or the finger acting as it) is over a UI raycast target now. A touch that ended this
  // frame still answers for this frame.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The topmost raycast target at a screen point (window pixels), or none.
  GameObject* RaycastTopmost(Vector2 screenPoint) const;
  std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;  // topmost first
  // The state of a pointer known this frame (none when the pointer is unknown).
  const PointerEventData* GetPointerData(int pointerId) const;

  // Turns processing off and on (e.g. while a scene loads); pointers are released when turned off.
  void SetEnabled(bool value);
  bool enabled() const { return enabled_; }

 private:
  struct Pointer {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;
    bool active = false;  // pressed now
    bool endedThisFrame = false;
    bool seenThisFrame = false;
  };
  void ProcessPress(Pointer& p, GameObject* hit);
  void ProcessRelease(Pointer& p, GameObject* hit, bool isMouse);
  void ProcessMove(Pointer& p);
  void HandleEnterExit(Pointer& p, GameObject* newEnter);
  void ReleaseAll();

  World* world_ = nullptr;
  std::map<int, Pointer> pointers_;
  bool enabled_ = true;
};

}  // namespace engine
