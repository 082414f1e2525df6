/*
 * Turns queued pointer, key, text and wheel events into a snapshot that stays fixed for a whole
 * frame. Feed only appends to the queue; BeginFrame clears the last frame's edges, ages the touch
 * records, passes the queued events through Apply in arrival order, then copies the touches into
 * the view that callers read. Everything is kept in one static State reached through S(), so the
 * getters change only when BeginFrame or Reset runs.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_set>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// A record outlives its finger: after the release it stays, with held false, until its Ended or
// Canceled phase has been visible for one frame.
struct TouchRecord {
  Touch touch;
  Vector2 frameStart;  // position when the frame began, for the delta
  bool held = true;
  bool endNextFrame = false;  // went down and up within one frame: Began now, Ended next frame
};

// held spans frames, while down and up are edges of one frame. A key tapped between two frames is
// in both down and up but not in held.
struct State {
  std::vector<InputEvent> queue;
  std::vector<TouchRecord> records;  // in the order the fingers went down
  std::vector<Touch> view;
  std::unordered_set<std::string> held, down, up;
  std::string text;
  Vector2 mouse;
  Vector2 scroll;
  bool mousePresent = false;
  int primary = -1;  // finger acting as mouse button 0, -1 when up
  // Kept after the release so that primaryPointerId still names the finger in the frame where
  // GetMouseButtonUp is true.
  int lastPrimary = 0;
  bool primaryDown = false, primaryUp = false;
  std::set<std::string, std::less<>> unknownAxesLogged;
};

State& S() {
  static State s;
  return s;
}

TouchRecord* FindRecord(int id) {
  for (auto& r : S().records)
    if (r.touch.fingerId == id) return &r;
  return nullptr;
}

// Lifting a finger that is not the primary changes nothing here. When the primary lifts, no finger
// still down takes over; the next PointerDown does.
void ReleasePrimary(int id) {
  State& s = S();
  if (s.primary != id) return;
  s.primary = -1;
  s.primaryUp = true;
}

void Apply(const InputEvent& e) {
  State& s = S();
  Vector2 pos{e.x, e.y};
  bool pointerEvent = e.type == InputEventType::PointerDown || e.type == InputEventType::PointerMove ||
                      e.type == InputEventType::PointerUp;
  if ((pointerEvent && e.pointerId == 0) || e.type == InputEventType::Wheel) s.mousePresent = true;
  switch (e.type) {
    case InputEventType::PointerDown: {
      TouchRecord* r = FindRecord(e.pointerId);
      if (r && r->held) break;  // a repeated down for a finger already down
      // A released record may still be waiting to show its end. The new press replaces it, which
      // keeps one record per id, as FindRecord expects.
      if (r) std::erase_if(s.records, [&](const TouchRecord& x) { return x.touch.fingerId == e.pointerId; });
      TouchRecord fresh;
      fresh.touch = {e.pointerId, pos, {}, pos, TouchPhase::Began};
      fresh.frameStart = pos;
      s.records.push_back(fresh);
      if (s.primary < 0) {
        s.primary = s.lastPrimary = e.pointerId;
        s.primaryDown = true;
      }
      // Runs after the primary is chosen, so a finger that has just become primary moves the mouse
      // position too.
      if (e.pointerId == 0 || e.pointerId == s.primary) s.mouse = pos;
      break;
    }
    case InputEventType::PointerMove: {
      if (e.pointerId == 0 || e.pointerId == s.primary) s.mouse = pos;
      TouchRecord* r = FindRecord(e.pointerId);
      if (!r || !r->held) break;
      r->touch.position = pos;
      // Measured from the start of the frame, not from the previous event: x going 10, 14, 19
      // within one frame gives a delta of 9.
      r->touch.deltaPosition = pos - r->frameStart;
      // Began has to survive moves in the same frame, or readers would miss the press.
      if (r->touch.phase != TouchPhase::Began) r->touch.phase = TouchPhase::Moved;
      break;
    }
    case InputEventType::PointerUp: {
      // Must come before ReleasePrimary, which clears the id this test compares with.
      if (e.pointerId == 0 || e.pointerId == s.primary) s.mouse = pos;
      TouchRecord* r = FindRecord(e.pointerId);
      if (!r || !r->held) break;
      r->held = false;
      r->touch.position = pos;
      r->touch.deltaPosition = pos - r->frameStart;
      // A tap inside frame N shows Began in N and Ended in N+1, and is removed in N+2. The button
      // flags do not wait: primaryDown and primaryUp are both set in N.
      if (r->touch.phase == TouchPhase::Began)
        r->endNextFrame = true;
      else
        r->touch.phase = TouchPhase::Ended;
      ReleasePrimary(e.pointerId);
      break;
    }
    case InputEventType::KeyDown: {
      if (e.repeat) break;
      std::string k = Input::NormalizeKey(e.key);
      if (k.empty()) break;
      // insert reports false for a key already held, so a second down without the repeat flag
      // makes no new edge.
      if (s.held.insert(k).second) s.down.insert(k);
      break;
    }
    case InputEventType::KeyUp: {
      std::string k = Input::NormalizeKey(e.key);
      // A key up that arrives after FocusLost emptied held finds nothing to erase and adds no
      // second edge.
      if (s.held.erase(k)) s.up.insert(k);
      break;
    }
    case InputEventType::TextInput: s.text += e.key; break;
    case InputEventType::FocusLost:
      for (auto& k : s.held) s.up.insert(k);
      s.held.clear();
      for (auto& r : s.records) {
        if (!r.held) continue;
        r.held = false;
        r.endNextFrame = false;
        r.touch.phase = TouchPhase::Canceled;
      }
      if (s.primary >= 0) ReleasePrimary(s.primary);
      break;
    case InputEventType::Wheel: s.scroll += Vector2{e.wheelX, e.wheelY}; break;
  }
}

}  // namespace

void Input::Feed(const InputEvent& event) { S().queue.push_back(event); }

void Input::BeginFrame() {
  State& s = S();
  s.down.clear();
  s.up.clear();
  s.text.clear();
  s.scroll = {};
  s.primaryDown = s.primaryUp = false;

  // Fingers that ended last frame are gone; the rest start the frame at rest.
  std::erase_if(s.records, [](const TouchRecord& r) {
    return !r.held && !r.endNextFrame && (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled);
  });
  for (auto& r : s.records) {
    // The new baseline must be set before the queued events are applied, because their deltas are
    // taken from it.
    r.frameStart = r.touch.position;
    r.touch.deltaPosition = {};
    if (r.endNextFrame) {
      r.endNextFrame = false;
      r.touch.phase = TouchPhase::Ended;
    } else {
      r.touch.phase = TouchPhase::Stationary;
    }
  }

  std::vector<InputEvent> events;
  // Swapping leaves the queue empty for the events of the next frame.
  events.swap(s.queue);
  for (const InputEvent& e : events) Apply(e);

  s.view.clear();
  for (auto& r : s.records) s.view.push_back(r.touch);
}

// Also drops events still queued and forgets which unknown axes were logged; held keys vanish
// without an up edge.
void Input::Reset() { S() = State{}; }

const std::vector<Touch>& Input::touches() { return S().view; }
int Input::touchCount() { return static_cast<int>(S().view.size()); }
Touch Input::GetTouch(int index) {
  auto& v = S().view;
  if (index < 0 || index >= static_cast<int>(v.size())) {
    Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (" + std::to_string(v.size()) +
               " touches)");
    return {};
  }
  return v[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().primaryDown; }
bool Input::GetMouseButton(int button) { return button == 0 && S().primary >= 0; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().primaryUp; }
Vector2 Input::mousePosition() { return S().mouse; }
bool Input::mousePresent() { return S().mousePresent; }
int Input::primaryPointerId() { return S().primary >= 0 ? S().primary : S().lastPrimary; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

bool Input::GetKeyDown(std::string_view key) { return S().down.count(NormalizeKey(key)) > 0; }
bool Input::GetKey(std::string_view key) { return S().held.count(NormalizeKey(key)) > 0; }
bool Input::GetKeyUp(std::string_view key) { return S().up.count(NormalizeKey(key)) > 0; }
bool Input::anyKeyDown() { return !S().down.empty() || S().primaryDown; }
bool Input::anyKey() { return !S().held.empty() || S().primary >= 0; }
const std::string& Input::inputString() { return S().text; }

// These names are looked up in held directly, so they must be spelled as NormalizeKey returns
// them.
const Input::AxisKeys& Input::KeysOfAxis(std::string_view axis) {
  static const AxisKeys horizontal{{"d", "right"}, {"a", "left"}};
  static const AxisKeys vertical{{"w", "up"}, {"s", "down"}};
  static const AxisKeys none;
  if (axis == "Horizontal") return horizontal;
  if (axis == "Vertical") return vertical;
  return none;
}

float Input::GetAxisRaw(std::string_view axis) {
  if (axis != "Horizontal" && axis != "Vertical") {
    if (S().unknownAxesLogged.insert(std::string(axis)).second)
      Log::Error("Input::GetAxis: unknown axis '" + std::string(axis) + "' (known: Horizontal, Vertical); reads 0");
    return 0;
  }
  auto anyHeld = [](const std::vector<std::string>& keys) {
    for (const std::string& k : keys)
      if (S().held.count(k)) return 1;
    return 0;
  };
  const AxisKeys& keys = KeysOfAxis(axis);
  // Two keys of one side still count as 1, so D with right gives 1, and D with left gives 1 - 1 =
  // 0.
  return static_cast<float>(anyHeld(keys.positive) - anyHeld(keys.negative));
}

float Input::GetAxis(std::string_view axis) { return GetAxisRaw(axis); }

std::string Input::NormalizeKey(std::string_view key) {
  std::string k;
  k.reserve(key.size());
  for (char c : key) k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // "Alpha7" becomes "7", while "alpha" and "alpha12" fail the length test and pass through
  // unchanged.
  if (k.size() == 6 && k.rfind("alpha", 0) == 0 && std::isdigit(static_cast<unsigned char>(k[5]))) return k.substr(5);
  struct Alias {
    const char* from;
    const char* to;
  };
  static const Alias aliases[] = {
      {"leftarrow", "left"},
      {"rightarrow", "right"},
      {"uparrow", "up"},
      {"downarrow", "down"},
      {"enter", "return"},
      {"esc", "escape"},
      {"spacebar", "space"},
      {" ", "space"},
      {"leftshift", "left shift"},
      {"rightshift", "right shift"},
      {"leftcontrol", "left ctrl"},
      {"leftctrl", "left ctrl"},
      {"rightcontrol", "right ctrl"},
      {"rightctrl", "right ctrl"},
      {"leftalt", "left alt"},
      {"rightalt", "right alt"},
      {"del", "delete"},
  };
  // No result is itself an alias, so normalizing a name twice gives the same name.
  for (const Alias& a : aliases)
    if (k == a.from) return a.to;
  return k;
}

}  // namespace engine
