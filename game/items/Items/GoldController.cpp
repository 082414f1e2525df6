/*
 * Holds a coin back for a moment, then pays it out on the first contact with the hero. Start
 * schedules EnableCollection by name, and the enter and stay events both feed TryCollect, which
 * refuses until that call has set canBeCollected. The amount is read at the moment of payment, so
 * whoever creates the coin can set it after creation.
 */
#include "game/items/Items/GoldController.hpp"

#include <optional>
#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/FloatingTextPrefab.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/core/Vault.hpp"

namespace game {

void GoldController::RegisterTemplate() {
  engine::Templates::Register(TemplatePath, [](engine::World& world) -> engine::GameObject* {
    engine::GameObject* go = world.CreateObject("Gold");
    go->SetActive(false);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = EffectArt::Get("Effects/GoldCoin");
    r->sortingOrder = 6;
    // A picture with a single frame stays a plain sprite. The animation must not destroy the
    // object when it ends, because the coin has to wait for the hero.
    if (EffectArt::FrameCount("Effects/GoldCoin") > 1) {
      auto* animation = go->AddComponent<EffectAnimation>();
      animation->pictureName = "Effects/GoldCoin";
      animation->destroyWhenDone = false;
    }
    auto* trigger = go->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(0.4f);
    trigger->SetIsTrigger(true);
    go->AddComponent<GoldController>();
    go->SetActive(true);
    return go;
  });
}

// Invoke in Start finds the method through this table, so the name here and the string there must
// stay the same.
const engine::TypeInfo* GoldController::Type() const {
  static const engine::TypeInfo info =
      engine::TypeBuilder<GoldController>().Method("EnableCollection", &GoldController::EnableCollection).Build();
  return &info;
}

void GoldController::Start() { Invoke("EnableCollection", CollectDelay); }

void GoldController::OnTriggerEnter2D(engine::Collider2D* other) { TryCollect(other); }

// A hero already standing on the coin when the delay ends causes no new enter event; the stay
// event collects it then.
void GoldController::OnTriggerStay2D(engine::Collider2D* other) { TryCollect(other); }

void GoldController::TryCollect(engine::Collider2D* other) {
  // Two hero colliders touching in one step must not pay twice.
  if (collected_ || !canBeCollected || !other || !other->CompareTag("Player")) return;
  collected_ = true;
  Vault::PlusGold(amount);
  const engine::Vector3 at = transform().position();
  if (std::optional<FloatingTextPrefab> text = FloatingTextPrefab::Load(goldNumber))
    text->Spawn({at.x, at.y + 1, 0}, "+ " + std::to_string(amount));
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCoinPickup();
  world().Destroy(&gameObject());
}

}  // namespace game
