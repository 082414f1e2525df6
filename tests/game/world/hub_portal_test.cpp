// The hub portal's control and the buildings' feature gates.
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/world/Buildings.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "game/world/UI/ModeSelectWindow.hpp"
#include "tests/game/world/LoopFakes.hpp"
#include "tests/game/world/LoopUi.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using game::Buildings;
using game::PortalModeSelect;

// Checks that the portal and the buildings show their controls according to who stands in their
// area and which features are unlocked. SetUp adds physics first, then the feature registry and a
// hero at the origin, outside the portal area at x 10 and the building area at x -10. MakePortal
// and MakeBuilding create an area and wire it up, Walk moves a body in or out and steps the world,
// and the tests then read activeSelf on the controls, keepers and effects.
class HubPortalTest : public testsupport::EngineTest {
 protected:
  // The world owns both objects; these pointers only refer to them and are set in SetUp.
  game::FeatureUnlockManager* registry = nullptr;
  engine::GameObject* hero = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    world->AddModule<engine::PhysicsModule>();
    registry = world->CreateObject("Features")->AddComponent<game::FeatureUnlockManager>();
    hero = &loopfakes::MakeBox(*world, "Hero", {0, 0}, {0.6f, 0.6f}, engine::LayerMask::NameToLayer("Player"))
                ->gameObject();
    // Buildings react to the hero but not to the ally of a later test, which carries a different
    // tag.
    hero->tag = "Player";
  }
  void Walk(engine::GameObject* who, engine::Vector2 to) {
    // The body jumps straight to the target without crossing what lies between. The steps that
    // follow let physics notice the areas it has entered or left.
    who->transform().SetPosition({to.x, to.y, 0});
    Step(2);
  }

  PortalModeSelect* MakePortal(engine::GameObject** control) {
    engine::GameObject* area = &loopfakes::MakeBox(*world, "PortalArea", {10, 0}, {2, 2}, 0, true)->gameObject();
    // The area is off while the component is added and its control assigned, so that the component
    // first becomes active with its fields filled in.
    area->SetActive(false);
    auto* portal = area->AddComponent<PortalModeSelect>();
    *control = &loopui::Press(*world, "PortalButton")->gameObject();
    portal->buttonPortal = *control;
    area->SetActive(true);
    Step();
    return portal;
  }

  // Fills in the control, the keeper and one effect for the caller and wires them to a building at
  // x -10. The objects belong to the world, and the area is switched off during the wiring, as in
  // MakePortal.
  Buildings* MakeBuilding(const std::string& name, engine::GameObject** control, engine::GameObject** npc,
                          engine::GameObject** effect) {
    engine::GameObject* area = &loopfakes::MakeBox(*world, name, {-10, 0}, {2, 2}, 0, true)->gameObject();
    area->SetActive(false);
    auto* building = area->AddComponent<Buildings>();
    *control = &loopui::Press(*world, name + "Button")->gameObject();
    *npc = world->CreateObject(name + " Keeper");
    *effect = world->CreateObject(name + " Smoke");
    building->button = *control;
    building->npc = *npc;
    building->effects = {*effect};
    area->SetActive(true);
    Step();
    return building;
  }
};

TEST_F(HubPortalTest, ALockedPortalShowsNoControlAndLeavingAlwaysHidesIt) {
  engine::GameObject* control = nullptr;
  PortalModeSelect* portal = MakePortal(&control);
  EXPECT_EQ(PortalModeSelect::instance(), portal);
  EXPECT_FALSE(control->activeSelf());

  Walk(hero, {10, 0});
  EXPECT_FALSE(control->activeSelf()) << "FEATURE_PORTAL_ENTER_BUTTON is locked";
  // The control is decided on entry, so the hero has to leave before the unlock can show its
  // effect on the next visit.
  Walk(hero, {0, 0});

  registry->UnlockFeature(PortalModeSelect::PortalEnterFeatureID);
  Walk(hero, {10, 0});
  EXPECT_TRUE(control->activeSelf());
  EXPECT_TRUE(control->GetComponent<engine::Button>()->interactable);
  Walk(hero, {0, 0});
  EXPECT_FALSE(control->activeSelf());

  // No tag is tested: anything touching the portal counts, and anything leaving hides the control.
  engine::GameObject* crate = &loopfakes::MakeBox(*world, "Crate", {0, 5}, {0.5f, 0.5f})->gameObject();
  // The hero waits at the origin, so the crate is what brings the control up.
  Walk(crate, {10, 0});
  EXPECT_TRUE(control->activeSelf());
}

TEST_F(HubPortalTest, ThePortalControlOpensTheModeWindowAndTellsTheTutorial) {
  auto* tutorial = world->CreateObject("Tutorial")->AddComponent<loopfakes::Tutorial>();
  game::ModeSelectUI* window = game::ModeSelectWindow::Build(*world, nullptr);
  engine::GameObject* control = nullptr;
  PortalModeSelect* portal = MakePortal(&control);
  registry->UnlockFeature(PortalModeSelect::PortalEnterFeatureID);
  Walk(hero, {10, 0});
  ASSERT_TRUE(control->activeSelf());
  // The handler is called directly, in place of a press on the button.
  portal->HandlePortalButtonClick();
  EXPECT_TRUE(window->modeSelectPanel->activeSelf());
  EXPECT_FALSE(control->activeSelf()) << "the window hides the portal's control";
  ASSERT_EQ(tutorial->events.size(), 1u);
  EXPECT_EQ(tutorial->events[0], "3 PORTAL_BUTTON_PRESSED");
}

TEST_F(HubPortalTest, ABuildingsFeatureIdComesFromItsName) {
  struct Case {
    const char* name;
    const char* id;
  } cases[] = {
      {"Town Hall", "FEATURE_BUILDING_TOWN_HALL"},
      {"talent shrine", "FEATURE_BUILDING_TALENT_SHRINE"},
      {"FORGE", "FEATURE_BUILDING_FORGE"},
      {"Tavern", "FEATURE_BUILDING_TAVERN"},
  };
  // The name is put in upper case, its spaces become underscores and FEATURE_BUILDING_ goes in
  // front, so the spelling of "talent shrine" or "FORGE" makes no difference to the id.
  for (const Case& c : cases) EXPECT_EQ(Buildings::FeatureIdFor(c.name), c.id);
  engine::GameObject *control, *npc, *effect;
  Buildings* building = MakeBuilding("Talent Shrine", &control, &npc, &effect);
  // The id is derived from the name of the building's object; MakeBuilding does not set it.
  EXPECT_EQ(building->featureId, "FEATURE_BUILDING_TALENT_SHRINE");
}

TEST_F(HubPortalTest, ALockedBuildingHidesItsKeeperAndEffectsAndItsControl) {
  engine::GameObject *control, *npc, *effect;
  Buildings* building = MakeBuilding("Forge", &control, &npc, &effect);
  EXPECT_FALSE(npc->activeSelf());
  EXPECT_FALSE(effect->activeSelf());
  Walk(hero, {-10, 0});
  // The entry is recorded even while the building is locked; only the control is held back.
  EXPECT_TRUE(building->isPlayerInTrigger);
  EXPECT_FALSE(control->activeSelf());

  // Unlocked while the hero stands inside: keeper and effects at once, the control at the next entry.
  registry->UnlockFeature("FEATURE_BUILDING_FORGE");
  // There is no step between the unlock and these checks, so the building must react within the
  // UnlockFeature call itself.
  EXPECT_TRUE(npc->activeSelf());
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_FALSE(control->activeSelf());
  Walk(hero, {0, 0});
  EXPECT_FALSE(control->activeSelf());
  Walk(hero, {-10, 0});
  EXPECT_TRUE(control->activeSelf());

  // Others do not open it; another building's feature changes nothing here.
  Walk(hero, {0, 0});
  engine::GameObject* ally = &loopfakes::MakeBox(*world, "Ally", {0, 5}, {0.5f, 0.5f})->gameObject();
  ally->tag = "Called";
  Walk(ally, {-10, 0});
  EXPECT_FALSE(control->activeSelf());
  // Locking a different building's feature must leave this keeper alone, which shows that the
  // building compares ids before it reacts.
  registry->LockFeature("FEATURE_BUILDING_SHOP");
  EXPECT_TRUE(npc->activeSelf());
  registry->LockFeature("FEATURE_BUILDING_FORGE");
  EXPECT_FALSE(npc->activeSelf());
}

TEST_F(HubPortalTest, WithoutARegistryABuildingShowsNothing) {
  // Destroy takes effect during the step, which must come before MakeBuilding so that the building
  // starts without a registry. The registry pointer must not be used after this.
  world->Destroy(&registry->gameObject());
  Step();
  engine::GameObject *control, *npc, *effect;
  MakeBuilding("Shop", &control, &npc, &effect);
  Walk(hero, {-10, 0});
  EXPECT_FALSE(control->activeSelf());
  EXPECT_FALSE(npc->activeSelf());
  EXPECT_FALSE(effect->activeSelf());
}

}  // namespace
