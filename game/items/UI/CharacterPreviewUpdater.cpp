/*
 * Draws a still of the hero into a UI picture on request. ShowPanel and RequestPreviewUpdate lead
 * to UpdatePreview, which places the camera, sets its layers, plays the idle animation and marks a
 * render as pending; LateUpdate then renders once and turns the camera object off again. Several
 * requests before the same LateUpdate thus give one render, and HidePanel cancels a pending one.
 */
#include "game/items/UI/CharacterPreviewUpdater.hpp"

#include <vector>

#include "engine/core/World.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/ui/RawImage.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"

namespace game {

bool CharacterPreviewUpdater::FindPlayer() {
  CharacterControls* hero = world().FindFirst<CharacterControls>();
  playerCharacterControls = hero;
  playerCharacter = hero ? hero->gameObject().GetComponentInChildren<Character>(true) : nullptr;
  return hero && playerCharacter;
}

void CharacterPreviewUpdater::Start() {
  if (!previewCamera || !targetRawImage) {
    SetEnabled(false);
    return;
  }
  FindPlayer();
  previewCamera->orthographicSize = cameraSize;
  previewCamera->gameObject().SetActive(false);
}

void CharacterPreviewUpdater::ShowPanel() {
  // The hero of an earlier scene is gone after a load: the picture follows the current one.
  if (!playerCharacterControls || !playerCharacter) FindPlayer();
  // Without a hero nothing is shown, and isPanelVisible is left as it was.
  if (!playerCharacterControls || !playerCharacter) return;
  isPanelVisible = true;
  if (engine::RawImage* picture = targetRawImage.Get()) picture->SetEnabled(true);
  UpdatePreview();
}

void CharacterPreviewUpdater::HidePanel() {
  isPanelVisible = false;
  if (engine::RawImage* picture = targetRawImage.Get()) picture->SetEnabled(false);
  if (engine::Camera* camera = previewCamera.Get()) camera->gameObject().SetActive(false);
  renderPending_ = false;
}

void CharacterPreviewUpdater::RequestPreviewUpdate() {
  if (isPanelVisible && playerCharacterControls && playerCharacter) UpdatePreview();
}

void CharacterPreviewUpdater::UpdatePreview() {
  engine::Camera* camera = previewCamera.Get();
  CharacterControls* hero = playerCharacterControls.Get();
  Character* character = playerCharacter.Get();
  if (!camera || !hero || !character) return;
  // A camera parented under the hero already moves with it, so just a free one is placed at the
  // hero's position plus the offset.
  if (!camera->transform().IsChildOf(&hero->transform())) {
    const engine::Vector3 at = hero->transform().position();
    camera->transform().SetPosition({at.x + cameraOffset.x, at.y + cameraOffset.y, at.z + cameraOffset.z});
  }
  // The camera sees the layers the hero's parts are drawn on (its body is a child object).
  uint32_t mask = 0;
  std::vector<engine::Transform*> open{&hero->transform()};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    // Each layer sets one bit: layers 0 and 8 give 1 + 256 = 257. The range test keeps the shift
    // within the 32 bits of the mask.
    if (const int layer = t->gameObject().layer; layer >= 0 && layer < 32) mask |= 1u << layer;
    for (engine::Transform* child : t->children()) open.push_back(child);
  }
  // With no usable layer the camera keeps the mask it had.
  if (mask) camera->cullingMask = mask;
  if (engine::Animator* animator = character->Animator.Get()) animator->Play("Idle", 0);
  camera->gameObject().SetActive(true);
  renderPending_ = true;
}

void CharacterPreviewUpdater::LateUpdate() {
  if (!renderPending_) return;
  // Dropped first, so a lost camera does not leave the request waiting.
  renderPending_ = false;
  engine::Camera* camera = previewCamera.Get();
  if (!camera) return;
  if (world().GetModule<engine::RenderModule>()) camera->Render();
  ++framesRendered_;
  camera->gameObject().SetActive(false);
}

}  // namespace game
