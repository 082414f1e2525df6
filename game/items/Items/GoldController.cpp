#include "game/items/Items/GoldController.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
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

void GoldController::OnTriggerEnter2D(engine::Collider2D* other) {
  // Two hero colliders entering in one step must not pay twice.
  if (collected_ || !other || !other->CompareTag("Player")) return;
  collected_ = true;
  if (amount > 0) Vault::PlusGold(amount);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCoinPickup();
  world().Destroy(&gameObject());
}

}  // namespace game
