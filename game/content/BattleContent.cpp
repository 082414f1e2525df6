#include "game/items/UI/InventoryWindow.hpp"
#include "game/content/BattleContent.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/characters/UI/SkillButtonsLayout.hpp"
#include "game/content/AllyBattleContent.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/content/SceneHero.hpp"
#include "game/content/SpellTemplates.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Items/ResourceRows.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/BattleLevelSetup.hpp"
#include "game/world/UI/BattleHudWindow.hpp"
#include "game/world/UI/DeathScreenWindow.hpp"
#include "game/world/ZoneManager.hpp"

namespace game {

namespace {

// The arrow above the hero, drawn pointing up; the zone manager turns it towards the enemy.
engine::GameObject* BuildEnemyPointer(engine::World& world) {
  engine::GameObject* go = world.CreateObject("EnemyPointer");
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = engine::UiSkin::Get("UI/EnemyPointer");
  renderer->sortingOrder = 60;
  renderer->color = engine::Color(1, 0.85f, 0.3f, 0.95f);
  return go;
}

}  // namespace

void BattleContent::RegisterTemplates() {
  if (!engine::Templates::Has(EnemyPointerPath)) engine::Templates::Register(EnemyPointerPath, BuildEnemyPointer);
  if (!engine::Templates::Has(HeroTemplates::HeroPath)) HeroTemplates::Register();
  if (!engine::Templates::Has(EnemyTemplates::EnemyPath)) EnemyTemplates::Register();
}

void BattleContent::BuildBattleWiring(engine::World& world) {
  RegisterTemplates();

  PlayerSpawn* spawn = SceneHero::Place(world);
  if (!spawn->player) engine::Log::Error("Battle: the hero template is missing; the level has no hero.");
  SpellTemplates::BuildSpawner(world);  // the hero's (and the allies') spells

  // The zone manager and the spawner come first: the generator hands its zones to the manager.
  engine::GameObject* spawnerObject = world.CreateObject("MobSpawner");
  spawnerObject->SetActive(false);
  auto* spawner = spawnerObject->AddComponent<MobSpawner>();
  spawner->mobPrefab = EnemyTemplates::EnemyPath;
  spawner->enemySpawnEffect = EnemyTemplates::SpawnEnemy;
  spawner->demonExplosionPrefab = EnemyTemplates::DemonExplosion;  // the bosses' summoned demons blow up with it
  AllyBattleContent::Build(world, *spawner);  // the summon's data and effect, the attack-command button

  engine::GameObject* zonesObject = world.CreateObject("ZoneManager");
  zonesObject->SetActive(false);
  auto* zones = zonesObject->AddComponent<ZoneManager>();
  zones->mobSpawner = spawner;
  zones->bossPrefab = EnemyTemplates::BossPath;
  zones->enemyPointerPrefab = EnemyPointerPath;

  LevelGenerator* generator = BattleLevelSetup::Create(world);
  generator->playerSpawn = spawn;
  generator->zoneManager = zones;
  spawner->obstacleTilemaps = BattleLevelSetup::PathingObstacles(*generator);
  spawnerObject->SetActive(true);
  zonesObject->SetActive(true);

  // The HUD starts before the arena, which shows the arena panel at its own start.
  BattleHudWindow::Build(world);
  InventoryWindow::BuildSceneButton(world, true);
  DeathScreenWindow::Build(world);
  SkillButtonsLayout::Build(world);  // before the hero's first frame: it takes the buttons at its start

  // Created after the generator so it starts after it: it reads the arena's spawn points and chest.
  // Outside an arena run it stops at once.
  auto* arena = world.CreateObject("ArenaManager")->AddComponent<ArenaManager>();
  arena->mobSpawner = spawner;
  arena->levelGenerator = generator;
  arena->itemDatabase = ItemDatabase::Default();
  arena->resourceDatabase = ResourceDatabase::Default();
  for (const ResourceRow& r : ResourceRows::Load("arena", arena->resourceDatabase))
    arena->resourceDropSettings.push_back({r.resourceData, r.dropChance, r.minAmount, r.maxAmount, r.bossWaveOnly, r.minLevel});
}

}  // namespace game
