/*
 * Keeps a list of the enemies standing in the fire and burns them on a shared timer. Trigger
 * events add and remove entries, entry itself deals the first hit, and Update hits everyone listed
 * at each tick. Entries are weak references, so a dead enemy reads as empty.
 */
#include "game/characters/Spells/FireWallSpell.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

void FireWallSpell::Start() {
  engine::BoxCollider2D* box = GetComponent<engine::BoxCollider2D>();
  // A collider that came with the object keeps its own settings; only one added here is made a
  // trigger.
  if (!box) {
    box = gameObject().AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
  }
  hitBox = box;
  ScheduleOwnRemoval();
}

bool FireWallSpell::Holds(const engine::GameObject* target) const {
  return std::any_of(mobsInFire.begin(), mobsInFire.end(),
                     [&](const engine::Ref<engine::GameObject>& m) { return m.Get() == target; });
}

void FireWallSpell::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  engine::GameObject& target = other->gameObject();
  // Only enemies with a controller burn; a second collider of a listed enemy adds nothing.
  if (!target.CompareTag("Enemy") || !target.GetComponent<MobController>() || Holds(&target)) return;
  mobsInFire.emplace_back(&target);
  ApplySpellEffect(&target);
}

void FireWallSpell::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other) return;
  const engine::GameObject* target = &other->gameObject();
  std::erase_if(mobsInFire, [&](const engine::Ref<engine::GameObject>& m) { return m.Get() == target; });
}

void FireWallSpell::Update() {
  damageTimer += world().time().deltaTime;
  // The clock belongs to the wall, not the enemy: with a 1 s interval, an enemy entering at 0.9 s
  // is hit on entry and again about 0.1 s later.
  if (damageTimer < damageInterval) return;
  // A copy: a hit may end in a death that changes what the list should hold.
  std::vector<engine::Ref<engine::GameObject>> burning = mobsInFire;
  for (const engine::Ref<engine::GameObject>& mob : burning)
    if (mob && mob->activeInHierarchy()) ApplySpellEffect(mob.Get());
  std::erase_if(mobsInFire, [](const engine::Ref<engine::GameObject>& m) { return !m || !m->activeInHierarchy(); });
  damageTimer = 0;
}

}  // namespace game
