/*
 * Turns the parameters of an AnimatorController into the sprite shown. Each Update binds the
 * controller in use, lets Evaluate pick a state from a pending Play, the triggers and then the
 * bools, lets Advance spend the step frame by frame, and has ApplySprite write the result.
 * Parameter values and the state index belong to the bound controller, so Bind starts them afresh
 * when it changes. Event handlers run in the middle of this and may change the state, swap the
 * controller or destroy the animator; serial_ and a Ref to the animator are how the code notices.
 */
#include "engine/render/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {

// One long frame step can pass many frames of a fast looping clip; beyond this the rest of the
// step is dropped rather than spinning.
constexpr int kMaxFramesPerUpdate = 10000;

}  // namespace

// ---------------------------------------------------------------- binding

bool Animator::Bind() {
  const AnimatorController* c = runtimeAnimatorController.get();
  // Controllers are compared by address, so assigning another one is what triggers the reset. A
  // Play still waiting is dropped, as its index belongs to the old controller.
  if (c != bound_) {
    bound_ = c;
    values_.clear();
    if (c)
      for (const auto& p : c->parameters())
        values_.push_back(p.type == AnimatorControllerParameterType::Bool && p.defaultBool);
    // No state yet: the next Evaluate enters one even if no bool is ever set.
    state_ = -1;
    resumeState_ = -1;
    pendingPlay_ = -1;
    boolsChanged_ = true;
    ended_ = false;
    appliedState_ = appliedFrame_ = -1;
    // Counts as a state change, so an event sequence begun under the old controller stops when its
    // handler returns.
    ++serial_;
  }
  return bound_ != nullptr;
}

void Animator::Rebind() {
  // Makes Bind see a change even when the controller is still the same one.
  bound_ = nullptr;
  renderer_.Reset();
  library_.Reset();
  appliedLibrary_ = nullptr;
  Bind();
}

SpriteRenderer* Animator::spriteRenderer() {
  if (auto* r = renderer_.Get()) return r;
  SpriteRenderer* found = nullptr;
  if (!spriteRendererPath.empty()) {
    // A path that leads nowhere gives null, without falling back to the object's own renderer, and
    // is searched again at the next call.
    if (Transform* t = transform().Find(spriteRendererPath)) found = t->gameObject().GetComponent<SpriteRenderer>();
  } else {
    found = GetComponent<SpriteRenderer>();
    if (!found) found = gameObject().GetComponentInChildren<SpriteRenderer>(true);
  }
  renderer_ = found;
  return found;
}

const SpriteLibraryComponent* Animator::spriteLibrary() {
  if (auto* l = library_.Get()) return l;
  SpriteLibraryComponent* found = nullptr;
  if (SpriteRenderer* r = spriteRenderer()) found = r->gameObject().GetComponentInParent<SpriteLibraryComponent>(true);
  if (!found) found = gameObject().GetComponentInChildren<SpriteLibraryComponent>(true);
  library_ = found;
  return found;
}

// ---------------------------------------------------------------- parameters

int Animator::Param(std::string_view name, AnimatorControllerParameterType type, const char* use) const {
  if (!bound_) return -1;
  int i = bound_->FindParameter(name);
  // A parameter of the other kind is treated like an unknown one. The warning key includes the
  // kind, so a name misused both as bool and as trigger is logged once for each.
  if (i >= 0 && bound_->parameters()[i].type == type) return i;
  const char* kind = type == AnimatorControllerParameterType::Bool ? "bool" : "trigger";
  if (warned_.insert(std::string(kind) + ":" + std::string(name)).second) {
    Log::Warning("Animator (" + bound_->name + "): " + use + " of unknown " + kind + " parameter '" +
                     std::string(name) + "'",
                 &gameObject());
  }
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!Bind()) return;
  int i = Param(name, AnimatorControllerParameterType::Bool, "SetBool");
  // An unchanged value must not raise boolsChanged_: callers may repeat it every frame, and that
  // would end a state started by Play.
  if (i < 0 || values_[i] == value) return;
  values_[i] = value;
  boolsChanged_ = true;
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorController* c = runtimeAnimatorController.get();
  if (!c) return false;
  int i = c->FindParameter(name);
  if (i < 0 || c->parameters()[i].type != AnimatorControllerParameterType::Bool) {
    if (c == bound_) Param(name, AnimatorControllerParameterType::Bool, "GetBool");
    return false;
  }
  // A const read cannot bind, so until the controller is bound the answer is its default, the
  // value Bind will store.
  return c == bound_ ? static_cast<bool>(values_[i]) : c->parameters()[i].defaultBool;
}

int Animator::BoolIndex(std::string_view name) const {
  const AnimatorController* c = runtimeAnimatorController.get();
  if (!c) return -1;
  const int i = c->FindParameter(name);
  return i >= 0 && c->parameters()[i].type == AnimatorControllerParameterType::Bool ? i : -1;
}

// An index is meaningful only for the controller it was looked up in; the checks reject a place
// that is out of range or a trigger, but another controller may hold a different bool there.
void Animator::SetBoolAt(int index, bool value) {
  if (!Bind() || index < 0 || static_cast<size_t>(index) >= values_.size() ||
      bound_->parameters()[index].type != AnimatorControllerParameterType::Bool || values_[index] == value)
    return;
  values_[index] = value;
  boolsChanged_ = true;
}

bool Animator::GetBoolAt(int index) const {
  const AnimatorController* c = runtimeAnimatorController.get();
  if (!c || index < 0 || static_cast<size_t>(index) >= c->parameters().size() ||
      c->parameters()[index].type != AnimatorControllerParameterType::Bool)
    return false;
  return c == bound_ ? static_cast<bool>(values_[index]) : c->parameters()[index].defaultBool;
}

void Animator::SetTrigger(std::string_view name) {
  if (!Bind()) return;
  // The trigger stays set until a state consumes it or it is reset, so setting it twice before
  // then plays the clip once.
  if (int i = Param(name, AnimatorControllerParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (!Bind()) return;
  if (int i = Param(name, AnimatorControllerParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  if (!bound_ || bound_ != runtimeAnimatorController.get()) return false;
  int i = bound_->FindParameter(name);
  return i >= 0 && bound_->parameters()[i].type == AnimatorControllerParameterType::Trigger && values_[i];
}

void Animator::ResetAllTriggers() {
  if (!Bind()) return;
  for (size_t i = 0; i < values_.size(); ++i)
    if (bound_->parameters()[i].type == AnimatorControllerParameterType::Trigger) values_[i] = false;
}

bool Animator::HasParameter(std::string_view name) const {
  return runtimeAnimatorController && runtimeAnimatorController->FindParameter(name) >= 0;
}

bool Animator::HasParameter(std::string_view name, AnimatorControllerParameterType type) const {
  if (!runtimeAnimatorController) return false;
  int i = runtimeAnimatorController->FindParameter(name);
  return i >= 0 && runtimeAnimatorController->parameters()[i].type == type;
}

std::vector<AnimatorControllerParameter> Animator::parameters() const {
  return runtimeAnimatorController ? runtimeAnimatorController->parameters()
                                   : std::vector<AnimatorControllerParameter>{};
}

// ---------------------------------------------------------------- state

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!Bind()) return;
  int s = bound_->FindState(stateName);
  if (s < 0) {
    if (warned_.insert("Play:" + std::string(stateName)).second)
      Log::Warning("Animator (" + bound_->name + "): Play of unknown state '" + std::string(stateName) + "'",
                   &gameObject());
    return;
  }
  // Only recorded here, so of several calls before an update the last one counts. A negative or
  // non-finite time starts the clip at its beginning.
  pendingPlay_ = s;
  pendingPlayTime_ = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
}

std::string Animator::currentStateName() const {
  if (!bound_ || state_ < 0) return {};
  return bound_->states()[state_].name;
}

bool Animator::IsInState(std::string_view stateName) const {
  const AnimationClip* clip = currentClip();
  return clip && (bound_->states()[state_].name == stateName || clip->name == stateName);
}

const AnimationClip* Animator::currentClip() const {
  // Also null between assigning a new controller and binding it, because state_ still indexes the
  // states of the old one.
  if (!bound_ || state_ < 0 || bound_ != runtimeAnimatorController.get()) return nullptr;
  return &bound_->clips()[bound_->states()[state_].clip];
}

float Animator::normalizedTime() const {
  const AnimationClip* clip = currentClip();
  if (!clip) return 0;
  float length = clip->length();
  if (length <= 0) return 1;
  if (ended_) return static_cast<float>(loops_) + 1.0f;
  float elapsed = frameTime_;
  for (int i = 0; i < frame_ && i < static_cast<int>(clip->frames.size()); ++i) elapsed += clip->frames[i].duration;
  // In the second pass (loops_ = 1) of a clip with two frames of 0.25 s, 0.125 s into frame 1,
  // elapsed is 0.375 of 0.5 and the result is 1.75.
  return static_cast<float>(loops_) + elapsed / length;
}

// ---------------------------------------------------------------- update

void Animator::LateUpdate() { Update(world().time().deltaTime); }

void Animator::Update(float deltaTime) {
  if (updating_) return;  // an event handler asking for an update while one runs
  if (!Bind()) return;
  // Handlers run inside Evaluate and Advance can destroy this animator, so the Ref is tested
  // before a member is touched again.
  Ref<Animator> self(this);
  updating_ = true;
  // Evaluating before advancing means a state entered now already receives this step's time.
  Evaluate();
  if (!self) return;
  if (deltaTime > 0 && speed > 0 && std::isfinite(deltaTime * speed)) Advance(deltaTime * speed);
  if (!self) return;
  updating_ = false;
  // A zero step rewrites the sprite even when the frame is unchanged.
  ApplySprite(deltaTime <= 0);
}

int Animator::ChooseBoolState() const {
  const auto& states = bound_->states();
  // The first set bool in state order wins, so the order of states is their priority. A state
  // without a parameter is passed over here and can only come out as the default.
  for (int i = 0; i < static_cast<int>(states.size()); ++i) {
    const AnimatorState& s = states[i];
    if (!s.triggered && s.parameter >= 0 && values_[s.parameter]) return i;
  }
  return bound_->defaultState();
}

void Animator::Evaluate() {
  const auto& states = bound_->states();
  if (pendingPlay_ >= 0) {
    int s = pendingPlay_;
    pendingPlay_ = -1;
    // Bools changed before the jump count as seen, or they would replace the new state further
    // down. Cleared ahead of Enter, so a bool changed by a handler of the first frame still
    // counts.
    boolsChanged_ = false;
    Enter(s, pendingPlayTime_);
  }

  // Triggers: the first set one (in controller order) that may start now.
  const AnimatorState* current = state_ >= 0 ? &states[state_] : nullptr;
  // Dying means a triggered state that does not return: only a trigger of the same sort, or Play,
  // can still replace it.
  bool dying = current && current->triggered && !current->returns;
  // Busy lasts while later frames or the clip's end have events. With a single event on frame 2
  // and no end events, the clip is busy on frame 1 and free once frame 2 shows.
  bool busy = current && current->triggered && !ended_ && currentClip()->HasEventsFrom(frame_ + 1);
  for (int i = 0; i < static_cast<int>(states.size()); ++i) {
    const AnimatorState& s = states[i];
    if (!s.triggered || !values_[s.parameter]) continue;
    if (s.returns && (dying || busy)) continue;  // waits for the running clip (or forever, once dying)
    // Consumed before entering, because an event on the first frame may set the same trigger
    // again.
    values_[s.parameter] = false;
    // One triggered clip following another keeps the bool state remembered at the first, so the
    // way back is not lost.
    if (!current || !current->triggered) {
      resumeState_ = state_;
      resumeEnded_ = ended_;
    }
    Enter(i);
    return;
  }

  if (!boolsChanged_ && state_ >= 0) return;
  if (current && current->triggered) {
    if (dying) return;
    // Read when the clip returns, unless the chosen state may not wait.
    int chosen = ChooseBoolState();
    // boolsChanged_ stays set on this path, so the choice is made again at the next update.
    if (!ended_ && (chosen < 0 || !states[chosen].interrupts)) return;
    boolsChanged_ = false;
    if (chosen >= 0) ReturnTo(chosen);
    return;
  }
  boolsChanged_ = false;
  int chosen = ChooseBoolState();
  // A state that is chosen again keeps playing instead of restarting.
  if (chosen >= 0 && chosen != state_) Enter(chosen);
}

void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  ++serial_;
  frame_ = 0;
  frameTime_ = 0;
  loops_ = 0;
  ended_ = false;
  const AnimationClip& clip = bound_->clips()[bound_->states()[state].clip];
  // A clip without frames counts as ended at once and raises no events.
  if (clip.frames.empty()) {
    ended_ = true;
    return;
  }
  if (normalizedTime > 0) {
    // A jump into the clip shows the frame there; the events it skipped are not raised.
    float length = clip.length();
    float t = normalizedTime * length;
    if (clip.loop && length > 0) {
      // For a looping clip of two 0.25 s frames entered at 2.75, t is 1.375: loops_ becomes 2, t
      // falls to 0.375, and the clip starts on frame 1 with 0.125 s of it already shown.
      loops_ = static_cast<int>(t / length);
      t -= loops_ * length;
    } else if (t >= length) {
      // At or past the end the last frame is held as finished, and the end events are not raised
      // either.
      frame_ = static_cast<int>(clip.frames.size()) - 1;
      frameTime_ = clip.frames.back().duration;
      ended_ = true;
      return;
    }
    frame_ = clip.FrameAt(t);
    for (int i = 0; i < frame_; ++i) t -= clip.frames[i].duration;
    frameTime_ = std::max(0.0f, t);
    return;
  }
  // Handlers run before Enter returns, so the animator may already be in another state by then.
  FireFrameEvents(0);
}

bool Animator::Fire(const std::string& function) {
  Ref<Animator> self(this);
  uint64_t serial = serial_;
  bool answered = gameObject().SendMessage(function);
  // The handler may have destroyed this animator, so this test comes before its members are used.
  if (!self) return false;
  if (!answered && warned_.insert("event:" + function).second) {
    const AnimationClip* clip = currentClip();
    Log::Warning("Animator (" + bound_->name + "): no component answers animation event '" + function + "'" +
                     (clip ? " of clip '" + clip->name + "'" : std::string()),
                 &gameObject());
  }
  // False tells the caller to stop. The serial catches a new state, even a restart of the same
  // one; the pointer comparison catches a controller that was assigned but not yet bound.
  return serial == serial_ && bound_ == runtimeAnimatorController.get();
}

bool Animator::FireFrameEvents(int frame) {
  const AnimationClip* clip = currentClip();
  if (!clip) return false;
  // Copied, as a handler may swap the controller.
  std::vector<std::string> calls;
  for (const auto& e : clip->events)
    if (e.frame == frame) calls.push_back(e.function);
  for (const auto& f : calls)
    if (!Fire(f)) return false;
  return true;
}

void Animator::Advance(float dt) {
  for (int guard = 0; guard < kMaxFramesPerUpdate && dt > 0; ++guard) {
    const AnimationClip* clip = currentClip();
    if (!clip || ended_ || clip->frames.empty()) return;
    float left = clip->frames[frame_].duration - frameTime_;
    // A step that exactly fills the frame moves on. With frames of 0.25 and 0.5 s, a step of 0.375
    // from the start leaves frame 1 with 0.125 s shown. Each frame passed raises its events, so a
    // long step does not skip them.
    if (dt < left) {
      frameTime_ += dt;
      return;
    }
    dt -= left;
    int count = static_cast<int>(clip->frames.size());
    if (frame_ + 1 < count) {
      ++frame_;
      frameTime_ = 0;
      if (!FireFrameEvents(frame_)) return;
    } else if (clip->loop) {
      frame_ = 0;
      frameTime_ = 0;
      ++loops_;
      if (!FireFrameEvents(0)) return;
    } else {
      frameTime_ = clip->frames[frame_].duration;
      ended_ = true;
      // Copied because a handler may replace the controller that owns the clip.
      std::vector<std::string> ends = clip->endEvents;
      for (const auto& f : ends)
        if (!Fire(f)) return;
      OnClipEnded();
      return;  // the rest of the step is not carried into the next clip
    }
  }
}

void Animator::OnClipEnded() {
  const AnimatorState& s = bound_->states()[state_];
  if (!s.triggered || !s.returns) return;  // bool states and final triggers hold the last frame
  // A trigger that waited for this clip goes next.
  const auto& states = bound_->states();
  // Takes the first waiting trigger in state order and leaves resumeState_ alone, so a chain of
  // triggered clips still knows which bool state it interrupted.
  for (int i = 0; i < static_cast<int>(states.size()); ++i)
    if (states[i].triggered && values_[states[i].parameter]) {
      values_[states[i].parameter] = false;
      Enter(i);
      return;
    }
  boolsChanged_ = false;
  // The bools are read afresh rather than going straight back to resumeState_, so changes made
  // during the clip are honoured.
  if (int chosen = ChooseBoolState(); chosen >= 0) ReturnTo(chosen);
}

void Animator::ReturnTo(int state) {
  if (state == resumeState_ && resumeEnded_) {
    // Back to a finished clip that does not loop (a death, a jump): hold it, without its events again.
    const AnimationClip& clip = bound_->clips()[bound_->states()[state].clip];
    // A start time of 1 takes the branch of Enter that holds the last frame as ended.
    Enter(state, clip.loop ? 0.0f : 1.0f);
    return;
  }
  Enter(state);
}

void Animator::ApplySprite(bool force) {
  const AnimationClip* clip = currentClip();
  if (!clip || clip->frames.empty()) return;
  SpriteRenderer* r = spriteRenderer();
  if (!r) return;
  const SpriteLibraryComponent* lib = spriteLibrary();
  const SpriteLibrary* asset = lib ? lib->spriteLibraryAsset.get() : nullptr;
  if (!asset) return;  // a character before its first build has no frames yet
  // The sprite is written only when state, frame or library differ from the last time, which saves
  // the lookup on most updates.
  if (!force && appliedState_ == state_ && appliedFrame_ == frame_ && appliedLibrary_ == asset) return;
  const std::string& label = clip->frames[frame_].label;
  if (auto sprite = asset->GetSprite(clip->category, label)) {
    r->sprite = std::move(sprite);
  } else if (warned_.insert("sprite:" + clip->category + "/" + label).second) {
    Log::Warning("Animator (" + bound_->name + "): sprite library '" + asset->name + "' has no sprite '" +
                     clip->category + "' / '" + label + "'",
                 &gameObject());
  }
  // Recorded even when the sprite was missing, so the failed lookup is not repeated for this
  // frame; the renderer keeps its previous sprite.
  appliedState_ = state_;
  appliedFrame_ = frame_;
  appliedLibrary_ = asset;
}

}  // namespace engine
