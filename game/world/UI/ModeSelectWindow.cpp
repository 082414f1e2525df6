/*
 * Builds the hub's mode window in code: one canvas with four screens, each a dimmed backdrop
 * around a framed window, and one ModeSelectUI that holds references to their controls. Small
 * helpers make the frames, text lines, icons, arrows and page buttons; Build places them and
 * stores the results in the component's fields. The root stays inactive until the fields and click
 * listeners are set, so the component starts with its references in place. Page arrows, page
 * buttons, leaderboard buttons and Open Rift get no listener in Build and are only handed over
 * through fields.
 */
#include "game/world/UI/ModeSelectWindow.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/art/UiKit.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/world/LevelManager.hpp"
#include "game/world/UI/KeyListItemUI.hpp"
#include "game/world/UI/ModeSelectUI.hpp"

namespace game {

using engine::RectTransform;
using engine::Vector2;

namespace {

// A dimmed screen that blocks the hub, with a framed window and its title.
RectTransform* Window(engine::World& world, const std::string& name, engine::Transform* root, Vector2 size,
                      const std::string& title) {
  // The backdrop is the outer object and the frame its child. The frame is what gets returned,
  // because the controls are placed relative to it; a caller that wants to show or hide the whole
  // screen has to go up to the frame's parent.
  RectTransform* panel = UiKit::Fill(world, name, root);
  UiKit::Tint(*panel, engine::Color(0.02f, 0.01f, 0.04f, 0.6f));
  RectTransform* frame = UiKit::Place(world, "Frame", &panel->transform(), {0.5f, 0.5f}, {0, -10}, size);
  UiKit::SkinImage(*frame, "UI/Panel");
  RectTransform* header = UiKit::Place(world, "Header", &frame->transform(), {0.5f, 1}, {0, 26}, {360, 60});
  UiKit::SkinImage(*header, "UI/PanelHeader");
  RectTransform* text = UiKit::Fill(world, "Title", &header->transform());
  text->SetOffsetMin({0, 4});
  UiKit::Label(*text, title, 28);
  return frame;
}

// The text starts empty. Build writes the fixed hints right away and stores the other lines in
// ModeSelectUI fields, to be filled at run time.
engine::Text* Line(engine::World& world, const std::string& name, engine::Transform* parent, Vector2 offset,
                   Vector2 size, float fontSize = 24,
                   engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  RectTransform* rect = UiKit::Place(world, name, parent, {0.5f, 0.5f}, offset, size);
  return UiKit::Label(*rect, "", fontSize, alignment);
}

engine::GameObject* Icon(engine::World& world, const std::string& name, engine::Transform* parent,
                         const char* picture, Vector2 anchor, Vector2 offset, Vector2 size) {
  RectTransform* rect = UiKit::Place(world, name, parent, anchor, offset, size);
  // The picture must not take the pointer: it lies on top of a button, and with raycasts on it
  // would swallow clicks meant for the button below.
  UiKit::SkinImage(*rect, picture)->raycastTarget = false;
  return &rect->gameObject();
}

engine::Button* Arrow(engine::World& world, const std::string& name, engine::Transform* parent, const char* picture,
                      Vector2 offset) {
  // An arrow carries only its picture, so it is an image with a bare Button added instead of a
  // labelled button from MakeButton.
  RectTransform* rect = UiKit::Place(world, name, parent, {0.5f, 0.5f}, offset, {48, 48});
  UiKit::SkinImage(*rect, picture);
  return rect->gameObject().AddComponent<engine::Button>();
}

// One of the five page buttons: number, lock and selection frame.
LevelButtonElements PageButton(engine::World& world, engine::Transform* parent, int k) {
  LevelButtonElements entry;
  // The buttons are centred on the window at a step of 120: k = 0 gives x = -240, k = 2 gives 0
  // and k = 4 gives 240. At 96 wide they leave gaps of 24. The object name counts the position on
  // the page, Level1 to Level5, not the level shown there, and the label starts empty because that
  // number depends on the page.
  entry.button = UiKit::MakeButton(world, "Level" + std::to_string(k + 1), parent, {0.5f, 0.5f},
                                   {-240.0f + 120.0f * static_cast<float>(k), 40}, {96, 96}, "");
  engine::Transform* face = &entry.button->transform();
  RectTransform* highlight = UiKit::Fill(world, "Highlight", face);
  // Negative insets push the ring 6 units past the face on each side, so it is 108 wide around a
  // 96 wide button.
  highlight->Stretch({-6, -6}, {-6, -6});
  engine::Image* frame = UiKit::SkinImage(*highlight, "UI/FrameSelected");
  frame->raycastTarget = false;
  frame->fillCenter = false;  // a ring around the face, which stays readable
  entry.highlightImage = &highlight->gameObject();
  entry.lockImage = Icon(world, "Lock", face, "UI/Lock", {0.5f, 0.5f}, {0, 3}, {48, 48});
  // The label is looked up by its child name. If the button has no child called Label, levelText
  // stays unset, so code that uses the entry has to allow for that.
  if (engine::Transform* label = face->Find("Label")) {
    entry.levelText = label->gameObject().GetComponent<engine::Text>();
    entry.levelText->fontSize = 32;
  }
  return entry;
}

// Connects a click to a ModeSelectUI method. The listener holds a Ref rather than the raw pointer
// and resolves it at each click, so a click that arrives after the window is gone does nothing. A
// null button is skipped.
void Bind(engine::Button* button, ModeSelectUI* ui, void (ModeSelectUI::*action)()) {
  if (!button) return;
  engine::Ref<ModeSelectUI> ref(ui);
  button->onClick.AddListener([ref, action] {
    if (ModeSelectUI* window = ref.Get()) (window->*action)();
  });
}

// Makes one row of the rift page's key list and hands its button, text and selection ring to
// KeyListItemUI, which drives them from then on.
engine::GameObject* BuildKeyRow(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "KeyListItem");
  engine::GameObject& go = rect->gameObject();
  // Inactive while it is put together, so KeyListItemUI does not run its creation step before its
  // three references are set. Activating earlier would let it see empty fields.
  go.SetActive(false);
  // The width of 340 matches the list's content area, which is 360 wide less an inset of 10 on
  // each side.
  rect->sizeDelta = {340, 52};
  UiKit::SkinImage(*rect, "UI/Button");
  auto* button = go.AddComponent<engine::Button>();
  RectTransform* highlight = UiKit::Fill(world, "Highlight", &rect->transform());
  highlight->Stretch({-4, -4}, {-4, -4});
  engine::Image* frame = UiKit::SkinImage(*highlight, "UI/FrameSelected");
  // The ring covers the whole row, so it must let clicks through to the row's button.
  frame->raycastTarget = false;
  frame->fillCenter = false;
  RectTransform* text = UiKit::Fill(world, "Label", &rect->transform());
  text->SetOffsetMin({0, 3});
  auto* row = go.AddComponent<KeyListItemUI>();
  row->itemButton = button;
  row->itemText = UiKit::Label(*text, "", 24);
  row->highlight = &highlight->gameObject();
  go.SetActive(true);
  return &go;
}

}  // namespace

void ModeSelectWindow::RegisterTemplates() {
  // Registers only when the path is still free, so building the window again keeps the template
  // already in place.
  if (!engine::Templates::Has(KeyRowPath)) engine::Templates::Register(KeyRowPath, BuildKeyRow);
}

ModeSelectUI* ModeSelectWindow::Build(engine::World& world, LevelManager* levelManager) {
  RegisterTemplates();
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "ModeSelectCanvas", SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  root.SetActive(false);  // wired before its creation step
  auto* ui = root.AddComponent<ModeSelectUI>();
  // May be null: the window is still built, but the expedition start then gets no StartFight
  // listener.
  ui->levelManager = levelManager;
  ui->keyListItemPrefab = KeyRowPath;
  engine::Transform* top = &root.transform();

  // ---- the mode panel
  RectTransform* mode = Window(world, "ModeSelectPanel", top, {640, 440}, "Choose Your Battle");
  // The parent of the frame is the dimmed backdrop. Keeping that object as the panel means hiding
  // it also removes the dimming and unblocks what lies behind; keeping the frame would leave a
  // dark, blocking screen. The other three panels are stored the same way.
  ui->modeSelectPanel = &mode->transform().parent()->gameObject();
  ui->maxLevelNormalModeText = Line(world, "LevelsCompleted", &mode->transform(), {0, 140}, {560, 32});
  ui->maxArenaModeText = Line(world, "MaxWave", &mode->transform(), {0, 106}, {560, 32});
  ui->buttonExpedition =
      UiKit::MakeButton(world, "Expedition", &mode->transform(), {0.5f, 0.5f}, {0, 30}, {360, 64}, "Expedition",
                        "Primary");
  ui->buttonArena = UiKit::MakeButton(world, "Arena", &mode->transform(), {0.5f, 0.5f}, {0, -50}, {360, 64}, "Arena");
  ui->buttonRift = UiKit::MakeButton(world, "Rift", &mode->transform(), {0.5f, 0.5f}, {0, -130}, {360, 64}, "Rift");
  // The locks are children of their buttons, anchored to the right edge, so they move with the
  // button and can be switched without touching the button itself.
  ui->lockArena = Icon(world, "LockArena", &ui->buttonArena->transform(), "UI/Lock", {1, 0.5f}, {-16, 3}, {36, 36});
  ui->lockRift = Icon(world, "LockRift", &ui->buttonRift->transform(), "UI/Lock", {1, 0.5f}, {-16, 3}, {36, 36});
  RectTransform* close = UiKit::Place(world, "Close", &mode->transform(), {1, 1}, {-6, -6}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  ui->buttonCloseSelectMode = close->gameObject().AddComponent<engine::Button>();

  // ---- the expedition page
  RectTransform* expedition = Window(world, "ExpeditionPanel", top, {760, 420}, "Expedition");
  ui->expeditionModePanel = &expedition->transform().parent()->gameObject();
  Line(world, "Hint", &expedition->transform(), {0, 140}, {680, 32})->text = "Choose a location level";
  // Exactly LevelsPerPage entries are made, so an index into levelButtons is a position on the
  // current page. Paging code that relies on this constant breaks if the loop bound changes alone.
  for (int k = 0; k < ModeSelectUI::LevelsPerPage; ++k)
    ui->levelButtons.push_back(PageButton(world, &expedition->transform(), k));
  // At x = -330 and 48 wide, the left arrow ends at -306, clear of the first page button, whose
  // face begins at -288. The right arrow mirrors it.
  ui->prevPageButton = Arrow(world, "PrevPage", &expedition->transform(), "UI/ArrowLeft", {-330, 40});
  ui->nextPageButton = Arrow(world, "NextPage", &expedition->transform(), "UI/ArrowRight", {330, 40});
  ui->buttonBackExpedition =
      UiKit::MakeButton(world, "Back", &expedition->transform(), {0.5f, 0.5f}, {-240, -130}, {200, 60}, "Back");
  ui->expeditionLeaderboardButton = UiKit::MakeButton(world, "Leaderboard", &expedition->transform(), {0.5f, 0.5f},
                                                      {0, -130}, {220, 60}, "Leaderboard");
  ui->buttonStartExpedition = UiKit::MakeButton(world, "Start", &expedition->transform(), {0.5f, 0.5f}, {240, -130},
                                                {200, 60}, "Start", "Primary");

  // ---- the arena page
  RectTransform* arena = Window(world, "ArenaPanel", top, {760, 420}, "Arena");
  ui->arenaModePanel = &arena->transform().parent()->gameObject();
  Line(world, "Hint", &arena->transform(), {0, 140}, {680, 32})->text = "Choose the first wave";
  for (int k = 0; k < ModeSelectUI::LevelsPerPage; ++k)
    ui->arenaLevelButtons.push_back(PageButton(world, &arena->transform(), k));
  ui->arenaPrevPageButton = Arrow(world, "PrevPage", &arena->transform(), "UI/ArrowLeft", {-330, 40});
  ui->arenaNextPageButton = Arrow(world, "NextPage", &arena->transform(), "UI/ArrowRight", {330, 40});
  // Kept in a local variable because ModeSelectUI has no field for this button; the binding
  // further down is its only link to the window.
  engine::Button* arenaBack =
      UiKit::MakeButton(world, "Back", &arena->transform(), {0.5f, 0.5f}, {-240, -130}, {200, 60}, "Back");
  ui->arenaLeaderboardButton = UiKit::MakeButton(world, "Leaderboard", &arena->transform(), {0.5f, 0.5f}, {0, -130},
                                                 {220, 60}, "Leaderboard");
  ui->startArenaButton = UiKit::MakeButton(world, "Start", &arena->transform(), {0.5f, 0.5f}, {240, -130}, {200, 60},
                                           "Start", "Primary");

  // ---- the rift page
  RectTransform* rift = Window(world, "KeyPanel", top, {860, 460}, "Rift");
  ui->keyModePanel = &rift->transform().parent()->gameObject();
  RectTransform* list = UiKit::Place(world, "Keys", &rift->transform(), {0.5f, 0.5f}, {-200, 30}, {360, 300});
  UiKit::SkinImage(*list, "UI/PanelDark");
  RectTransform* content = UiKit::Fill(world, "Content", &list->transform());
  content->Stretch({10, 10}, {10, 10});
  auto* column = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 6;
  // The column only stacks the rows. Heights are left to the rows, so each stays 52 tall, and
  // spare room is not shared out among them when the list is short.
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  ui->keyListContentTransform = &content->gameObject();
  // Both affix blocks are aligned to the upper left, so longer lists grow downward from a fixed
  // top. The positive block spans y = 45 to 175 and the negative one -115 to 35, which leaves 10
  // units between them and keeps both above the row of buttons.
  ui->positiveAffixesText =
      Line(world, "Positive", &rift->transform(), {200, 110}, {380, 130}, 22, engine::TextAnchor::UpperLeft);
  ui->negativeAffixesText =
      Line(world, "Negative", &rift->transform(), {200, -40}, {380, 150}, 22, engine::TextAnchor::UpperLeft);
  ui->keyModeBackButton =
      UiKit::MakeButton(world, "Back", &rift->transform(), {0.5f, 0.5f}, {-280, -170}, {200, 60}, "Back");
  ui->keyModeLeaderboardButton = UiKit::MakeButton(world, "Leaderboard", &rift->transform(), {0.5f, 0.5f}, {0, -170},
                                                   {220, 60}, "Leaderboard");
  ui->activateKeyButton = UiKit::MakeButton(world, "OpenRift", &rift->transform(), {0.5f, 0.5f}, {280, -170},
                                            {200, 60}, "Open Rift", "Primary");

  // ---- the scene's bindings
  Bind(ui->buttonExpedition.Get(), ui, &ModeSelectUI::ShowExpeditionModePanel);
  Bind(ui->buttonArena.Get(), ui, &ModeSelectUI::ShowArenaModePanel);
  Bind(ui->buttonRift.Get(), ui, &ModeSelectUI::ShowKeyModePanel);
  Bind(ui->buttonCloseSelectMode.Get(), ui, &ModeSelectUI::HideModeSelectPanel);
  Bind(ui->buttonBackExpedition.Get(), ui, &ModeSelectUI::HideExpeditionModePanel);
  Bind(arenaBack, ui, &ModeSelectUI::HideArenaModePanel);
  // The expedition start both closes the window and starts the battle; the arena start only runs
  // the start routine, which spends the ticket and starts the arena itself.
  Bind(ui->buttonStartExpedition.Get(), ui, &ModeSelectUI::StartSelectedLevel);
  // This second listener is added after StartSelectedLevel on the same button, and it too holds a
  // Ref, so a level manager destroyed before the click is skipped.
  if (levelManager) {
    engine::Ref<LevelManager> levels(levelManager);
    ui->buttonStartExpedition->onClick.AddListener([levels] {
      if (LevelManager* manager = levels.Get()) manager->StartFight(false);
    });
  }
  Bind(ui->startArenaButton.Get(), ui, &ModeSelectUI::StartSelectedLevel);

  // The names the tutorial's pointer and bubbles use.
  TutorialTargetableElement::Tag(ui->buttonExpedition->gameObject(), "ModeSelect_Expedition");
  TutorialTargetableElement::Tag(ui->buttonArena->gameObject(), "ModeSelect_Arena");
  TutorialTargetableElement::Tag(ui->buttonRift->gameObject(), "ModeSelect_Rift");
  TutorialTargetableElement::Tag(ui->buttonStartExpedition->gameObject(), "ModeSelect_StartExpedition");
  TutorialTargetableElement::Tag(ui->startArenaButton->gameObject(), "ModeSelect_StartArena");
  TutorialTargetableElement::Tag(ui->buttonCloseSelectMode->gameObject(), "ModeSelect_Close");

  // Must come last: activation lets the component's creation step run, and that step may read the
  // fields and lists filled above.
  root.SetActive(true);
  return ui;
}

}  // namespace game
