/*
 * Prepares a repeatable battle for the drawn benchmarks. StartThrowawayGame comes first, because
 * it resets the static state and then fills it again with names, folders, key and fixed seeds.
 * Once a world is running, FinishTutorial ends the tutorial through its manager, and
 * PlaceEnemiesInView reads the generated floor around the hero and spawns the crowd on it.
 * Problems in placing come back as text for the caller to report.
 */
#include "bench/support/BattleBench.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/ScratchFolder.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/content/GameInfo.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/enemies/MobController.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/LevelGenerator.hpp"

namespace benchsupport {

using namespace engine;

std::filesystem::path StartThrowawayGame(const std::string& name) {
  StaticState::ResetAll();
  game::RegisterGameNames();
  Log::SetMinimumLevel(LogLevel::Error);
  const auto dir = bench::ScratchFolder(name);
  std::filesystem::create_directories(dir);
  UserData::SetFolder(dir.string());
  PreferencesStore::Open(dir / "preferences.json");
  game::EncryptionHelper::Configure("0123456789abcdef0123456789ABCDEF", "fedcba9876543210");
  GameServices::SetInstance(std::make_unique<FakeGameServices>());
  Random::Seed(3);
  ShuffleRandom::Seed(3);  // the level generator's shuffles draw from it
  return dir;
}

void FinishTutorial() {
  if (auto* tutorial = game::TutorialManager::Instance()) {
    tutorial->CompleteTutorial(true);
    tutorial->CleanupUI();
  }
}

std::string PlaceEnemiesInView(World& world, int enemies) {
  auto* generator = world.FindFirst<game::LevelGenerator>();
  GameObject* hero = world.FindWithTag("Player");
  if (!generator || !hero) return "the battle has no level or no hero";
  const Vector3 at = hero->transform().position();
  std::vector<Vector3> floor;
  for (const auto& c : generator->groundPositions.cells()) {
    Vector3 p = generator->groundTilemap->CellToWorld(c);
    // One depth for every candidate, whatever depth the tilemap has.
    p.z = 0;
    // A cell 17 across and 9 up is kept, one 18 across is not; cells within 2 of the hero stay
    // clear.
    if (std::abs(p.x - at.x) < 18 && std::abs(p.y - at.y) < 10 && Vector3::Distance(p, at) > 2) floor.push_back(p);
  }
  // Cells at equal distance keep the order of cells().
  std::stable_sort(floor.begin(), floor.end(), [&](const Vector3& a, const Vector3& b) {
    return Vector3::Distance(a, at) < Vector3::Distance(b, at);
  });
  if (floor.empty()) return "no floor in view of the hero";
  static const char* kKinds[] = {"Goblin",    "Merman",   "Skeleton", "Furry",
                                 "Skeleton2", "Werewolf", "Lizzard",  "Vampire"};
  int placed = 0;
  for (int i = 0; i < enemies; ++i) {
    // With 10 cells and 12 enemies, the last two return to cells 0 and 1, shifted right and down.
    Vector3 p = floor[static_cast<size_t>(i) % floor.size()];
    if (static_cast<size_t>(i) >= floor.size()) p += Vector3{0.3f, -0.25f, 0};
    GameObject* enemy = world.Instantiate(game::EnemyTemplates::KindPath(kKinds[i % 8]), p);
    if (!enemy) continue;
    if (auto* mob = enemy->GetComponent<game::MobController>()) mob->SetEnabled(false);
    ++placed;
  }
  // A failed spawn leaves the count short and is reported here; asking for 0 enemies succeeds.
  return placed < enemies ? "the enemies could not be made" : "";
}

}  // namespace benchsupport
