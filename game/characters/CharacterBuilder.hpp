#pragma once
// Composes a layered character's sprite sheet from thirteen part strings (one per body layer:
// picture name, optional tint, optional hue/saturation/value shifts), cuts it into the 14 x 4
// animation frames and hands them to the character's sprite library, so one animator plays any
// look. Finished looks are kept in a process-wide cache keyed by the preset name, or for the hero
// by its thirteen parts, so each look is composed once.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/SpriteLibraryComponent.hpp"
#include "engine/render/Texture.hpp"
#include "game/characters/CharacterCacheData.hpp"
#include "game/characters/SpriteCollection.hpp"

namespace game {

class CharacterBuilder : public engine::Component {
 public:
  // The picture set; the game's collection is taken when none is given.
  std::shared_ptr<game::SpriteCollection> SpriteCollection;

  // One part string per layer; empty shows nothing on that layer.
  std::string Head = "Human";
  std::string Ears = "Human";
  std::string Eyes = "Human";
  std::string Body = "Human";
  std::string Hair;
  std::string Armor;
  std::string Helmet;
  std::string Weapon;
  std::string Shield;
  std::string Cape;
  std::string Back;
  std::string Mask;
  std::string Horns;

  // Where the frames go; found on this object or below when the template leaves it unset.
  engine::Ref<engine::SpriteLibraryComponent> SpriteLibrary;

  // The name of the last preset applied by SetMob; empty for the hero and for NPCs.
  std::string currentMobName;

  // Look -> composed sheet, frames and library, shared by every builder for the whole run. Enemy
  // and ally looks stay; the hero's looks ("PlayerConfig_" keys) are limited to the most recently
  // used maxHeroLooks, since every equipment combination would otherwise keep a sheet forever.
  static inline std::unordered_map<std::string, CharacterCacheData> characterCache;
  static constexpr size_t kMaxHeroLooks = 16;
  static inline size_t maxHeroLooks = kMaxHeroLooks;

  // The composed sheet of the current look (none before the first rebuild).
  const std::shared_ptr<engine::Texture>& Texture() const { return texture_; }
  // Frame key ("Idle_0" .. "Death_3") -> frame of the current look.
  const CharacterSprites& Sprites() const;

  // Records the preset name, applies that preset's parts (a name outside the table changes none
  // but still keys the cache) and rebuilds.
  void SetMob(std::string_view name);
  // Makes the current parts' sheet, frames and library current, from the cache when it has them.
  // `changed` names the one layer just edited (others may reuse their last pixels); empty or
  // null recomputes every layer.
  void Rebuild(std::string_view changed = {});
  void Rebuild(std::nullptr_t) { Rebuild(std::string_view{}); }

  // The cache key of the current parts.
  std::string CacheKey() const;
  // The field of that name ("Head" .. "Horns"), none for another name.
  std::string* Part(std::string_view field);
  static const std::vector<std::string>& PartFields();
  // The sheet rows, bottom first, which are also the animation clip categories.
  static const std::vector<std::string>& SheetRows();

  // Sheets composed since the last Reset (cache misses), for tests and benchmarks.
  static int ComposedCount() { return composed_; }
  // Empties the cache and the counters and restores the hero-look limit.
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 protected:
  void Awake() override;

 private:
  using Pixels = std::vector<engine::Color32>;

  bool Compose(game::SpriteCollection& collection, std::string_view changed, const std::string& key,
               std::shared_ptr<engine::Texture>& sheet, CharacterSprites& frames);
  const Pixels* LayerPixels(game::SpriteCollection& collection, std::string_view layer, const std::string& part,
                            const Pixels* mask, std::string_view changed);
  void AssignLibrary(const std::shared_ptr<const engine::SpriteLibrary>& asset);
  static void TouchHeroLook(const std::string& key);

  std::shared_ptr<engine::Texture> texture_;
  std::shared_ptr<const CharacterSprites> _sprites;
  bool warnedNoCollection_ = false;

  static inline std::list<std::string> heroLooks_;  // most recently used first
  static inline int composed_ = 0;
};

}  // namespace game
