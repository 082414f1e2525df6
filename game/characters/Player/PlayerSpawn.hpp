#pragma once
// The hero's spawn marker: in a battle the level generator places the hero through it; in every
// other scene the hero stands on the marker's spawn point.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class PlayerSpawn : public engine::Component {
 public:
  // The first marker created; later ones stay in the scene unregistered.
  static PlayerSpawn* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> spawnPosition;  // where the hero stands outside battles
  engine::Ref<engine::GameObject> player;         // the hero's object

  // In the scene "Battle" the hero moves to `position`; elsewhere to the spawn point.
  void SpawnPlayer(engine::Vector3 position);
  // Bound to a scene button: asks the game manager for the Hub scene, despite its name.
  void LoadBattleScene();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<PlayerSpawn> instance_;
};

}  // namespace game
