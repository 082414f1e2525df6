/*
 * Turns a finger on the stick into a direction and a strength and passes both to the hero. Press
 * and drag share Track, while release and disabling reset the stick through OnPointerUp. The hero
 * reference is refreshed at each scene load, because the stick can outlive the hero of one scene.
 */
#include "game/characters/Player/JoysctickDirection.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Player/CharacterControls.hpp"

namespace game {

using namespace engine;

void JoysctickDirection::Awake() {
  sceneLoadedToken_ = world().scenes().sceneLoaded.Add([this](const std::string&) { FindPlayer(); }, this);
  subscribed_ = true;
}

void JoysctickDirection::OnDestroy() {
  // The callback captures this object, so it must be removed before the object goes away. The flag
  // skips the removal when Awake never subscribed.
  if (subscribed_) world().scenes().sceneLoaded.Remove(sceneLoadedToken_);
  subscribed_ = false;
}

void JoysctickDirection::FindPlayer() { player = world().FindFirst<CharacterControls>(); }

void JoysctickDirection::Start() {
  if (!background || !handle) {
    Log::Warning("JoysctickDirection on '" + gameObject().name + "': no background or handle; the stick is off",
                 &gameObject());
    SetEnabled(false);
    return;
  }
  // Half the background's width: 200 wide with multiplier 1 gives a range of 100.
  handleRange = handleRangeMultiplier * background->rect().width * 0.5f;
}

void JoysctickDirection::OnPointerDown(PointerEventData& data) {
  // The stick follows the finger from the first pixel, not after the drag threshold.
  data.useDragThreshold = false;
  Track(data);
}

void JoysctickDirection::OnDrag(PointerEventData& data) { Track(data); }

void JoysctickDirection::Track(const PointerEventData& data) {
  // Pointer events can arrive while the stick is off or lacks its parts; they change nothing.
  if (!isActiveAndEnabled() || !background || !handle) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(background.Get(), data.position, local)) return;
  const float length = local.Length();
  inputDirection = length <= 0.00001f ? Vector2{} : local / length;
  // The knob stops at the rim while the finger may go further. With range 100, a finger 50 to the
  // right puts the knob at 50 with strength 0.5; at 150 the knob stays at 100 with strength 1.
  handle->anchoredPosition = length > handleRange ? inputDirection * handleRange : local;
  const float strength = handleRange > 0 ? std::clamp(length / handleRange, 0.0f, 1.0f) : 0.0f;
  // The hero is normally found when its scene loads; one placed later is looked up on first touch.
  if (!player) FindPlayer();
  if (CharacterControls* hero = player.Get()) hero->SetPlayerInput(inputDirection, strength);
}

void JoysctickDirection::OnPointerUp(PointerEventData&) {
  inputDirection = {};
  if (handle) handle->anchoredPosition = {};
  // The hero keeps the last input it was given, so the zero has to be sent on release.
  if (CharacterControls* hero = player.Get()) hero->SetPlayerInput({}, 0);
}

void JoysctickDirection::OnDisable() {
  // A stick hidden while held lets go, so it never comes back pushed.
  if (inputDirection.SqrLength() > 0) {
    PointerEventData none;
    OnPointerUp(none);
  }
}

std::unique_ptr<UiBehaviour> JoysctickDirection::Clone() const {
  auto copy = std::make_unique<JoysctickDirection>();
  // The scene subscription is left out, because its token belongs to the original; the copy
  // subscribes in its own Awake.
  copy->background = background;
  copy->handle = handle;
  copy->player = player;
  copy->handleRange = handleRange;
  copy->handleRangeMultiplier = handleRangeMultiplier;
  return copy;
}

// The copied references still name the original's parts, so they are mapped to the cloned ones.
// The hero is no part of the stick and stays as it is.
void JoysctickDirection::RemapReferences(const UiCloneMap& map) {
  background = map.Map(background);
  handle = map.Map(handle);
}

}  // namespace game
