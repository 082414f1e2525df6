#pragma once
// Every sound effect of the game, synthesised, and the catalogue that tells the audio manager
// which clips belong to which key or list, how loud, how often and how many at once.
#include <string>
#include <utility>
#include <vector>

#include "tools/sounds/Clip.hpp"

namespace tools::sounds {

struct SfxClip {
  std::string name;  // file stem under sfx/
  Clip clip;
};

struct SfxEntry {
  enum class Kind { SoundType, List, Extra };
  Kind kind = Kind::Extra;
  std::string name;    // SoundType name, list field name, or extra name
  int typeValue = -1;  // the SoundType number; -1 for lists and extras
  std::vector<std::string> clips;
  float volume = 1.0f;
  float cooldown = 0.1f;
  int maxInstances = 5;
  std::string use;  // one line for the maintainer
};

class SfxLibrary {
 public:
  explicit SfxLibrary(int sampleRate);

  void Build();

  const std::vector<SfxClip>& Clips() const { return clips_; }
  const std::vector<SfxEntry>& Entries() const { return entries_; }
  // ResourceType name -> clip name, for each resource kind's pickup sound.
  const std::vector<std::pair<std::string, std::string>>& ResourcePickups() const { return resourcePickups_; }

 private:
  std::vector<std::string> AddVariants(const std::string& base, int count, Clip (SfxLibrary::*make)(int));
  std::string AddOne(const std::string& name, Clip clip);
  void Entry(SfxEntry::Kind kind, const std::string& name, int typeValue, std::vector<std::string> clips,
             float volume, float cooldown, int maxInstances, const std::string& use);

  Clip BowShot(int variant);
  Clip SwordSwing(int variant);
  Clip Footstep(int variant);
  Clip Staff(int variant);
  Clip FireExplosion(int variant);
  Clip Death(int variant);
  Clip QuickHeal(int variant);
  Clip Chest(int variant);
  Clip EquipmentPickup(int variant);
  Clip SpawnAllies(int variant);
  Clip SpawnEnemy(int variant);
  Clip LevelUp(int variant);
  Clip QuestCompleted(int variant);
  Clip DeathCharacter(int variant);
  Clip LevelComplete(int variant);
  Clip Coin(int variant);
  Clip UiOpen(int variant);
  Clip Click(int variant);
  Clip Positive(int variant);
  Clip Hit(int variant);
  Clip Hurt(int variant);
  Clip Block(int variant);
  Clip Dodge(int variant);
  Clip Error(int variant);
  Clip Toast(int variant);
  Clip LevelUpFanfare(int variant);
  Clip Typewriter(int variant);
  Clip ResourcePickup(int variant);

  int rate_;
  std::vector<SfxClip> clips_;
  std::vector<SfxEntry> entries_;
  std::vector<std::pair<std::string, std::string>> resourcePickups_;
};

}  // namespace tools::sounds
