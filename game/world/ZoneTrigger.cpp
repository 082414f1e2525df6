/*
 * Turns the first player contact into one zone activation, once Initialize has supplied the
 * manager and the zone.
 */
#include "game/world/ZoneTrigger.hpp"

#include <utility>

#include "engine/physics/Collider2D.hpp"
#include "game/world/ZoneManager.hpp"

namespace game {

void ZoneTrigger::Initialize(ZoneManager* manager, std::shared_ptr<SpawnZone> zone) {
  zoneManager = manager;
  associatedZone = std::move(zone);
}

void ZoneTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (triggered || !other || !other->gameObject().CompareTag("Player")) return;
  ZoneManager* manager = zoneManager.Get();
  if (!manager || !associatedZone) return;
  // Set only after both checks pass, so an entry before binding does not use up the trigger.
  triggered = true;
  manager->ActivateZone(associatedZone);
}

}  // namespace game
