#pragma once
// A chest on a battle level as the level generator and the hero see it: the generator marks the
// equipment chests and writes each chest's gold range; the hero opens a regular chest by walking
// into it, and it shows its open picture. What spills out (gold, resources, equipment, a potion)
// comes with the items subsystem; until then an opened chest gives nothing.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/items/Items/ChestSpriteSet.hpp"

namespace game {

class ChestController : public engine::Component {
 public:
  // The chest template the level generator and the arena create chests from.
  static constexpr const char* TemplatePath = "Prefabs/ChestPrefab";
  // Registers TemplatePath: a trigger box, a sprite and the three generated chest looks.
  static void RegisterTemplate();

  engine::Ref<engine::GameObject> effectGlow;
  int minGoldAmount = 10;
  int maxGoldAmount = 100;
  bool containsEquipment = false;
  std::vector<ChestSpriteSet> chestSpriteSets;
  engine::SpritePtr currentOpenChestSprite;
  engine::SpritePtr currentClosedChestSprite;
  bool isArenaChest = false;
  bool isOpened = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // Ignored by the arena chest.
  void SetContainsEquipment(bool hasEquipment);
  bool ContainsEquipment() const { return containsEquipment; }
  bool IsArenaChest() const { return isArenaChest; }

  const engine::TypeInfo* Type() const override;

 protected:
  // Picks one of the looks at random and shows it closed.
  void Awake() override;
  // A regular chest opens once, when the hero walks in.
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
