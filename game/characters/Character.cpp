/*
 * Turns one animation state into nine animator bools and back again. SetState and GetState both go
 * through PosePlaces, which remembers where each bool sits in the animator's current controller,
 * so repeated calls need no search by name. One index runs through the states, the names and the
 * remembered places alike, so the arrays must stay in the same order. Triggers and the death
 * clip's length don't touch the pose bools.
 */
#include "game/characters/Character.hpp"

#include <string>

#include "engine/core/Log.hpp"

namespace game {

namespace {

// Check order of the pose bools, with the state each one stands for.
constexpr AnimationState kCheckOrder[9] = {
    AnimationState::Idle,     AnimationState::Ready,    AnimationState::Walking,
    AnimationState::Running,  AnimationState::Crawling, AnimationState::Jumping,
    AnimationState::Climbing, AnimationState::Blocking, AnimationState::Dead,
};

// Where the state stands in the check order (and so among the pose bools); -1 for none.
int PoseIndex(AnimationState state) {
  for (int i = 0; i < 9; ++i)
    if (kCheckOrder[i] == state) return i;
  return -1;
}

}  // namespace

const char* const Character::kStateParameters[9] = {"Idle",    "Ready",    "Walking",  "Running", "Crawling",
                                                    "Jumping", "Climbing", "Blocking", "Dead"};

const char* Character::ParameterName(AnimationState state) {
  const int i = PoseIndex(state);
  return i >= 0 ? kStateParameters[i] : nullptr;
}

void Character::Awake() {
  if (!Animator) Animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void Character::SetState(AnimationState state) {
  engine::Animator* animator = Animator.Get();
  if (!animator) return;
  const int named = PoseIndex(state);
  // Refused before any bool is cleared, so the old pose stays whole; -1 must not reach the arrays
  // either.
  if (named < 0) {
    engine::Log::Warning("Character: unsupported animation state " + std::to_string(static_cast<int>(state)) +
                             "; the pose is left as it was",
                         &gameObject());
    return;
  }
  const int* places = PosePlaces(*animator);
  const auto set = [&](int i, bool on) {
    if (places[i] >= 0)
      animator->SetBoolAt(places[i], on);
    else
      animator->SetBool(kStateParameters[i], on);
  };
  // Clearing all nine first removes whichever pose was set before. For Running (index 3), nine
  // bools go false, then bool 3 goes true.
  for (int i = 0; i < 9; ++i) set(i, false);
  set(named, true);
}

const int* Character::PosePlaces(const engine::Animator& animator) const {
  // A swapped controller makes the places stale, so they are looked up again. The null test
  // matters too: without it, two null controllers would compare equal and the initial zeros would
  // pass for real places.
  if (!poseController_ || animator.runtimeAnimatorController != poseController_) {
    poseController_ = animator.runtimeAnimatorController;
    for (int i = 0; i < 9; ++i) posePlaces_[i] = animator.BoolIndex(kStateParameters[i]);
  }
  return posePlaces_;
}

AnimationState Character::GetState() const {
  const engine::Animator* animator = Animator.Get();
  if (!animator) return AnimationState::Ready;
  const int* places = PosePlaces(*animator);
  // If several bools are true, the earliest wins, so Idle hides Dead.
  for (int i = 0; i < 9; ++i)
    if (places[i] >= 0 ? animator->GetBoolAt(places[i]) : animator->GetBool(kStateParameters[i])) return kCheckOrder[i];
  return AnimationState::Ready;
}

void Character::SetTrigger(std::string_view trigger) {
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(trigger);
}

float Character::DyingClipLength() const {
  const engine::Animator* animator = Animator.Get();
  if (!animator || !animator->runtimeAnimatorController) return 0;
  const engine::AnimatorController& controller = *animator->runtimeAnimatorController;
  int state = controller.FindState("Dead");
  if (state < 0) return 0;
  int clip = controller.states()[static_cast<size_t>(state)].clip;
  if (clip < 0) return 0;
  // A speed of zero or less counts as 1, which avoids dividing by zero. A 1.2 second clip at speed
  // 2 gives 0.6.
  float speed = animator->speed > 0 ? animator->speed : 1;
  return controller.clips()[static_cast<size_t>(clip)].length() / speed;
}

}  // namespace game
