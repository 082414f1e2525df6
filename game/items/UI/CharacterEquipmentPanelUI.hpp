#pragma once
// The equipment window as the core sees it. The window comes with the items subsystem.
#include "engine/core/GameObject.hpp"

namespace game {

class CharacterEquipmentPanelUI : public engine::Component {
 public:
  virtual void ForceUpdateStatsDisplay() {}
};

}  // namespace game
