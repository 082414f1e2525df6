#pragma once
// The talent manager as the core sees it. Its talent logic comes with the talent system; until
// then no instance exists and callers take their "manager missing" path.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

class TalentManager : public engine::Component {
 public:
  static TalentManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }

  // The vault reports that talent points were loaded or changed.
  virtual void NotifyTalentPointsLoadedFromVault() {}

  // Raised once the talents and their stored levels are loaded.
  engine::Event<> OnTalentsInitialized;
  virtual int TalentCount() const { return 0; }
  virtual bool IsFullyInitializedAndProgressLoaded() const { return false; }
  // Applies the effects of every unlocked talent to their receivers (the hero's stats among them).
  virtual void ApplyAllUnlockedTalentEffects() {}
  // Whether the talent of that id is unlocked (none is before the talent system exists).
  virtual bool IsTalentUnlocked(const std::string& /*talentId*/) const { return false; }

 protected:
  static inline engine::Ref<TalentManager> instance_;
};

}  // namespace game
