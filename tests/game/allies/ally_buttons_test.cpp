// The summon buttons: enabled exactly when the charges, the class level, the class limit and the
// total cap all allow it, the counts by behaviour, the charge countdown and the disabled look.
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/allies/UI/CallMobsUI.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {
namespace {

using game::CallMobsUI;

// Drives a CallMobsUI block against live managers and reads back what it displays. SetUp fills the
// database with five classes, and each test then makes the managers it needs, builds the block and
// changes charges or allies. The managers come before the block, because MakeBlock already runs a
// frame in which the block reads them. Allies come last, through the manager's registry, which is
// where the block's counts come from.
class SummonButtonsTest : public AllyTest {
 protected:
  void SetUp() override {
    AllyTest::SetUp();
    for (const char* id : {"tank", "healer", "archer", "rogue", "mage"}) db.AddClass(Class(id));
  }
  // The block looks up its count text and button among the slot's children by name, so both are
  // created under the names CallMobsUI itself declares.
  GameObject* ClassObject(const std::string& id) {
    GameObject* slot = world->CreateObject("Object" + id);
    world->CreateObject(CallMobsUI::CountTextChild, &slot->transform())->AddComponent<engine::Text>();
    world->CreateObject(CallMobsUI::ButtonChild, &slot->transform())->AddComponent<engine::Button>();
    return slot;
  }
  CallMobsUI* MakeBlock() {
    GameObject* go = world->CreateObject("SummonBlock");
    ui = go->AddComponent<CallMobsUI>();
    ui->ObjectTank = ClassObject("tank");
    ui->ObjectHealer = ClassObject("healer");
    ui->ObjectArcher = ClassObject("archer");
    ui->ObjectRogue = ClassObject("rogue");
    ui->ObjectMage = ClassObject("mage");
    ui->textCountAllies = world->CreateObject("Total")->AddComponent<engine::Text>();
    ui->textSummonCharges = world->CreateObject("Charges")->AddComponent<engine::Text>();
    ui->chargeFillIndicator = world->CreateObject("Fill")->AddComponent<engine::Image>();
    ui->chargeTimerText = world->CreateObject("Timer")->AddComponent<engine::Text>();
    // The frame runs only once all references are assigned. It lets the block resolve members such
    // as buttonArcher and textArcher, which the tests read but never set.
    Step();
    return ui;
  }
  // A standing ally of the class, registered.
  template <class T>
  T* Live(const std::string& id) {
    GameObject* go = world->CreateObject(id);
    auto* ally = go->AddComponent<T>();
    ally->allyTypeId = id;
    // Registration comes last because it refreshes the block at once. Anything set on the ally
    // after Live returns needs another refresh to show.
    game::SummonCommandManager::instance()->RegisterSummon(ally);
    return ally;
  }
  CallMobsUI* ui = nullptr;
  game::AllyDatabase db;
};

TEST_F(SummonButtonsTest, AButtonIsEnabledExactlyWhenAllFourAllowIt) {
  struct Row {
    const char* name;
    int charges;
    int archerLevel;
    int archersLive;
    int maxMobs;
    int othersLive;
    bool enabled;
  };
  // Each disabled row breaks one condition and keeps the other three satisfied. The class-limit
  // row has one archer under a cap of 3, so the total cannot be the cause; the cap row fills its
  // single place with a mage, so archers still stand at 0/1.
  const Row rows[] = {
      {"all allow", 1, 1, 0, 2, 0, true},        {"no charge", 0, 1, 0, 2, 0, false},
      {"locked", 1, 0, 0, 2, 0, false},          {"class at its limit", 1, 1, 1, 3, 0, false},
      {"total at the cap", 1, 1, 0, 1, 1, false},
  };
  for (const Row& r : rows) {
    game::SummonCommandManager::Reset();
    game::AllyProgressionManager::Reset();
    // Allies of the previous row go immediately, not at the end of the frame, so none is left when
    // this row builds its managers and counts.
    for (auto* ally : world->FindAll<game::BaseCalledMob>()) world->DestroyImmediate(&ally->gameObject());
    game::VoziDAZ::SetInt("AllyLevel_archer", r.archerLevel);
    MakeProgression(&db);
    game::SummonCommandManager* summons = MakeSummons(1, 30, r.maxMobs);
    // A new manager starts with its pool full, so the row without charges has to spend its only
    // one.
    if (r.charges == 0) {
      ASSERT_TRUE(summons->TryConsumeCharge(1));
    }
    MakeBlock();
    for (int i = 0; i < r.archersLive; ++i) Live<game::ArcherCalledMob>("archer");
    for (int i = 0; i < r.othersLive; ++i) Live<game::MageCalledMob>("mage");
    ui->UpdateAllSummonButtons();
    EXPECT_EQ(ui->buttonArcher->interactable, r.enabled) << r.name;
    EXPECT_EQ(ui->textArcher->text, std::to_string(r.archersLive) + "/1") << r.name;
  }
}

TEST_F(SummonButtonsTest, OneArcherUnderACapOfOneDisablesEveryButton) {
  for (const char* id : {"tank", "healer", "archer", "rogue", "mage"}) game::VoziDAZ::SetInt(std::string("AllyLevel_") + id, 1);
  MakeProgression(&db);
  // Three charges against a cap of one: after the archer registers, charges remain and the other
  // classes are still at 0/1, so only the total can disable their buttons.
  MakeSummons(3, 30, 1);
  MakeBlock();
  for (engine::Button* b : {ui->buttonTank.Get(), ui->buttonHealer.Get(), ui->buttonArcher.Get(), ui->buttonRogue.Get(),
                            ui->buttonMage.Get()})
    EXPECT_TRUE(b->interactable);
  EXPECT_EQ(ui->textCountAllies->text, "Summoned Allies: 0/1");
  EXPECT_EQ(ui->textSummonCharges->text, "Charges: 3/3");
  Live<game::ArcherCalledMob>("archer");  // the registration refreshes the block
  for (engine::Button* b : {ui->buttonTank.Get(), ui->buttonHealer.Get(), ui->buttonArcher.Get(), ui->buttonRogue.Get(),
                            ui->buttonMage.Get()})
    EXPECT_FALSE(b->interactable);
  EXPECT_EQ(ui->textArcher->text, "1/1");
  EXPECT_EQ(ui->textCountAllies->text, "Summoned Allies: 1/1");
}

TEST_F(SummonButtonsTest, ClassesAreCountedByBehaviourAndAPlainMeleeAllyOnlyByTheTotal) {
  MakeProgression(&db);
  MakeSummons(1, 30, 5);
  MakeBlock();
  auto* tank = Live<game::MeleeCalledMob>("tank");
  // Tank and rogue share one component type and are told apart by these flags. They are set after
  // registration, so the counts are right only after the explicit refresh below.
  tank->isTank = true;
  auto* rogue = Live<game::MeleeCalledMob>("rogue");
  rogue->isRogue = true;
  Live<game::MeleeCalledMob>("tank");  // neither flag
  Live<game::HealerCalledMob>("healer");
  ui->UpdateAllSummonButtons();
  // The unflagged ally carries the id "tank" yet leaves this at 1/1, so the id is not what is
  // counted. It still makes the total 4.
  EXPECT_EQ(ui->textTank->text, "1/1");
  EXPECT_EQ(ui->textRogue->text, "1/1");
  EXPECT_EQ(ui->textHealer->text, "1/1");
  EXPECT_EQ(ui->textMage->text, "0/1");
  EXPECT_EQ(ui->textCountAllies->text, "Summoned Allies: 4/5");
}

TEST_F(SummonButtonsTest, TheCountdownRunsFromThirtyToOneAndHidesWhenFull) {
  game::VoziDAZ::SetInt("AllyLevel_archer", 1);
  MakeProgression(&db);
  game::SummonCommandManager* summons = MakeSummons(1, 30, 2);
  MakeBlock();
  EXPECT_FALSE(ui->chargeTimerText->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(ui->chargeFillIndicator->fillAmount, 1);
  ASSERT_TRUE(summons->TryConsumeCharge(1));
  // No frame has run since the charge was spent, so the button and the charge text follow the
  // manager's update directly. The countdown appears only after the next Step.
  EXPECT_FALSE(ui->buttonArcher->interactable);
  EXPECT_EQ(ui->textSummonCharges->text, "Charges: 0/1");
  Step();
  EXPECT_TRUE(ui->chargeTimerText->gameObject().activeSelf());
  EXPECT_EQ(ui->chargeTimerText->text, "30");
  // About half a second is left here, and the text shows 1 because the remaining time is rounded
  // up. The fill is elapsed time over the full time, 29.5 / 30 or about 0.98.
  StepSeconds(29.5f, 0.1f);
  EXPECT_EQ(ui->chargeTimerText->text, "1");
  EXPECT_NEAR(ui->chargeFillIndicator->fillAmount, 29.5f / 30, 0.01f);
  // This takes the timer past 30 seconds, so the only charge returns and the full pool hides the
  // countdown again.
  StepSeconds(1.0f, 0.1f);
  EXPECT_FALSE(ui->chargeTimerText->gameObject().activeSelf());
  EXPECT_TRUE(ui->buttonArcher->interactable);
}

TEST_F(SummonButtonsTest, WithoutASummonManagerTheBlockShowsItsDisabledLook) {
  MakeProgression(&db);
  // MakeSummons is not called, so the block runs its first frame without a manager. Dashes then
  // set this state apart from a real count of zero, and the fill is 0, not the 1 of a full pool.
  MakeBlock();
  EXPECT_FALSE(ui->buttonArcher->interactable);
  EXPECT_EQ(ui->textCountAllies->text, "Summoned Allies: -/-");
  EXPECT_EQ(ui->textSummonCharges->text, "Charges: -/-");
  EXPECT_FLOAT_EQ(ui->chargeFillIndicator->fillAmount, 0);
  EXPECT_FALSE(ui->chargeTimerText->gameObject().activeSelf());
}

}  // namespace
}  // namespace allytest
