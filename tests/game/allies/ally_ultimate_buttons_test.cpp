// The ultimate buttons: the button-side cooldowns with their fills and seconds, refusals, the
// divine button's grey look, and the presence rule that greys out a class with no live ally.
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/UI/AllyUltimateButton.hpp"
#include "game/allies/UI/DivineProtectionButton.hpp"
#include "game/allies/UI/UltimateButtons.hpp"
#include "game/core/GameManager.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {
namespace {

using game::DivineProtectionButton;

// Buttons whose ultimate answers what the test says.
class FakeBarrage : public game::ArcherBarrageButton {
 public:
  // What Fire answers. False plays an ultimate that found nobody to act, and that must not start
  // the cooldown.
  bool fires = true;
  // Counts every call of Fire, including those that answer false, so a test can tell a failed shot
  // from a press that never got here.
  int fired = 0;

 protected:
  // The comma raises the count first and then returns fires.
  bool Fire() override { return ++fired, fires; }
};
class FakeStorm : public game::IceStormButton {
 public:
  bool fires = true;

 protected:
  bool Fire() override { return fires; }
};

// A tank whose chains always succeed. The count shows whether the button reached the ally at all,
// so a refusal can be told from a failed ability.
class ChainTank : public game::MeleeCalledMob {
 public:
  int calls = 0;
  bool ActivateTitanChains() override { return ++calls, true; }
};
// The shield always succeeds here, so when a dead healer starts no cooldown, the refusal was made
// before this call.
class ShieldHealer : public game::HealerCalledMob {
 public:
  bool ActivateDivineProtection() override { return true; }
};

// Builds buttons by hand and presses them without a HUD. The world holds no game manager unless a
// test calls MakeGameManager, because some buttons behave differently without one.
class UltimateButtonsTest : public AllyTest {
 protected:
  void MakeGameManager() {
    GameObject* go = world->CreateObject("GameManager");
    // The object stays inactive while the component is added, so start-up waits until it is
    // switched on.
    go->SetActive(false);
    go->AddComponent<game::GameManager>();
    go->SetActive(true);
  }
  // A button object with its fill and seconds text, as the HUD builds it.
  template <class B>
  B* Make(float cooldownTime) {
    GameObject* go = world->CreateObject("Ultimate");
    // Inactive until everything is attached: the button's start-up should find its image, children
    // and cooldown time already in place.
    go->SetActive(false);
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    auto* fill = world->CreateObject(DivineProtectionButton::OverlayChild, &go->transform())->AddComponent<engine::Image>();
    auto* text = world->CreateObject(DivineProtectionButton::TextChild, &go->transform())->AddComponent<engine::Text>();
    auto* b = go->AddComponent<B>();
    // The two assignments are compiled only for classes derived from AllyUltimateButton, so
    // another B need not have these fields. The children still carry the names that OverlayOf and
    // TextOf search for.
    if constexpr (std::is_base_of_v<game::AllyUltimateButton, B>) {
      b->cooldownFill = fill;
      b->cooldownText = text;
    }
    b->cooldownTime = cooldownTime;
    go->SetActive(true);
    // One frame runs before the button is handed over, so tests start from its settled ready look.
    Step();
    return b;
  }
  static engine::Button* ButtonOf(engine::Component* c) { return c->gameObject().GetComponent<engine::Button>(); }
  // Takes any component on the button's object. The child must exist, since the result of Find is
  // used unchecked.
  static engine::Text* TextOf(engine::Component* c) {
    return c->transform().Find(DivineProtectionButton::TextChild)->gameObject().GetComponent<engine::Text>();
  }
  static engine::Image* OverlayOf(engine::Component* c) {
    return c->transform().Find(DivineProtectionButton::OverlayChild)->gameObject().GetComponent<engine::Image>();
  }
};

// The archer's fill grows from 0 to 1 while the storm's shrinks from 1 to 0. Seconds are rounded
// up: after 44.5 of 90 s, 45.5 are left and the text reads 46, with fills of about 0.494 and
// 0.506.
TEST_F(UltimateButtonsTest, FillsAndSecondsThroughTheCooldown) {
  struct Row {
    const char* name;
    bool storm;
    float cooldown;
    float elapsed;
    float fill;
    const char* seconds;  // nullptr: hidden
    bool interactable;
  } rows[] = {
      {"archer right after", false, 90, 0, 0, "90", false},
      {"storm right after", true, 90, 0, 1, "90", false},
      {"archer half way", false, 90, 44.5f, 44.5f / 90, "46", false},
      {"storm half way", true, 90, 44.5f, 45.5f / 90, "46", false},
      {"archer ready", false, 90, 91, 1, nullptr, true},
      {"storm ready", true, 90, 91, 0, nullptr, true},
      // A zero cooldown has no running share: the ready look at once, and the button stays usable.
      {"archer zero cooldown", false, 0, 0, 1, nullptr, true},
      {"storm zero cooldown", true, 0, 0, 0, nullptr, true},
  };
  for (const Row& row : rows) {
    // The cast gives both branches a common pointer type, which the conditional needs for two
    // unrelated button classes.
    game::AllyUltimateButton* b = row.storm ? static_cast<game::AllyUltimateButton*>(Make<FakeStorm>(row.cooldown))
                                            : Make<FakeBarrage>(row.cooldown);
    ButtonOf(b)->Press();
    // Rows with no elapsed time run no frame, so they check what the press itself sets.
    if (row.elapsed > 0) StepSeconds(row.elapsed, 0.05f);
    // The tolerance of 0.002 is 0.18 s of a 90 s cooldown, a little over three of the 0.05 s
    // steps.
    EXPECT_NEAR(b->cooldownFill->fillAmount, row.fill, 0.002f) << row.name;
    EXPECT_FALSE(std::isnan(b->cooldownFill->fillAmount)) << row.name;
    EXPECT_EQ(b->cooldownText->gameObject().activeSelf(), row.seconds != nullptr) << row.name;
    if (row.seconds) {
      EXPECT_EQ(b->cooldownText->text, row.seconds) << row.name;
    }
    EXPECT_EQ(ButtonOf(b)->IsInteractable(), row.interactable) << row.name;
  }
}

// A press without effect must cost nothing, whether Fire itself answers false or no ally of the
// class is alive.
TEST_F(UltimateButtonsTest, APressThatFiresNowhereLeavesTheButtonReady) {
  FakeBarrage* barrage = Make<FakeBarrage>(90);
  barrage->fires = false;
  ButtonOf(barrage)->Press();
  EXPECT_EQ(barrage->fired, 1);
  EXPECT_FLOAT_EQ(barrage->currentCooldown, 0);
  EXPECT_TRUE(ButtonOf(barrage)->IsInteractable());
  EXPECT_FLOAT_EQ(barrage->cooldownFill->fillAmount, 1);

  // Without a game manager the rogue button is off anyway, so one is needed for the press to get
  // as far as looking for a rogue.
  MakeGameManager();
  auto* rogue = Make<game::RogueFlurryButton>(120);
  ButtonOf(rogue)->Press();  // no rogue alive
  EXPECT_FLOAT_EQ(rogue->currentCooldown, 0);
  EXPECT_TRUE(ButtonOf(rogue)->IsInteractable());
  EXPECT_FALSE(rogue->cooldownText->gameObject().activeSelf());
}

TEST_F(UltimateButtonsTest, WithoutAGameManagerTheRogueButtonIsOffAndTheChainsRefuse) {
  auto* rogue = Make<game::RogueFlurryButton>(120);
  EXPECT_FALSE(ButtonOf(rogue)->IsInteractable());
  auto* chains = Make<game::TitanChainsButton>(90);
  auto* tank = world->CreateObject("Tank")->AddComponent<ChainTank>();
  tank->isTank = true;
  // Called directly rather than through a press, so the refusal comes from the ability's own check
  // and not from a disabled button. The tank is there and willing, which leaves the game manager
  // as the missing piece.
  chains->ActivateUltimateAbility();
  EXPECT_EQ(tank->calls, 0);
  EXPECT_FLOAT_EQ(chains->currentCooldown, 0);
}

TEST_F(UltimateButtonsTest, TheChainsRefuseWhileTheirCooldownRunsEvenWhenPressable) {
  MakeGameManager();
  auto* tank = world->CreateObject("Tank")->AddComponent<ChainTank>();
  tank->isTank = true;
  auto* chains = Make<game::TitanChainsButton>(90);
  ButtonOf(chains)->Press();
  EXPECT_EQ(tank->calls, 1);
  // Like the archer's, this fill starts empty and grows as the cooldown runs.
  EXPECT_FLOAT_EQ(chains->cooldownFill->fillAmount, 0);
  EXPECT_EQ(chains->cooldownText->text, "90");
  // The presence rule may make it pressable during the cooldown; the button still refuses.
  chains->EnableButton();
  ButtonOf(chains)->Press();
  EXPECT_EQ(tank->calls, 1);
  // With the cooldown cleared the same press reaches the tank again, so it was the cooldown alone
  // that held back the second one.
  chains->ResetCooldown();
  ButtonOf(chains)->Press();
  EXPECT_EQ(tank->calls, 2);
}

TEST_F(UltimateButtonsTest, TheDivineButtonGreysWithItsOverlayAndSecondsThenComesBack) {
  MakeGameManager();
  auto* healer = world->CreateObject("Healer")->AddComponent<ShieldHealer>();
  // Any health above zero will do; the end of the test sets it to 0 to make the healer count as
  // dead.
  healer->hp = 50;
  DivineProtectionButton* divine = Make<DivineProtectionButton>(90);
  engine::Image* image = divine->gameObject().GetComponent<engine::Image>();
  EXPECT_FALSE(OverlayOf(divine)->gameObject().activeSelf());
  EXPECT_FALSE(TextOf(divine)->gameObject().activeSelf());
  EXPECT_EQ(image->color, engine::Color(1, 1, 1, 1));
  divine->OnButtonClick();
  EXPECT_TRUE(divine->isOnCooldown);
  EXPECT_EQ(image->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(OverlayOf(divine)->gameObject().activeSelf());
  EXPECT_EQ(TextOf(divine)->text, "90");
  EXPECT_FALSE(ButtonOf(divine)->IsInteractable());
  // Half a second is left, which rounds up to 1, and the overlay has filled to 89.5 / 90, about
  // 0.994. This overlay grows during the cooldown.
  StepSeconds(89.5f, 0.05f);
  EXPECT_EQ(TextOf(divine)->text, "1");
  EXPECT_NEAR(OverlayOf(divine)->fillAmount, 89.5f / 90, 0.002f);
  // Brings the total to 90.5 s, safely past the end despite the rounding of many small steps.
  StepSeconds(1, 0.05f);
  EXPECT_FALSE(divine->isOnCooldown);
  EXPECT_FALSE(OverlayOf(divine)->gameObject().activeSelf());
  EXPECT_FALSE(TextOf(divine)->gameObject().activeSelf());
  EXPECT_EQ(image->color, engine::Color(1, 1, 1, 1));
  EXPECT_TRUE(ButtonOf(divine)->IsInteractable());
  // A dead healer fires nothing: no cooldown.
  healer->hp = 0;
  divine->OnButtonClick();
  EXPECT_FALSE(divine->isOnCooldown);
  // A zero cooldown draws a full overlay, never NaN.
  divine->cooldownTime = 0;
  // Started directly, as no live healer is left to fire. Zero elapsed of zero would be 0 / 0, so
  // the fill needs its own answer, and the next frame ends the cooldown.
  divine->StartCooldown();
  EXPECT_FLOAT_EQ(OverlayOf(divine)->fillAmount, 1);
  Step();
  EXPECT_FALSE(divine->isOnCooldown);
}

TEST_F(UltimateButtonsTest, AClassWithNoLiveAllyIsGreyedAndUnpressable) {
  MakeSummons(1, 30, 5);
  GameObject* go = world->CreateObject("Ultimates");
  go->SetActive(false);
  auto* presence = go->AddComponent<game::UltimateButtons>();
  // Addresses of the reference fields, so one loop can fill them before activation and another can
  // read them afterwards.
  engine::Ref<engine::Button>* slots[] = {&presence->tankButton, &presence->mageButton, &presence->archerButton,
                                          &presence->healerButton, &presence->rogueButton};
  for (auto* slot : slots) {
    GameObject* b = world->CreateObject("Button", &go->transform());
    b->AddComponent<engine::Image>();
    *slot = b->AddComponent<engine::Button>();
    world->CreateObject(DivineProtectionButton::OverlayChild, &b->transform())->AddComponent<engine::Image>();
    world->CreateObject(DivineProtectionButton::TextChild, &b->transform())->AddComponent<engine::Text>();
  }
  go->SetActive(true);
  Step();
  // Returns whether the button can be pressed, its opacity and whether its seconds text is drawn,
  // and checks on the way that picture and overlay fade together.
  auto look = [](engine::Button* b) {
    const float image = b->GetComponent<engine::Image>()->color.a;
    const float overlay = OverlayOf(b)->color.a;
    EXPECT_FLOAT_EQ(image, overlay);
    return std::make_tuple(b->IsInteractable(), image, TextOf(b)->enabled());
  };
  for (auto* slot : slots) EXPECT_EQ(look(slot->Get()), std::make_tuple(false, 0.3f, false));
  auto* archer = world->CreateObject("Archer")->AddComponent<game::ArcherCalledMob>();
  archer->allyTypeId = "archer";
  // No frame runs between registering and looking, so the buttons must follow the registration
  // itself and not a later update.
  game::SummonCommandManager::instance()->RegisterSummon(archer);
  EXPECT_EQ(look(presence->archerButton.Get()), std::make_tuple(true, 1.0f, true));
  EXPECT_EQ(look(presence->mageButton.Get()), std::make_tuple(false, 0.3f, false));
  auto* rogue = world->CreateObject("Rogue")->AddComponent<game::MeleeCalledMob>();
  // Tank and rogue share the melee class, so the flag has to tell them apart: the rogue button
  // lights up and the tank's stays grey.
  rogue->isRogue = true;
  game::SummonCommandManager::instance()->RegisterSummon(rogue);
  EXPECT_EQ(look(presence->rogueButton.Get()), std::make_tuple(true, 1.0f, true));
  EXPECT_EQ(look(presence->tankButton.Get()), std::make_tuple(false, 0.3f, false));
  // Taking the archer off the register is enough to grey its button; the object itself still
  // exists.
  game::SummonCommandManager::instance()->UnregisterSummon(archer);
  EXPECT_EQ(look(presence->archerButton.Get()), std::make_tuple(false, 0.3f, false));
}

}  // namespace
}  // namespace allytest
