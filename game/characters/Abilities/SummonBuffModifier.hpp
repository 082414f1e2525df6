#pragma once
// Timed changes the summon buff makes to an ally's numbers, kept on the ally itself. Each changed
// field remembers the value it had before the first buff (its base): an overlapping buff writes
// base x its own factor and extends the end, so buffs never compound, and when the last one ends
// the field gets its base back exactly. Fields are read and written by name (the component's
// named-field table).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class SummonBuffModifier : public engine::Component {
 public:
  // Sets `field` of `component` to base x factor until the scaled time `until`. False when the
  // component has no float field of that name.
  bool Apply(engine::Component& component, std::string_view field, float factor, double until);
  // The value the field had before the running buff, or its current value when none runs.
  std::optional<float> BaseValue(engine::Component& component, std::string_view field) const;
  bool IsBuffing(const engine::Component& component, std::string_view field) const;
  bool HasActiveChanges() const { return !changes_.empty(); }

 protected:
  void Update() override;
  // An ally switched off (killed or returned to its pool) gets its bases back at once: its own
  // re-initialisation decides its numbers from then on, and no late restore overwrites them.
  void OnDisable() override;

 private:
  struct Change {
    engine::Ref<engine::Component> component;
    std::string field;
    float base = 0;
    float written = 0;
    double until = 0;
  };
  void Restore(const Change& change);
  const Change* Find(const engine::Component& component, std::string_view field) const;
  std::vector<Change> changes_;
};

}  // namespace game
