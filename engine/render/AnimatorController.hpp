#pragma once
// What an animator plays, authored as data (assets/data/animations/*.json) or built in code:
//  - bool parameters, each driving a state: the first state (in list order) whose bool is true
//    plays, else the default state;
//  - triggers, each playing its clip once and then returning to the bool-chosen state (or, when
//    it does not return, holding the clip's last frame); bools changed meanwhile are read when it
//    returns, except that a state marked `interrupts` cuts it short (dying does not wait for the
//    end of a swing);
//  - the clips.
// A controller is shared by every animator that uses it and is not changed once loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/AnimationClip.hpp"

namespace engine {

enum class AnimatorControllerParameterType { Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  bool defaultBool = false;
};

struct AnimatorState {
  std::string name;  // what Play() and the current state name use
  int clip = -1;     // index into clips()
  int parameter = -1;  // the bool that selects it, or the trigger that fires it
  bool triggered = false;
  bool returns = true;  // triggered states: go back to the bool-chosen state when done
  bool interrupts = false;  // bool states: cut a running triggered clip short when chosen
};

class AnimatorController {
 public:
  std::string name;

  // ---- building (data loader and code-built controllers)
  int AddParameter(std::string paramName, AnimatorControllerParameterType type, bool defaultBool = false);
  int AddClip(AnimationClip clip);
  // States name their clip; false (and logged) when the clip or parameter is unknown.
  bool AddBoolState(std::string_view boolName, std::string_view clipName, std::string stateName = {},
                    bool interrupts = false);
  bool AddTriggerState(std::string_view triggerName, std::string_view clipName, bool returns = true,
                       std::string stateName = {});
  void SetDefaultState(std::string_view stateName);

  // ---- reading
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  int defaultState() const { return defaultState_; }
  int FindParameter(std::string_view paramName) const;
  int FindClip(std::string_view clipName) const;
  // By state name, then by clip name, then by the bool or trigger that drives it; -1 when none.
  int FindState(std::string_view stateName) const;

  // Reads a controller from data; problems are logged with the file and entry and the bad parts
  // are left out, so a usable controller comes back whenever the file parses. A state entry may
  // say "interrupts"; without it, only the state of the bool "Dead" interrupts.
  static std::shared_ptr<AnimatorController> FromJson(const OrderedJson& json, const std::string& file);
  // "animations/Character" from the data folder, cached; none when it is missing or not JSON.
  static std::shared_ptr<const AnimatorController> Load(std::string_view dataName);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorState> states_;
  int defaultState_ = -1;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
