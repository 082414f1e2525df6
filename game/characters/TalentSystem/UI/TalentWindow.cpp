/*
 * Builds the talent window in code and hands its parts to a TalentUIManager, which runs it from
 * then on. Build creates the canvas inactive, sorts the talents into four branches, lays each out
 * as a tree of buttons with links, then adds the info pane, the points row and the reset
 * confirmation. Activating the root comes last, so the component finds its references set when it
 * starts. Open is the way in for other code, and the HUD's badge is hooked to it.
 */
#include "game/characters/TalentSystem/UI/TalentWindow.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/TalentSystem/UI/TalentButtonUI.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"
#include "game/characters/TalentSystem/UI/TalentUIManager.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/art/UiKit.hpp"

namespace game {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Frame layout in canvas units, from the frame's top-left corner (y down is negative).
// The panel's border is 36 units wide; everything sits inside it.
constexpr Vector2 kFrameSize{1248, 672};
// The columns add up across the frame: 36 of margin and 764 of tree end at 800, a gap of 16 leads
// to the info pane at 816, and its 396 end at 1212, which is 1248 less the margin. Change one
// width and the others must follow.
constexpr float kMargin = 36;
constexpr float kTabsTop = -38, kTabHeight = 52;
// The tabs end where the tree begins (-38 - 52 = -90). The tree is 490 high, and the bottom row
// starts 6 units below it.
constexpr float kTreeTop = -90, kTreeBottom = -580;
constexpr float kTreeWidth = 764;
constexpr float kInfoLeft = 816, kInfoWidth = 396;
constexpr float kBottomRowTop = -586;
// A tree cell: the button with its level plate, and room below for the links to the next row.
constexpr float kCellWidth = 112, kMinCellWidth = 96, kCellHeight = 94;
// Smaller than the cell on purpose: of the 94 units of a row, 72 are button and 12 the overhanging
// level plate, which leaves 10 for the link to the next row.
constexpr float kButtonSize = 72;

const Color kReason{1.0f, 0.52f, 0.45f, 1};
const Color kLine{0.55f, 0.45f, 0.32f, 1};


// What the layout needs of a talent (the catalogue may not exist yet while the scene is built).
struct TalentEntry {
  std::string id;
  std::string icon;
  // Makes a link only if the id belongs to the same branch; otherwise the talent is placed as a
  // root.
  std::string prerequisite;
};

// Which branch panel a talent's button goes in: 0 sword, 1 bow, 2 wand, 3 allies. A combat talent
// of no weapon appears in every weapon's panel.
std::vector<int> PanelsOf(const TalentData& talent) {
  // The numbers index the branches, panelNames and panels arrays in Build, so their order has to
  // match there.
  if (talent.talentCategory == TalentCategoryType::Allies) return {3};
  switch (talent.weaponSubCategory) {
    case TalentWeaponFilterType::Sword:
      return {0};
    case TalentWeaponFilterType::Bow:
      return {1};
    case TalentWeaponFilterType::Wand:
      return {2};
    default:
      // Such a talent gets three separate buttons that share one talentID.
      return {0, 1, 2};
  }
}

// Placed from the parent's top-left corner, so y offsets go down as negative numbers. No click
// listener is added; TalentUIManager::Start binds the tabs.
engine::Button* SkinButton(engine::World& world, const std::string& name, engine::Transform* parent, Vector2 offset,
                           Vector2 size, const std::string& skin, const std::string& label, float fontSize) {
  RectTransform* rect = UiKit::Place(world, name, parent, {0, 1}, offset, size);
  UiKit::SkinImage(*rect, skin);
  auto* button = rect->gameObject().AddComponent<engine::Button>();
  RectTransform* text = UiKit::Fill(world, "Label", &rect->transform());
  // Raises the label's lower edge by 3 units, leaving that strip of the button's face free of
  // text.
  text->SetOffsetMin({0, 3});
  UiKit::Label(*text, label, fontSize);
  return button;
}

// Created empty, since TalentUIManager writes the text when there is something to show.
engine::Text* TextAt(engine::World& world, const std::string& name, engine::Transform* parent, Vector2 offset,
                     Vector2 size, float fontSize, TextAnchor alignment, Color color) {
  RectTransform* rect = UiKit::Place(world, name, parent, {0, 1}, offset, size);
  return UiKit::Label(*rect, "", fontSize, alignment, color);
}

// Draws a link as one filled rectangle 4 units thick, so a and b must share an x or a y; a slanted
// pair would fill the whole box between them. From (56, 99) to (56, 89) gives a corner at (54, 87)
// and a size of 4 by 14. The 2 units added at each end close the corners where two segments meet.
void Segment(engine::World& world, engine::Transform* parent, Vector2 a, Vector2 b) {
  const Vector2 min{std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2};
  const Vector2 size{std::abs(a.x - b.x) + 4, std::abs(a.y - b.y) + 4};
  RectTransform* rect = UiKit::Place(world, "Link", parent, {0, 0}, min, size);
  UiKit::Tint(*rect, kLine)->raycastTarget = false;
}

// One talent button: frame, icon, a level plate over its lower edge, locked / maxed / selected
// overlays.
TalentButtonUI* TalentButton(engine::World& world, engine::Transform* parent, const TalentEntry& talent,
                             Vector2 centre) {
  // Anchored to the bottom-left of the tree content, where y grows upward, unlike the frame
  // layout. The pivot moves to the middle so that the position can be the cell centre itself.
  RectTransform* rect = UiKit::Place(world, "Talent_" + talent.id, parent, {0, 0}, {}, {kButtonSize, kButtonSize});
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = centre;
  engine::GameObject& go = rect->gameObject();
  // Kept inactive while it is put together, so TalentButtonUI does not come to life before its
  // talentID and widget references are set below.
  go.SetActive(false);
  // The frame at one canvas unit per skin pixel: its thin border leaves the 64-unit icon whole.
  engine::Image* face = UiKit::SkinImage(*rect, "UI/Frame");
  face->pixelsPerUnitMultiplier = 1;
  auto* button = go.AddComponent<engine::Button>();
  button->colors.highlightedColor = Color(1.1f, 1.1f, 1.1f, 1);

  RectTransform* icon = UiKit::Place(world, "Icon", &rect->transform(), {0.5f, 0.5f}, {}, {64, 64});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->sprite = TalentIcons::Load(talent.icon);
  iconImage->preserveAspect = true;
  // The icon lies over the button's face and must not take the pointer from it. The star and the
  // level plate are excluded for the same reason.
  iconImage->raycastTarget = false;

  RectTransform* locked = UiKit::LockOverlay(world, &rect->transform(), 0.66f, {0.5f, 0.5f}, {0, 4}, {42, 42});
  RectTransform* highlight = UiKit::SelectionRing(world, &rect->transform(), 6, 0.5f);

  RectTransform* maxed = UiKit::Place(world, "Maxed", &rect->transform(), {1, 1}, {8, 8}, {30, 30});
  UiKit::SkinImage(*maxed, "UI/Star")->raycastTarget = false;

  RectTransform* plate = UiKit::Place(world, "LevelPlate", &rect->transform(), {0.5f, 0}, {0, -12}, {56, 24});
  engine::Image* plateImage = UiKit::SkinImage(*plate, "UI/Tooltip");
  plateImage->pixelsPerUnitMultiplier = 1;
  plateImage->raycastTarget = false;
  RectTransform* level = UiKit::Fill(world, "Level", &plate->transform());
  level->SetOffsetMin({0, 1});
  engine::Text* levelText = UiKit::Label(*level, "", 18);
  levelText->fontStyle = engine::FontStyle::Bold;
  levelText->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;

  auto* ui = go.AddComponent<TalentButtonUI>();
  ui->talentID = talent.id;
  ui->talentIconImage = iconImage;
  ui->talentLevelText = levelText;
  ui->levelPlate = &plate->gameObject();
  ui->lockedOverlay = &locked->gameObject();
  ui->maxLevelOverlay = &maxed->gameObject();
  ui->highlightOverlay = &highlight->gameObject();
  // The star and the selection ring start hidden, so a new button does not look maxed or selected
  // before its first refresh.
  highlight->gameObject().SetActive(false);
  maxed->gameObject().SetActive(false);
  go.SetActive(true);
  return ui;
}

// Places a branch's talents as a tree, top down: a talent one row below the talent it requires
// (when that one is in the same branch), every leaf in a column of its own and each parent centred
// over its children. A tree too large for the area is shrunk to fit.
void BuildBranch(engine::World& world, RectTransform* panel, const std::vector<TalentEntry>& talents, Vector2 area) {
  // Besides showing a note, the early return keeps the column count below from being zero, which
  // is used as a divisor.
  if (talents.empty()) {
    RectTransform* note = UiKit::Fill(world, "Empty", &panel->transform());
    UiKit::Label(*note, "No talents here yet.", 24, TextAnchor::MiddleCenter, UiKit::TextColor());
    return;
  }
  const size_t n = talents.size();
  std::map<std::string, size_t> index;
  // With duplicate ids emplace keeps the first, so dependants attach to that one. The later
  // duplicate still gets a button.
  for (size_t i = 0; i < n; ++i) index.emplace(talents[i].id, i);
  // Parent inside the branch; a chain that loops back (bad data) is cut where it closes.
  std::vector<int> parent(n, -1);
  // Links are accepted one at a time, and each is tested by walking up from the proposed parent.
  // If A needs B and B needs A, A is linked under B first; then the walk from B's parent A arrives
  // back at B, so B stays a root. Without the cut, the members of a loop would have no root and
  // never be placed.
  for (size_t i = 0; i < n; ++i) {
    auto it = index.find(talents[i].prerequisite);
    // An unknown prerequisite, or a talent that names itself, leaves the talent a root.
    if (it == index.end() || it->second == i) continue;
    size_t at = it->second;
    bool loops = false;
    // The count limits the walk to n + 1 steps, enough to climb any chain of n talents.
    for (size_t guard = 0; guard <= n; ++guard) {
      if (at == i) {
        loops = true;
        break;
      }
      if (parent[at] < 0) break;
      at = static_cast<size_t>(parent[at]);
    }
    if (!loops) parent[i] = static_cast<int>(it->second);
  }
  // Filled in catalogue order, which thereby decides the left to right order of siblings and of
  // roots.
  std::vector<std::vector<size_t>> children(n);
  std::vector<size_t> roots;
  for (size_t i = 0; i < n; ++i) {
    if (parent[i] >= 0)
      children[static_cast<size_t>(parent[i])].push_back(i);
    else
      roots.push_back(i);
  }
  std::vector<int> depth(n, 0);
  std::vector<float> x(n, 0);
  float nextLeaf = 0;
  int rows = 1;
  // Walks a subtree depth first, since a parent's column depends on its children's. Leaves take
  // the next free column, so a root with three leaves at 0, 1 and 2 sits at 1, and with two at 0
  // and 1 it sits at 0.5. The recursion ends because loops were cut above.
  std::function<void(size_t, int)> place = [&](size_t i, int d) {
    depth[i] = d;
    rows = std::max(rows, d + 1);
    if (children[i].empty()) {
      x[i] = nextLeaf++;
      return;
    }
    for (size_t child : children[i]) place(child, d + 1);
    x[i] = (x[children[i].front()] + x[children[i].back()]) / 2;
  };
  // The leaf counter carries on from one root to the next, which puts separate trees side by side
  // without sharing columns.
  for (size_t root : roots) place(root, 0);
  const float columns = nextLeaf;

  // Columns share the width within limits. In an area 740 wide, 5 columns would get 148 each and
  // are held to 112, 7 get about 105.7, and 8 would get 92.5 and are raised to 96, which makes the
  // tree 768 wide and leaves the rest to the scale below.
  const float cellWidth = std::clamp(area.x / columns, kMinCellWidth, kCellWidth);
  RectTransform* content =
      UiKit::Place(world, "Tree", &panel->transform(), {0.5f, 0.5f}, {}, {columns * cellWidth, rows * kCellHeight});
  // One factor serves both axes so the buttons stay square, and the 1 keeps small trees from being
  // enlarged. Eight columns of 96 give 740 / 768, about 0.96; six rows of 94 in a height of 474
  // give about 0.84. The smallest wins.
  const float scale = std::min({1.0f, area.x / (columns * cellWidth), area.y / (rows * kCellHeight)});
  content->transform().SetLocalScale({scale, scale, 1});
  auto centre = [&](size_t i) {
    // Rows are counted from the bottom, so depth 0 ends up at the top: with two rows a root lies
    // at y 147 and its child at 53. The extra 6 centres button and plate together, 84 units in a
    // cell of 94, with 5 free above and below.
    return Vector2{(x[i] + 0.5f) * cellWidth, (static_cast<float>(rows - depth[i]) - 0.5f) * kCellHeight + 6};
  };
  for (size_t i = 0; i < n; ++i) {
    if (parent[i] < 0) continue;
    const Vector2 from = centre(static_cast<size_t>(parent[i])), to = centre(i);
    // The link runs from under the parent's level plate to the child's top edge. For centres at
    // 147 and 53 that is from 99 to 89, with the bend at 94. A change to the plate's overhang must
    // be repeated in the 12 here.
    const Vector2 a{from.x, from.y - kButtonSize / 2 - 12}, b{to.x, to.y + kButtonSize / 2};
    const float midY = (a.y + b.y) / 2;
    // A child straight below its parent needs one segment; the tolerance absorbs rounding in the
    // averaged columns. Any other child gets an elbow: down, across, down.
    if (std::abs(a.x - b.x) < 0.5f) {
      Segment(world, &content->transform(), a, b);
    } else {
      Segment(world, &content->transform(), a, {a.x, midY});
      Segment(world, &content->transform(), {a.x, midY}, {b.x, midY});
      Segment(world, &content->transform(), {b.x, midY}, b);
    }
  }
  // The buttons are added after the links, as later children of the same content.
  for (size_t i = 0; i < n; ++i) TalentButton(world, &content->transform(), talents[i], centre(i));
}

// Returns copies so that Build works the same from either source. An existing manager's list is
// used even if it is empty; the folder is read only when there is no manager yet.
std::vector<TalentData> CatalogueCopy() {
  std::vector<TalentData> talents;
  if (TalentManager* manager = TalentManager::Instance()) {
    for (const TalentData* talent : manager->GetAllTalents())
      if (talent) talents.push_back(*talent);
    return talents;
  }
  return TalentData::LoadFolder(TalentManager::DefaultTalentsResourcesPath);
}

void BuildInfoPane(engine::World& world, engine::Transform* frame, TalentUIManager& ui) {
  RectTransform* area =
      UiKit::Place(world, "InfoArea", frame, {0, 1}, {kInfoLeft, kTabsTop}, {kInfoWidth, kTabsTop - kTreeBottom});
  UiKit::SkinImage(*area, "UI/PanelDark");
  // The prompt is never switched off. The pane created next fills the same area with its own
  // background, and the prompt is what remains when TalentUIManager hides that pane.
  RectTransform* prompt = UiKit::Fill(world, "Prompt", &area->transform());
  prompt->Stretch({36, 0}, {36, 0});
  UiKit::Label(*prompt, "Choose a talent to see what it does.", 24, TextAnchor::MiddleCenter, UiKit::TextColor());

  RectTransform* pane = UiKit::Fill(world, "TalentInfo", &area->transform());
  UiKit::SkinImage(*pane, "UI/PanelDark");
  engine::Transform* p = &pane->transform();
  RectTransform* iconFrame = UiKit::Place(world, "IconFrame", p, {0, 1}, {24, -24}, {104, 104});
  engine::Image* iconBack = UiKit::SkinImage(*iconFrame, "UI/Frame");
  iconBack->pixelsPerUnitMultiplier = 1;
  iconBack->raycastTarget = false;
  RectTransform* icon = UiKit::Place(world, "Icon", &iconFrame->transform(), {0.5f, 0.5f}, {}, {96, 96});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;

  // From here on the widgets are stored in the component that will fill them. A reference left
  // unset is tolerated by DisplayTalentInfo, which skips that widget, except for talentInfoPanel:
  // without it nothing is shown.
  ui.talentInfoIcon = iconImage;
  ui.talentInfoNameText = TextAt(world, "Name", p, {144, -28}, {224, 60}, 24, TextAnchor::UpperLeft, UiKit::GoldColor());
  ui.talentInfoNameText->fontStyle = engine::FontStyle::Bold;
  ui.talentInfoLevelText =
      TextAt(world, "Level", p, {144, -92}, {224, 32}, 24, TextAnchor::MiddleLeft, UiKit::TextColor());
  ui.talentInfoDescriptionText =
      TextAt(world, "Description", p, {24, -148}, {340, 184}, 20, TextAnchor::UpperLeft, UiKit::TextColor());
  ui.talentInfoRequirementsText =
      TextAt(world, "Requirements", p, {24, -340}, {340, 56}, 20, TextAnchor::UpperLeft, kReason);

  RectTransform* costIcon = UiKit::Place(world, "CostIcon", p, {0, 1}, {24, -412}, {40, 40});
  auto* costImage = costIcon->gameObject().AddComponent<engine::Image>();
  costImage->sprite = TalentIcons::Load("Icons/Rewards/TalentPoints");
  costImage->preserveAspect = true;
  costImage->raycastTarget = false;
  ui.talentInfoCostIcon = &costIcon->gameObject();
  ui.talentInfoCostText = TextAt(world, "Cost", p, {72, -412}, {290, 40}, 24, TextAnchor::MiddleLeft, UiKit::GoldColor());

  engine::Button* upgrade =
      UiKit::MakeButton(world, "UpgradeButton", p, {0.5f, 0}, {0, 28}, {248, 64}, "Unlock", "Primary");
  ui.talentInfoUpgradeButton = upgrade;
  // The label is found by its child name. If there is none, the reference stays unset and the
  // button keeps its first text, "Unlock".
  if (engine::Transform* label = upgrade->transform().Find("Label"))
    ui.talentInfoUpgradeButtonText = label->gameObject().GetComponent<engine::Text>();
  ui.talentInfoPanel = &pane->gameObject();
}

// The tinted layer covers the frame and holds the box, so switching this one object shows or hides
// the whole question. It is stored as panelReset.
void BuildResetConfirmation(engine::World& world, engine::Transform* frame, TalentUIManager& ui) {
  RectTransform* dim = UiKit::Fill(world, "ResetConfirmation", frame);
  UiKit::Tint(*dim, Color(0.02f, 0.01f, 0.04f, 0.6f));
  RectTransform* box = UiKit::Place(world, "Box", &dim->transform(), {0.5f, 0.5f}, {}, {500, 270});
  UiKit::SkinImage(*box, "UI/Panel");
  engine::Transform* b = &box->transform();
  RectTransform* title = UiKit::Place(world, "Title", b, {0.5f, 1}, {0, -28}, {440, 40});
  UiKit::Label(*title, "Reset all talents?", 28, TextAnchor::MiddleCenter, UiKit::GoldColor());
  RectTransform* note = UiKit::Place(world, "Note", b, {0.5f, 1}, {0, -72}, {440, 32});
  UiKit::Label(*note, "Every talent point spent comes back.", 20);
  RectTransform* coin = UiKit::Place(world, "Coin", b, {0.5f, 1}, {-56, -116}, {36, 36});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  RectTransform* cost = UiKit::Place(world, "Cost", b, {0.5f, 1}, {52, -114}, {140, 40});
  // Left empty, because the price is asked for each time the panel opens.
  ui.textCostReset = UiKit::Label(*cost, "", 28, TextAnchor::MiddleLeft, UiKit::GoldColor());

  engine::Button* cancel = UiKit::MakeButton(world, "Cancel", b, {0.5f, 0}, {-110, 28}, {190, 60}, "Cancel");
  engine::Ref<engine::GameObject> dimRef(&dim->gameObject());
  // Cancel just hides the layer, so it needs no help from TalentUIManager.
  cancel->onClick.AddListener([dimRef] {
    if (dimRef) dimRef->SetActive(false);
  });
  // No listener is added here: OpenResetConfirmationPanel clears this button's listeners at each
  // opening and adds its own, so one added here would be lost.
  ui.buttonReset = UiKit::MakeButton(world, "Confirm", b, {0.5f, 0}, {110, 28}, {190, 60}, "Reset", "Danger");
  ui.panelReset = &dim->gameObject();
  dim->gameObject().SetActive(false);
}

// The HUD's talent badge (shown while points are unspent) opens the window where there is one.
void HookTalentBadge() {
  CanvasScript* hud = CanvasScript::instance();
  engine::GameObject* badge = hud ? hud->talentObj.Get() : nullptr;
  // A badge that already has a button is left alone, so building the window again does not add a
  // second listener to the same badge.
  if (!badge || badge->GetComponent<engine::Button>()) return;
  // The badge's picture has to accept the pointer, or the new button would get no clicks through
  // it.
  if (auto* image = badge->GetComponent<engine::Image>()) image->raycastTarget = true;
  badge->AddComponent<engine::Button>()->onClick.AddListener([] { TalentWindow::Open(); });
}

}  // namespace

// Answers false when there is no window or it is disabled, as it is after Start found no talent
// manager. True means that ShowPanel was called.
bool TalentWindow::Open() {
  TalentUIManager* window = TalentUIManager::Instance();
  if (!window || !window->isActiveAndEnabled()) return false;
  window->ShowPanel(true);
  return true;
}

TalentUIManager* TalentWindow::Build(engine::World& world) {
  engine::Canvas* canvas = UiKit::MakeCanvas(world, CanvasName, SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  root.SetActive(false);  // wired before the window's creation step
  auto* ui = root.AddComponent<TalentUIManager>();

  RectTransform* window = UiKit::Fill(world, "TalentPanel", &canvas->transform());
  engine::Transform* frame = UiKit::MakeWindowFrame(world, *window, {0, -10}, kFrameSize, 360, "Talents");
  // The component sits on the canvas root and the panel is a child, so closing the window leaves
  // the component itself active and its subscriptions in place.
  ui->talentPanel = &window->gameObject();

  // One row of tabs: the categories, then the weapons of the Combat category.
  ui->categoryButtonNormalSprite = engine::UiSkin::Get("UI/TabOff");
  ui->categoryButtonSelectedSprite = engine::UiSkin::Get("UI/TabOn");
  ui->combatCategoryButton =
      SkinButton(world, "CombatTab", frame, {kMargin, kTabsTop}, {180, kTabHeight}, "UI/TabOff", "Combat", 28);
  // The offset of 188 is the first tab's width of 180 and a gap of 8. The weapon tabs below are
  // spaced in the same way, 116 and 8 making 124.
  ui->alliesCategoryButton =
      SkinButton(world, "AlliesTab", frame, {kMargin + 188, kTabsTop}, {180, kTabHeight}, "UI/TabOff", "Allies", 28);

  RectTransform* tabs =
      UiKit::Place(world, "WeaponTabs", frame, {0, 1}, {kMargin + 412, kTabsTop - 2}, {kTreeWidth - 412, 48});
  // Holding the weapon tabs in one container lets the Allies category hide them with a single
  // switch.
  ui->combatSubCategoryContainer = &tabs->gameObject();
  ui->subCategoryButtonNormalSprite = engine::UiSkin::Get("UI/Button");
  ui->subCategoryButtonSelectedSprite = engine::UiSkin::Get("UI/ButtonPressed");  // pressed in
  const char* weaponNames[] = {"Sword", "Bow", "Wand"};
  engine::Button* weaponTabs[3] = {};
  for (int k = 0; k < 3; ++k)
    weaponTabs[k] = SkinButton(world, std::string(weaponNames[k]) + "Tab", &tabs->transform(),
                               {124.0f * static_cast<float>(k), 0}, {116, 48}, "UI/Button", weaponNames[k], 24);
  ui->swordSubCategoryButton = weaponTabs[0];
  ui->bowSubCategoryButton = weaponTabs[1];
  ui->wandSubCategoryButton = weaponTabs[2];

  RectTransform* tree =
      UiKit::Place(world, "TreeArea", frame, {0, 1}, {kMargin, kTreeTop}, {kTreeWidth, kTreeTop - kTreeBottom});
  UiKit::SkinImage(*tree, "UI/PanelDark");

  // The four branch panels share the tree area.
  std::vector<TalentEntry> branches[4];
  for (const TalentData& talent : CatalogueCopy())
    for (int panel : PanelsOf(talent))
      branches[panel].push_back({talent.talentID, talent.icon, talent.prerequisiteMainTalentID});
  const char* panelNames[] = {"SwordTalents", "BowTalents", "WandTalents", "AlliesTalents"};
  // Smaller than the tree area by 24 and 16, giving 740 by 474, so the buttons keep clear of the
  // border of the dark panel.
  const Vector2 area{kTreeWidth - 24, kTreeTop - kTreeBottom - 16};
  engine::GameObject* panels[4] = {};
  for (int k = 0; k < 4; ++k) {
    // The four lie on top of each other, and TalentUIManager shows one at a time.
    RectTransform* panel = UiKit::Place(world, panelNames[k], &tree->transform(), {0.5f, 0.5f}, {}, area);
    BuildBranch(world, panel, branches[k], area);
    panels[k] = &panel->gameObject();
  }
  ui->swordTalentsPanel = panels[0];
  ui->bowTalentsPanel = panels[1];
  ui->wandTalentsPanel = panels[2];
  ui->alliesGeneralTalentsPanel = panels[3];

  BuildInfoPane(world, frame, *ui);

  RectTransform* pointsIcon =
      UiKit::Place(world, "PointsIcon", frame, {0, 1}, {kMargin + 4, kBottomRowTop - 4}, {40, 40});
  auto* pointsImage = pointsIcon->gameObject().AddComponent<engine::Image>();
  pointsImage->sprite = TalentIcons::Load("Icons/Rewards/TalentPoints");
  pointsImage->preserveAspect = true;
  pointsImage->raycastTarget = false;
  ui->talentPointsText = TextAt(world, "TalentPoints", frame, {kMargin + 52, kBottomRowTop - 4}, {360, 40}, 26,
                                TextAnchor::MiddleLeft, UiKit::GoldColor());
  engine::Button* reset = UiKit::MakeButton(world, "ResetButton", frame, {0, 1}, {kInfoLeft + 48, kBottomRowTop},
                                            {kInfoWidth - 96, 48}, "Reset Talents", "Danger");
  ui->openResetConfirmationButton = reset;
  engine::Ref<TalentUIManager> ref(ui);
  // Bound here because Start does not bind this button. The close button added below is the
  // opposite case: it gets its listener from Start.
  reset->onClick.AddListener([ref] {
    if (TalentUIManager* w = ref.Get()) w->OpenResetConfirmationPanel();
  });

  RectTransform* close = UiKit::Place(world, "Close", frame, {1, 1}, {-8, -8}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  ui->buttonClose = close->gameObject().AddComponent<engine::Button>();

  BuildResetConfirmation(world, frame, *ui);
  window->gameObject().SetActive(false);  // closed until asked for, also when the window cannot start
  // References have to be in place by now: Start checks the buttons and collects the branch panels
  // once, so anything assigned later would stay unbound.
  root.SetActive(true);
  HookTalentBadge();
  return ui;
}

}  // namespace game
