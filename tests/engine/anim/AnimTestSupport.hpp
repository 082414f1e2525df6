#pragma once
// Helpers of the animator tests: a component that records the animation events it receives, and
// a small sheet cut into a sprite library the way the layered character cuts its sheets.
#include <string>
#include <vector>

#include "engine/core/Reflection.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteLibraryComponent.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "tests/support/EngineTest.hpp"

namespace animtest {

class EventRecorder : public engine::Component {
 public:
  std::vector<std::string> calls;
  engine::Animator* onHitSetTrigger = nullptr;  // optional reaction: set a trigger from inside an event

  void OnAttackAnimationEvent() {
    calls.push_back("OnAttackAnimationEvent");
    if (onHitSetTrigger) onHitSetTrigger->SetTrigger("Hit");
  }
  void Death() { calls.push_back("Death"); }
  void PlayFootstepSound() { calls.push_back("PlayFootstepSound"); }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& c : calls) n += c == name;
    return n;
  }

  const engine::TypeInfo* Type() const override {
    static const engine::TypeInfo info = engine::TypeBuilder<EventRecorder>()
                                             .Method("OnAttackAnimationEvent", &EventRecorder::OnAttackAnimationEvent)
                                             .Method("Death", &EventRecorder::Death)
                                             .Method("PlayFootstepSound", &EventRecorder::PlayFootstepSound)
                                             .Build();
    return &info;
  }
};

// The 14 sheet rows, bottom first, as the character sheets are laid out.
inline const std::vector<std::string>& SheetRows() {
  static const std::vector<std::string> rows = {"Death", "Block", "Fire2H", "Fire1H", "Shot",  "Slash", "Jab",
                                                "Push",  "Jump",  "Climb",  "Crawl",  "Run",   "Ready", "Idle"};
  return rows;
}

inline std::shared_ptr<engine::SpriteLibrary> SheetLibrary() {
  auto sheet = std::make_shared<engine::Texture>(256, 896, "TestSheet");
  return engine::SpriteLibrary::FromGrid(sheet, SheetRows(), 64, 64, {0.5f, 0.125f}, 16, "TestSheet");
}

}  // namespace animtest
