// Brewing at the Alchemist: opening chooses potion 0 with its size's recipe, the effect lines, the
// "{owned}/{required}" rows, exact gold and resources, the quest reports of a brew by size, the
// tutorial's "CraftPotion" once for two brews, the flag of an earlier run, a destroyed window
// that is no longer called, and the save right after a brew.
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GPSLoader/DataState.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Vault.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/PotionCraftingUIController.hpp"
#include "game/items/UI/PotionCraftingWindow.hpp"
#include "game/items/UI/RequiredResourceUI_PotionCrafting.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace {

using game::PotionCraftingUIController;
using game::PotionRecipeData;
using game::PotionSize;
using game::PotionType;
using game::ResourceType;

// Stands in for the quest manager and keeps the ids of crafting reports in the order they arrive,
// so a test can compare the whole list, order included.
class ReportingQuests : public game::QuestManager {
 public:
  // Writes the base class's shared instance pointer, which a subclass can reach, so that code
  // asking for the quest manager gets this recorder.
  static void Install(ReportingQuests* q) { instance_ = q; }
  // The crafting reports only (paying gold reports its own kind).
  void UpdateObjectiveProgress(game::ObjectiveType type, const std::string& id, int) override {
    if (type == game::ObjectiveType::CraftItem) reports.push_back(id);
  }
  std::vector<std::string> reports;
};

// Stands in for the tutorial manager. It keeps each event's id and drops the condition type and
// the extra strings, so the tests tell events apart by id alone.
class RecordingTutorial : public game::TutorialManager {
 public:
  // Replaces the base Awake and does nothing but claim the shared instance, so none of the base
  // class's own Awake work runs here.
  void Awake() override { instance_ = this; }
  void HandleGameEvent(game::TutorialConditionType, const std::string& id, const std::vector<std::string>&) override {
    events.push_back(id);
  }
  std::vector<std::string> events;
};

// Sets up the inventory, resources and both recorders, but leaves the window to Build, so a test
// can change the saved flag or the store's state before the window starts.
class PotionBrewingTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Inventory();
    resources = world->CreateObject("ResourceManager")->AddComponent<game::ResourceManager>();
    resources->LoadResources();
    quests = world->CreateObject("Quests")->AddComponent<ReportingQuests>();
    ReportingQuests::Install(quests);
    tutorial = world->CreateObject("Tutorial")->AddComponent<RecordingTutorial>();
    // Together with the fixture's fury, these give one potion of each size, which lets a test pick
    // a recipe simply by picking a potion.
    medium = Define<game::PotionData>("Medium");
    medium->potionSize = PotionSize::Medium;
    medium->potionType = PotionType::Speed;
    medium->effects = {{game::StatBuffType::MoveSpeed, 0.2f, true}};
    large = Define<game::PotionData>("Large");
    large->potionSize = PotionSize::Large;
    large->effects = {{game::StatBuffType::MaxHP, 0.3f, true}};
    fury->potionType = PotionType::CritChance;
    fury->description = "Sharper eyes for twenty minutes.";
    // Starts without gold, so a test that brews has to state how much it owns.
    SetGold(0);
  }
  // Builds the real window, then swaps its catalogue for three potions and four recipes before the
  // first frame runs. The window keeps its full set of buttons, so those from index 3 on have no
  // potion behind them.
  void Build() {
    ui = game::PotionCraftingWindow::Build(*world);
    ui->potionDatas = {fury, medium, large};
    PotionRecipeData small{PotionSize::Small, {{ResourceType::Mystic_Herb, 5}}, 40};
    PotionRecipeData mid{PotionSize::Medium, {{ResourceType::Mystic_Herb, 4}, {ResourceType::Faint_Essence, 2}}, 100};
    PotionRecipeData big{PotionSize::Large, {{ResourceType::Mystic_Herb, 6}, {ResourceType::Sparking_Core, 1}}, 250};
    // A decoy: a second Small recipe with another resource and price. If the lookup took the last
    // match instead of the first, Fury would cost 999 rather than 40.
    PotionRecipeData second{PotionSize::Small, {{ResourceType::Aquarite, 9}}, 999};
    ui->potionRecipes = {small, mid, big, second};
    Step();
  }
  // Sets both the running balance and the saved value, so the two agree when a test reads the gold
  // back from the save.
  void SetGold(int gold) {
    game::Vault::gold = gold;
    game::VoziDAZ::SetInt("gold", gold);
  }
  // Makes the owned amount exactly the one given by adding the difference: with 3 herbs held,
  // asking for 5 adds 2. Asking for less than is held passes a negative amount.
  void Own(ResourceType kind, int amount) { resources->AddResource(kind, amount - resources->GetResource(kind)); }
  // Turns the requirement rows into strings in child order, such as "Mystic Herb 3/5 red". The
  // suffix appears only when the amount's colour is exactly opaque red, and children without the
  // row component are skipped.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (engine::Transform* child : ui->requiredResourceContainer->transform().children())
      if (auto* row = child->gameObject().GetComponent<game::RequiredResourceUI_PotionCrafting>())
        out.push_back(row->resourceNameText->text + " " + row->resourceAmountText->text +
                      (row->resourceAmountText->color == engine::Color(1, 0, 0, 1) ? " red" : ""));
    return out;
  }
  // Counts just this id, because opening the window also sends "PotionCraft_Triggered" to the same
  // recorder.
  int CraftPotionEvents() const { return static_cast<int>(std::count(tutorial->events.begin(), tutorial->events.end(), "CraftPotion")); }

  game::ResourceManager* resources = nullptr;
  ReportingQuests* quests = nullptr;
  RecordingTutorial* tutorial = nullptr;
  game::PotionData* medium = nullptr;
  game::PotionData* large = nullptr;
  PotionCraftingUIController* ui = nullptr;
};

TEST_F(PotionBrewingTest, OpeningChoosesTheFirstPotionWithTheRecipeOfItsSize) {
  Build();
  // Two short of the five herbs that the Small recipe asks for, so the row must turn red.
  Own(ResourceType::Mystic_Herb, 3);
  ui->OpenPanel();
  EXPECT_TRUE(ui->IsOpen());
  EXPECT_EQ(ui->selectedPotionIndex, 0);
  // Compares addresses, not contents: currentRecipe must point into the window's own list, at
  // entry 0 and not at the decoy in entry 3.
  ASSERT_EQ(ui->currentRecipe, &ui->potionRecipes[0]) << "the first recipe of the size";
  EXPECT_EQ(ui->potionTypeDescriptionText->text, "INCREASES THE CHANCE OF CRITICAL HIT");
  EXPECT_EQ(ui->selectedPotionNameText->text, "Fury");
  EXPECT_EQ(ui->selectedPotionDescriptionText->text, "Sharper eyes for twenty minutes.");
  EXPECT_EQ(ui->goldCostText->text, "40");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Mystic Herb 3/5 red"}));
  EXPECT_TRUE(ui->potionButtonHighlights[0]->activeSelf());
  EXPECT_FALSE(ui->potionButtonHighlights[1]->activeSelf());
  EXPECT_EQ(tutorial->events, (std::vector<std::string>{"PotionCraft_Triggered"}));

  // Medium has its own recipe, so the price must change from 40 to 100 along with the effect line
  // and the highlight.
  ui->potionButtons[1]->Press();
  EXPECT_EQ(ui->potionTypeDescriptionText->text, "INCREASES ATTACK AND MOVEMENT SPEED");
  EXPECT_EQ(ui->goldCostText->text, "100");
  EXPECT_TRUE(ui->potionButtonHighlights[1]->activeSelf());
  EXPECT_FALSE(ui->potionButtonHighlights[0]->activeSelf());

  ui->potionButtons[5]->Press();  // no potion behind this button here
  // An index past the three potions clears the selection instead of keeping the previous one, so
  // nothing of the Medium recipe may stay on screen or be brewed.
  EXPECT_EQ(ui->selectedPotionIndex, -1);
  EXPECT_EQ(ui->goldCostText->text, "Cost: -");
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(ui->craftButton->interactable);
  EXPECT_FALSE(ui->selectedPotionIconImage->enabled());

  // The last entry casts 7, a value that has no line of its own, to check the fallback text.
  const std::pair<PotionType, const char*> lines[] = {{PotionType::Health, "INCREASES MAXIMUM HEALTH"},
                                                      {PotionType::CritChance, "INCREASES THE CHANCE OF CRITICAL HIT"},
                                                      {PotionType::CritDamage, "INCREASES THE DAMAGE FROM A CRITICAL HIT"},
                                                      {PotionType::Speed, "INCREASES ATTACK AND MOVEMENT SPEED"},
                                                      {static_cast<PotionType>(7), "POTION EFFECT"}};
  // EffectLine's result is compared as characters. EXPECT_EQ on two C strings would compare their
  // addresses.
  for (auto [type, line] : lines) EXPECT_STREQ(PotionCraftingUIController::EffectLine(type), line);
}

// Checks both sides of the price limit: 39 gold against a price of 40 is refused, and exactly 40
// gold with exactly 5 herbs goes through and leaves nothing.
TEST_F(PotionBrewingTest, ExactGoldAndResourcesAreEnough) {
  Build();
  Own(ResourceType::Mystic_Herb, 5);
  SetGold(39);
  ui->OpenPanel();
  EXPECT_FALSE(ui->craftButton->interactable);
  // Called directly, past the disabled button, to show that the method itself checks the price and
  // takes nothing when it refuses.
  ui->AttemptCraftPotion();
  EXPECT_EQ(game::Vault::gold, 39);
  SetGold(40);
  // SetGold only changes numbers, so the open window has to be told to judge the button again.
  ui->UpdateCraftButtonState();
  EXPECT_TRUE(ui->craftButton->interactable);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Mystic Herb 5/5"}));
  ui->craftButton->Press();
  EXPECT_EQ(game::Vault::gold, 0);
  EXPECT_EQ(resources->GetResource(ResourceType::Mystic_Herb), 0);
  EXPECT_EQ(Listed().back(), "Furyx1");
  EXPECT_EQ(inventory->inventoryItems.back()->level, 1);
  // The brew spent the last gold and herbs, so the button must go off by itself, with no second
  // call to refresh it.
  EXPECT_FALSE(ui->craftButton->interactable);
}

TEST_F(PotionBrewingTest, QuestReportsOfABrewBySize) {
  Build();
  SetGold(10000);
  // A hundred of each resource and 10000 gold cover all three brews (40 + 100 + 250 gold), so a
  // missing report can't come from a refused brew.
  for (ResourceType kind : {ResourceType::Mystic_Herb, ResourceType::Faint_Essence, ResourceType::Sparking_Core})
    Own(kind, 100);
  ui->OpenPanel();
  // Small and Medium give the same two reports. Large adds a third, and it must come last because
  // whole lists are compared.
  const std::pair<int, std::vector<std::string>> cases[] = {
      {0, {"craft_pot_tut", "daily_craft_pot"}},
      {1, {"craft_pot_tut", "daily_craft_pot"}},
      {2, {"craft_pot_tut", "daily_craft_pot", "daily_craftbigpotion"}},
  };
  for (const auto& [index, reports] : cases) {
    // Emptied before each brew, so a case sees only its own reports.
    quests->reports.clear();
    ui->OnPotionSelected(index);
    ui->AttemptCraftPotion();
    EXPECT_EQ(quests->reports, reports) << "potion " << index;
  }
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Furyx1", "Mediumx1", "Largex1"}));
}

// A brew only sets a saved flag. Closing the window turns the flag into one tutorial event and
// clears it, which is why two brews still count as one.
TEST_F(PotionBrewingTest, TwoBrewsBeforeClosingTellTheTutorialOnce) {
  Build();
  SetGold(1000);
  Own(ResourceType::Mystic_Herb, 50);
  ui->OpenPanel();
  ui->AttemptCraftPotion();
  ui->AttemptCraftPotion();
  EXPECT_EQ(Listed().back(), "Furyx2") << "brewed potions stack";
  // The default is false, so a true result can only come from a stored value.
  EXPECT_TRUE(game::VoziDAZ::GetBool(PotionCraftingUIController::TutorialFlagKey, false));
  EXPECT_EQ(CraftPotionEvents(), 0) << "told only when the window closes";
  ui->closeButton->Press();
  EXPECT_FALSE(ui->IsOpen());
  EXPECT_EQ(CraftPotionEvents(), 1);
  // Here the default is true, so the check passes only if false was really written; an absent key
  // would fail it.
  EXPECT_FALSE(game::VoziDAZ::GetBool(PotionCraftingUIController::TutorialFlagKey, true));
  ui->OpenPanel();
  ui->ClosePanel();
  EXPECT_EQ(CraftPotionEvents(), 1) << "closing without a brew tells nothing";
}

// Covers a run that ended after a brew but before the window was closed: the flag is still in the
// save and the next run reports it.
TEST_F(PotionBrewingTest, AFlagLeftByAnEarlierRunIsReportedHalfASecondAfterTheDataIsReady) {
  game::VoziDAZ::SetBool(PotionCraftingUIController::TutorialFlagKey, true, false);
  Build();
  // The two waits stand on either side of the half second: 0.4 is too early, and 0.4 + 0.2 = 0.6
  // is past it.
  StepSeconds(0.4f);
  EXPECT_EQ(CraftPotionEvents(), 0);
  StepSeconds(0.2f);
  EXPECT_EQ(CraftPotionEvents(), 1);
  EXPECT_FALSE(game::VoziDAZ::GetBool(PotionCraftingUIController::TutorialFlagKey, true));
  EXPECT_FALSE(ui->IsOpen()) << "without the window being opened";
}

TEST_F(PotionBrewingTest, ADestroyedWindowIsNotCalledWhenTheDataArrives) {
  game::VoziDAZ::SetBool(PotionCraftingUIController::TutorialFlagKey, true, false);
  // With the store not ready, the window can't read the flag at start and listens for the data
  // event instead.
  game::VoziDAZ::isInitialized = false;  // the store is still loading when the hub starts
  // Other listeners may already be registered, so the test compares with this number instead of
  // expecting 0 or 1.
  const size_t before = game::VoziDAZ::OnDataInitialized.Count();
  Build();
  ASSERT_TRUE(ui->ListensForSaveData());
  EXPECT_EQ(game::VoziDAZ::OnDataInitialized.Count(), before + 1);
  world->Destroy(&ui->gameObject());
  // The destruction is given a frame to go through before the listeners are counted again.
  Step();
  EXPECT_EQ(game::VoziDAZ::OnDataInitialized.Count(), before) << "the window stops listening when it goes";
  game::VoziDAZ::isInitialized = true;
  game::VoziDAZ::OnDataInitialized.Invoke();
  // Twice the half-second delay, so a report that was merely late would show up too.
  StepSeconds(1.0f);
  EXPECT_EQ(CraftPotionEvents(), 0);
  // No window was there to report the flag, so it stays set, and the second half of the test
  // relies on that.
  EXPECT_TRUE(game::VoziDAZ::GetBool(PotionCraftingUIController::TutorialFlagKey, false));

  // A live window started before the data is ready does its check once the data comes.
  game::VoziDAZ::isInitialized = false;
  // Points ui at a new window; the old pointer belongs to the destroyed one and must not be used
  // again.
  Build();
  game::VoziDAZ::isInitialized = true;
  game::VoziDAZ::OnDataInitialized.Invoke();
  StepSeconds(0.6f);
  EXPECT_EQ(CraftPotionEvents(), 1);
}

// Payment and potion must reach the save in the same write. If they were written apart, a run
// ending in between could lose the gold without the potion, or keep both.
TEST_F(PotionBrewingTest, TheSaveRightAfterABrewHoldsPaymentAndPotionTogether) {
  Build();
  SetGold(100);
  Own(ResourceType::Mystic_Herb, 8);
  // Writes the state before the brew, so the stored gold starts at 100 and the herbs at 8.
  game::VoziDAZ::Save(true);
  ui->OpenPanel();
  // Read after the window opens, so any save made up to then is not counted as the brew's.
  const int saves = game::VoziDAZ::savesWritten;
  ui->AttemptCraftPotion();
  EXPECT_EQ(game::VoziDAZ::savesWritten, saves + 1) << "one save for the gold, the herbs, the potion and the flag";
  // Reads the stored copy back, since the values in memory would look right even if nothing had
  // been written.
  const game::DataState stored = game::VoziDAZ::LoadLocalData();
  std::string gold, herb, flag;
  for (const auto& item : stored.items) {
    if (item.Key == "gold") gold = item.Value;
    if (item.Key == "Resource_Mystic_Herb") herb = item.Value;
    if (item.Key == PotionCraftingUIController::TutorialFlagKey) flag = item.Value;
  }
  // The Small recipe takes 40 of the 100 gold and 5 of the 8 herbs, leaving 60 and 3. Values are
  // stored as text, and a true flag reads "1".
  EXPECT_EQ(gold, "60");
  EXPECT_EQ(herb, "3");
  EXPECT_EQ(flag, "1");
  ASSERT_TRUE(stored.inventoryData.has_value());
  int furies = 0;
  // Adds up quantities over all entries, so the result does not depend on how the potions are
  // stacked.
  for (const auto& e : stored.inventoryData->inventoryItems) furies += e.itemID == "Fury" ? e.quantity : 0;
  EXPECT_EQ(furies, 1);
}

// Uses the shipped recipes and catalogue, not the test's own. There must be one recipe per size,
// stored in size order, so entry 0 is size 0 and entry 2 is size 2.
TEST_F(PotionBrewingTest, TheAuthoredRecipesCoverEverySize) {
  const std::vector<PotionRecipeData> recipes = PotionCraftingUIController::LoadRecipes();
  ASSERT_EQ(recipes.size(), 3u);
  for (int size = 0; size < 3; ++size) EXPECT_EQ(static_cast<int>(recipes[size].potionSize), size);
  // Calls the window's builder directly, because the fixture's Build would replace the potions
  // being counted.
  ui = game::PotionCraftingWindow::Build(*world);
  EXPECT_EQ(ui->potionDatas.size(), 12u) << "the catalogue's buff potions, one button each";
  EXPECT_EQ(ui->potionButtons.size(), 12u);
}

}  // namespace
