#include "game/allies/HealerCalledMob.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Character.hpp"

namespace game {

const engine::TypeInfo* HealerCalledMob::Type() const {
  static const engine::TypeInfo info = engine::TypeBuilder<HealerCalledMob>(BaseCalledMob::Type())
                                           .Field("healTimer", &HealerCalledMob::healTimer)
                                           .Field("healAmount", &HealerCalledMob::healAmount)
                                           .Build();
  return &info;
}

BaseCharacterController* HealerCalledMob::FindHealTarget() const {
  BaseCharacterController* best = nullptr;
  float bestRatio = 1;
  const engine::Vector2 self = transform().position().xy();
  auto consider = [&](engine::GameObject* go) {
    BaseCharacterController* body = LiveCharacter(go);
    if (!body || body->maxHP <= 0) return;
    if (engine::Vector2::Distance(self, go->transform().position().xy()) > healRange) return;
    float ratio = body->hp / body->maxHP;
    if (ratio < bestRatio) best = body, bestRatio = ratio;
  };
  consider(player.Get());
  for (BaseCalledMob* ally : world().FindAll<BaseCalledMob>()) consider(&ally->gameObject());
  return best;
}

void HealerCalledMob::Update() {
  BaseCalledMob::Update();
  if (preDeath || !player) return;
  if (healTimer > 0) {
    healTimer -= engine::Time::deltaTime();
    return;
  }
  BaseCharacterController* target = FindHealTarget();
  if (!target) return;
  healTimer = healCooldown;
  UpdateFacingDirection(&target->gameObject());
  if (Character* c = character.Get()) c->SetTrigger("Heal");
  target->TakeHeal(healAmount, "HealerDirect");
  ++healsGiven;
}

}  // namespace game
