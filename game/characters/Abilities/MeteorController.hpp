#pragma once
// A falling meteor: it drops straight onto the point where its target stood at launch and bursts
// there, hurting every character of the blast's layers except its owner. It removes itself on
// impact; the explosion picture lives three seconds.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class MeteorController : public engine::Component {
 public:
  static constexpr float ExplosionLifetime = 3;
  // The picture is drawn falling to the bottom-right; this turn makes it fall straight down.
  static constexpr float FallRotation = -45;

  engine::Vector3 targetPosition;
  std::string explosionPrefab;
  float explosionRadius = 0;
  float damage = 0;
  int enemyLayerMask = 0;
  engine::Ref<engine::GameObject> owner;
  float speed = 10;
  bool initialized = false;
  float destroyDistanceThreshold = 0.5f;
  std::string sortingLayerName = "Default";
  int sortingOrder = 40;

  void Initialize(engine::Vector3 targetPos, const std::string& explosionFxPrefab, float radius, float dmg,
                  int enemiesMask, engine::GameObject* meteorOwner);

  // Gives every particle renderer below `root` (inactive ones too) the layer and order; a layer
  // the engine does not know falls back to "Default".
  static void SortParticles(engine::GameObject& root, const std::string& layerName, int order);

 protected:
  void Update() override;

 private:
  void Explode();
};

}  // namespace game
