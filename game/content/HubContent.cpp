/*
 * Builds the parts of the hub that the hero can touch: the arrival point, the portal, the
 * buildings, the pond's shore, and then the level manager with its mode window and the tutorial
 * guide. The portal and each building pair a trigger area in the world with a hidden button on one
 * shared canvas. The area's component holds that button, and a click goes either to the portal
 * component or to the window registered under the building's name. Areas and keepers are filled in
 * while inactive and switched on last.
 */
#include "game/content/HubContent.hpp"

#include "game/content/TutorialContent.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/art/UiKit.hpp"
#include "game/characters/CharacterRig.hpp"
#include "game/characters/PlayerSkills/UI/PlayerSkillsPanelUI.hpp"
#include "game/content/SceneHero.hpp"
#include "game/content/TutorialContent.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/world/Buildings.hpp"
#include "game/world/LevelManager.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "game/world/UI/ModeSelectWindow.hpp"

namespace game {

using engine::Vector2;

namespace {

// A building of the town's layout: its picture's bottom-left cell and size in cells, its keeper's
// looks and its decorative effects (picture and offset from the bottom-left cell).
struct BuildingPlan {
  const char* name;
  float x, y, width, height;
  const char* hair;
  const char* outfit;
  struct Effect {
    const char* picture;
    float dx, dy;
  } effects[2];
};

// The cells repeat the building pictures placed by HubScene::BuildTown (the Tavern is at 1, 14 in
// both), so moving a building means changing both tables. The names also serve as keys for the
// building windows. A null picture marks an unused effect slot.
constexpr BuildingPlan kBuildings[] = {
    {"Tavern", 1, 14, 6, 4, "Hair3", "PumpkinOveralls", {{"Effects/Smoke", 4.7f, 4.3f}, {"Effects/Firefly", 1.0f, 1.2f}}},
    {"Forge", 8, 14, 5, 4, "Hair1", "LeatherArmor", {{"Effects/Smoke", 3.9f, 4.3f}, {"Effects/FireEffect", 1.3f, 0.6f}}},
    {"Alchemist", 21, 14, 4, 4, "Hair4", "ClericRobe", {{"Effects/Firefly", 0.6f, 1.6f}, {"Effects/Firefly", 3.4f, 2.2f}}},
    {"Shop", 26, 14, 4, 4, "Hair2", "ThiefTunic", {{"Effects/Firefly", 3.6f, 1.0f}, {nullptr, 0, 0}}},
    {"Barracks", 2, 7, 6, 4, "Hair1", "KnightArmor", {{"Effects/Firefly", 0.4f, 1.4f}, {nullptr, 0, 0}}},
    {"Talent Shrine", 22, 7, 3, 4, "Hair3", "NecromancerRobe", {{"Effects/Firefly", 1.5f, 2.6f}, {"Effects/Firefly", 0.2f, 1.0f}}},
};

// Makes an object with a box centred on the given point. A trigger box only reports who is inside,
// while a solid one blocks movement. The box is returned so that callers can reach its object.
engine::BoxCollider2D* Area(engine::World& world, const std::string& name, Vector2 center, Vector2 size, int layer,
                            bool trigger, engine::Transform* parent = nullptr) {
  engine::GameObject* go = world.CreateObject(name, parent);
  go->transform().SetPosition({center.x, center.y, 0});
  go->layer = layer;
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

// Places a looping decoration at a world point. The first 8 characters of the picture name,
// "Effects/", are cut off to name the object, so "Effects/Smoke" becomes "Smoke"; a name shorter
// than 8 characters would make substr throw.
engine::GameObject* Effect(engine::World& world, const char* picture, Vector2 at, engine::Transform* parent) {
  engine::GameObject* go = world.CreateObject(std::string(picture).substr(8), parent);
  // Depth follows height as it does for the keepers, less 0.05, which equals standing five cells
  // lower. The Tavern's smoke at y 18.3 gets 0.183 - 0.05 = 0.133.
  go->transform().SetPosition({at.x, at.y, at.y * 0.01f - 0.05f});
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = EffectArt::Get(picture);
  renderer->sortingOrder = 11;
  auto* animation = go->AddComponent<EffectAnimation>();
  animation->pictureName = picture;
  animation->destroyWhenDone = false;
  return go;
}

// The building's keeper standing by its door.
engine::GameObject* Keeper(engine::World& world, const BuildingPlan& plan, engine::Transform* parent) {
  engine::GameObject* go = world.CreateObject(std::string(plan.name) + " Keeper", parent);
  go->SetActive(false);
  // To the right of the door and a little below the front: for the Tavern x = 1 + 3 + 1.4 = 5.4
  // and y = 14 - 0.9 = 13.1, just past the right edge of the door's area at 5.3.
  const Vector2 at{plan.x + plan.width / 2 + 1.4f, plan.y - 0.9f};
  go->transform().SetPosition({at.x, at.y, at.y * 0.01f});
  CharacterRig::Parts parts = CharacterRig::Attach(*go);
  parts.builder->Hair = plan.hair;
  parts.builder->Armor = plan.outfit;
  parts.renderer->sortingOrder = 10;
  parts.renderer->flipX = true;  // faces the road
  go->SetActive(true);
  // Runs last, once the hair and outfit are set and the object is active.
  parts.builder->Rebuild();
  return go;
}

// Makes one "Enter ..." button. The portal's and the buildings' controls all share the same spot
// at the bottom centre, so each starts hidden and they must not be shown together. The object name
// doubles as the tag the tutorial finds the button by, so renaming a control also changes its
// tutorial target.
engine::GameObject* Control(engine::World& world, engine::Transform* canvas, const std::string& name,
                            const std::string& label) {
  engine::Button* button =
      UiKit::MakeButton(world, name, canvas, {0.5f, 0}, {0, 150}, {340, 76}, label, "Primary");
  button->gameObject().SetActive(false);
  TutorialTargetableElement::Tag(button->gameObject(), name);
  return &button->gameObject();
}

void BuildPortal(engine::World& world, engine::Transform* canvas) {
  const int objects = engine::LayerMask::NameToLayer("Objects_Collider");
  engine::GameObject* control = Control(world, canvas, "PortalButton", "Enter Portal");
  // Covers x 16.2 to 18.8 and y 15.8 to 17.4, which ends below the solid frame that starts at y
  // 18.3, so the hero can stand in it.
  engine::BoxCollider2D* area =
      Area(world, "PortalArea", {HubContent::PortalX, HubContent::PortalY}, {2.6f, 1.6f}, 0, true);
  engine::GameObject& go = area->gameObject();
  // Inactive until buttonPortal is set, so the component first goes live with its control in
  // place.
  go.SetActive(false);
  auto* portal = go.AddComponent<PortalModeSelect>();
  portal->buttonPortal = control;
  go.SetActive(true);
  // The button and the portal are separate objects. The handler keeps a Ref and tests it on each
  // click, so a click after the portal is gone does nothing.
  engine::Ref<PortalModeSelect> ref(portal);
  control->GetComponent<engine::Button>()->onClick.AddListener([ref] {
    if (PortalModeSelect* p = ref.Get()) p->HandlePortalButtonClick();
  });
  // The portal's stone frame stops the walk; its opening is the area in front.
  Area(world, "PortalFrame", {17.5f, 19.0f}, {3.0f, 1.4f}, objects, false);
}

void BuildBuilding(engine::World& world, engine::Transform* canvas, const BuildingPlan& plan) {
  const int objects = engine::LayerMask::NameToLayer("Objects_Collider");
  const float cx = plan.x + plan.width / 2;
  // The walls: the whole front up to the roof's last row, so the hero walks below the door.
  const float bottom = plan.y + 0.3f, top = plan.y + plan.height - 1;
  // For the Tavern the walls run from y 14.3 to 17, giving a box 5.8 by 2.7 centred on (4, 15.65).
  // A plan must be taller than 1.3 cells, or the box would have no height.
  Area(world, std::string(plan.name) + " Walls", {cx, (bottom + top) / 2}, {plan.width - 0.2f, top - bottom}, objects,
       false);

  engine::GameObject* control = Control(world, canvas, std::string(plan.name) + "Button",
                                        std::string("Enter ") + plan.name);
  // The door's area lies just under the walls: for the Tavern x 2.7 to 5.3 and y 13.0 to 14.2,
  // against walls that start at 14.3. This object carries the plain building name, which the
  // tutorial's feature ids are formed from.
  engine::BoxCollider2D* area = Area(world, plan.name, {cx, plan.y - 0.4f}, {2.6f, 1.2f}, 0, true);
  engine::GameObject& go = area->gameObject();
  // Inactive until the button, keeper and effects are assigned, as with the portal.
  go.SetActive(false);
  auto* building = go.AddComponent<Buildings>();
  building->button = control;
  building->npc = Keeper(world, plan, nullptr);
  for (const auto& effect : plan.effects)
    if (effect.picture) building->effects.emplace_back(Effect(world, effect.picture, {plan.x + effect.dx, plan.y + effect.dy}, nullptr));
  go.SetActive(true);

  // Each building's own window comes with its subsystem, which registers it; until then the
  // control says so.
  const std::string name = plan.name;
  // The name is copied into the handler because the handler outlives this call. The window is
  // looked up at click time, so it may be registered after the town is built, as HubScene does for
  // the Talent Shrine.
  control->GetComponent<engine::Button>()->onClick.AddListener([name] {
    if (Buildings::OpenWindow(name)) return;
    if (NotificationManager* toast = NotificationManager::Instance())
      toast->ShowNotification("The " + name + " opens its doors soon.", 2.0f);
  });
}

// The hero arrives on the plaza (unless the scene already holds one) and the camera follows it.
void BuildArrival(engine::World& world) {
  engine::GameObject* point = world.CreateObject("HeroArrival");
  point->transform().SetPosition({HubContent::ArrivalX, HubContent::ArrivalY, 0});
  SceneHero::Place(world, point);
}

}  // namespace

void HubContent::BuildHubTown(engine::World& world) {
  BuildArrival(world);
  engine::Canvas* controls = UiKit::MakeCanvas(world, "HubControlsCanvas", ControlsSortingOrder);
  engine::Transform* canvas = &controls->transform();

  BuildPortal(world, canvas);
  for (const BuildingPlan& plan : kBuildings) BuildBuilding(world, canvas, plan);
  // Blocks x 25.2 to 29.8 and y 1.2 to 3.8, which is 0.2 inside the water cells drawn by HubScene
  // on each side. If Pond() there changes, this box must follow.
  Area(world, "PondShore", {27.5f, 2.5f}, {4.6f, 2.6f}, engine::LayerMask::NameToLayer("WaterTiles"), false);

  // Created before the mode window, which is handed a pointer to it.
  auto* levels = world.CreateObject("LevelManager")->AddComponent<LevelManager>();
  ModeSelectWindow::Build(world, levels);
  TutorialContent::BuildHubGuide(world);
}

}  // namespace game
