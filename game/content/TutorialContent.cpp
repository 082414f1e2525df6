/*
 * Assembles the tutorial's objects in code and wires them into the components that run it. Build
 * makes one canvas that survives scene loads, creates the dimmer, message window, bubble and
 * pointer under it, and hands them to a TutorialManager that is activated last. BuildHubGuide is
 * separate and belongs to the hub scene: it places a guide and waypoints at buildings that must
 * already be in the world. Both register the world-marker templates first, so either may run
 * before the other.
 */
#include "game/content/TutorialContent.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/art/UiKit.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/quests/QuestTutorialSystem/Visuals/TutorialPointerMarker.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialFireflyGuide.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialWaypoint.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/WaypointIndicatorAnimator.hpp"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr int kWorldMarkerOrder = 30;
// Dark ink: the message window and the bubble are pale paper.
constexpr engine::Color kInk{0.24f, 0.16f, 0.1f, 1};

// Returns the object still inactive, so the caller can scale or parent it before switching it on.
// Only a picture with more than one frame gets an animation, and destroyWhenDone is off so that
// the marker outlasts a pass through its frames.
GameObject* WorldPicture(engine::World& world, const char* name, const char* picture) {
  GameObject* go = world.CreateObject(name);
  go->SetActive(false);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = EffectArt::Get(picture);
  renderer->sortingOrder = kWorldMarkerOrder;
  if (EffectArt::FrameCount(picture) > 1) {
    auto* animation = go->AddComponent<EffectAnimation>();
    animation->pictureName = picture;
    animation->destroyWhenDone = false;
  }
  return go;
}

GameObject* BuildFirefly(engine::World& world) {
  GameObject* go = WorldPicture(world, "Firefly", "Effects/Firefly");
  go->transform().SetLocalScale({3, 3, 1});
  go->SetActive(true);
  return go;
}

// The picture is a child with its own scale and animator, which leaves the holder's own transform
// free for placing the indicator.
GameObject* BuildIndicator(engine::World& world) {
  GameObject* holder = world.CreateObject("WaypointIndicator");
  holder->SetActive(false);
  GameObject* picture = WorldPicture(world, "Marker", "Effects/WaypointIndicator");
  picture->transform().SetParent(&holder->transform(), false);
  picture->transform().SetLocalScale({1.5f, 1.5f, 1});
  picture->SetActive(true);
  picture->AddComponent<WaypointIndicatorAnimator>();
  holder->SetActive(true);
  return holder;
}

// The arrow comes back hidden, and it ignores raycasts so that it does not catch clicks itself.
engine::GameObject* Arrow(engine::World& world, RectTransform& bubble, const char* name, const char* picture,
                          Vector2 anchor, Vector2 size) {
  RectTransform* rect = UiKit::Place(world, name, &bubble.transform(), anchor, {}, size);
  UiKit::SkinImage(*rect, picture)->raycastTarget = false;
  rect->gameObject().SetActive(false);
  return &rect->gameObject();
}

}  // namespace

// The Has checks make a repeat call do nothing, which matters because Build and BuildHubGuide both
// call this.
void TutorialContent::RegisterTemplates() {
  if (!engine::Templates::Has(TutorialFireflyGuide::FireflyTemplatePath))
    engine::Templates::Register(TutorialFireflyGuide::FireflyTemplatePath, BuildFirefly);
  if (!engine::Templates::Has(IndicatorTemplatePath))
    engine::Templates::Register(IndicatorTemplatePath, BuildIndicator);
}

void TutorialContent::BuildPersistent(engine::World& world) {
  Build(world);
}

TutorialManager* TutorialContent::Build(engine::World& world, TutorialStepList steps) {
  // Stands before the early return, so the templates are registered even when a tutorial already
  // exists. In that case the given steps are dropped and the live manager keeps its own.
  RegisterTemplates();
  if (TutorialManager* existing = TutorialManager::Instance()) return existing;

  engine::Canvas* canvas = UiKit::MakeCanvas(world, "TutorialCanvas", CanvasSortingOrder);
  GameObject& root = canvas->gameObject();
  // Marking the root is enough: the parts created below, the manager included, hang under it and
  // persist with it.
  world.DontDestroyOnLoad(&root);
  engine::Transform* top = &root.transform();

  // The spotlight: a dimmer over everything and, above it, the copies of the chosen elements.
  RectTransform* dimmer = UiKit::Fill(world, "TutorialDimmer", top);
  UiKit::Tint(*dimmer, {0, 0, 0, 0.62f});
  RectTransform* container = UiKit::Fill(world, "TutorialHighlightContainer", top);

  // The message window along the bottom of the screen, between the movement stick (bottom left,
  // up to x 282) and the battle's dash and attack buttons (bottom right, from x 1000): a step
  // often asks for the very control the window would otherwise cover.
  RectTransform* panel = UiKit::Place(world, "TutorialMessagePanel", top, {0.5f, 0}, {0, 24}, {680, 192});
  UiKit::SkinImage(*panel, "UI/PanelParchment");
  // The width of 624 is the panel's 680 less a margin of 28 on both sides.
  RectTransform* textRect = UiKit::Place(world, "Message", &panel->transform(), {0, 1}, {28, -22}, {624, 120});
  engine::Text* text = UiKit::Label(*textRect, "", 26, engine::TextAnchor::UpperLeft, kInk);
  engine::Button* next =
      UiKit::MakeButton(world, "Continue", &panel->transform(), {1, 0}, {-20, 16}, {190, 52}, "Continue", "Primary");

  // The bubble: a note beside an element, with one of four arrows towards it.
  RectTransform* bubble = UiKit::Place(world, "TutorialBubble", top, {0.5f, 0.5f}, {}, {320, 96});
  UiKit::SkinImage(*bubble, "UI/Bubble");
  bubble->gameObject().AddComponent<engine::CanvasGroup>();
  bubble->gameObject().AddComponent<engine::Button>();
  RectTransform* bubbleTextRect = UiKit::Fill(world, "Text", &bubble->transform());
  bubbleTextRect->Stretch({14, 10}, {14, 10});
  engine::Text* bubbleText = UiKit::Label(*bubbleTextRect, "", 20, engine::TextAnchor::MiddleCenter, kInk);
  // The bubble object carries the Button; with raycasts off on the text that covers it, a click
  // meets the bubble's own image.
  bubbleText->raycastTarget = false;
  GameObject* up = Arrow(world, *bubble, "ArrowUp", "UI/BubbleArrowUp", {0.5f, 1}, {36, 24});
  // The shift of 21 is 3 less than the arrow's depth of 24. The other three arrows use the same
  // shift along their own axis, so a new arrow size means changing all four.
  up->GetComponent<RectTransform>()->anchoredPosition = {0, 21};
  GameObject* down = Arrow(world, *bubble, "ArrowDown", "UI/BubbleArrowDown", {0.5f, 0}, {36, 24});
  down->GetComponent<RectTransform>()->anchoredPosition = {0, -21};
  GameObject* left = Arrow(world, *bubble, "ArrowLeft", "UI/BubbleArrowLeft", {0, 0.5f}, {24, 36});
  left->GetComponent<RectTransform>()->anchoredPosition = {-21, 0};
  GameObject* right = Arrow(world, *bubble, "ArrowRight", "UI/BubbleArrowRight", {1, 0.5f}, {24, 36});
  right->GetComponent<RectTransform>()->anchoredPosition = {21, 0};

  // The pointing hand; its fingertip is its top edge.
  RectTransform* pointer = UiKit::Place(world, "TutorialPointer", top, {0.5f, 0.5f}, {}, {72, 72});
  pointer->pivot = {0.5f, 1};
  UiKit::SkinImage(*pointer, "UI/TutorialPointer")->raycastTarget = false;
  pointer->gameObject().AddComponent<TutorialPointerMarker>()->isPersistentPointer = true;

  GameObject* go = world.CreateObject("TutorialManager", top);
  // Stays inactive until the references below are filled in, so that code run on activation finds
  // them set.
  go->SetActive(false);
  auto* tutorial = go->AddComponent<TutorialManager>();
  tutorial->tutorialMessagePanel = &panel->gameObject();
  tutorial->tutorialMessageText = text;
  tutorial->continueButton = next;
  tutorial->bubbleObject = &bubble->gameObject();
  tutorial->bubbleText = bubbleText;
  tutorial->bubbleArrowUp = up;
  tutorial->bubbleArrowDown = down;
  tutorial->bubbleArrowLeft = left;
  tutorial->bubbleArrowRight = right;
  tutorial->tutorialDimmerOverlay = &dimmer->gameObject();
  tutorial->tutorialHighlightContainer = &container->gameObject();
  tutorial->tutorialPointerUI = &pointer->gameObject();
  tutorial->waypointIndicatorPrefab = IndicatorTemplatePath;
  // An empty list means no override: the steps the manager already holds are left alone.
  if (!steps.empty()) tutorial->allTutorialSteps = std::move(steps);
  go->SetActive(true);
  return tutorial;
}

// Run this once the hub's buildings exist: they are looked up a single time here, and a building
// moved later does not take its waypoint along. Each call creates a new guide object.
void TutorialContent::BuildHubGuide(engine::World& world) {
  RegisterTemplates();
  GameObject* guideObject = world.CreateObject("TutorialFireflyGuide");
  guideObject->AddComponent<TutorialFireflyGuide>();
  auto waypoint = [&](const std::string& id, engine::Vector3 at) {
    GameObject* go = world.CreateObject("Waypoint_" + id, &guideObject->transform());
    // A world position set after parenting, so the waypoint lands on the building wherever the
    // guide object stands.
    go->transform().SetPosition(at);
    go->AddComponent<TutorialWaypoint>()->waypointID = id;
  };
  // The hub's buildings are found by name, so the waypoints follow the hub's layout.
  static const char* kDoors[] = {"Tavern", "Forge", "Alchemist", "Shop", "Barracks", "Talent Shrine"};
  // The building's name doubles as the waypoint ID, so steps that refer to a door depend on these
  // exact spellings. A name that is not found is skipped without a message.
  for (const char* name : kDoors)
    if (GameObject* building = world.Find(name)) waypoint(name, building->transform().position());
  // Here the ID differs from the object's name: PortalArea becomes the waypoint "Portal".
  if (GameObject* portal = world.Find("PortalArea")) waypoint("Portal", portal->transform().position());
}

}  // namespace game
