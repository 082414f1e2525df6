#pragma once
// The live picture of the hero in the inventory window: a camera that draws the hero once into a
// texture each time the window opens or the equipment changes.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Camera;
class RawImage;
}  // namespace engine

namespace game {

class Character;
class CharacterControls;

class CharacterPreviewUpdater : public engine::Component {
 public:
  engine::Ref<engine::Camera> previewCamera;
  engine::Ref<engine::RawImage> targetRawImage;
  engine::Ref<CharacterControls> playerCharacterControls;
  engine::Vector3 cameraOffset{0, 0, -10};
  float cameraSize = 1.5f;
  bool isPanelVisible = false;
  engine::Ref<Character> playerCharacter;

  void ShowPanel();
  void HidePanel();
  void RequestPreviewUpdate();
  void UpdatePreview();
  // Frames drawn into the picture so far.
  int framesRendered() const { return framesRendered_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool FindPlayer();

  bool renderPending_ = false;
  int framesRendered_ = 0;
};

}  // namespace game
