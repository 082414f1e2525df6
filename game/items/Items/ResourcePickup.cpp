/*
 * Pulls a resource towards a nearby hero and adds it to the ResourceManager once it is reached.
 * Start looks up the hero, Update handles the wait, the pull and the close-range pickup, and the
 * trigger event is a second way in; both meet in PickupResource, where collected_ lets only one
 * succeed. ResourcePickupPrefab turns a bare object into a working pickup by adding the parts it
 * lacks.
 */
#include "game/items/Items/ResourcePickup.hpp"

#include <cmath>

#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/art/EffectSound.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/art/WorldLabel.hpp"
#include "game/items/ResourceManager.hpp"

namespace game {

using engine::Vector3;

void ResourcePickup::Start() {
  if (engine::GameObject* hero = world().FindWithTag("Player")) playerTransform = hero;
}

void ResourcePickup::Update() {
  engine::GameObject* hero = playerTransform.Get();
  if (!hero || collected_) return;
  Vector3 at = transform().position();
  Vector3 target = hero->transform().position();
  float dx = target.x - at.x, dy = target.y - at.y;
  float d = std::sqrt(dx * dx + dy * dy);
  // Distance is measured in x and y only. Leaving the radius resets the wait and the pull, so a
  // returning hero has to stay near for the full delay again.
  if (d > pickupRadius) {
    attractionTimer = 0;
    isAttracting = false;
    return;
  }
  if (!isAttracting) {
    attractionTimer += engine::Time::deltaTime();
    if (attractionTimer >= delayBeforeAttraction) isAttracting = true;
  }
  if (isAttracting) {
    Vector3 delta = target - at;
    float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    float step = attractionSpeed * engine::Time::deltaTime();
    // Landing on the target when one step would reach it prevents overshooting, and it also avoids
    // dividing by a zero length. Otherwise the move is a fraction of the way: length 2 and step
    // 0.5 give 0.25 of delta.
    if (length <= step || length <= 0)
      transform().SetPosition(target);
    else
      transform().SetPosition(at + delta * (step / length));
  }
  // Uses the distance from before this frame's move, so a pull that closes the gap is collected on
  // a later update unless the trigger fires first.
  if (d < 0.5f) PickupResource();
}

void ResourcePickup::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other && other->CompareTag("Player")) PickupResource();
}

void ResourcePickup::PickupResource() {
  if (collected_) return;
  ResourceManager* manager = ResourceManager::Instance();
  if (!manager) return;  // stays on the ground
  // Set only once a manager exists, so without one later updates and contacts can try again.
  collected_ = true;
  Vector3 at = transform().position();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::EquipmentPickup, at);
  manager->AddResource(resourceType, amount);
  if (!pickupEffect.empty()) world().Instantiate(pickupEffect, at);
  if (!pickupSound.empty()) {
    // The sound gets its own object because the pickup is destroyed below; it is removed after two
    // seconds.
    engine::GameObject* sound = world().CreateObject("ResourcePickupSound");
    sound->transform().SetPosition(at);
    sound->AddComponent<EffectSound>()->clipPath = pickupSound;
    world().Destroy(sound, 2.0f);
  }
  if (const ResourceDatabase* db = manager->ResourceDB()) db->ShowPickupText(resourceType, at, amount);
  world().Destroy(&gameObject());
}

// Each part is added only if missing, so an object that already has its own sprite, collider or
// pickup settings keeps them. The default sprite and colour apply only to a renderer created here.
void ResourcePickupPrefab::Awake() {
  if (!GetComponent<engine::SpriteRenderer>()) {
    auto* renderer = gameObject().AddComponent<engine::SpriteRenderer>();
    if (defaultSprite) renderer->sprite = defaultSprite;
    renderer->color = defaultColor;
    renderer->sortingOrder = 6;
  }
  if (!GetComponent<engine::Collider2D>()) {
    auto* trigger = gameObject().AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(0.3f);
    trigger->SetIsTrigger(true);
  }
  if (!GetComponent<ResourcePickup>()) gameObject().AddComponent<ResourcePickup>();
}

void ResourcePickupPrefab::RegisterTemplates() {
  engine::Templates::Register(DefaultTemplatePath, [](engine::World& world) -> engine::GameObject* {
    engine::GameObject* go = world.CreateObject("ResourcePickup");
    go->transform().SetLocalScale({0.6f, 0.6f, 1});
    go->AddComponent<ResourcePickupPrefab>();
    return go;
  });
  engine::Templates::Register(NameTextTemplatePath, [](engine::World& world) -> engine::GameObject* {
    engine::GameObject* go = world.CreateObject("ResourceNameText");
    go->AddComponent<WorldLabel>()->fontSize = 16;
    return go;
  });
}

}  // namespace game
