/*
 * Turns the frame's touches and mouse state into handler calls. OnBeginFrame hit-tests each
 * reported pointer, stores the result in its pointers_ entry and passes that entry to
 * ProcessPress, ProcessMove or ProcessRelease, which update hover through HandleEnterExit. The
 * entry carries the press, drag and hover state between frames, so a press has to be recorded
 * before the moves and release that read it. Handlers run through Execute and may change the
 * scene, which is why targets are held as Ref and fetched again between calls.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasWalk.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

constexpr double kDoubleClickSeconds = 0.3;

// The handler interfaces are separate from Component, so dynamic_cast is what finds them on a
// component.
template <class I>
bool HasHandler(GameObject& go) {
  for (auto& c : go.components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The first object from `go` up the hierarchy with an active handler of kind I.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<I>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Calls every active handler of kind I on `go`. Handlers may destroy or change objects, so they
// are collected first and checked again before each call; a throwing handler is logged and skipped.
template <class I, class Fn>
bool Execute(GameObject* go, Fn fn) {
  if (!go || go->IsDestroyed()) return false;
  std::vector<Ref<Component>> handlers;
  for (auto& c : go->components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
  for (auto& h : handlers) {
    Component* c = h.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      fn(*dynamic_cast<I*>(c));
    } catch (const std::exception& e) {
      Log::Error(std::string("Pointer handler failed: ") + e.what(), &c->gameObject());
    } catch (...) {
      Log::Error("Pointer handler failed", &c->gameObject());
    }
  }
  // True when handlers were collected, even if each one was then skipped or threw.
  return !handlers.empty();
}

// Returns the object that was chosen to handle the event, which ProcessPress records as the
// pressed one.
template <class I, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn fn) {
  GameObject* target = GetEventHandler<I>(go);
  if (target) Execute<I>(target, fn);
  return target;
}

// Nearest shared ancestor, counting the objects themselves: if b lies below a, the result is a.
// Null when either is null or they sit in separate trees.
Transform* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = &a->transform(); ta; ta = ta->parent())
    for (Transform* tb = &b->transform(); tb; tb = tb->parent())
      if (ta == tb) return ta;
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  World* w = World::Current();
  return w ? w->GetModule<EventSystem>() : nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 point) const {
  std::vector<GameObject*> hits;
  const World* world = world_ ? world_ : World::Current();
  if (!world) return hits;
  RectTransform::FrozenScope frozen;  // finding the hits moves nothing
  std::vector<bool> insideClips;  // the point is inside every mask so far
  CanvasWalk::Visitor v;
  v.pushClip = [&](const Rect& r) {
    // Each entry already includes the masks outside it, so testing the last one is enough: outside
    // the outer mask but inside the inner one still pushes false.
    insideClips.push_back((insideClips.empty() || insideClips.back()) && r.Contains(point));
  };
  v.popClip = [&] {
    if (!insideClips.empty()) insideClips.pop_back();
  };
  // The visible flag is ignored, so a mask's hidden graphic can still be hit. The group check
  // comes last because it climbs the hierarchy.
  v.graphic = [&](Graphic& g, float, bool) {
    if (!g.raycastTarget || !g.isActiveAndEnabled()) return;
    if (!insideClips.empty() && !insideClips.back()) return;
    if (!g.HitTest(point)) return;
    if (!CanvasGroup::AllowsRaycasts(g.gameObject())) return;
    hits.push_back(&g.gameObject());
  };
  CanvasWalk::WalkAll(*world, v);
  // The walk runs bottom to top, so reversing puts the topmost first. An object's graphics are
  // visited in a row, so unique leaves one entry for an object with several hit graphics.
  std::reverse(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

GameObject* EventSystem::RaycastTopmost(Vector2 point) const {
  auto hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  if (pointerId < 0) pointerId = Input::primaryPointerId();
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.data.pointerCurrentRaycast.Get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId < 0 ? Input::primaryPointerId() : pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Runs before the flag changes, so handlers called during the release still see enabled() as
  // true.
  if (!value) ReleaseAll();
  enabled_ = value;
}

// Releases with no hit object, so pressed objects get their pointer-up and drags their end, but no
// click or drop follows. The separate exit call also covers a mouse that only hovers.
void EventSystem::ReleaseAll() {
  for (auto& [id, p] : pointers_) {
    if (p.active) ProcessRelease(p, nullptr, id == 0);
    HandleEnterExit(p, nullptr);
  }
  pointers_.clear();
}

void EventSystem::OnBeginFrame(World& world) {
  // Stored even while disabled, so RaycastAll keeps using this world.
  world_ = &world;
  if (!enabled_) return;
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // An ended touch is dropped one frame late, so queries can still read it. Entry 0 stays
    // because the mouse shares it and its hover state continues.
    if (it->second.endedThisFrame && it->first != 0) {
      it = pointers_.erase(it);
      continue;
    }
    it->second.endedThisFrame = false;
    it->second.seenThisFrame = false;
    ++it;
  }
  bool mouseTouching = false;
  for (const Touch& t : Input::touches()) {
    Pointer& p = pointers_[t.fingerId];
    p.seenThisFrame = true;
    PointerEventData& d = p.data;
    d.pointerId = t.fingerId;
    d.position = t.position;
    d.delta = t.deltaPosition;
    d.scrollDelta = {};
    GameObject* hit = RaycastTopmost(t.position);
    d.pointerCurrentRaycast = hit;
    if (t.fingerId == 0) mouseTouching = true;
    switch (t.phase) {
      case TouchPhase::Began:
        // ProcessPress zeroes the delta, so the ProcessMove after it refreshes hover without
        // starting a drag.
        ProcessPress(p, hit);
        ProcessMove(p);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (!p.active) ProcessPress(p, hit);  // a finger already down when processing began
        ProcessMove(p);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (p.active) ProcessRelease(p, hit, t.fingerId == 0);
        p.endedThisFrame = true;
        break;
    }
  }
  // Pointers the input no longer reports (focus lost, a reset) are let go.
  for (auto& [id, p] : pointers_)
    if (p.active && !p.seenThisFrame) {
      ProcessRelease(p, nullptr, id == 0);
      p.endedThisFrame = true;
    }
  // The mouse hovers and scrolls without a button held.
  if (!mouseTouching && Input::mousePresent()) {
    Pointer& m = pointers_[0];
    PointerEventData& d = m.data;
    d.pointerId = 0;
    // Taken before the position is overwritten, since it is the difference from the last stored
    // position.
    d.delta = Input::mousePosition() - d.position;
    d.position = Input::mousePosition();
    GameObject* hit = RaycastTopmost(d.position);
    d.pointerCurrentRaycast = hit;
    HandleEnterExit(m, hit);
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel != Vector2{}) {
      d.scrollDelta = wheel;
      ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
      // Cleared so later events on this pointer don't carry an old wheel turn.
      d.scrollDelta = {};
    }
  }
}

void EventSystem::ProcessPress(Pointer& p, GameObject* hit) {
  PointerEventData& d = p.data;
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  d.used = false;
  d.pressPosition = d.position;
  d.pointerPressRaycast = hit;
  // Enter handlers run before the pointer-down handlers of the same press.
  HandleEnterExit(p, hit);
  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // Without a pointer-down handler, the nearest click handler becomes the pressed object, so a
  // widget that only handles clicks can still be clicked.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
  double now = world_ ? world_->time().unscaledTime : 0;
  if (pressed && pressed == d.pointerPress.Get() && now - d.clickTime < kDoubleClickSeconds)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = hit;
  // Looked up apart from the pressed object, so it may be an ancestor of it, such as a draggable
  // panel around a button.
  d.pointerDrag = GetEventHandler<IDragHandler>(hit);
  p.active = true;
}

void EventSystem::ProcessMove(Pointer& p) {
  PointerEventData& d = p.data;
  HandleEnterExit(p, d.pointerCurrentRaycast.Get());
  GameObject* drag = d.pointerDrag.Get();
  if (!drag || !p.active) return;
  bool moving = d.delta.SqrLength() > 0;
  if (!moving) return;
  if (!d.dragging) {
    float threshold = pixelDragThreshold;
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100
    // and starts the drag.
    if (!d.useDragThreshold || (d.position - d.pressPosition).SqrLength() >= threshold * threshold) {
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      d.dragging = true;
    }
  }
  if (!d.dragging) return;
  // The drag belongs to another object, so the pressed one gets its pointer-up now, and clearing
  // it keeps ProcessRelease from sending a second one or a click.
  if (d.pointerPress.Get() != drag) {
    Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // Fetched again because the handlers above may have destroyed the object. The first OnDrag
  // follows OnBeginDrag in the same frame.
  Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// The order is pointer-up, click, drop, end drag, then exit. Drag fields are cleared only after
// the drop and end-drag calls, so those handlers can still read them.
void EventSystem::ProcessRelease(Pointer& p, GameObject* hit, bool isMouse) {
  PointerEventData& d = p.data;
  GameObject* pressed = d.pointerPress.Get();
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
  // Read again because a pointer-up handler may have destroyed the object. A click also needs the
  // nearest click handler under the release point to be the pressed object.
  pressed = d.pointerPress.Get();
  if (pressed && pressed == clickHandler && d.eligibleForClick)
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.pointerDrag && d.dragging) ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(d); });
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  if (d.pointerDrag && d.dragging)
    Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
  p.active = false;
  // A lifted finger no longer hovers over anything, so it exits everything; the mouse stays over
  // what it hit.
  HandleEnterExit(p, isMouse ? hit : nullptr);
}

// Moves the hover from the old object to the new one, calling only the objects whose state
// changes. Going from A to B under one panel exits A and enters B, while the panel gets neither
// call.
void EventSystem::HandleEnterExit(Pointer& p, GameObject* newEnter) {
  PointerEventData& d = p.data;
  if (!newEnter || !d.pointerEnter) {
    // Loops over a copy so a handler that leads to a change of p.hovered cannot break the
    // iteration. This branch also runs when the old object is gone, so its remaining hovered
    // ancestors get their exit; the whole new chain is then entered.
    auto hovered = p.hovered;
    for (auto& h : hovered) Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    p.hovered.clear();
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter.Get() == newEnter) return;
  Transform* common = CommonRoot(d.pointerEnter.Get(), newEnter);
  if (GameObject* old = d.pointerEnter.Get()) {
    for (Transform* t = &old->transform(); t && t != common; t = t->parent()) {
      GameObject* go = &t->gameObject();
      Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
      // Drops the exited object along with references that have become empty.
      std::erase_if(p.hovered, [&](const Ref<GameObject>& r) { return !r || r.Get() == go; });
    }
  }
  // Set between the two loops, so exit handlers still see the old object and enter handlers see
  // the new one.
  d.pointerEnter = newEnter;
  for (Transform* t = &newEnter->transform(); t && t != common; t = t->parent()) {
    GameObject* go = &t->gameObject();
    Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
    p.hovered.emplace_back(go);
  }
}

}  // namespace engine
