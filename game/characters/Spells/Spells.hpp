#pragma once
// The spell spawner of a battle scene: it holds the spell templates and creates whirlwinds, fire
// walls, shields, healing auras and spikes for the hero's dispatch and for the allies. The first
// spawner is the instance; a later one stays inert while the first lives. Every request whose
// template is missing logs and does nothing.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class CharacterControls;

class Spells : public engine::Component {
 public:
  static Spells* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // Template paths (authored with the scene).
  std::string whirlwindPrefab;
  std::string fireWallPrefab;
  std::string shieldPrefab;
  std::string healingAuraPrefab;
  std::string rainArrowPrefab;  // read only by the archer ally; empty: the archer rains nothing
  std::string spikesPrefab;
  engine::Ref<engine::GameObject> player;  // the object tagged "Player"
  int groundLayerMask = 0;                 // copied from the hero

  // A whirlwind at `position` moving along `direction` (normalised; a near-zero one becomes zero
  // and the whirlwind picks the player's facing). Starts the cooldown of index 1 on `hero`.
  engine::GameObject* SpawnSpellWhirlWind(CharacterControls* hero, float damage, float duration, float moveSpeed,
                                          engine::Vector3 position, engine::Vector2 direction);
  engine::GameObject* SpawnFireWall(float damage, float duration, engine::Vector3 position);
  // The shield on the player for 10 s.
  engine::GameObject* SpawnShield();
  // The shield on `target` (none: the player). Refused (none) when the target has no character
  // base, no centre point, or a shield already.
  engine::GameObject* SpawnShield(float duration, engine::GameObject* target);
  engine::GameObject* SpawnHealingAura(float duration, engine::Vector3 position, float healRatePerSecond);
  engine::GameObject* SpawnSpikes(float damage, engine::Vector3 position, engine::Vector2 direction);

  // The player object, looked up again when the stored one is gone.
  engine::GameObject* Player();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Logs and answers false for a missing template, so no request instantiates nothing.
  bool CanSpawn(const std::string& path, const char* what) const;
  float PlayerRotation();

  static inline FirstInstance<Spells> instance_;
};

}  // namespace game
