#pragma once
// A crafting resource lying in the world: it drifts to the hero once the hero has stayed near it
// for a moment, and is collected on touch.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "game/items/Data/ResourceType.hpp"

namespace engine {
class Transform;
}

namespace game {

class ResourcePickup : public engine::Component {
 public:
  ResourceType resourceType = ResourceType::Iron_Ore;
  int amount = 1;
  float pickupRadius = 1.5f;
  float attractionSpeed = 5;
  float delayBeforeAttraction = 0.5f;
  std::string pickupEffect;  // template path; empty for none
  std::string pickupSound;   // clip path; empty for none
  bool isAttracting = false;
  engine::Ref<engine::GameObject> playerTransform;
  float attractionTimer = 0;

  // Pays the resource (once) and removes the pickup; nothing without a resource manager.
  void PickupResource();
  bool collected() const { return collected_; }

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool collected_ = false;
};

// Completes a bare pickup template when it is created: a sprite, a trigger and the pickup.
class ResourcePickupPrefab : public engine::Component {
 public:
  static constexpr const char* DefaultTemplatePath = "Prefabs/Items/ResourcePickup";
  static constexpr const char* NameTextTemplatePath = "Prefabs/Items/ResourceNameText";
  // The default pickup and the name label above it.
  static void RegisterTemplates();

  engine::SpritePtr defaultSprite;
  engine::Color defaultColor{1, 1, 1, 1};

 protected:
  void Awake() override;
};

}  // namespace game
