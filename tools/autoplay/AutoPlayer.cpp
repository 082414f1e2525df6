/*
 * Plays the game unattended by feeding key and pointer events and pressing on-screen buttons, one
 * simulated frame at a time. Run steps the game, lets Think act for the current phase, then has
 * WatchProgress stop a run that stands still or takes too long. The phases lead from the hub
 * through the mode window into a battle and back to the hub, until the run ends. Inside a battle
 * the code picks a goal, WalkTo turns it into a path, Steer into directions, and SetKey into
 * events. Whatever starts a battle must clear battleReady_, because the map, counters and timers
 * are rebuilt only then.
 */
#include "tools/autoplay/AutoPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <cstdio>
#include <sstream>

#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Button.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/characters/TalentSystem/Data/TalentData.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/TalentSystem/UI/TalentButtonUI.hpp"
#include "game/characters/TalentSystem/UI/TalentUIManager.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/enemies/DelayedExplosionController.hpp"
#include "game/enemies/FieryTrailController.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/PoisonCloudController.hpp"
#include "game/enemies/PoisonPoolController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Data/ResourceType.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "game/items/Items/ResourcePickup.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/QuickHealButton.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/Buildings.hpp"
#include "game/content/HubContent.hpp"
#include "game/world/LevelGenerator.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/ZoneManager.hpp"
#include "game/world/UI/ArenaUIManager.hpp"
#include "game/world/UI/DeathScreenUI.hpp"
#include "game/world/UI/ModeSelectUI.hpp"

namespace autoplay {

using engine::Vector2;

namespace {

// The order is part of the code: keys_[4] is read as the attack key, entries from 5 on are
// released by Think a frame after they go down, and UseAbility reaches the digit keys as 5 plus
// the slot.
constexpr const char* kKeys[] = {"w", "a", "s", "d", "space", "1", "2", "3", "4", "5", "6", "q"};
// Must match the number of entries above, since the loops over kKeys and keys_ run to it.
constexpr int kKeyCount = 12;
// With a bow the player steps away from anything closer than this.
constexpr float kFleeDistance = 2.8f;

// Presses a control the way a tap on it would.
bool Press(engine::Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

// activeInHierarchy also covers the parents, so a control inside a closed window counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

// Expeditions get no preparation runs whatever was passed in.
AutoPlayer::AutoPlayer(HeadlessGame& game, Mode mode, int count, int preparationRuns)
    : game_(game), mode_(mode), levels_(count), preparationRuns_(mode == Mode::Arena ? preparationRuns : 0) {}

// level_ counts preparation runs and the arena together. With two preparation runs, levels 1 and 2
// are expeditions and level 3 is the arena.
bool AutoPlayer::InArena() const { return mode_ == Mode::Arena && level_ > preparationRuns_; }

// Preparation for the arena climbs level by level but stops at kHardestPreparationLevel, which is
// then replayed for the runs left.
int AutoPlayer::LevelToPlay() const {
  return mode_ == Mode::Arena ? std::min(level_, kHardestPreparationLevel) : level_;
}

// Game time comes from the frame count, not from a clock, so the waits and limits here do not
// depend on how fast the machine runs.
float AutoPlayer::Seconds() const { return static_cast<float>(game_.frames()) * HeadlessGame::kFrameSeconds; }

// Returns false as soon as a failure is recorded. The failure test sits right after Think, so a
// phase that calls Fail and also moves to Done still ends as a failed run.
bool AutoPlayer::Run() {
  while (phase_ != Phase::Done) {
    if (!game_.Step()) {
      Fail(game_.error());
      return false;
    }
    Think();
    if (!failure_.empty()) return false;
    if (!WatchProgress()) return false;
  }
  return true;
}

// Only the first reason is kept, since later ones often follow from it. The text is led by where
// it happened, as in "level 3: ...".
void AutoPlayer::Fail(const std::string& reason) {
  if (failure_.empty()) failure_ = (InArena() ? std::string("arena") : "level " + std::to_string(LevelToPlay())) + ": " + reason;
}

void AutoPlayer::Think() {
  if (onFrame)
    if (std::string why = onFrame(); !why.empty()) {
      Fail(why);
      return;
    }
  // A skill key is a tap: up again the frame after it went down.
  for (int i = 5; i < kKeyCount; ++i)
    if (keys_[i]) SetKey(kKeys[i], false);
  // With tracing on, prints the state once in 300 frames, with the last progress signature and
  // each living enemy's distance to the hero.
  if (trace && game_.frames() % 300 == 0) {
    std::optional<Vector2> hero = HeroPosition();
    auto* controls = game_.world().FindFirst<game::CharacterControls>();
    std::fprintf(stderr, "[autoplay] %.0fs phase %d hero (%.1f, %.1f) hp %.0f goal (%.1f, %.1f) enemies %zu state %s\n",
                 Seconds(), static_cast<int>(phase_), hero ? hero->x : 0, hero ? hero->y : 0,
                 controls ? controls->hp : 0, pathGoal_.x, pathGoal_.y, LiveEnemies().size(), lastSignature_.c_str());
    if (hero)
      for (game::MobController* mob : LiveEnemies()) {
        const Vector2 at = mob->transform().position().xy();
        std::fprintf(stderr, "[autoplay]   enemy %s at (%.1f, %.1f), %.1f away, hp %.0f\n", mob->gameObject().name.c_str(),
                     at.x, at.y, Vector2::Distance(at, *hero), mob->hp);
      }
  }
  switch (phase_) {
    case Phase::Hub: ThinkHub(); break;
    case Phase::ModeWindow: ThinkModeWindow(); break;
    case Phase::Battle: ThinkBattle(); break;
    case Phase::Leaving: ThinkLeaving(); break;
    case Phase::Items:
      // When hubRoad is set it takes the place of itemRoad_ for this phase. It may end the run,
      // fail it or send the hero into a battle.
      if (hubRoad) {
        std::string why;
        // Walking in the hub is straight because map_ is built from a battle's level generator and
        // does not describe the hub.
        const Road r = hubRoad(HeroPosition(), [this](Vector2 goal) {
              if (std::optional<Vector2> hero = HeroPosition()) WalkTo(goal, *hero, true);
            }, [this] { StopWalking(); }, &why);
        if (r == Road::Failed) Fail(why);
        // Makes ThinkBattle build its map and start its counters anew for the battle the road has
        // opened.
        if (r == Road::Battle) battleReady_ = false;
        if (r != Road::Busy) phase_ = r == Road::Battle ? Phase::Battle : Phase::Done;
        break;
      }
      if (ItemRoad::Result r = itemRoad_.Think(HeroPosition(), [this](Vector2 goal) {
            if (std::optional<Vector2> hero = HeroPosition()) WalkTo(goal, *hero, true);
          }, [this] { StopWalking(); }); r != ItemRoad::Result::Busy) {
        if (r == ItemRoad::Result::Failed) Fail(itemRoad_.failure());
        phase_ = Phase::Done;
      }
      break;
    case Phase::Done: break;
  }
}

// Empty when no object carries the Player tag; callers must handle that before they steer.
std::optional<Vector2> AutoPlayer::HeroPosition() const {
  engine::GameObject* hero = game_.world().FindWithTag("Player");
  if (!hero) return std::nullopt;
  return hero->transform().position().xy();
}

// ---------------------------------------------------------------- hub

void AutoPlayer::ThinkHub() {
  engine::World& world = game_.world();
  game::GameManager* manager = game::GameManager::instance();
  game::PortalModeSelect* portal = game::PortalModeSelect::instance();
  game::ModeSelectUI* window = game::ModeSelectUI::instance();
  std::optional<Vector2> hero = HeroPosition();
  // Nothing is done until the hub is fully up. The walking keys are released, so that a direction
  // held in the last scene does not carry on into this one.
  if (world.scenes().ActiveSceneName() != game::GameManager::HubSceneName || !manager ||
      manager->isPerformingSceneTransition || manager->IsLoadingScreenShowing() || !portal || !window || !hero) {
    StopWalking();
    return;
  }
  // onKit runs once, and not before the stored data is initialised.
  if (!kitReported_ && game::VoziDAZ::isInitialized) {
    kitReported_ = true;
    if (onKit) onKit();
  }
  // The window is open, so the next frame continues in ThinkModeWindow. This comes before the
  // hub's errands, which would otherwise walk the hero about behind it.
  if (Shown(window->modeSelectPanel)) {
    StopWalking();
    phase_ = Phase::ModeWindow;
    return;
  }
  // The hook is asked each frame until it is no longer Busy and then dropped, so it does its work
  // once before the arena. A failure is stored here, and Run stops after this frame.
  if (InArena() && beforeArena) {
    std::string why;
    const Road r = beforeArena(hero, [this](Vector2 goal) {
          if (std::optional<Vector2> at = HeroPosition()) WalkTo(goal, *at, true);
        }, [this] { StopWalking(); }, &why);
    if (r == Road::Failed) Fail(why);
    if (r == Road::Busy) return;
    beforeArena = nullptr;
  }
  // The hub's errands have a fixed order: weapon, talents, the onHub hook, then the portal. Each
  // of the middle two holds back what follows while it returns true.
  EquipBestWeapon();
  if (ThinkTalents(*hero)) return;
  if (onHub && onHub(hero, [this](Vector2 goal) {
        if (std::optional<Vector2> at = HeroPosition()) WalkTo(goal, *at, true);
      }, [this] { StopWalking(); }))
    return;
  if (Shown(portal->buttonPortal)) {
    StopWalking();
    Press(portal->buttonPortal->GetComponent<engine::Button>());
    return;
  }
  // The hero walks to a point 0.2 below the portal's own position. Arriving within 0.4 of it
  // without seeing the control starts the wait below.
  const Vector2 goal{game::HubContent::PortalX, game::HubContent::PortalY - 0.2f};
  if (Vector2::Distance(*hero, goal) < 0.4f) {
    StopWalking();
    // A negative waitingSince_ means the hero is not waiting. Three seconds are granted for the
    // control to appear before the run fails.
    if (waitingSince_ < 0) waitingSince_ = Seconds();
    if (Seconds() - waitingSince_ > 3)
      Fail("the portal's control does not show (is \"FEATURE_PORTAL_ENTER_BUTTON\" unlocked?)");
    return;
  }
  waitingSince_ = -1;
  WalkTo(goal, *hero, true);
}

// Walks to the Talent Shrine, opens the talent window and buys what the points allow: for the
// expeditions the hero's health first, then the sword's skills; for the arena the bow's; then
// anything on the open tab. Closes the window when nothing is left.
bool AutoPlayer::ThinkTalents(Vector2 hero) {
  // Returns true when the frame was used here, so that ThinkHub does nothing more in it.
  // talentsDone_ ends the visit, and ThinkLeaving clears it after a battle.
  game::TalentManager* talents = game::TalentManager::Instance();
  game::TalentUIManager* window = game::TalentUIManager::Instance();
  if (trace && !talentsDone_ && talentsSince_ < 0)
    std::fprintf(stderr, "[autoplay] in the hub: talent manager %s, talent window %s, points %d (vault %d)\n",
                 talents ? "yes" : "no", window ? "yes" : "no", talents ? talents->GetPlayerTalentPoints() : 0,
                 game::Vault::GetTalentPoints());
  if (talentsDone_ || !talents || !window) return false;
  if (talentsSince_ < 0) {
    // Starts the 20 s limit for reaching the shrine. The limit is read only while the window is
    // closed, so it does not cut short the buying.
    talentsSince_ = Seconds();
    talentTabPresses_ = 0;
  }
  if (Shown(window->talentPanel)) {
    StopWalking();
    // The arena is fought with the bow: its chain shot first, then health, then its other skills.
    static constexpr const char* kSword[] = {"sword_vitality", "sword_shield", "sword_shield_bash", "sword_whirlwind",
                                             "sword_spikes", "sword_brutality", "sword_dash"};
    static constexpr const char* kBow[] = {"bow_ricochet", "sword_vitality", "bow_poison_trap", "bow_leap_shot",
                                           "bow_ballista", "bow_frost_arrow", "bow_precision"};
    const auto& kWanted = mode_ == Mode::Arena ? kBow : kSword;
    game::TalentButtonUI* pick = nullptr;
    // The lowest rank wins: a wanted talent ranks by its place in the list, 0 to 6, another one on
    // the open tab 100. An unwanted talent on a hidden tab gets 1000, which is not below the
    // starting value, so it is not picked.
    int rank = 1000;
    // Every branch's buttons, the hidden tabs' too: a wanted talent on another tab opens that tab.
    for (game::TalentButtonUI* button : game_.world().FindAll<game::TalentButtonUI>(true)) {
      if (!talents->CanUnlockOrUpgradeTalent(button->talentID)) continue;
      const bool shown = button->gameObject().activeInHierarchy();
      // After three tab presses hidden talents are ignored, so the choice cannot switch tabs
      // forever.
      if (!shown && talentTabPresses_ >= 3) continue;
      int r = shown ? 100 : 1000;
      for (int i = 0; i < static_cast<int>(std::size(kWanted)); ++i)
        if (button->talentID == kWanted[i]) r = i;
      if (r < rank) {
        rank = r;
        pick = button;
      }
    }
    // The pick lies on a hidden tab. Its id's prefix tells which tab to open, with the sword's as
    // the default, and the talent is chosen again next frame, when it can be shown.
    if (pick && !pick->gameObject().activeInHierarchy()) {
      const std::string& id = pick->talentID;
      engine::Ref<engine::Button> tab = id.starts_with("bow_")    ? window->bowSubCategoryButton
                                        : id.starts_with("wand_") ? window->wandSubCategoryButton
                                                                  : window->swordSubCategoryButton;
      ++talentTabPresses_;
      // If the tab cannot be opened the pick is dropped, and the next block closes the window
      // instead of trying again each frame.
      if (!Press(tab.Get())) pick = nullptr;
      else return true;
    }
    if (!pick) {
      if (trace) std::fprintf(stderr, "[autoplay] talent points spent so far %d, %d left\n", talentPointsSpent_,
                              talents->GetPlayerTalentPoints());
      Press(window->buttonClose.Get());
      talentsDone_ = true;
      return true;
    }
    // Buying takes two frames: this press selects the talent, and the upgrade button is pressed
    // once the window reports it as selected.
    if (window->CurrentlySelectedTalentID() != pick->talentID) {
      Press(pick->button());
      return true;
    }
    // Counts what the purchase really took from the points, so a press that buys nothing adds 0.
    const int before = talents->GetPlayerTalentPoints();
    if (Press(window->talentInfoUpgradeButton.Get())) talentPointsSpent_ += before - talents->GetPlayerTalentPoints();
    return true;
  }
  // Without points there is no walk to the shrine at all.
  if (talents->GetPlayerTalentPoints() <= 0) {
    talentsDone_ = true;
    return false;
  }
  // Give up on the shrine (and go on playing) when it cannot be reached.
  if (Seconds() - talentsSince_ > 20) {
    if (trace) std::fprintf(stderr, "[autoplay] the Talent Shrine's control did not show; the points stay unspent\n");
    talentsDone_ = true;
    return false;
  }
  // The walk goes on until the shrine's control shows; the press opens the window, which the next
  // frame finds at the top of this method.
  for (game::Buildings* building : game_.world().FindAll<game::Buildings>())
    if (building->gameObject().name == game::HubContent::TalentShrineName && Shown(building->button)) {
      StopWalking();
      Press(building->button->GetComponent<engine::Button>());
      return true;
    }
  WalkTo({23.5f, 6.4f}, hero, true);
  return true;
}

// Makes at most one press per frame and reads the window again each time, so a press that has not
// taken effect is noticed and the step repeated. If the window object is gone, the run goes back
// to the hub phase.
void AutoPlayer::ThinkModeWindow() {
  game::ModeSelectUI* ui = game::ModeSelectUI::instance();
  if (!ui) {
    phase_ = Phase::Hub;
    return;
  }
  if (InArena()) {
    if (!Shown(ui->arenaModePanel)) {
      if (Shown(ui->modeSelectPanel) && !Press(ui->buttonArena.Get()))
        Fail("the arena cannot be chosen in the mode window (is \"FEATURE_ARENA_MODE\" unlocked?)");
      return;
    }
    // A first run starts at wave 1, the only start a fresh record offers.
    if (ui->selectedArenaLevelNumber != 1) {
      // Wave 1 is the first button of page 0, so later pages are turned back one per frame before
      // the button is used.
      if (ui->arenaCurrentPage > 0) {
        Press(ui->arenaPrevPageButton.Get());
        return;
      }
      if (ui->arenaLevelButtons.empty() || !Press(ui->arenaLevelButtons[0].button.Get()))
        Fail("the arena's first wave cannot be chosen");
      return;
    }
    // Read before the press, so the message shows the number held when the start was refused.
    const int tickets = game::Vault::GetArenaTickets();
    if (!Press(ui->startArenaButton.Get())) {
      Fail("the arena's start control cannot be pressed (tickets: " + std::to_string(tickets) + ")");
      return;
    }
    ticketBought_ = true;
    // Clears the ready flag so that ThinkBattle prepares itself for the new scene.
    battleReady_ = false;
    phase_ = Phase::Battle;
    return;
  }
  if (!Shown(ui->expeditionModePanel)) {
    if (Shown(ui->modeSelectPanel)) Press(ui->buttonExpedition.Get());
    return;
  }
  // Levels count from 1, the window's indices from 0. If a page held 10 levels, level 13 would be
  // index 12, on page 1 in slot 2.
  const int index = LevelToPlay() - 1;
  const int page = index / game::ModeSelectUI::LevelsPerPage;
  if (ui->currentPage > page) {
    Press(ui->prevPageButton.Get());
    return;
  }
  if (ui->currentPage < page) {
    if (!Press(ui->nextPageButton.Get())) Fail("the mode window has no page with this level");
    return;
  }
  // The start button is left alone until the window itself reports the wanted level as selected,
  // so the wrong level cannot be started.
  if (ui->selectedLevelIndex != index) {
    const size_t slot = static_cast<size_t>(index % game::ModeSelectUI::LevelsPerPage);
    if (slot >= ui->levelButtons.size() || !Press(ui->levelButtons[slot].button.Get()))
      Fail("the level is locked in the mode window (levels completed: " +
           std::to_string(game::GameManager::maxLevelNormalMode) + ")");
    return;
  }
  if (!Press(ui->buttonStartExpedition.Get())) {
    Fail("the expedition's start control cannot be pressed");
    return;
  }
  battleReady_ = false;
  phase_ = Phase::Battle;
}

// ---------------------------------------------------------------- battle

std::vector<game::MobController*> AutoPlayer::LiveEnemies() const {
  std::vector<game::MobController*> out;
  auto add = [&out](const engine::Ref<engine::GameObject>& entry) {
    engine::GameObject* object = entry.Get();
    if (!object || !object->activeInHierarchy()) return;
    auto* mob = object->GetComponent<game::MobController>();
    // An enemy found in both lists is entered once; otherwise its push in FightAtRange and its
    // health in ProgressSignature would count double.
    if (mob && !mob->preDeath && std::find(out.begin(), out.end(), mob) == out.end()) out.push_back(mob);
  };
  for (const auto& entry : game::MobSpawner::spawnedMobs) add(entry);
  // The arena keeps its wave's enemies in its own list.
  if (game::ArenaManager* arena = game::ArenaManager::Instance())
    for (const auto& entry : arena->currentWaveEnemies) add(entry);
  return out;
}

// Each frame takes the first task that applies: prepare, arena, death screen, exit, fight, loot,
// then the next zone. The order keeps the hero from looting during a fight and from waking a zone
// while enemies live.
void AutoPlayer::ThinkBattle() {
  engine::World& world = game_.world();
  game::GameManager* manager = game::GameManager::instance();
  game::ZoneManager* zones = game::ZoneManager::Instance();
  std::optional<Vector2> hero = HeroPosition();
  if (world.scenes().ActiveSceneName() != game::GameManager::BattleSceneName || !manager ||
      manager->isPerformingSceneTransition || manager->IsLoadingScreenShowing() || !zones || !hero) {
    StopWalking();
    return;
  }
  if (!battleReady_) {
    game::LevelGenerator* generator = world.FindFirst<game::LevelGenerator>();
    if (!generator) {
      Fail("the battle has no level generator");
      return;
    }
    // The level is generated when the generator starts; wait for its floor.
    if (!generator->groundTilemap || generator->groundTilemap->usedCellCount() == 0) {
      StopWalking();
      return;
    }
    // The map must exist before the hero's cell can be tested. A hero a little off the floor is
    // accepted if a walkable cell is near.
    map_.Build(*generator);
    if (!map_.Walkable(map_.CellOf(*hero)) && !map_.NearestWalkable(*hero, 2)) {
      Fail("the hero does not stand on the level's floor");
      return;
    }
    // The failures are keyed by the last level's zones, so they must not be carried into this one.
    pathFailures_.clear();
    arenaReport_ = {};
    retreated_ = false;
    trail_.clear();
    awakeZones_ = 0;
    holdUntil_ = 0;
    report_ = {};
    report_.level = LevelToPlay();
    report_.attempt = attempt_;
    report_.zones = static_cast<int>(zones->zones.size());
    // Both the time limit in WatchProgress and the frame counts in the reports are measured from
    // here.
    levelStartFrame_ = game_.frames();
    game_.StartFrameCosts();
    path_.clear();
    battleReady_ = true;
    // Where the hero first stands serves as the arena's middle, towards which FightAtRange leans
    // when fleeing.
    if (std::optional<Vector2> start = HeroPosition()) arenaCentre_ = *start;
    standUntil_ = 0;
    fleeCheckTime_ = -1;
    lootTarget_ = nullptr;
    lootGivenUp_.clear();
    // Starting amounts; FinishLevel subtracts them to report what this level alone brought in.
    levelStartGold_ = game::Vault::GetGold();
    levelStartPotions_ = OwnedPotionUnits();
    levelStartEquipment_ = OwnedEquipment();
    levelStartResources_ = OwnedResources();
  }
  // QuickHeal returns false even after a press, so drinking does not cost the hero this frame's
  // action.
  if (QuickHeal()) return;

  if (InArena()) {
    ThinkArena();
    return;
  }
  game::DeathScreenUI* death = game::DeathScreenUI::Instance();
  // The attempt is closed only when the press went through. Until then the phase stays, and the
  // button is tried again on the next frame.
  if (death && Shown(death->deathPanel)) {
    StopWalking();
    if (Press(death->returnToHubButton.Get())) FinishLevel(false);
    return;
  }
  game::ArenaUIManager* hud = game::ArenaUIManager::Instance();
  // The exit control means the level is cleared. Loot is sought only while no enemy lives; the
  // hero leaves when nothing is left to take or reach.
  if (hud && Shown(hud->exitButton)) {
    // The boss's drops and the chests left are taken before leaving.
    if (LiveEnemies().empty() && (TakeOffered() || GoForLoot(*hero))) return;
    StopWalking();
    if (Press(hud->exitButton->GetComponent<engine::Button>())) FinishLevel(true);
    return;
  }

  std::vector<game::MobController*> enemies = LiveEnemies();
  game::MobController* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  for (game::MobController* mob : enemies) {
    float d = Vector2::Distance(mob->transform().position().xy(), *hero);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = mob;
    }
  }
  // A zone just woke: fall back to where the hero stood a few seconds ago, so its enemies come
  // along the way one after another instead of all at once.
  int awake = 0;
  for (const auto& zone : zones->zones) awake += zone && zone->isActivated;
  if (awake > awakeZones_) {
    awakeZones_ = awake;
    // trail_ keeps at most six points, half a second apart, so on an unbroken walk its front is
    // where the hero stood about 2.5 to 3 s ago. With an empty trail there is no fallback, and the
    // hero fights where it is.
    if (!trail_.empty()) {
      holdPoint_ = trail_.front();
      holdUntil_ = Seconds() + 12;
      lastContact_ = Seconds();
    }
  }
  if (Seconds() - lastTrailTime_ >= 0.5f) {
    // The time moves on even when an enemy is alive and no point is stored, so the trail holds
    // only places the hero walked through in peace.
    lastTrailTime_ = Seconds();
    if (!nearest) {
      trail_.push_back(*hero);
      if (trail_.size() > 6) trail_.erase(trail_.begin());
    }
  }
  // Whatever is awake is fought first, so zones are woken one at a time.
  if (nearest) {
    // While the hold lasts, the hero strikes only what it can reach by facing either way. Without
    // such contact for 4 s the hold is dropped, and it goes to the enemies as usual.
    if (Seconds() < holdUntil_) {
      if (StrikeTarget(*hero, true) || StrikeTarget(*hero, false)) {
        lastContact_ = Seconds();
        Fight(*nearest, *hero);
        return;
      }
      // Nothing comes to the hold for a while (archers keep their distance): go to them.
      if (Seconds() - lastContact_ < 4) {
        if (Vector2::Distance(*hero, holdPoint_) > 0.6f) WalkTo(holdPoint_, *hero);
        else StopWalking();
        return;
      }
      holdUntil_ = 0;
    }
    Fight(*nearest, *hero);
    return;
  }

  // Between fights: what lies around, and the chests.
  if (TakeOffered() || GoForLoot(*hero)) return;

  // The nearest zone not yet entered: a walkable cell inside its trigger box, closest to its middle.
  std::optional<Vector2> goal;
  const game::SpawnZone* goalZone = nullptr;
  float best = std::numeric_limits<float>::max();
  int sealed = 0;
  for (const auto& zone : zones->zones) {
    if (!zone || zone->isActivated || !zone->zoneTriggerCollider) continue;
    // Three failed path searches in a row mark a zone as sealed. The lookup creates a count of 0
    // for a zone not seen before.
    if (pathFailures_[zone.get()] >= 3) {
      ++sealed;
      continue;
    }
    engine::Bounds box = zone->zoneTriggerCollider->bounds();
    const engine::Vector2Int lo = map_.CellOf(box.min().xy()), hi = map_.CellOf(box.max().xy());
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) {
        if (!map_.Walkable({x, y})) continue;
        Vector2 c = map_.CentreOf({x, y});
        // The loop covers whole cells, and those at the edge may have their centre outside the
        // box. Walking there might not touch the trigger.
        if (!box.Contains(c)) continue;
        // Closeness to the hero weighs twice as much as closeness to the box's middle. A cell 4
        // from the middle and 10 from the hero scores 12 and beats the middle cell 13 away.
        float d = Vector2::Distance(c, box.center.xy()) * 0.5f + Vector2::Distance(c, *hero);
        if (d < best) {
          best = d;
          goal = c;
          goalZone = zone.get();
        }
      }
  }
  if (goal) {
    replanned_ = false;
    WalkTo(*goal, *hero);
    // WalkTo sets replanned_ only when it really searched, so this counts searches, not frames.
    // One success puts the zone's count back to 0.
    if (replanned_) pathFailures_[goalZone] = lastPathFound_ ? 0 : pathFailures_[goalZone] + 1;
    return;
  }
  // With no goal and no sealed zone the hero just waits, for instance for the exit control;
  // WatchProgress ends the run if nothing more happens.
  StopWalking();
  // No floor leads to the zones left: the level can never be cleared.
  if (sealed > 0)
    Fail(std::to_string(sealed) + " spawn zone" + (sealed == 1 ? "" : "s") +
         " cannot be reached from where the hero stands (walls or trees close the way); the level can never be cleared");
}

// ---------------------------------------------------------------- arena

void AutoPlayer::ThinkArena() {
  // Drives the arena from its current state. In this mode levels_ is the number of waves to clear,
  // and the run succeeds by retreating after them. A fall, or an arena that ends by itself, is a
  // failure.
  std::optional<Vector2> hero = HeroPosition();
  game::ArenaManager* arena = game::ArenaManager::Instance();
  game::ArenaUIManager* hud = game::ArenaUIManager::Instance();
  if (!arena || !hud || !hero) {
    StopWalking();
    return;
  }
  using State = game::ArenaManager::ArenaState;
  if (arena->currentState == State::GameOver) {
    Fail("the hero fell on arena wave " + std::to_string(arena->currentWave) + " of " + std::to_string(levels_));
    return;
  }
  if (arena->currentState == State::ArenaComplete) {
    Fail("the arena run ended before the retreat");
    return;
  }
  // The retreat was pressed, so only the exit control matters now. This must come before the wave
  // test below, which would press retreat again.
  if (retreated_) {
    StopWalking();
    if (Shown(hud->exitButton) && Press(hud->exitButton->GetComponent<engine::Button>())) FinishArena();
    return;
  }
  // Enough waves cleared: retreat during the break and take the chest.
  if (arena->currentState == State::WaveComplete && arena->currentWave >= levels_) {
    StopWalking();
    if (!Shown(hud->retreatButton) || !Press(hud->retreatButton->GetComponent<engine::Button>())) {
      // The reasons are told apart for the message: the control is hidden, has no button
      // component, or has one that refuses the press.
      engine::Button* button = hud->retreatButton ? hud->retreatButton->GetComponent<engine::Button>() : nullptr;
      Fail(std::string("the arena's retreat control cannot be pressed (") +
           (!Shown(hud->retreatButton) ? "hidden" : !button ? "no button" : "not interactable") + ")");
      return;
    }
    arenaReport_.wavesCleared = arena->currentWave;
    retreated_ = true;
    return;
  }
  // The arena is open ground: a bow, worn in the hub, keeps the crowd at a distance.
  auto* controls = game_.world().FindFirst<game::CharacterControls>();
  // The weapon worn decides the style. Anything but a bow fights at close quarters, since keeping
  // away would then deal no damage.
  if (!LiveEnemies().empty()) {
    if (controls && controls->currentWeaponType == game::WeaponType::Bow) FightAtRange(*hero);
    else FightNearest(*hero);
    return;
  }
  // Between waves the hero waits where the run began, in the middle of the spawn points.
  StopWalking();
  // Lets go of the attack key, which TapAttack may have left down when the last enemy fell.
  if (keys_[4]) SetKey("space", false);
}

// ---------------------------------------------------------------- loot

int AutoPlayer::OwnedPotionUnits() {
  // Sums the quantities of the stacks, so one stack of five potions counts as five.
  int units = 0;
  if (game::InventoryManager* inventory = game::InventoryManager::Instance())
    for (const auto& item : inventory->inventoryItems)
      if (item && dynamic_cast<const game::ConsumableData*>(item->itemTypeData)) units += item->quantity;
  return units;
}

int AutoPlayer::OwnedEquipment() {
  int count = 0;
  if (game::InventoryManager* inventory = game::InventoryManager::Instance()) {
    // Items in the bag and items worn are added together, so putting something on does not look
    // like a gain or a loss.
    for (const auto& item : inventory->inventoryItems)
      if (item && item->itemTypeData && item->itemTypeData->IsEquipment()) count += item->quantity;
    for (const auto& [slot, item] : inventory->equippedItems) count += item != nullptr;
  }
  return count;
}

int AutoPlayer::OwnedResources() {
  int total = 0;
  if (game::ResourceManager* resources = game::ResourceManager::Instance())
    for (int i = 0; i < game::ResourceTypeCount; ++i) total += resources->GetResource(static_cast<game::ResourceType>(i));
  return total;
}

// As the inventory window will let a player do: the strongest sword for the expeditions (the
// shield stays with it), the strongest bow for the arena.
void AutoPlayer::EquipBestWeapon() {
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  if (!inventory) return;
  const game::WeaponCategory wanted = InArena() ? game::WeaponCategory::Bow : game::WeaponCategory::Sword;
  auto damage = [](const game::InventoryItemInstance& item) {
    return item.GetEffectiveStats().Get(game::StatType::Damage);
  };
  // Stays at -1 when the hero holds no weapon of the wanted kind, so even a weak bow replaces a
  // strong sword for the arena. The comparison below is strict: an equal weapon is not swapped in,
  // which prevents endless changing.
  float worn = -1;
  if (game::InventoryItemInstance* current = inventory->GetItemInSlot(game::EquipmentSlotType::Weapon)) {
    const auto* weapon = dynamic_cast<const game::WeaponData*>(current->itemTypeData);
    if (weapon && weapon->category == wanted) worn = damage(*current);
  }
  game::InventoryItemInstance* best = nullptr;
  float bestDamage = worn;
  for (const auto& item : inventory->inventoryItems) {
    const auto* weapon = item ? dynamic_cast<const game::WeaponData*>(item->itemTypeData) : nullptr;
    if (!weapon || weapon->category != wanted) continue;
    if (const float d = damage(*item); d > bestDamage) {
      bestDamage = d;
      best = item.get();
    }
  }
  if (!best) return;
  // The name is copied first, so the messages below do not read the item after the window has
  // moved it.
  const std::string name = best->GetDisplayName();
  std::string why;
  if (!ItemRoad::EquipThroughWindow(best, &why)) {
    Fail("could not wear " + name + " through the inventory window: " + why);
    return;
  }
  if (trace) std::fprintf(stderr, "[autoplay] equipped %s (damage %.1f)\n", name.c_str(), bestDamage);
  // The shield comes off with a bow; back on with the sword.
  if (wanted == game::WeaponCategory::Sword && !inventory->GetItemInSlot(game::EquipmentSlotType::Shield))
    for (const auto& item : inventory->inventoryItems)
      if (item && item->itemTypeData && item->itemTypeData->equipSlot == game::EquipmentSlotType::Shield) {
        // Takes the first shield found. Its result is not used, so a shield that cannot be worn
        // does not fail the run.
        ItemRoad::EquipThroughWindow(item.get());
        break;
      }
}

bool AutoPlayer::QuickHeal() {
  auto* controls = game_.world().FindFirst<game::CharacterControls>();
  // Presses below 30% health: with a maximum of 100, at 29 but not at 30. A fallen hero, at 0 or
  // less, is left alone.
  if (!controls || controls->maxHP <= 0 || controls->hp >= 0.3f * controls->maxHP || controls->hp <= 0) return false;
  game::QuickHealButton* quickHeal = game_.world().FindFirst<game::QuickHealButton>();
  engine::Button* button = quickHeal ? quickHeal->button.Get() : nullptr;
  if (!Press(button)) return false;
  // FinishLevel adds these presses back to the potion count, since the potions drunk are missing
  // from the bag.
  ++report_.quickHeals;
  if (trace) std::fprintf(stderr, "[autoplay] %.0fs quick heal at %.0f of %.0f\n", Seconds(), controls->hp, controls->maxHP);
  return false;  // drinking takes no time: the hero goes on with what it was doing
}

// Presses the pickup button when the game offers it. True means the press was made and the frame
// is used; if it could not be made, the caller goes on to GoForLoot.
bool AutoPlayer::TakeOffered() {
  game::CanvasScript* hud = game::CanvasScript::instance();
  if (!hud || !hud->IsPickupUIVisible()) return false;
  StopWalking();
  if (!Press(hud->buttonPickup.Get())) return false;
  if (trace) std::fprintf(stderr, "[autoplay] %.0fs pressed the pickup button\n", Seconds());
  return true;
}

// Walks to the nearest thing worth taking and returns true while there is one. A target is given
// up after 25 s or at once when no path leads to it, so that one item out of reach does not hold
// up the level.
bool AutoPlayer::GoForLoot(Vector2 hero) {
  engine::World& world = game_.world();
  const void* best = nullptr;
  Vector2 bestAt{};
  float bestDistance = std::numeric_limits<float>::max();
  auto consider = [&](const engine::Component* what, bool wanted) {
    // The wanted flag comes from the caller, because each kind of loot tells in its own way
    // whether it is already taken.
    if (!wanted || !what->gameObject().activeInHierarchy() || what->gameObject().IsDestroyed()) return;
    if (std::find(lootGivenUp_.begin(), lootGivenUp_.end(), what) != lootGivenUp_.end()) return;
    const Vector2 at = what->transform().position().xy();
    const float d = Vector2::Distance(at, hero);
    if (d < bestDistance) {
      bestDistance = d;
      best = what;
      bestAt = at;
    }
  };
  for (game::ChestController* chest : world.FindAll<game::ChestController>()) consider(chest, !chest->isOpened && !chest->isArenaChest);
  // Loot with the hero already in range is left out, because TakeOffered, which callers run first,
  // takes it with the pickup button.
  for (game::LootController* loot : world.FindAll<game::LootController>()) consider(loot, !loot->isPickedUp && !loot->playerInRange);
  for (game::GoldController* coin : world.FindAll<game::GoldController>()) consider(coin, !coin->collected());
  for (game::ResourcePickup* pickup : world.FindAll<game::ResourcePickup>()) consider(pickup, !pickup->collected());
  if (!best) {
    lootTarget_ = nullptr;
    return false;
  }
  if (best != lootTarget_) {
    // A new nearest item becomes the target, and its 25 s start from now.
    lootTarget_ = best;
    lootTargetSince_ = Seconds();
  }
  // Out of reach (behind walls, or never landing where the hero can stand): left where it is.
  if (Seconds() - lootTargetSince_ > 25) {
    // Returns true without moving; the next frame chooses among what remains.
    lootGivenUp_.push_back(best);
    lootTarget_ = nullptr;
    return true;
  }
  // The hero stands on it and waits to collect it. The time limit above still applies, so this
  // wait ends too.
  if (bestDistance < 0.15f) {
    StopWalking();
    return true;
  }
  replanned_ = false;
  // From less than 1.2 away the hero goes straight, since a path from cell to cell is too coarse
  // to end exactly on the item.
  WalkTo(bestAt, hero, bestDistance < 1.2f);
  if (replanned_ && !lastPathFound_ && bestDistance >= 1.2f) {
    lootGivenUp_.push_back(best);
    lootTarget_ = nullptr;
  }
  return true;
}

void AutoPlayer::FightNearest(Vector2 hero) {
  game::MobController* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  for (game::MobController* mob : LiveEnemies()) {
    float d = Vector2::Distance(mob->transform().position().xy(), hero);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = mob;
    }
  }
  if (nearest) Fight(*nearest, hero);
}

// Samples the line each half unit: a distance of 2 tests the points at 0.5, 1, 1.5 and 2. The
// starting point itself is not tested, so a hero standing in a blocked cell can still find a way
// out.
bool AutoPlayer::OpenAhead(Vector2 from, Vector2 direction, float distance) const {
  for (float step = 0.5f; step <= distance; step += 0.5f)
    if (!map_.Walkable(map_.CellOf(from + direction * step))) return false;
  return true;
}

// The ground a player sees burning, poisoned or about to blow up: centre and reach.
std::vector<std::pair<Vector2, float>> AutoPlayer::Hazards() const {
  std::vector<std::pair<Vector2, float>> out;
  auto add = [&out](const engine::Component* hazard) {
    const engine::GameObject& go = hazard->gameObject();
    if (!go.activeInHierarchy()) return;
    // The radius is scaled by the larger of the two axes, so a stretched hazard is judged too
    // large, not too small. A circle of 0.5 at scale 2 reaches 1 unit; without a circle, 1 unit is
    // taken before scaling.
    const auto* circle = go.GetComponent<engine::CircleCollider2D>();
    const engine::Vector3 scale = go.transform().lossyScale();
    const float radius = (circle ? circle->radius() : 1.0f) * std::max(std::abs(scale.x), std::abs(scale.y));
    out.emplace_back(go.transform().position().xy(), radius);
  };
  engine::World& world = game_.world();
  for (auto* h : world.FindAll<game::DelayedExplosionController>()) add(h);
  for (auto* h : world.FindAll<game::FieryTrailController>()) add(h);
  for (auto* h : world.FindAll<game::PoisonCloudController>()) add(h);
  for (auto* h : world.FindAll<game::PoisonPoolController>()) add(h);
  return out;
}

// Enemy shots fly to the point the hero stood on when they left: a step across the line of any
// that would still hit makes them miss. The direction to step, or none when nothing threatens.
std::optional<Vector2> AutoPlayer::DodgeShots(Vector2 hero) const {
  Vector2 dodge{0, 0};
  bool threatened = false;
  // The hero's body as the shots meet it.
  Vector2 body = hero;
  float bodyRadius = 0.3f;
  if (engine::GameObject* heroObject = game_.world().FindWithTag("Player"))
    if (const auto* circle = heroObject->GetComponent<engine::CircleCollider2D>()) {
      // The collider may sit off the hero's position, so the shots are measured against its
      // centre.
      body = hero + circle->offset();
      bodyRadius = circle->radius();
    }
  for (game::ProjectileController* shot : game_.world().FindAll<game::ProjectileController>()) {
    if (shot->fromWho != game::ProjectileController::FromEnemy || shot->_hasHit) continue;
    const Vector2 at = shot->transform().position().xy();
    const Vector2 goal = shot->target.xy();
    const Vector2 line = goal - at;
    const float length = line.Length();
    // A shot this near its goal has no direction worth using, and dividing by a length near zero
    // would spoil the result.
    if (length < 0.3f) continue;
    const Vector2 along = line / length;
    const auto* shotCircle = shot->gameObject().GetComponent<engine::CircleCollider2D>();
    // The distance at which shot and hero touch, with 0.2 to spare. With both default radii it is
    // 0.3 + 0.25 + 0.2 = 0.75.
    const float reach = bodyRadius + (shotCircle ? shotCircle->radius() : 0.25f) + 0.2f;
    // Where on its way the shot passes the hero, and how close.
    const float t = std::clamp(Vector2::Dot(body - at, along), 0.0f, length);
    // For a shot at (0, 0) flying to (10, 0) and a body at (4, 0.5), t is 4, the passing point is
    // (4, 0) and the miss is 0.5. That is within 0.75, so the hero steps up, away from the line,
    // with a weight of 1/4.
    const Vector2 passing = at + along * t;
    const Vector2 offset = body - passing;
    const float miss = offset.Length();
    // t is clamped at 0, so a shot that has already gone past the hero ends up here and is
    // ignored.
    if (miss > reach || t < 0.05f) continue;
    threatened = true;
    Vector2 side{-along.y, along.x};
    // The step goes further out on the side the hero is already on. A shot aimed dead centre gives
    // no such side, so a perpendicular is used, turned round if the ground there is closed.
    if (miss > 0.05f) side = offset / miss;
    else if (!OpenAhead(hero, side, 1.0f)) side = side * -1.0f;
    // The nearer the shot, the more its step counts.
    dodge = dodge + side / std::max(t, 0.5f);
  }
  // Shots from opposite sides can cancel each other out, and then no direction is better than
  // another.
  if (!threatened || dodge.Length() < 1e-4f) return std::nullopt;
  Vector2 dir = dodge.Normalized();
  if (!OpenAhead(hero, dir, 1.0f)) {
    // Along the wall instead: whichever way along it is open.
    const Vector2 a{-dir.y, dir.x};
    if (OpenAhead(hero, a, 1.0f)) dir = a;
    else if (OpenAhead(hero, a * -1.0f, 1.0f)) dir = a * -1.0f;
    else return std::nullopt;
  }
  return dir;
}

// The first rule that applies decides the frame: dodge a shot, stand and fight when pinned, flee
// from what is close, approach what is far, and otherwise shoot. Moving comes before shooting, so
// the attack key is released before each move.
void AutoPlayer::FightAtRange(Vector2 hero) {
  if (std::optional<Vector2> dodge = DodgeShots(hero)) {
    if (keys_[4]) SetKey("space", false);
    Steer(*dodge);
    return;
  }
  // Away from everything within reach, each enemy weighing more the closer it is, and out of
  // whatever burns or poisons the ground.
  Vector2 away{0, 0};
  bool inHazard = false;
  for (const auto& [centre, radius] : Hazards()) {
    const Vector2 offset = hero - centre;
    // The floor of 0.1 prevents a division by zero when the hero stands exactly on the centre.
    const float d = std::max(offset.Length(), 0.1f);
    if (d < radius + 0.6f) {
      inHazard = true;
      // A hazard pushes with the fixed strength 4 unless the hero is almost at its centre. An
      // enemy pushes with 1/d, 0.5 from 2 units away, so burning ground normally outweighs a
      // single enemy.
      away = away + offset / d * 4.0f;
    }
  }
  float nearest = std::numeric_limits<float>::max();
  game::MobController* nearestMob = nullptr;
  for (game::MobController* mob : LiveEnemies()) {
    const Vector2 offset = hero - mob->transform().position().xy();
    const float d = std::max(offset.Length(), 0.1f);
    if (d < nearest) {
      nearest = d;
      nearestMob = mob;
    }
    if (d < 5) away = away + offset / (d * d);
  }
  // Pinned (by bodies or a corner) the hero stops running and fights its way out for a moment.
  const float now = Seconds();
  // Set further down when fleeing got the hero nowhere. For that time it attacks what is near,
  // which may open a way through the bodies.
  if (now < standUntil_) {
    StopWalking();
    if (!UseAbility(hero, 3.5f)) TapAttack();
    return;
  }
  if ((nearest < kFleeDistance || inHazard) && away.Length() > 1e-4f) {
    if (keys_[4]) SetKey("space", false);
    if (fleeCheckTime_ < 0 || now - fleeCheckTime_ > 0.6f) {
      // Compares positions about 0.6 s apart: less than 0.3 units of movement means the hero is
      // pinned, and it stands for 0.8 s. The upper bound of 0.7 s drops old marks, such as one
      // from before a spell of dodging, which would compare unrelated moments.
      if (fleeCheckTime_ >= 0 && now - fleeCheckTime_ < 0.7f && Vector2::Distance(hero, fleeCheckPosition_) < 0.3f) {
        standUntil_ = now + 0.8f;
        fleeCheckTime_ = -1;
        return;
      }
      fleeCheckTime_ = now;
      fleeCheckPosition_ = hero;
    }
    const Vector2 flee = away.Normalized();
    // Of the open directions, the one that leaves the most room to the nearest enemy a step
    // ahead, leaning away from what pushes and back towards the middle of the arena, so the hero
    // circles instead of backing into a corner.
    const std::vector<game::MobController*> enemies = LiveEnemies();
    // Used as it is when none of the sixteen directions has two units of open floor.
    Vector2 best = flee;
    float bestScore = -std::numeric_limits<float>::max();
    for (int i = 0; i < 16; ++i) {
      const float angle = static_cast<float>(i) * 22.5f * engine::kDeg2Rad;
      const Vector2 dir{std::cos(angle), std::sin(angle)};
      if (!OpenAhead(hero, dir, 2.0f)) continue;
      const Vector2 ahead = hero + dir * 1.5f;
      // Room is capped at 6, so enemies further off do not sway the choice, and the flight
      // direction and the pull to the middle decide.
      float room = 6;
      for (game::MobController* mob : enemies)
        room = std::min(room, Vector2::Distance(ahead, mob->transform().position().xy()));
      // With 3 units of room, straight along the flight direction and 4 from the middle, the score
      // is 3 + 1 - 1 = 3. Running against it with 2 units of room at the middle gives 2 - 1 = 1.
      const float score = room + Vector2::Dot(dir, flee) - 0.25f * Vector2::Distance(ahead, arenaCentre_);
      if (score > bestScore) {
        bestScore = score;
        best = dir;
      }
    }
    Steer(best);
    return;
  }
  // The flight is over, so the next one starts with a fresh mark and is not taken for being
  // pinned.
  fleeCheckTime_ = -1;
  // Out of the bow's reach (and of their sight): close in.
  if (nearest > 7.5f && nearestMob) {
    if (keys_[4]) SetKey("space", false);
    // Goes by the map's path, not straight, since walls may lie over this distance.
    WalkTo(nearestMob->transform().position().xy(), hero);
    return;
  }
  StopWalking();
  // The casters and archers hurt most from afar: a tap on the nearest one in reach makes it the
  // bow's target until it falls.
  if (LockRangedTarget(hero)) return;
  if (!UseAbility(hero, 8)) TapAttack();
}

// Taps on the nearest ranged enemy through the camera, as a player would on the screen. Returns
// true only when a tap was sent; otherwise the caller attacks in the same frame.
bool AutoPlayer::LockRangedTarget(Vector2 hero) {
  auto* controls = game_.world().FindFirst<game::CharacterControls>();
  engine::Camera* camera = engine::Camera::main();
  if (!controls || !camera) return false;
  game::MobController* pick = nullptr;
  float best = controls->rangedDetectionRadius * 0.85f;  // near enough that the lock starts no walk
  for (game::MobController* mob : LiveEnemies()) {
    if (!mob->isRanged) continue;
    const float d = Vector2::Distance(mob->transform().position().xy(), hero);
    if (d < best) {
      best = d;
      pick = mob;
    }
  }
  engine::GameObject* locked = controls->lockedTarget.Get();
  const auto* lockedMob = locked ? locked->GetComponent<game::MobController>() : nullptr;
  // No tap is needed when no ranged enemy is in reach, when the pick is already locked, or when
  // another living ranged enemy is. The last case keeps the hero on one target instead of
  // switching as distances change.
  if (!pick || locked == &pick->gameObject() || (lockedMob && lockedMob->isRanged && !lockedMob->IsDead())) return false;
  if (Seconds() < nextLockTap_) return false;
  // At most one tap in half a second, which gives the lock time to show before the next try.
  nextLockTap_ = Seconds() + 0.5f;
  if (trace)
    std::fprintf(stderr, "[autoplay] %.1fs tap on %s (locked %s)\n", Seconds(), pick->gameObject().name.c_str(),
                 locked ? locked->name.c_str() : "none");
  engine::Vector2 point = pick->transform().position().xy();
  // Aims at the middle of the collider, which may lie away from the enemy's own position.
  if (const auto* circle = pick->gameObject().GetComponent<engine::CircleCollider2D>()) point = point + circle->offset();
  const engine::Vector3 screen = camera->WorldToScreenPoint({point.x, point.y, 0});
  // Down and up are fed at the same point in the same frame, so they form a tap and not a drag.
  for (engine::InputEventType type : {engine::InputEventType::PointerDown, engine::InputEventType::PointerUp}) {
    engine::InputEvent e;
    e.type = type;
    e.x = screen.x;
    e.y = screen.y;
    engine::Input::Feed(e);
  }
  return true;
}

void AutoPlayer::FinishArena() {
  arenaReport_.frames = game_.frames() - levelStartFrame_;
  arenaReport_.slowestFrameMs = game_.slowestFrameMs();
  arenaReport_.framesOverBudget = game_.framesOverBudget();
  arenaFinished_ = true;
  battleReady_ = false;
  phase_ = Phase::Leaving;
}

// Which enemy a stationary hero facing that way would strike: the nearest one in its 45-degree
// cone within 10 units, else the nearest one at all (as the hero chooses); none when that one is
// out of the sword's reach.
game::MobController* AutoPlayer::StrikeTarget(Vector2 hero, bool facingLeft) const {
  // The cone is chosen before distance, and that can rule out a nearer enemy. Facing right, with
  // one enemy 6 to the right and one 1.5 behind, the far one is chosen, is beyond 1.9, and the
  // result is null. Fight then finds that turning round would help.
  const Vector2 reference{facingLeft ? -1.0f : 1.0f, 0};
  game::MobController* inCone = nullptr;
  game::MobController* any = nullptr;
  float bestCone = std::numeric_limits<float>::max(), bestAny = bestCone;
  for (game::MobController* mob : LiveEnemies()) {
    const Vector2 offset = mob->transform().position().xy() - hero;
    const float d = offset.Length();
    if (d > 10) continue;
    if (d < bestAny) {
      bestAny = d;
      any = mob;
    }
    // 0.7071 is the cosine of 45 degrees. An enemy at the hero's own spot has no direction and
    // counts as inside the cone, which also avoids dividing by zero.
    if ((d <= 1e-5f || Vector2::Dot(offset / d, reference) >= 0.7071f) && d < bestCone) {
      bestCone = d;
      inCone = mob;
    }
  }
  game::MobController* chosen = inCone ? inCone : any;
  if (!chosen || Vector2::Distance(chosen->transform().position().xy(), hero) > 1.9f) return nullptr;
  return chosen;
}

// The player strikes when the hero, facing one way or the other, would reach an enemy; it turns
// first when only the other way would. Otherwise it steps beside the enemy, level with it.
void AutoPlayer::Fight(game::MobController& enemy, Vector2 hero) {
  const Vector2 at = enemy.transform().position().xy();
  auto* controls = game_.world().FindFirst<game::CharacterControls>();
  const bool facingLeft = controls && controls->IsFacingLeft();
  // A strike needs the hero to stand still. A ready skill goes first, and the plain attack fills
  // the frames between skills.
  if (StrikeTarget(hero, facingLeft)) {
    turnFrames_ = 0;
    StopWalking();
    if (!UseAbility(hero)) TapAttack();
    return;
  }
  // The turn may take up to six frames. If the hero still faces the wrong way after that, it walks
  // to a better place instead of turning on the spot forever.
  if (StrikeTarget(hero, !facingLeft) && turnFrames_ < 6) {
    // One frame's step turns the hero.
    ++turnFrames_;
    if (keys_[4]) SetKey("space", false);
    SetKey("w", false);
    SetKey("s", false);
    SetKey(facingLeft ? "a" : "d", false);
    SetKey(facingLeft ? "d" : "a", true);
    return;
  }
  turnFrames_ = 0;
  if (keys_[4]) SetKey("space", false);
  // The standing place is one unit to the side the hero is already on: for an enemy at x = 5 and a
  // hero at x = 8 it is x = 6. If that is blocked the other side is tried, and last the enemy's
  // own position.
  const float side = hero.x >= at.x ? 1.0f : -1.0f;
  Vector2 stand = at + Vector2{side, 0};
  if (!map_.Walkable(map_.CellOf(stand))) {
    Vector2 other = at - Vector2{side, 0};
    stand = map_.Walkable(map_.CellOf(other)) ? other : at;
  }
  WalkTo(stand, hero, Vector2::Distance(stand, hero) < 1.5f);
}

// Completes the report, hands it over and decides what is played next. A cleared level moves on
// with a fresh attempt count, while a death repeats the same level.
void AutoPlayer::FinishLevel(bool cleared) {
  game::ZoneManager* zones = game::ZoneManager::Instance();
  // Kills are those spawned minus those remaining; a negative remainder counts as 0, so the result
  // cannot exceed the number spawned.
  if (zones) report_.enemiesKilled = game::ZoneManager::totalEnemiesSpawned - std::max(0, zones->enemiesRemaining);
  report_.bossKilled = cleared;
  report_.heroDied = !cleared;
  report_.frames = game_.frames() - levelStartFrame_;
  report_.gold = game::Vault::GetGold() - levelStartGold_;
  report_.chests = 0;
  // Hidden chests are searched too, so an opened chest that is no longer shown still counts.
  for (game::ChestController* chest : game_.world().FindAll<game::ChestController>(true))
    report_.chests += chest->isOpened && !chest->isArenaChest;
  report_.equipment = OwnedEquipment() - levelStartEquipment_;
  // Potions found, not potions left: starting with 3, ending with 4 and drinking 2 gives 4 - 3 + 2
  // = 3.
  report_.potions = OwnedPotionUnits() - levelStartPotions_ + report_.quickHeals;
  report_.resources = OwnedResources() - levelStartResources_;
  report_.slowestFrameMs = game_.slowestFrameMs();
  report_.framesOverBudget = game_.framesOverBudget();
  if (onLevelFinished) onLevelFinished(report_);
  if (cleared) {
    ++level_;
    attempt_ = 1;
  } else if (++attempt_ > kAttemptsPerLevel) {
    // The count rises with each death before it is compared. With a limit of 3, the third death
    // makes it 4 and ends the run.
    Fail("the hero died " + std::to_string(kAttemptsPerLevel) + " times");
  }
  battleReady_ = false;
  phase_ = Phase::Leaving;
}

// Waits until the hub is loaded before going on, because the save and the hub's managers are
// looked at from there.
void AutoPlayer::ThinkLeaving() {
  StopWalking();
  game::GameManager* manager = game::GameManager::instance();
  if (game_.world().scenes().ActiveSceneName() != game::GameManager::HubSceneName || !manager ||
      manager->isPerformingSceneTransition || manager->IsLoadingScreenShowing())
    return;
  if (playOneBattle) {
    // A single battle ends here, without comparing the stored arena record.
    if (arenaFinished_ && onArenaFinished) onArenaFinished(arenaReport_);
    phase_ = Phase::Done;
    return;
  }
  if (arenaFinished_) {
    // The record must be in the save on disk, not only in memory.
    const game::DataState saved = game::VoziDAZ::LoadLocalData();
    for (const game::SaveData& item : saved.items)
      if (item.Key == game::ArenaManager::HighestWaveKey) arenaReport_.recordSaved = std::atoi(item.Value.c_str());
    if (onArenaFinished) onArenaFinished(arenaReport_);
    // The record may be higher than this run's goal, from an earlier and longer run, but it must
    // not be lower.
    if (arenaReport_.recordSaved < levels_)
      Fail("the arena record in the save is " + std::to_string(arenaReport_.recordSaved) + ", not " +
           std::to_string(levels_));
    phase_ = Phase::Done;
    return;
  }
  // Back in the hub: the points the last level brought are spent before the next one.
  talentsDone_ = false;
  talentsSince_ = -1;
  // With three levels to play, clearing the third makes level_ 4, and the items phase follows. A
  // death or an earlier level goes back to the hub, as does each preparation run for the arena.
  phase_ = mode_ == Mode::Expedition && level_ > levels_ ? Phase::Items : Phase::Hub;
}

// ---------------------------------------------------------------- walking and keys

void AutoPlayer::WalkTo(Vector2 goal, Vector2 hero, bool straight) {
  const float now = Seconds();
  // Caught on something: a short sidestep, then a fresh path.
  if (now - lastMoveCheck_ > 1.0f) {
    // Checked about once a second: moving less than 0.25 units in that time counts as stuck,
    // unless a sidestep is still under way.
    if (Vector2::Distance(hero, lastCheckPosition_) < 0.25f && unstickUntil_ < now) {
      Vector2 toward = goal - hero;
      Vector2 side{-toward.y, toward.x};
      // The player's own dice, so the game's random numbers stay the game's.
      std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
      if (unit(rng_) < 0) side = side * -1.0f;
      // Mostly across the way to the goal, on a random side and with some scatter, so that
      // repeated tries do not run into the same corner.
      unstickDirection_ = side.Normalized() + Vector2{unit(rng_), unit(rng_)} * 0.5f;
      unstickUntil_ = now + 0.4f;
      nextReplan_ = 0;
      if (trace) TraceStuck(hero, goal);
    }
    lastCheckPosition_ = hero;
    lastMoveCheck_ = now;
  }
  // The sidestep goes before both kinds of walking, or the next line would steer straight back
  // into the obstacle.
  if (now < unstickUntil_) {
    Steer(unstickDirection_);
    return;
  }
  if (straight) {
    Steer(goal - hero);
    return;
  }
  // A path is renewed after half a second or when the goal has moved by more than a unit, so
  // following an enemy does not need a search on each frame.
  if (path_.empty() || now >= nextReplan_ || Vector2::Distance(goal, pathGoal_) > 1.0f) {
    std::optional<std::vector<Vector2>> path = map_.FindPath(hero, goal);
    replanned_ = true;
    lastPathFound_ = path.has_value();
    path_.clear();
    if (path) {
      // From the middle of the hero's own cell (or the nearest open one): cell to cell, every
      // leg stays clear of the walls.
      const engine::Vector2Int here = map_.CellOf(hero);
      std::optional<engine::Vector2Int> start = map_.Walkable(here) ? std::optional<engine::Vector2Int>(here)
                                                                   : map_.NearestWalkable(hero, 3);
      if (start) path_.push_back(map_.CentreOf(*start));
      path_.insert(path_.end(), path->begin(), path->end());
    }
    // The goal is added even when no path was found. path_ is therefore not empty when its front
    // is read below, and a hero without a path heads straight for the goal.
    path_.push_back(goal);
    pathGoal_ = goal;
    nextReplan_ = now + 0.5f;
  }
  while (path_.size() > 1 && Vector2::Distance(path_.front(), hero) < 0.2f) path_.erase(path_.begin());
  // A leg already passed (the hero is nearer the next point than this one is) is skipped.
  while (path_.size() > 1 && Vector2::Distance(path_[1], hero) < Vector2::Distance(path_[1], path_[0]) - 0.05f &&
         Vector2::Distance(path_.front(), hero) < 0.6f)
    path_.erase(path_.begin());
  // The loops above leave at least one point, so the hero keeps steering at the last one until the
  // caller stops it.
  Steer(path_.front() - hero);
}

void AutoPlayer::Steer(Vector2 direction) {
  const float length = direction.Length();
  // With the goal practically reached the direction means nothing, and following it would make the
  // hero tremble around the point.
  if (length < 0.05f) {
    StopWalking();
    return;
  }
  // Eight key directions; a heading between two of them alternates between both in proportion,
  // as a player taps, so the hero's path follows the line.
  float angle = std::atan2(direction.y, direction.x) * engine::kRad2Deg;
  if (angle < 0) angle += 360;
  int octant = static_cast<int>(angle / 45.0f);
  // The fraction left over is saved up. At 60 degrees, 60 / 45 is 1.33: the hero uses the
  // 45-degree keys, and about each third frame the carry reaches 1 and gives the 90-degree key
  // instead.
  steerCarry_ += angle / 45.0f - static_cast<float>(octant);
  if (steerCarry_ >= 1) {
    steerCarry_ -= 1;
    ++octant;
  }
  // The carry can raise direction 7 to 8, which is direction 0 again; without this the tables
  // would be read past their end.
  octant %= 8;
  static constexpr int kX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  static constexpr int kY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  SetKey("d", kX[octant] > 0);
  SetKey("a", kX[octant] < 0);
  SetKey("w", kY[octant] > 0);
  SetKey("s", kY[octant] < 0);
}

void AutoPlayer::StopWalking() {
  for (const char* key : {"w", "a", "s", "d"}) SetKey(key, false);
}

// The attack key, pressed again as soon as it is up: the hero's own cooldown paces the blows.
void AutoPlayer::TapAttack() { SetKey("space", !keys_[4]); }

// Presses the first ready skill in button order and returns true if it did. It waits while an
// attack is still running or the last skill is less than half a second old, and does nothing
// unless an enemy is within reach.
bool AutoPlayer::UseAbility(Vector2 hero, float reach) {
  auto* controls = game_.world().FindFirst<game::CharacterControls>();
  if (!controls || controls->timerAttack > 0 || Seconds() < nextAbility_) return false;
  int near = 0;
  for (game::MobController* mob : LiveEnemies()) near += Vector2::Distance(mob->transform().position().xy(), hero) < reach;
  if (near == 0) return false;
  const std::vector<int>& slots = controls->abilityButtonIndices;
  // The bar's first six slots match the keys "1" to "6", which start at index 5 of kKeys.
  for (size_t slot = 0; slot < slots.size() && slot < 6; ++slot) {
    const int index = slots[slot];
    if (index <= 0 || controls->IsAbilityCoolingDown(index) || !controls->IsAbilityUnlocked(index)) continue;
    if (keys_[4]) SetKey("space", false);
    // Not released here: Think lifts it at the start of the next frame, which makes it a tap.
    SetKey(kKeys[5 + slot], true);
    nextAbility_ = Seconds() + 0.5f;
    if (trace) std::fprintf(stderr, "[autoplay] %.1fs skill button %zu (ability %d)\n", Seconds(), slot + 1, index);
    return true;
  }
  return false;
}

// Events are sent only when a key's state changes, so callers may set the same state on each frame
// without flooding the input. A name not in kKeys does nothing.
void AutoPlayer::SetKey(const char* key, bool down) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (std::string(kKeys[i]) != key) continue;
    if (keys_[i] == down) return;
    keys_[i] = down;
    engine::InputEvent e;
    e.type = down ? engine::InputEventType::KeyDown : engine::InputEventType::KeyUp;
    e.key = key;
    engine::Input::Feed(e);
    return;
  }
}

// What the player sees around a spot it cannot leave: '#' wall or border, 'T' tree, '.' floor.
void AutoPlayer::TraceStuck(Vector2 hero, Vector2 goal) const {
  const engine::Vector2Int c = map_.CellOf(hero);
  std::fprintf(stderr, "[autoplay] stuck at (%.2f, %.2f) going to (%.1f, %.1f)\n", hero.x, hero.y, goal.x, goal.y);
  const game::LevelGenerator* generator = game_.world().FindFirst<game::LevelGenerator>();
  // Prints 17 by 9 cells with the higher rows first, so the picture stands as on the screen.
  for (int dy = 4; dy >= -4; --dy) {
    std::string row;
    for (int dx = -8; dx <= 8; ++dx) {
      const engine::Vector2Int cell{c.x + dx, c.y + dy};
      char mark = map_.Walkable(cell) ? '.' : '#';
      if (mark == '#' && generator && generator->obstacleTilemap && generator->obstacleTilemap->HasTile(cell)) mark = 'T';
      // The hero's own cell is 'o' on open floor and 'X' where the map says it cannot be walked.
      if (dx == 0 && dy == 0) mark = mark == '.' ? 'o' : 'X';
      row += mark;
    }
    std::fprintf(stderr, "[autoplay]   %s\n", row.c_str());
  }
}

// ---------------------------------------------------------------- progress

std::string AutoPlayer::ProgressSignature() const {
  // Joins into one text whatever changes when a run gets on: phase, level, attempt, scene, zones,
  // enemies, health and loot. WatchProgress only compares it with the last one, so a new kind of
  // progress must be added here or it will look like a standstill.
  std::ostringstream s;
  s << static_cast<int>(phase_) << '|' << level_ << '|' << attempt_ << '|' << game_.world().scenes().ActiveSceneName();
  if (game::ZoneManager* zones = game::ZoneManager::Instance()) {
    int awake = 0;
    for (const auto& zone : zones->zones) awake += zone && zone->isActivated;
    s << '|' << awake << '|' << zones->enemiesRemaining << '|' << game::ZoneManager::totalEnemiesSpawned << '|'
      << zones->bossSpawned;
  }
  float health = 0;
  int count = 0;
  for (game::MobController* mob : LiveEnemies()) {
    health += mob->hp;
    ++count;
  }
  // Whole numbers only, so a change of less than one point of health does not pass for progress.
  s << '|' << count << '|' << static_cast<int>(health);
  if (auto* hero = game_.world().FindFirst<game::CharacterControls>()) s << '|' << static_cast<int>(hero->hp);
  // Loot taken or given up on is progress too.
  s << '|' << game_.world().FindAll<game::LootController>().size() << '|'
    << game_.world().FindAll<game::GoldController>().size() << '|' << lootGivenUp_.size();
  for (game::ChestController* chest : game_.world().FindAll<game::ChestController>()) s << chest->isOpened;
  if (game::ArenaManager* arena = game::ArenaManager::Instance())
    s << '|' << arena->currentWave << '|' << static_cast<int>(arena->currentState) << '|' << arena->enemiesRemainingInWave;
  // In the hub there is no fight to measure, so the hero's height in half units stands for its
  // walk. In battle the position is left out, because pacing about without any effect should count
  // as standing still.
  if (phase_ == Phase::Hub)
    if (std::optional<Vector2> hero = HeroPosition()) s << '|' << static_cast<int>(hero->y * 2);
  return s.str();
}

bool AutoPlayer::WatchProgress() {
  std::string signature = ProgressSignature();
  if (signature != lastSignature_) {
    lastSignature_ = std::move(signature);
    // Any difference restarts the stall clock, even a hero losing health.
    lastProgress_ = Seconds();
    return true;
  }
  const float limit = InArena() ? kArenaSeconds : kLevelSeconds;
  // The limit counts from the frame the battle was made ready, so loading and generating the level
  // are not charged to it.
  if (phase_ == Phase::Battle && battleReady_ &&
      static_cast<float>(game_.frames() - levelStartFrame_) * HeadlessGame::kFrameSeconds > limit) {
    Fail("the battle took more than " + std::to_string(static_cast<int>(limit)) + " s of game time");
    return false;
  }
  // The message carries the unchanged signature, which shows what the run was waiting in.
  if (Seconds() - lastProgress_ < kStallSeconds) return true;
  std::ostringstream why;
  why << "no progress for " << static_cast<int>(kStallSeconds) << " s of game time (state " << lastSignature_ << ")";
  Fail(why.str());
  return false;
}

}  // namespace autoplay
