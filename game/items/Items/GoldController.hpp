#pragma once
// A gold pickup: pays its amount into the vault when the hero touches it, then goes.
#include "engine/core/GameObject.hpp"

namespace game {

class GoldController : public engine::Component {
 public:
  static constexpr const char* TemplatePath = "Prefabs/Items/Gold";
  // The gold-pickup template: a spinning coin with a trigger for the hero.
  static void RegisterTemplate();

  int amount = 0;

  bool collected() const { return collected_; }

 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool collected_ = false;
};

}  // namespace game
