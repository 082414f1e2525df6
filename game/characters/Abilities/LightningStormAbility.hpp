#pragma once
// Lightning storm (index 16): for the hero's lightningStormDuration, strikes land at random around
// the hero three times a second, each hurting the enemies it touches and making them take more
// damage for a while.
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace game {

class LightningStormAbility : public IAbility, public std::enable_shared_from_this<LightningStormAbility> {
 public:
  static constexpr int Index = 16;
  static constexpr const char* StrikeSortingLayer = "Foreground";
  static constexpr int StrikeSortingOrder = 100;
  static constexpr float StrikeZ = -0.5f;
  static constexpr float StrikeLifetime = 1.0f;

  LightningStormAbility(CharacterControls& controller, std::string lightningPrefab);
  void Activate(CharacterControls& controller) override;

  bool IsStorming() const { return _stormCoroutine.IsRunning(); }
  int StrikeCount() const { return _strikes; }

 private:
  static engine::Routine StormRoutine(std::shared_ptr<LightningStormAbility> self, engine::Ref<CharacterControls> hero);
  void Strike(CharacterControls& controller, engine::Vector3 at);

  float _radius = 4;
  float _strikeInterval = 1.0f / 3.0f;
  float _strikeHitRadius = 1.5f;
  engine::Ref<CharacterControls> _controller;
  std::string _lightningPrefab;
  engine::RoutineHandle _stormCoroutine;
  int _strikes = 0;  // strikes of the running (or last) storm
};

}  // namespace game
