/*
 * Builds animator controllers from JSON data and shares one per data name through a cache.
 * FromJson reads the declared parameters first, then the clips, the states and the default state,
 * because each step looks up names the earlier ones added. Faulty entries are logged and then
 * repaired or left out, so the rest of the file still yields a controller. States refer to clips
 * and parameters by position, and the Add methods append or replace in place, which keeps those
 * positions valid.
 */
#include "engine/render/AnimatorController.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// A frame shorter than this would let one long frame step spin through a looping clip forever.
constexpr float kMinFrameDuration = 0.001f;
// Used when a clip gives no timing, and in place of a duration that is not positive and finite.
constexpr float kDefaultFrameDuration = 0.1f;

// The transparent comparison lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  return cache;
}

std::string Label(const OrderedJson& v) {
  // An integer becomes its text, so 3 and "3" name the same frame. An empty result means the label
  // is unusable.
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  if (v.is_string()) return v.get<std::string>();
  return {};
}

}  // namespace

int AnimatorController::AddParameter(std::string paramName, AnimatorControllerParameterType type, bool defaultBool) {
  // A known name keeps its type and default whatever is passed now, so callers that need a certain
  // type check it afterwards.
  if (int i = FindParameter(paramName); i >= 0) return i;
  parameters_.push_back({std::move(paramName), type, defaultBool});
  return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddClip(AnimationClip clip) {
  for (auto& f : clip.frames)
    if (!(f.duration >= kMinFrameDuration)) f.duration = kMinFrameDuration;
  if (clip.category.empty()) clip.category = clip.name;
  if (int i = FindClip(clip.name); i >= 0) {
    // Replacing in place means states that already refer to this clip play the new one.
    clips_[i] = std::move(clip);
    return i;
  }
  clips_.push_back(std::move(clip));
  return static_cast<int>(clips_.size()) - 1;
}

bool AnimatorController::AddBoolState(std::string_view boolName, std::string_view clipName, std::string stateName,
                                      bool interrupts) {
  int clip = FindClip(clipName);
  if (clip < 0) {
    Log::Error("AnimatorController '" + name + "': state of bool '" + std::string(boolName) + "' names unknown clip '" +
               std::string(clipName) + "'");
    return false;
  }
  // An empty bool name makes a state without a parameter, which is reached as the default state or
  // through Play.
  int param = boolName.empty() ? -1 : AddParameter(std::string(boolName), AnimatorControllerParameterType::Bool);
  if (param >= 0 && parameters_[param].type != AnimatorControllerParameterType::Bool) {
    Log::Error("AnimatorController '" + name + "': '" + std::string(boolName) + "' is a trigger, not a bool");
    return false;
  }
  states_.push_back(
      {stateName.empty() ? std::string(clipName) : std::move(stateName), clip, param, false, true, interrupts});
  return true;
}

bool AnimatorController::AddTriggerState(std::string_view triggerName, std::string_view clipName, bool returns,
                                         std::string stateName) {
  int clip = FindClip(clipName);
  if (clip < 0) {
    Log::Error("AnimatorController '" + name + "': trigger '" + std::string(triggerName) + "' names unknown clip '" +
               std::string(clipName) + "'");
    return false;
  }
  int param = AddParameter(std::string(triggerName), AnimatorControllerParameterType::Trigger);
  if (parameters_[param].type != AnimatorControllerParameterType::Trigger) {
    Log::Error("AnimatorController '" + name + "': '" + std::string(triggerName) + "' is a bool, not a trigger");
    return false;
  }
  states_.push_back(
      {stateName.empty() ? std::string(clipName) : std::move(stateName), clip, param, true, returns, false});
  return true;
}

// An unknown name stores -1; FromJson tests for that and falls back.
void AnimatorController::SetDefaultState(std::string_view stateName) { defaultState_ = FindState(stateName); }

int AnimatorController::FindParameter(std::string_view paramName) const {
  for (int i = 0; i < static_cast<int>(parameters_.size()); ++i)
    if (parameters_[i].name == paramName) return i;
  return -1;
}

int AnimatorController::FindClip(std::string_view clipName) const {
  for (int i = 0; i < static_cast<int>(clips_.size()); ++i)
    if (clips_[i].name == clipName) return i;
  return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
  // Three passes give a state's own name precedence over a clip name, and that over a parameter
  // name. If state 0 plays clip "Idle" and state 1 is itself named "Idle", the result is 1.
  for (int i = 0; i < static_cast<int>(states_.size()); ++i)
    if (states_[i].name == stateName) return i;
  for (int i = 0; i < static_cast<int>(states_.size()); ++i)
    if (clips_[states_[i].clip].name == stateName) return i;
  for (int i = 0; i < static_cast<int>(states_.size()); ++i)
    if (states_[i].parameter >= 0 && parameters_[states_[i].parameter].name == stateName) return i;
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const OrderedJson& json, const std::string& file) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = file;
  // Gives an empty controller named after the file rather than null.
  if (!json.is_object()) {
    Log::Error("AnimatorController " + file + ": the file is not a JSON object");
    return controller;
  }
  DataReader root(json, file);

  if (const OrderedJson* bools = root.Array("bools"))
    for (const OrderedJson& b : *bools)
      if (b.is_string()) controller->AddParameter(b.get<std::string>(), AnimatorControllerParameterType::Bool);
  // A name already listed among the bools stays a bool here.
  if (const OrderedJson* triggers = root.Array("triggerNames"))
    for (const OrderedJson& t : *triggers)
      if (t.is_string()) controller->AddParameter(t.get<std::string>(), AnimatorControllerParameterType::Trigger);

  if (const OrderedJson* clips = root.Array("clips")) {
    for (size_t i = 0; i < clips->size(); ++i) {
      const OrderedJson& c = (*clips)[i];
      if (!c.is_object()) {
        root.Error("clips", "entry " + std::to_string(i) + " is not an object");
        continue;
      }
      AnimationClip clip;
      // The name is read first, under the entry's number, so that later messages can cite the clip
      // by name.
      clip.name = root.Child(c, "clip " + std::to_string(i)).String("name");
      if (clip.name.empty()) {
        root.Child(c, "clip " + std::to_string(i)).Error("name", "missing; clip left out");
        continue;
      }
      DataReader r = root.Child(c, "clip '" + clip.name + "'");
      clip.category = r.String("row", clip.name);
      clip.loop = r.Bool("loop", false);
      // Frames are a list of labels, or a count of frames labelled 0..n-1.
      std::vector<std::string> labels;
      if (r.Has("frames") && c["frames"].is_array()) {
        for (const OrderedJson& f : c["frames"]) {
          std::string label = Label(f);
          // A bad label is dropped and the gap closes, so durations and event frames count the
          // labels that remain.
          if (label.empty())
            r.Error("frames", "a frame label is neither a number nor a text");
          else
            labels.push_back(label);
        }
      } else {
        int count = r.Int("frames", 1);
        // A count of 3 gives the labels "0", "1" and "2"; a count below 1 still gives one frame.
        for (int f = 0; f < std::max(1, count); ++f) labels.push_back(std::to_string(f));
      }
      if (labels.empty()) {
        r.Error("frames", "no frames; clip left out");
        continue;
      }
      // Durations per frame, or one frame duration, or frames per second.
      std::vector<float> durations;
      if (const OrderedJson* d = r.Has("durations") ? r.Array("durations") : nullptr) {
        // The -1 holds the place of an entry that is not a number, so later durations stay with
        // their frames; the check below replaces it.
        for (const OrderedJson& v : *d) durations.push_back(v.is_number() ? v.get<float>() : -1.0f);
        if (durations.size() != labels.size())
          r.Error("durations", std::to_string(durations.size()) + " durations for " + std::to_string(labels.size()) +
                                   " frames; the last one fills in");
      }
      float fallback = kDefaultFrameDuration;
      if (r.Has("frameDuration")) fallback = r.Float("frameDuration", kDefaultFrameDuration);
      // A positive fps overrides frameDuration: 20 gives 0.05 s per frame.
      if (r.Has("fps")) {
        float fps = r.Float("fps", 10);
        if (fps > 0) fallback = 1.0f / fps;
      }
      for (size_t f = 0; f < labels.size(); ++f) {
        // Two durations 0.1 and 0.2 for four frames give 0.1, 0.2, 0.2, 0.2; surplus durations are
        // ignored. The fallback applies only when no duration is listed.
        float d = f < durations.size() ? durations[f] : durations.empty() ? fallback : durations.back();
        if (!(d > 0) || !std::isfinite(d)) {
          r.Error("durations", "frame " + std::to_string(f) + " has no positive duration; using " +
                                   std::to_string(kDefaultFrameDuration));
          d = kDefaultFrameDuration;
        }
        clip.frames.push_back({labels[f], d});
      }
      if (const OrderedJson* events = r.Has("events") ? r.Array("events") : nullptr) {
        for (const OrderedJson& e : *events) {
          if (!e.is_object()) continue;
          DataReader er = r.Child(e, r.entry() + " event");
          AnimationEvent ev{er.Int("frame", 0), er.String("call", er.String("function"))};
          if (ev.function.empty()) {
            er.Error("call", "missing; event left out");
            continue;
          }
          // An event outside the clip would match no frame that is shown.
          if (ev.frame < 0 || ev.frame >= static_cast<int>(clip.frames.size())) {
            er.Error("frame", std::to_string(ev.frame) + " is outside the clip's " + std::to_string(clip.frames.size()) +
                                  " frames; event left out");
            continue;
          }
          clip.events.push_back(std::move(ev));
        }
        // The stable sort keeps events of one frame in file order, which is the order the animator
        // calls them in.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.frame < b.frame; });
      }
      if (const OrderedJson* ends = r.Has("endEvents") ? r.Array("endEvents") : nullptr)
        for (const OrderedJson& e : *ends)
          if (e.is_string() && !e.get<std::string>().empty()) clip.endEvents.push_back(e.get<std::string>());
      if (clip.loop && !clip.endEvents.empty())
        r.Error("endEvents", "a looping clip never ends; its end events never fire");
      // A repeated clip name replaces the earlier clip.
      controller->AddClip(std::move(clip));
    }
  } else {
    root.Error("clips", "missing; the controller has no clips");
  }

  // Reads both state lists, as they differ only in the parameter's kind and a few options. Kind
  // and clip are checked before adding, so a message can point to the entry in the file.
  auto stateEntries = [&](const char* field, bool triggered) {
    const OrderedJson* list = root.Has(field) ? root.Array(field) : nullptr;
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const OrderedJson& s = (*list)[i];
      if (!s.is_object()) continue;
      DataReader r = root.Child(s, std::string(field) + " " + std::to_string(i));
      std::string clip = r.String("clip");
      std::string param = r.String(triggered ? "trigger" : "bool");
      // A bool state may leave out its bool, but a triggered state without a trigger could not be
      // started by one.
      if (clip.empty() || (triggered && param.empty())) {
        r.Error(clip.empty() ? "clip" : "trigger", "missing; state left out");
        continue;
      }
      int p = controller->FindParameter(param);
      auto wanted = triggered ? AnimatorControllerParameterType::Trigger : AnimatorControllerParameterType::Bool;
      if (p >= 0 && controller->parameters()[p].type != wanted) {
        r.Error(triggered ? "trigger" : "bool", "'" + param + "' is declared as the other kind; state left out");
        continue;
      }
      if (controller->FindClip(clip) < 0) {
        r.Error("clip", "unknown clip '" + clip + "'; state left out");
        continue;
      }
      if (triggered)
        controller->AddTriggerState(param, clip, r.Bool("returns", true), r.String("name"));
      else
        controller->AddBoolState(param, clip, r.String("name"), r.Bool("interrupts", param == "Dead"));
    }
  };
  // Bool states come first, so an undeclared name used in both lists becomes a bool and its
  // trigger entry is left out.
  stateEntries("states", false);
  stateEntries("triggers", true);

  std::string def = root.String("defaultState");
  if (!def.empty()) {
    controller->SetDefaultState(def);
    if (controller->defaultState() < 0) root.Error("defaultState", "unknown state '" + def + "'; the first state is used");
  }
  // Falls back to the first state that is not triggered; with only triggered states there is no
  // default and the index stays negative.
  if (controller->defaultState() < 0) {
    for (int i = 0; i < static_cast<int>(controller->states().size()); ++i)
      if (!controller->states()[i].triggered) {
        controller->defaultState_ = i;
        break;
      }
  }
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view dataName) {
  auto& cache = Cache();
  if (auto it = cache.find(dataName); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> controller;
  if (auto json = DataAssets::Load(dataName)) controller = FromJson(*json, std::string(dataName));
  // A failed load is stored as null too, so the data is not tried again until Reset.
  cache.emplace(std::string(dataName), controller);
  return controller;
}

// Controllers still held elsewhere live on through their shared pointers, while the next Load
// builds a new object that an animator sees as a change.
void AnimatorController::Reset() { Cache().clear(); }

}  // namespace engine
