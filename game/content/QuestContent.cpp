/*
 * Builds the quest interface and the hub's quest givers. BuildSceneQuests makes the toast and the
 * reward panel, hands them to a QuestManager and then gives that manager to the tracker and log.
 * BuildHubNpcs makes the dialog window, turns two keepers found by name into quest givers and
 * registers the tavern's window, so the keepers must exist before it runs. Both begin with
 * RegisterTemplates, because the lists and reward rows refer to their entries by template path.
 */
#include "game/content/QuestContent.hpp"

#include <vector>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/art/UiKit.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"
#include "game/quests/QuestTutorialSystem/NPCController.hpp"
#include "game/quests/QuestTutorialSystem/NPCDialogManager.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"
#include "game/quests/QuestTutorialSystem/QuestAssets.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestLogEntryController.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestNotificationUI.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestRewardPanel.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestUIManager.hpp"
#include "game/world/Buildings.hpp"

namespace game {

using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Quest entries and the reward panel both take their icons from this table, so a new reward type
// needs one row here. Talent points are not in it: both users receive that icon through their
// separate talentPointsIcon field.
std::vector<RewardSpriteMapping> Mappings() {
  return {{RewardType::Gold, TalentIcons::Load("Icons/Rewards/Gold")},
          {RewardType::ExperiencePoints, TalentIcons::Load("Icons/Rewards/ExperiencePoints")},
          {RewardType::Item, TalentIcons::Load("Icons/Rewards/Item")},
          {RewardType::CurrencyToken, TalentIcons::Load("Icons/Rewards/ArenaTickets")}};
}

// Makes an empty label; callers either keep the pointer in a controller's field or write fixed
// words through it at once.
engine::Text* Text(engine::World& world, const std::string& name, engine::Transform* parent, Vector2 anchor,
                   Vector2 offset, Vector2 size, float fontSize, TextAnchor alignment = TextAnchor::UpperLeft) {
  RectTransform* rect = UiKit::Place(world, name, parent, anchor, offset, size);
  engine::Text* text = UiKit::Label(*rect, "", fontSize, alignment);
  // Labels made here ignore the pointer, so a press on the words reaches the button or scroll area
  // underneath.
  text->raycastTarget = false;
  return text;
}

engine::GameObject* BuildRewardItem(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "RewardItem");
  engine::GameObject& go = rect->gameObject();
  // Kept inactive while components are added, so their creation step waits for the SetActive(true)
  // at the end and finds the fields filled. The other builders here follow the same order.
  go.SetActive(false);
  // A gap of 2, the icon's 40 and the amount line's 22 add up to the cell's height of 64.
  rect->sizeDelta = {64, 64};
  auto* item = go.AddComponent<RewardDisplayItemController>();
  RectTransform* icon = UiKit::Place(world, "Icon", &rect->transform(), {0.5f, 1}, {0, -2}, {40, 40});
  item->iconImage = icon->gameObject().AddComponent<engine::Image>();
  item->iconImage->raycastTarget = false;
  item->amountText = Text(world, "Amount", &rect->transform(), {0.5f, 0}, {0, 0}, {64, 22}, 18, TextAnchor::MiddleCenter);
  go.SetActive(true);
  return &go;
}

// One template serves both the quest log and the keepers' dialog, so a change of layout here shows
// in both lists.
engine::GameObject* BuildEntry(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "QuestLogEntry");
  engine::GameObject& go = rect->gameObject();
  go.SetActive(false);
  // The columns do not resize their children, so this height is what they stack. Three entries
  // with two gaps take 3 * 108 + 2 * 6 = 336 and fit the 346-high views; a fourth makes it 450 and
  // the list scrolls. The width of 740 leaves 10 on each side of a 760 column.
  rect->sizeDelta = {740, 108};
  UiKit::SkinImage(*rect, "UI/Frame");
  auto* entry = go.AddComponent<QuestLogEntryController>();
  // The button sits on the entry's root beside the frame picture, so the whole entry can be
  // pressed and not just a part of it.
  entry->button = go.AddComponent<engine::Button>();
  engine::Transform* t = &rect->transform();
  entry->questTitleText = Text(world, "Title", t, {0, 1}, {52, -6}, {440, 26}, 21);
  entry->questDescriptionText = Text(world, "Description", t, {0, 1}, {52, -32}, {460, 38}, 15);
  entry->questObjectivesText = Text(world, "Objectives", t, {0, 1}, {52, -72}, {460, 30}, 15);
  RectTransform* mark = UiKit::Place(world, "CheckMark", t, {0, 0.5f}, {10, 0}, {32, 32});
  UiKit::SkinImage(*mark, "UI/Checkmark")->raycastTarget = false;
  entry->checkMark = &mark->gameObject();
  RectTransform* rewards = UiKit::Place(world, "Rewards", t, {1, 0.5f}, {-12, 0}, {220, 64});
  auto* row = rewards->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 4;
  row->childAlignment = TextAnchor::MiddleRight;
  // The row only places its children: with size control and expansion off, each reward keeps its
  // own 64 by 64. Three of them with two gaps take 3 * 64 + 2 * 4 = 200 of the 220 available.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  entry->rewardsContainer = &rewards->gameObject();
  // This is a path and not an object, so the reward template has to be registered before an entry
  // creates its rewards.
  entry->rewardItemPrefab = QuestContent::RewardPath;
  entry->rewardSpriteMappings = Mappings();
  entry->talentPointsIcon = TalentIcons::Load("Icons/Rewards/TalentPoints");
  go.SetActive(true);
  return &go;
}

// A list of entries stacked from the top inside a clipped view: a drag or the mouse wheel scrolls
// it when the entries are taller than the view. Returns the content the entries go under.
RectTransform* ScrollColumn(engine::World& world, const std::string& name, engine::Transform* parent, Vector2 offset,
                            Vector2 size, engine::GameObject** view = nullptr) {
  RectTransform* area = UiKit::Place(world, name, parent, {0.5f, 1}, offset, size);
  area->gameObject().AddComponent<engine::RectMask2D>();
  // A clear picture under the entries, so the gaps between them take drags and the wheel too.
  UiKit::Tint(*area, engine::Color(0, 0, 0, 0));
  RectTransform* content = UiKit::Place(world, "Content", &area->transform(), {0.5f, 1}, {0, 0}, {size.x, 0});
  // Stretched along the view's top edge and pivoted there, the content takes the view's width and
  // grows downwards. With these anchors a zero sizeDelta.x means exactly the parent's width, and
  // the height is left to the fitter.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 0};
  content->anchoredPosition = {0, 0};
  auto* column = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 6;
  column->childAlignment = TextAnchor::UpperCenter;
  column->childControlHeight = column->childControlWidth = false;
  column->childForceExpandHeight = column->childForceExpandWidth = false;
  // The fitter turns the layout group's preferred height, entries plus gaps, into the content's
  // real height. Without it the height would stay zero and the scroll view would find nothing to
  // scroll.
  content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = area->gameObject().AddComponent<engine::ScrollRect>();
  scroll->content = content;
  // The same object is mask, viewport and drag surface, so what is clipped and what can be
  // scrolled have the same bounds.
  scroll->viewport = area;
  scroll->horizontal = false;
  // Clamped stops the list dead at its ends, with no pull past the first or last entry.
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = QuestContent::WheelStep;
  // The returned content is only the inner part. A caller that has to show or hide the whole list
  // needs the clipped area, and gets it here if it passed a pointer.
  if (view) *view = &area->gameObject();
  return content;
}

// A dimmed screen with a framed window and its title; returns the frame.
RectTransform* Window(engine::World& world, const std::string& name, engine::Transform* root, Vector2 size,
                      const std::string& title, engine::Text** titleText = nullptr) {
  // The dimmed panel is the frame's direct parent, and callers rely on that: they reach it through
  // frame->transform().parent() to have the whole window as one object. A level put between the
  // two would break them.
  RectTransform* panel = UiKit::Fill(world, name, root);
  UiKit::Tint(*panel, engine::Color(0.02f, 0.01f, 0.04f, 0.6f));
  RectTransform* frame = UiKit::Place(world, "Frame", &panel->transform(), {0.5f, 0.5f}, {0, -10}, size);
  UiKit::SkinImage(*frame, "UI/Panel");
  RectTransform* header = UiKit::Place(world, "Header", &frame->transform(), {0.5f, 1}, {0, 26}, {380, 60});
  UiKit::SkinImage(*header, "UI/PanelHeader");
  RectTransform* text = UiKit::Fill(world, "Title", &header->transform());
  text->SetOffsetMin({0, 4});
  engine::Text* label = UiKit::Label(*text, title, 28);
  // The dialog asks for this label so that the header can carry the speaker's name; the quest log
  // has a fixed title and passes nothing.
  if (titleText) *titleText = label;
  return frame;
}

engine::GameObject* Highlight(engine::World& world, engine::Button* button) {
  RectTransform* ring = UiKit::Fill(world, "Highlight", &button->transform());
  ring->Stretch({-6, -6}, {-6, -6});
  engine::Image* frame = UiKit::SkinImage(*ring, "UI/FrameSelected");
  frame->raycastTarget = false;
  // The ring lies over the button, so only its border is drawn and the button's face and label
  // stay visible inside it.
  frame->fillCenter = false;
  return &ring->gameObject();
}

// The controller sits on an object of its own, a sibling of the tracker and the log, so hiding
// either panel does not switch the controller off. It is activated last, when every reference
// below has been filled in.
void BuildTrackerAndLog(engine::World& world, engine::Transform* root, QuestManager* manager) {
  engine::GameObject* go = world.CreateObject("QuestUI", root);
  go->SetActive(false);
  auto* ui = go->AddComponent<QuestUIManager>();
  ui->questManager = manager;

  RectTransform* tracker = UiKit::Place(world, "QuestTracker", root, {0, 0.5f}, {12, 120}, {380, 92});
  // Only its button takes taps: the battle goes on under the tracker.
  UiKit::SkinImage(*tracker, "UI/PanelDark")->raycastTarget = false;
  ui->questTrackerPanel = &tracker->gameObject();
  ui->questTrackerTitleText = Text(world, "Title", &tracker->transform(), {0, 1}, {14, -8}, {280, 28}, 20);
  ui->questTrackerObjectivesText = Text(world, "Objective", &tracker->transform(), {0, 1}, {14, -38}, {290, 48}, 16);
  ui->openQuestLogButton =
      UiKit::MakeButton(world, "OpenLog", &tracker->transform(), {1, 1}, {-8, -8}, {72, 40}, "Log");
  RectTransform* badge = UiKit::Place(world, "Count", &tracker->transform(), {1, 0}, {-10, 8}, {40, 32});
  UiKit::SkinImage(*badge, "UI/Badge")->raycastTarget = false;
  RectTransform* count = UiKit::Fill(world, "Text", &badge->transform());
  ui->activeQuestsCountText = UiKit::Label(*count, "0", 18);

  RectTransform* frame = Window(world, "QuestLog", root, {820, 580}, "Quests");
  // The parent is the full-screen dimmer, so hiding this object takes the dimming away together
  // with the frame.
  ui->questLogPanel = &frame->transform().parent()->gameObject();
  engine::Transform* f = &frame->transform();
  ui->mainQuestsButton = UiKit::MakeButton(world, "MainTab", f, {0.5f, 1}, {-110, -50}, {200, 52}, "Main");
  ui->dailyQuestsButton = UiKit::MakeButton(world, "DailyTab", f, {0.5f, 1}, {110, -50}, {200, 52}, "Daily");
  ui->mainQuestsButtonHighlight = Highlight(world, ui->mainQuestsButton.Get());
  ui->dailyQuestsButtonHighlight = Highlight(world, ui->dailyQuestsButton.Get());
  ui->closeQuestLogButton = UiKit::MakeButton(world, "Close", f, {1, 1}, {-14, -14}, {56, 56}, "X", "Danger");
  // Entries belong under the content, where the layout group stacks them; placed directly under
  // the clipped view they would be neither stacked nor scrolled.
  ui->questLogContentArea = &ScrollColumn(world, "Entries", f, {0, -100}, {760, 346})->gameObject();
  ui->questLogEntryPrefab = QuestContent::EntryPath;

  RectTransform* daily = UiKit::Place(world, "DailyInfo", f, {0.5f, 0}, {0, 18}, {760, 110});
  UiKit::SkinImage(*daily, "UI/PanelDark");
  // The timer, the count and the bonus all hang under this one object, so a single switch shows or
  // hides everything that concerns daily quests.
  ui->dailyQuestsExclusiveObject = &daily->gameObject();
  engine::Transform* d = &daily->transform();
  ui->dailyQuestsTimeRemainingText = Text(world, "Timer", d, {0, 1}, {16, -10}, {520, 26}, 18);
  ui->dailyQuestsCompletedCountText = Text(world, "Completed", d, {1, 1}, {-16, -10}, {200, 26}, 18, TextAnchor::UpperRight);
  Text(world, "BonusLabel", d, {0, 0}, {16, 14}, {300, 40}, 18, TextAnchor::MiddleLeft)->text = "Bonus for all dailies:";
  RectTransform* goldIcon = UiKit::Place(world, "GoldIcon", d, {0, 0}, {300, 16}, {36, 36});
  goldIcon->gameObject().AddComponent<engine::Image>()->sprite = TalentIcons::Load("Icons/Rewards/Gold");
  ui->dailyBonusGoldText = Text(world, "Gold", d, {0, 0}, {340, 14}, {80, 40}, 20, TextAnchor::MiddleLeft);
  RectTransform* xpIcon = UiKit::Place(world, "XpIcon", d, {0, 0}, {430, 16}, {36, 36});
  xpIcon->gameObject().AddComponent<engine::Image>()->sprite = TalentIcons::Load("Icons/Rewards/ExperiencePoints");
  ui->dailyBonusExperienceText = Text(world, "Experience", d, {0, 0}, {470, 14}, {80, 40}, 20, TextAnchor::MiddleLeft);
  RectTransform* received = UiKit::Place(world, "Received", d, {1, 0}, {-16, 12}, {180, 44});
  UiKit::SkinImage(*received, "UI/Checkmark")->raycastTarget = false;
  // The word is a child of the tick, so switching the indicator shows or hides both together.
  Text(world, "Text", &received->transform(), {1, 0.5f}, {0, 0}, {130, 40}, 18, TextAnchor::MiddleRight)->text = "Received";
  ui->dailyBonusReceivedIndicator = &received->gameObject();
  go->SetActive(true);
}

QuestNotificationUI* BuildToast(engine::World& world, engine::Transform* root) {
  RectTransform* rect = UiKit::Place(world, "QuestToast", root, {0.5f, 1}, {0, -96}, {540, 86});
  engine::GameObject& go = rect->gameObject();
  UiKit::SkinImage(*rect, "UI/PanelDark")->raycastTarget = false;
  Text(world, "Text", &rect->transform(), {0.5f, 0.5f}, {0, 0}, {510, 70}, 24, TextAnchor::MiddleCenter);
  // The picture and text are made first, then the object is switched off so that the creation step
  // of the next two components waits until both are in place.
  go.SetActive(false);
  // Together with the picture's cleared raycastTarget this lets taps pass through the toast to
  // whatever lies below.
  go.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  auto* toast = go.AddComponent<QuestNotificationUI>();
  go.SetActive(true);  // its creation step hides it again
  return toast;
}

QuestRewardPanel* BuildRewardPanel(engine::World& world, engine::Transform* root) {
  RectTransform* rect = UiKit::Place(world, "QuestRewards", root, {0.5f, 0.5f}, {0, 95}, {520, 150});
  engine::GameObject& go = rect->gameObject();
  UiKit::SkinImage(*rect, "UI/Panel")->raycastTarget = false;
  Text(world, "Title", &rect->transform(), {0.5f, 1}, {0, -10}, {480, 32}, 26, TextAnchor::MiddleCenter)->text =
      "Quest Complete!";
  RectTransform* rows = UiKit::Place(world, "Rows", &rect->transform(), {0.5f, 0}, {0, 16}, {480, 70});
  auto* row = rows->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // Six rewards with five gaps take 6 * 64 + 5 * 12 = 444 of the row's 480; fewer are centred.
  row->spacing = 12;
  row->childAlignment = TextAnchor::MiddleCenter;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  // Off before the controller is added, so its creation step finds the container, the template
  // path and the icons already set.
  go.SetActive(false);
  go.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  auto* panel = go.AddComponent<QuestRewardPanel>();
  panel->rewardItemPrefab = QuestContent::RewardPath;
  panel->rewardsContainer = &rows->gameObject();
  panel->rewardSpriteMappings = Mappings();
  panel->talentPointsIcon = TalentIcons::Load("Icons/Rewards/TalentPoints");
  go.SetActive(true);
  return panel;
}

// A marker over the keeper, hidden with it while its building is locked.
engine::GameObject* Marker(engine::World& world, const std::string& name, const char* picture,
                           engine::Transform* keeper) {
  engine::GameObject* go = world.CreateObject(name, keeper);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = TalentIcons::Load(picture);
  renderer->sortingOrder = 30;
  // Markers start hidden, so a keeper shows none until one is switched on.
  go->SetActive(false);
  return go;
}

// Searches all objects in the world, whether active or not, so a keeper switched off with its
// locked building can still match. Destroyed objects still in the list are skipped, the first of
// several equal names wins, and no match gives null.
engine::GameObject* FindObject(engine::World& world, const std::string& name) {
  for (const auto& go : world.Objects())
    if (go && !go->IsDestroyed() && go->name == name) return go.get();
  return nullptr;
}

// Turns an existing keeper into a quest giver. When no object has that name it returns without
// logging anything, and the hub simply lacks that giver.
void Giver(engine::World& world, const char* keeperName, const char* npcID, const char* npcName) {
  engine::GameObject* keeper = FindObject(world, keeperName);
  if (!keeper) return;
  auto* giver = keeper->AddComponent<NPCQuestGiver>();
  giver->npcID = npcID;
  giver->npcName = npcName;
  // Offers the side quests that name this npcID as their giver, in the order of the assets; empty
  // slots are skipped before their type is read. A differing id leaves the list empty.
  for (const QuestAsset& q : QuestAssets::Default())
    if (q && q->questType == QuestType::SideQuest && q->questGiverNPCID == npcID) giver->availableQuests.push_back(q);
  giver->questAvailableIcon = Marker(world, "QuestMarker", "Icons/Quest/Available", &keeper->transform());
  giver->questCompleteIcon = Marker(world, "HandInMarker", "Icons/Quest/Complete", &keeper->transform());
  giver->iconOffset = {0, 1.9f, 0};  // clear of the keeper's hat
  // The body's dust, made here so it takes a fixed stream of its own: a keeper never walks, and
  // standing in the hub must not shift the seeded draws of everything that follows.
  engine::GameObject* dust = world.CreateObject("MoveDust", &keeper->transform());
  // Inactive until the seed and playOnAwake are set, so the system does not come alive with its
  // default settings.
  dust->SetActive(false);
  auto* particles = dust->AddComponent<engine::ParticleSystem>();
  particles->useAutoRandomSeed = false;
  particles->main.playOnAwake = false;
  dust->SetActive(true);
  // Added after the dust, which has to be in place before the body sets itself up.
  keeper->AddComponent<NPCController>();
}

}  // namespace

// The checks keep a template that is already there, so scene after scene can call this, and both
// public builders can run in one scene.
void QuestContent::RegisterTemplates() {
  if (!engine::Templates::Has(EntryPath)) engine::Templates::Register(EntryPath, BuildEntry);
  if (!engine::Templates::Has(RewardPath)) engine::Templates::Register(RewardPath, BuildRewardItem);
}

QuestManager* QuestContent::BuildSceneQuests(engine::World& world) {
  RegisterTemplates();
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "QuestCanvas", SortingOrder);
  engine::Transform* root = &canvas->transform();
  QuestNotificationUI* toast = BuildToast(world, root);
  QuestRewardPanel* rewards = BuildRewardPanel(world, root);
  engine::GameObject* go = world.CreateObject("QuestManager");
  go->SetActive(false);
  auto* manager = go->AddComponent<QuestManager>();
  manager->questNotificationUI = toast;
  manager->rewardPanel = rewards;
  // The manager goes live with its toast and reward panel set, and before the tracker and log
  // exist, so QuestUIManager is handed a manager that is already active.
  go->SetActive(true);
  BuildTrackerAndLog(world, root, manager);
  return manager;
}

void QuestContent::BuildHubNpcs(engine::World& world) {
  RegisterTemplates();
  // One order above the quest canvas, so an open dialog covers the tracker, the log and the toast.
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "DialogCanvas", SortingOrder + 1);
  engine::Transform* root = &canvas->transform();
  engine::GameObject* go = world.CreateObject("NPCDialog", root);
  go->SetActive(false);
  auto* dialog = go->AddComponent<NPCDialogManager>();
  engine::Text* name = nullptr;
  RectTransform* frame = Window(world, "Dialog", root, {820, 610}, "", &name);
  engine::Transform* f = &frame->transform();
  dialog->dialogPanel = &frame->transform().parent()->gameObject();
  dialog->npcNameText = name;
  RectTransform* message = UiKit::Place(world, "Message", f, {0.5f, 1}, {0, -44}, {760, 100});
  UiKit::SkinImage(*message, "UI/PanelParchment")->raycastTarget = false;
  dialog->dialogText = Text(world, "Text", &message->transform(), {0.5f, 1}, {0, -16}, {716, 72}, 22);
  dialog->dialogText->color = engine::Color(0.18f, 0.11f, 0.06f, 1);
  engine::GameObject* view = nullptr;
  RectTransform* list = ScrollColumn(world, "Quests", f, {0, -154}, {760, 346}, &view);
  // The view is the whole clipped list and can be hidden as one; the content in the next field is
  // where the entries go.
  dialog->questScrollView = view;
  dialog->questListContent = &list->gameObject();
  dialog->questEntryPrefab = EntryPath;
  // The three buttons are 200 wide and stand 210 apart, at -150, 60 and 270, which leaves gaps of
  // 10.
  dialog->continueButton = UiKit::MakeButton(world, "Continue", f, {0.5f, 0}, {270, 20}, {200, 56}, "Continue", "Primary");
  dialog->acceptButton = UiKit::MakeButton(world, "Accept", f, {0.5f, 0}, {60, 20}, {200, 56}, "Accept", "Confirm");
  dialog->declineButton = UiKit::MakeButton(world, "Decline", f, {0.5f, 0}, {-150, 20}, {200, 56}, "Decline");
  dialog->closeButton = UiKit::MakeButton(world, "Close", f, {1, 1}, {-14, -14}, {56, 56}, "X", "Danger");
  go->SetActive(true);

  // The first string must equal the keeper object's name exactly, since Giver compares whole
  // names; the last is the name shown to the player.
  Giver(world, "Tavern Keeper", TavernKeeperID, "Tavern Keeper");
  Giver(world, "Barracks Keeper", BarracksKeeperID, "Barracks Keeper");
  // The giver is looked up at each opening, so no pointer to a keeper is kept between scenes. The
  // world is captured by reference and must outlive the registration. False tells the caller that
  // no tavern keeper was found and nothing was opened.
  Buildings::RegisterWindow("Tavern", [&world] {
    NPCQuestGiver* giver = FindGiver(world, TavernKeeperID);
    if (!giver) return false;
    giver->StartInteraction();
    return true;
  });
}

// Passing true includes givers on inactive objects, so a hidden keeper is found as well. The first
// match wins, and an unknown id gives null, which callers have to check.
NPCQuestGiver* QuestContent::FindGiver(engine::World& world, const std::string& npcID) {
  for (NPCQuestGiver* giver : world.FindAll<NPCQuestGiver>(true))
    if (giver->npcID == npcID) return giver;
  return nullptr;
}

}  // namespace game
