#pragma once
// Plays an AnimatorController on its object: bool parameters pick the looping state clip, triggers
// play a clip once, and each shown frame sets the sprite of the object's SpriteRenderer to the
// library sprite (clip category, frame label). Frame events call the named operation on every
// component of this object (GameObject::SendMessage).
//
// Where things are found: the sprite renderer is the one at `spriteRendererPath` below this
// object when that is set, else the one on this object, else the first one below it; the sprite
// library is the SpriteLibraryComponent on the renderer's object or its parents, else on this
// object or below it.
//
// The animator advances in its late frame step on scaled time (after every game frame step), so
// what the game set this frame shows this frame. Changes made by SetBool, SetTrigger and Play take
// effect at the next update; Update(0) applies them at once.
//
// A trigger that arrives while a triggered clip still has events to fire waits until that clip
// ends, so an attack's hit moment is never skipped by a flinch.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/SpriteLibraryComponent.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> runtimeAnimatorController;
  float speed = 1;
  std::string spriteRendererPath;

  // ---- parameters (unknown names are logged once and ignored)
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void ResetAllTriggers();
  bool HasParameter(std::string_view name) const;
  bool HasParameter(std::string_view name, AnimatorControllerParameterType type) const;
  std::vector<AnimatorControllerParameter> parameters() const;
  // For callers that set the same bools every frame (a character's pose): the place of the bool
  // `name` among the parameters of `runtimeAnimatorController`, -1 when it has no bool of that name
  // (nothing is logged). SetBoolAt and GetBoolAt with a place found for the controller in use do
  // what SetBool and GetBool of that name do.
  int BoolIndex(std::string_view name) const;
  void SetBoolAt(int index, bool value);
  bool GetBoolAt(int index) const;

  // Jumps to a state (by state, clip or driving parameter name) at a normalised time, at the next
  // update. It plays until the bools change or, for a triggered state, until its clip ends.
  void Play(std::string_view stateName, float normalizedTime = 0);
  // Back to the controller's defaults: parameters, state, and the renderer and library found anew.
  void Rebind();
  // Applies pending changes and advances by `deltaTime` seconds times `speed`.
  void Update(float deltaTime);

  // ---- state
  bool hasController() const { return runtimeAnimatorController != nullptr; }
  std::string currentStateName() const;
  bool IsInState(std::string_view stateName) const;
  const AnimationClip* currentClip() const;
  int currentFrame() const { return frame_; }
  // Time in the current state over its clip's length: 0..1 in the first pass, counting up by one
  // per loop; 1 once a clip that does not loop has ended.
  float normalizedTime() const;
  SpriteRenderer* spriteRenderer();
  const SpriteLibraryComponent* spriteLibrary();

 protected:
  using Component::Update;  // the frame step; Update(float) above advances the animation
  void LateUpdate() override;

 private:
  bool Bind();
  int Param(std::string_view name, AnimatorControllerParameterType type, const char* use) const;
  int ChooseBoolState() const;
  void Evaluate();
  void Enter(int state, float normalizedTime = 0);
  void Advance(float dt);
  bool FireFrameEvents(int frame);  // false when the animator changed state or went away
  bool Fire(const std::string& function);
  void OnClipEnded();
  void ReturnTo(int state);  // a bool state, after a triggered clip
  void ApplySprite(bool force);

  const AnimatorController* bound_ = nullptr;
  std::vector<bool> values_;
  bool boolsChanged_ = true;
  int state_ = -1;
  int resumeState_ = -1;     // the bool state a trigger interrupted
  bool resumeEnded_ = false; // ...and whether its clip had already ended
  bool updating_ = false;
  int pendingPlay_ = -1;
  float pendingPlayTime_ = 0;
  int frame_ = 0;
  float frameTime_ = 0;
  int loops_ = 0;
  bool ended_ = false;
  uint64_t serial_ = 0;  // bumped on every state entry, so event handlers can be noticed
  Ref<SpriteRenderer> renderer_;
  Ref<SpriteLibraryComponent> library_;
  const SpriteLibrary* appliedLibrary_ = nullptr;
  int appliedState_ = -1, appliedFrame_ = -1;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
