/*
 * Scales named float fields on a component for a limited time and puts the old values back. Apply
 * stores one record per component and field in changes_ and writes the scaled value; Update and
 * OnDisable end records through Restore, which writes the base back only where the field still
 * holds what Apply wrote.
 */
#include "game/characters/Abilities/SummonBuffModifier.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

// The result points into changes_, so it holds only until the next Apply or Update changes the
// list. A record whose component is gone yields null and matches nothing.
const SummonBuffModifier::Change* SummonBuffModifier::Find(const engine::Component& component,
                                                           std::string_view field) const {
  for (const Change& c : changes_)
    if (c.component.Get() == &component && c.field == field) return &c;
  return nullptr;
}

bool SummonBuffModifier::IsBuffing(const engine::Component& component, std::string_view field) const {
  return Find(component, field) != nullptr;
}

std::optional<float> SummonBuffModifier::BaseValue(engine::Component& component, std::string_view field) const {
  if (const Change* c = Find(component, field)) return c->base;
  return component.GetFloatField(field);
}

// Base 10 with factor 1.5 until 8 writes 15; a second call with factor 2 until 6 writes 20, not
// 30, and the end stays 8.
bool SummonBuffModifier::Apply(engine::Component& component, std::string_view field, float factor, double until) {
  std::optional<float> current = component.GetFloatField(field);
  if (!current) return false;
  auto it = std::find_if(changes_.begin(), changes_.end(),
                         [&](const Change& c) { return c.component.Get() == &component && c.field == field; });
  if (it != changes_.end() && *current != it->written) {
    // Someone else (a level-up, a re-initialisation) set the field meanwhile: that is the new base.
    it->base = *current;
  }
  if (it == changes_.end()) {
    changes_.push_back({&component, std::string(field), *current, *current, until});
    it = changes_.end() - 1;
  }
  it->written = it->base * factor;
  it->until = std::max(it->until, until);
  component.SetFloatField(field, it->written);
  return true;
}

void SummonBuffModifier::Restore(const Change& change) {
  engine::Component* c = change.component.Get();
  if (!c) return;
  // A field someone else has set since keeps that value.
  if (std::optional<float> now = c->GetFloatField(change.field); now && *now == change.written)
    c->SetFloatField(change.field, change.base);
}

void SummonBuffModifier::Update() {
  const double now = world().time().time;
  // A record whose component has gone is dropped without a restore, as there is no field left to
  // write.
  std::erase_if(changes_, [&](const Change& c) {
    if (!c.component) return true;
    if (now < c.until) return false;
    Restore(c);
    return true;
  });
}

void SummonBuffModifier::OnDisable() {
  for (const Change& c : changes_) Restore(c);
  changes_.clear();
}

}  // namespace game
