/*
 * Binds two volume sliders and a close button to the audio manager. Values flow out through the
 * sliders' change listeners and come back through InitializeSliders, on enable and again at Start.
 * Opening and closing switch the panel object and report the same state to OpenWindows, so both
 * should go through these methods.
 */
#include "game/core/UI/SettingsPanel.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/OpenWindows.hpp"

namespace game {

void SettingsPanel::Awake() {
  // A second panel stays alive and keeps its own listeners; it is just not the one Instance()
  // returns.
  instance_.ClaimIfFree(*this);
  engine::Ref<SettingsPanel> self = this;
  if (soundSlider)
    soundToken_ = soundSlider->onValueChanged.AddListener([self](float v) {
      if (self) self->OnSoundVolumeChanged(v);
    });
  if (musicSlider)
    musicToken_ = musicSlider->onValueChanged.AddListener([self](float v) {
      if (self) self->OnMusicVolumeChanged(v);
    });
  if (!closeButton) {
    engine::Log::Warning("SettingsPanel: Кнопка закрытия (closeButton) не назначена в инспекторе!", &gameObject());
    return;
  }
  closeToken_ = closeButton->onClick.AddListener([self] {
    if (self) self->ClosePanel();
  });
}

void SettingsPanel::Start() {
  if (!AudioManager::Instance())
    engine::Log::Error("SettingsPanel: AudioManager.Instance не найден! Панель не будет работать корректно.",
                       &gameObject());
  else
    InitializeSliders();
  // The panel starts hidden whether or not an audio manager was found.
  ClosePanel();
}

void SettingsPanel::OnEnable() {
  // Stays silent without an audio manager; Start reports that case.
  if (AudioManager::Instance()) InitializeSliders();
}

void SettingsPanel::OnDestroy() {
  if (soundSlider) soundSlider->onValueChanged.RemoveListener(soundToken_);
  if (musicSlider) musicSlider->onValueChanged.RemoveListener(musicToken_);
  if (closeButton) closeButton->onClick.RemoveListener(closeToken_);
  instance_.Release(*this);
}

void SettingsPanel::OpenPanel() {
  // With no panel nothing becomes visible, so the window must not be reported as open. ClosePanel
  // reports closed even then, which leaves no stale entry.
  if (!panel) return;
  panel->SetActive(true);
  OpenWindows::SetOpen(*this, true);
}

void SettingsPanel::ClosePanel() {
  if (panel) panel->SetActive(false);
  OpenWindows::SetOpen(*this, false);
}

bool SettingsPanel::IsOpen() const { return panel && panel->activeSelf(); }

void SettingsPanel::InitializeSliders() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (soundSlider) soundSlider->SetValueWithoutNotify(audio->masterSfxVolume);
  if (musicSlider) musicSlider->SetValueWithoutNotify(audio->masterMusicVolume);
}

void SettingsPanel::OnSoundVolumeChanged(float value) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetSfxVolume(value);
}

void SettingsPanel::OnMusicVolumeChanged(float value) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(value);
}

}  // namespace game
