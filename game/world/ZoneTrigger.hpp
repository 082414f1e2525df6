#pragma once
// The trigger box of one spawn zone (the level generator binds it with Initialize): the hero's first
// entry wakes the zone through its zone manager.
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/world/SpawnZone.hpp"
#include "game/world/ZoneManager.hpp"

namespace game {

class ZoneTrigger : public engine::Component {
 public:
  engine::Ref<ZoneManager> zoneManager;
  std::shared_ptr<SpawnZone> associatedZone;
  // Set at the first valid entry; later entries do nothing.
  bool triggered = false;

  // Binds the trigger to its manager and zone.
  void Initialize(ZoneManager* manager, std::shared_ptr<SpawnZone> zone);

 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
