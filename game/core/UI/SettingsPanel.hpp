#pragma once
// The settings window: a sound-effect and a music volume slider and a close button. Moving a slider
// sets and saves the audio manager's master volume at once; opening shows the stored volumes.
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace game {

class SettingsPanel : public engine::Component {
 public:
  // The first panel created (while it lives).
  static SettingsPanel* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Slider> soundSlider;
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Button> closeButton;

  void OpenPanel();
  void ClosePanel();
  bool IsOpen() const;
  // Shows the audio manager's volumes without raising the sliders' change events (so nothing saves).
  void InitializeSliders();
  void OnSoundVolumeChanged(float value);
  void OnMusicVolumeChanged(float value);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<SettingsPanel> instance_;
  engine::EventToken soundToken_ = 0, musicToken_ = 0, closeToken_ = 0;
};

}  // namespace game
