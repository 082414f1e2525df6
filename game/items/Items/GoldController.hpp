#pragma once
// A gold coin on the ground: after lying for half a second it pays its amount into the vault the
// moment the hero touches it (or is already standing on it), shows "+ amount" above itself, and goes.
#include <string>

#include "engine/core/GameObject.hpp"

namespace game {

class GoldController : public engine::Component {
 public:
  static constexpr const char* TemplatePath = "Prefabs/Items/Gold";
  // The gold-coin template: a spinning coin with a trigger for the hero.
  static void RegisterTemplate();
  // Seconds a coin lies before it can be collected.
  static constexpr float CollectDelay = 0.5f;

  // The floating-number template of the "+ {0}" text.
  std::string goldNumber = "Prefabs/GoldText";
  int amount = 0;
  bool canBeCollected = false;

  void EnableCollection() { canBeCollected = true; }
  bool collected() const { return collected_; }

  const engine::TypeInfo* Type() const override;

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;

 private:
  void TryCollect(engine::Collider2D* other);
  bool collected_ = false;
};

}  // namespace game
