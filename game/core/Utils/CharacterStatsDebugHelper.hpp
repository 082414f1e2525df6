#pragma once
// Development overlay: reports every couple of seconds whether the hero's core managers exist.
// Reports nothing unless the development tools are on (DevelopmentBuild).
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace game {

class CharacterStatsDebugHelper : public engine::Component {
 public:
  bool enableDebugLogs = true;
  float debugUpdateInterval = 2;
  engine::Ref<engine::Text> debugText;
  float debugTimer = 0;

  // Builds the status text, shows it on `debugText` when assigned, and returns it.
  std::string CheckSystemsStatus();
  void ForceCheckSystems() { CheckSystemsStatus(); }
  void ForceUpdateEquipmentPanel();

 protected:
  void Update() override;
};

}  // namespace game
