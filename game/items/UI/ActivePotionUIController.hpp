#pragma once
// The running timed potion's display: icon, name and a countdown "{mm}:{ss}". The running display
// is what ends an effect during play: at zero it asks the inventory to end it.
#include <cstdint>

#include "engine/core/GameObject.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PotionData;

class ActivePotionUIController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panelRoot;
  engine::Ref<engine::Image> potionIcon;
  engine::Ref<engine::Text> potionNameText;
  engine::Ref<engine::Text> timerText;
  const PotionData* currentPotion = nullptr;
  int64_t expirationTimeUnix = 0;
  bool isActive = false;

  void SetActivePotion(const PotionData* potion, int64_t newExpirationTimeUnix);
  void ClearActivePotion();
  void ClearUI();
  // One countdown step; runs every frame while active.
  void UpdateTimerDisplay();

  // "{0:D2}:{1:D2}": minutes within the hour, then seconds.
  static std::string FormatRemaining(int64_t remainingSeconds);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
