/*
 * Puts tutorial guidance on screen and takes it down again: the message window, the bubble, the
 * pointer, the spotlight copies and the waypoint indicator. Targets are resolved by id through
 * FindTargetableElement, which reads a registry and falls back to a scan of the world. Timed work
 * runs as routines: typing, window opening, pointer and spotlight placement belong to the current
 * step, while bubble fades run on the world and outlast a step change. Objects are held by weak
 * references that are fetched again after a wait, because they may vanish in between. CleanupUI
 * takes down the main pieces and returns movement to the player.
 */
#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiClone.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/quests/QuestTutorialSystem/Visuals/TutorialPointerMarker.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialWaypoint.hpp"

namespace game {

namespace {

// Cuts spaces, tabs and line breaks at both ends: for " ab " b is 1 and e is 2, so two characters
// are taken. Blank text returns early, since substr with npos as its start would throw.
std::string Trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = text.find_last_not_of(" \t\r\n");
  return text.substr(b, e - b + 1);
}

// Bytes of the UTF-8 character that starts with `lead` (1 for a stray continuation byte).
size_t CharacterLength(unsigned char lead) {
  // Tested from the highest range down, so the first match decides: 0xE2 fails the first test,
  // passes the second and gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsBlank(const std::string& character) {
  return character == " " || character == "\t" || character == "\n" || character == "\r";
}

}  // namespace

// ---------------------------------------------------------------- element registry

void TutorialManager::RegisterElement(TutorialTargetableElement* element) {
  // The id is the key, so a later element with the same id replaces the earlier one. Elements
  // without an id cannot be targeted and are not stored.
  if (!element || element->tutorialID.empty()) return;
  registeredElements_[element->tutorialID] = element;
}

void TutorialManager::UnregisterElement(TutorialTargetableElement* element) {
  if (!element || element->tutorialID.empty()) return;
  registeredElements_.erase(element->tutorialID);
}

// A registered id is answered from the registry alone: if its element is inactive or has no rect
// the result is null, and no scan follows. Callers must therefore handle null even for known ids.
TutorialTargetableElement* TutorialManager::FindTargetableElement(const std::string& id) {
  auto usable = [](TutorialTargetableElement* e) {
    return e && e->gameObject().activeInHierarchy() && e->Rect() != nullptr;
  };
  if (auto it = registeredElements_.find(id); it != registeredElements_.end()) {
    TutorialTargetableElement* element = it->second.Get();
    return usable(element) ? element : nullptr;
  }
  for (TutorialTargetableElement* element : world().FindAll<TutorialTargetableElement>()) {
    // Spotlight copies carry the tutorialID of their original, so clones are passed over;
    // otherwise a pointer or bubble could attach to a copy that is soon destroyed.
    if (element->isClone || element->tutorialID != id || !element->isActiveAndEnabled() || !usable(element)) continue;
    // Stored so that the next lookup of this id needs no scan.
    RegisterElement(element);
    return element;
  }
  return nullptr;
}

// ---------------------------------------------------------------- message window

bool TutorialManager::IsMessageWindowShown() const {
  engine::GameObject* panel = tutorialMessagePanel.Get();
  return panel && panel->activeSelf();
}

// messageWindowReported_ holds the state last passed to OpenWindows, so repeated calls are
// reported once: show, show, hide gives one open and one close.
void TutorialManager::SetMessageWindowShown(bool shown) {
  if (engine::GameObject* panel = tutorialMessagePanel.Get()) panel->SetActive(shown);
  // The hero hides its hub health bar while the message covers the screen.
  if (shown != messageWindowReported_) {
    OpenWindows::SetOpen(*this, shown);
    messageWindowReported_ = shown;
  }
}

// An empty list closes the window unless a group is being continued. A continued group with the
// window already open swaps the text in place; otherwise the window is prepared here and opened by
// OpenMessageWindow.
void TutorialManager::ShowTutorialMessages(const std::vector<std::string>& messages, bool isContinuingGroup) {
  if (messages.empty()) {
    if (!isContinuingGroup) HideTutorialMessagePanel();
    return;
  }
  currentMessages = messages;
  currentMessageIndex = 0;
  if (!tutorialMessagePanel || !tutorialMessageText) return;
  if (isContinuingGroup && IsMessageWindowShown()) {
    DisplayCurrentMessage();
    return;
  }
  tutorialMessageText->text.clear();
  if (engine::Button* button = continueButton.Get()) {
    // The button is reused for each opening, so old listeners are cleared first; left in place,
    // one click would advance several times.
    button->onClick.RemoveAllListeners();
    engine::Ref<TutorialManager> self(this);
    button->onClick.AddListener([self] {
      if (TutorialManager* t = self.Get()) t->OnContinueButtonClicked();
    });
    button->interactable = false;
  }
  float delay = tutorialWindowDelay;
  // A step's own delay wins when it is above zero; zero or less means the general delay applies.
  if (currentTutorialStep && currentTutorialStep->customWindowDelay > 0) delay = currentTutorialStep->customWindowDelay;
  StartStepRoutine(OpenMessageWindow(delay));
}

// Hides the window, waits, takes movement from the player, then grows the panel from its start
// scale and shows the first message. Movement is taken after the delay, so the player keeps
// control while waiting.
engine::Routine TutorialManager::OpenMessageWindow(float delay) {
  SetMessageWindowShown(false);
  if (delay > 0) co_await engine::WaitSeconds{delay};
  if (blockMovementDuringTutorial) TakeMovement();
  engine::GameObject* panel = tutorialMessagePanel.Get();
  if (!panel) co_return;
  if (!panel->GetComponent<engine::RectTransform>()) {
    SetMessageWindowShown(true);
    co_return;
  }
  // Read before the panel is shrunk, as this is the scale the animation must end on.
  const engine::Vector3 full = panel->transform().localScale();
  const float s0 = tutorialWindowStartScale;
  // Shrunk before it is activated, so the panel does not appear at full size for a moment.
  panel->transform().SetLocalScale({s0, s0, 1});
  SetMessageWindowShown(true);
  // Restores the scale also when a new step cuts the opening short.
  struct RestoreScale {
    engine::Ref<engine::GameObject> panel;
    engine::Vector3 scale;
    ~RestoreScale() {
      if (engine::GameObject* p = panel.Get()) p->transform().SetLocalScale(scale);
    }
  } restore{engine::Ref<engine::GameObject>(panel), full};
  float elapsed = 0;
  const float duration = tutorialWindowAnimationDuration;
  // A duration of zero skips the loop, which also keeps the division below from dividing by zero.
  while (duration > 0 && elapsed < duration) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    engine::GameObject* p = tutorialMessagePanel.Get();
    if (!p) co_return;
    const float u = std::clamp(elapsed / duration, 0.0f, 1.0f);
    // Smoothstep easing, slow at both ends: u = 0.25 gives 0.1875 - 0.03125 = 0.156. With a start
    // scale of 0.5 and a full scale of 1, the panel is then at about 0.578.
    const float e = 3 * u * u - 2 * u * u * u;
    p->transform().SetLocalScale({s0 + (full.x - s0) * e, s0 + (full.y - s0) * e, 1 + (full.z - 1) * e});
  }
  if (engine::GameObject* p = tutorialMessagePanel.Get()) p->transform().SetLocalScale(full);
  // The text starts once the panel has its full size, so typing does not run during the animation.
  DisplayCurrentMessage();
}

void TutorialManager::DisplayCurrentMessage() {
  if (currentMessages.empty() || currentMessageIndex >= static_cast<int>(currentMessages.size())) return;
  const std::string& message = currentMessages[static_cast<size_t>(currentMessageIndex)];
  // Listeners are told before the text object is checked, so they hear of the message even when
  // there is nowhere to draw it.
  OnTutorialMessageShown(message);
  engine::Text* text = tutorialMessageText.Get();
  if (!text) return;
  engine::Button* button = continueButton.Get();
  if (!enableTypewriterEffect || !button) {
    text->text = message;
    return;
  }
  text->text.clear();
  button->interactable = false;
  // An earlier typing routine must end first, or two of them would write to the same text in turn.
  StopRoutine(typewriterRoutine_);
  typewriterRoutine_ = StartStepRoutine(Typewriter(message));
}

// The message is taken by value because the routine outlives the call, and currentMessages may be
// replaced while it is still typing.
engine::Routine TutorialManager::Typewriter(std::string message) {
  // Seconds per character: 40 characters per second gives 0.025. A rate of zero or less gives no
  // wait, and the whole message appears in one go.
  const float d = charactersPerSecond > 0 ? 1.0f / charactersPerSecond : 0.0f;
  engine::AudioSource* source = nullptr;
  if (typewriterSound) {
    source = audioSource_.Get();
    if (!source) {
      // Reuses a source already on this object and adds one if there is none; the result is cached
      // in audioSource_ for later messages.
      source = gameObject().GetComponent<engine::AudioSource>();
      if (!source) {
        source = gameObject().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
      }
      audioSource_ = source;
    }
    source->clip = typewriterSound;
    source->volume = 0.5f;
    source->loop = false;
  }
  std::string shown;
  size_t i = 0;
  while (i < message.size()) {
    // A tag in angle brackets is added whole and without a wait, so half-written markup does not
    // show up as text. A '<' with no closing '>' is typed like any other character.
    if (message[i] == '<') {
      size_t close = message.find('>', i);
      if (close != std::string::npos) {
        shown += message.substr(i, close - i + 1);
        i = close + 1;
        continue;
      }
    }
    // Takes whole UTF-8 characters, as a split one would display as garbage. The limit covers text
    // cut off at its end: a three-byte lead with two bytes left takes two.
    const size_t length = std::min(CharacterLength(static_cast<unsigned char>(message[i])), message.size() - i);
    const std::string character = message.substr(i, length);
    i += length;
    shown += character;
    if (engine::Text* text = tutorialMessageText.Get()) text->text = shown;
    if (!IsBlank(character))
      if (engine::AudioSource* s = audioSource_.Get()) s->PlayOneShot(typewriterSound, 0.5f);
    float wait = d;
    // Punctuation holds for six times the normal wait: at 0.025 seconds per character a full stop
    // takes 0.15.
    if (character == "." || character == "!" || character == "?" || character == ",") wait += 5 * d;
    if (wait > 0) co_await engine::WaitSeconds{wait};
  }
  // Needed for a tag at the very end: in "<b>Hi</b>" the closing tag joins the string after the
  // last write inside the loop.
  if (engine::Text* text = tutorialMessageText.Get()) text->text = shown;
  // DisplayCurrentMessage switched the button off before typing began; it comes back once the full
  // text is visible.
  if (engine::Button* button = continueButton.Get()) button->interactable = true;
}

void TutorialManager::HideTutorialMessagePanel() {
  // Typing is stopped first, so no routine goes on writing into a hidden window. Movement is not
  // returned here; CleanupUI does that.
  StopRoutine(typewriterRoutine_);
  if (IsMessageWindowShown()) SetMessageWindowShown(false);
}

// ---------------------------------------------------------------- bubble

void TutorialManager::PrepareBubble() {
  engine::GameObject* bubble = bubbleObject.Get();
  if (!bubble) return;
  // The original parent must be recorded before ShowBubble moves the bubble under a target,
  // because SetBubbleHome returns it there.
  if (engine::Transform* home = bubble->transform().parent()) bubbleHome_ = &home->gameObject();
  auto* group = bubble->GetComponent<engine::CanvasGroup>();
  // Without a canvas group there is nothing to fade, so the bubble is switched off and
  // bubbleCanvasGroup_ is not set; ShowBubble gives up when that reference is empty.
  if (!group) {
    bubble->SetActive(false);
    return;
  }
  bubbleCanvasGroup_ = group;
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  if (auto* button = bubble->GetComponent<engine::Button>()) {
    bubbleButton_ = button;
    engine::Ref<TutorialManager> self(this);
    // Added without clearing earlier listeners, so this setup should run once per bubble; a second
    // run would handle each click twice.
    button->onClick.AddListener([self] {
      if (TutorialManager* t = self.Get()) t->OnBubbleClicked();
    });
  }
  bubble->SetActive(false);
}

bool TutorialManager::IsBubbleShown() const {
  engine::GameObject* bubble = bubbleObject.Get();
  return bubble && bubble->activeSelf();
}

// Sets text and arrow, hangs the bubble under its target element and starts the fade-in. If the
// bubble, its text or its canvas group is missing, nothing changes.
void TutorialManager::ShowBubble(const TutorialAction& action) {
  engine::GameObject* bubble = bubbleObject.Get();
  engine::Text* text = bubbleText.Get();
  engine::CanvasGroup* group = bubbleCanvasGroup_.Get();
  if (!bubble || !text || !group) return;
  // An empty message means hide at once, without a fade.
  if (action.bubbleMessage.empty()) {
    SetBubbleHome();
    bubble->SetActive(false);
    return;
  }
  // All arrows go off first, so the one from the previous bubble does not stay beside the new one.
  for (auto* arrow : {&bubbleArrowUp, &bubbleArrowDown, &bubbleArrowLeft, &bubbleArrowRight})
    if (engine::GameObject* a = arrow->Get()) a->SetActive(false);
  text->text = action.bubbleMessage;
  engine::Ref<engine::GameObject>* shownArrow = nullptr;
  switch (action.arrowDirection) {
    case BubbleArrowDirection::Up: shownArrow = &bubbleArrowUp; break;
    case BubbleArrowDirection::Down: shownArrow = &bubbleArrowDown; break;
    case BubbleArrowDirection::Left: shownArrow = &bubbleArrowLeft; break;
    case BubbleArrowDirection::Right: shownArrow = &bubbleArrowRight; break;
    default: break;
  }
  if (shownArrow)
    if (engine::GameObject* a = shownArrow->Get()) a->SetActive(true);

  auto& rect = engine::RectTransform::Of(*bubble);
  const bool wasShown = bubble->activeSelf();
  TutorialTargetableElement* element = FindTargetableElement(action.targetElementID);
  if (element && element->Rect()) {
    engine::RectTransform* anchor = element->Rect();
    bubble->transform().SetParent(&element->transform(), false);
    // Rotation and scale are reset because the bubble may come from a parent where they were
    // different.
    bubble->transform().SetLocalRotation(0);
    bubble->transform().SetLocalScale({1, 1, 1});
    // The anchor point at the element's pivot, so the offset is measured from the element itself.
    rect.anchorMin = rect.anchorMax = anchor->pivot;
    const engine::Vector2 offset = action.bubbleOffset;
    // An offset shorter than 0.00001 counts as unset: {0, 0} gives defaultBubbleOffset, while {0,
    // 1} is used as it is.
    rect.anchoredPosition = (offset.x * offset.x + offset.y * offset.y) < 1e-10f ? defaultBubbleOffset : offset;
    bubble->transform().SetLocalPosition({rect.anchoredPosition.x, rect.anchoredPosition.y, 0});
    if (!bubble->GetComponent<engine::Canvas>()) {
      auto* canvas = bubble->AddComponent<engine::Canvas>();
      // A canvas of its own lets the bubble sort above other UI rather than by its place under the
      // element. It is added once and stays for later targets.
      canvas->overrideSorting = true;
      canvas->sortingOrder = 1000;
    }
    // Remembered so that KeepBubbleHome can notice when the element goes away.
    bubbleAnchor_ = &element->gameObject();
  } else {
    rect.anchoredPosition = {};
    // Without a target a hidden bubble stays hidden, while one already on screen stays up with the
    // new text.
    if (!wasShown) return;
  }
  bubble->SetActive(true);
  // Stops a fade still running, since two routines would otherwise both write alpha.
  if (engine::World* w = &world()) w->StopRoutine(bubbleFadeRoutine_);
  bubbleFadeRoutine_ = world().StartRoutine(BubbleFade(true));
}

void TutorialManager::HideBubble() {
  if (!IsBubbleShown()) return;
  world().StopRoutine(bubbleFadeRoutine_);
  bubbleFadeRoutine_ = world().StartRoutine(BubbleFade(false));
}

// Runs on the world, so a step start (which stops the engine's routines) leaves a fade to finish;
// it counts real time, so a paused game still fades.
engine::Routine TutorialManager::BubbleFade(bool fadeIn) {
  engine::Ref<TutorialManager> self(this);
  engine::Ref<engine::CanvasGroup> groupRef = bubbleCanvasGroup_;
  engine::CanvasGroup* group = groupRef.Get();
  if (!group) co_return;
  // Fading out starts from the present alpha, so hiding during a fade-in causes no jump: from 0.4,
  // half the duration later alpha is 0.2.
  const float start = fadeIn ? 0.0f : group->alpha;
  const float end = fadeIn ? 1.0f : 0.0f;
  const float duration = bubbleFadeDuration;
  group->alpha = start;
  group->interactable = false;
  // While fading in, the bubble already catches touches so they do not fall through to the UI
  // below, but it reacts to clicks only once the fade is complete.
  group->blocksRaycasts = fadeIn;
  float elapsed = 0;
  while (elapsed < duration) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::unscaledDeltaTime();
    group = groupRef.Get();
    if (!group) co_return;
    group->alpha = start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (end - start);
  }
  group = groupRef.Get();
  TutorialManager* t = self.Get();
  if (!group || !t) co_return;
  group->alpha = end;
  group->interactable = fadeIn && t->bubbleButton_;
  group->blocksRaycasts = fadeIn;
  if (!fadeIn) {
    if (engine::GameObject* bubble = t->bubbleObject.Get()) bubble->SetActive(false);
    t->StopRoutine(t->bubbleAutoHideRoutine_);
    // Moved back under its own parent after it is switched off, so the move is not visible.
    t->SetBubbleHome();
  } else if (t->bubbleAutoHideTime > 0) {
    // The countdown begins after the fade-in, and a timer left from an earlier bubble is dropped
    // so it cannot hide this one early. A time of zero or less leaves the bubble up.
    t->StopRoutine(t->bubbleAutoHideRoutine_);
    t->bubbleAutoHideRoutine_ = t->StartStepRoutine(t->BubbleAutoHide());
  }
}

// Counts real time like the fade, so a paused game does not hold the bubble open. It belongs to
// the step, so a step start ends it.
engine::Routine TutorialManager::BubbleAutoHide() {
  co_await engine::WaitRealSeconds{bubbleAutoHideTime};
  HideBubble();
}

void TutorialManager::SetBubbleHome() {
  bubbleAnchor_ = nullptr;
  engine::GameObject* bubble = bubbleObject.Get();
  engine::GameObject* homeObject = bubbleHome_.Get();
  engine::Transform* home = homeObject ? &homeObject->transform() : nullptr;
  // The parent is compared first to avoid a needless move; home is null if no parent was recorded.
  if (bubble && bubble->transform().parent() != home) bubble->transform().SetParent(home, false);
}

// A bubble lives under its element while it points at it; when the element goes away (switched
// off, removed, or its scene unloading) the bubble comes back under the tutorial's own canvas,
// hidden, instead of being removed with the element.
void TutorialManager::KeepBubbleHome() {
  if (!bubbleAnchor_ && !bubbleObject) return;
  engine::GameObject* bubble = bubbleObject.Get();
  engine::GameObject* home = bubbleHome_.Get();
  if (!bubble || bubble->transform().parent() == (home ? &home->transform() : nullptr)) return;
  engine::GameObject* anchor = bubbleAnchor_.Get();
  const bool anchorGone = !anchor || anchor->IsDestroyed() || !anchor->activeInHierarchy();
  // A pending scene load counts even while the element is still active, because the bubble has to
  // leave before the scene takes its children along.
  if (!anchorGone && !world().scenes().IsLoadPending()) return;
  // The fade is stopped before alpha is set by hand, as a running one would overwrite it on the
  // next frame.
  world().StopRoutine(bubbleFadeRoutine_);
  StopRoutine(bubbleAutoHideRoutine_);
  if (engine::CanvasGroup* group = bubbleCanvasGroup_.Get()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  SetBubbleHome();
  bubble->SetActive(false);
}

// ---------------------------------------------------------------- pointer

bool TutorialManager::TryFindAndCacheTutorialPointer() {
  // Both references are cleared first, so a failed search leaves no stale pointer. A marker
  // flagged persistent is preferred, then the first marker found, then tutorialPointerUI.
  foundPointerObject_ = nullptr;
  foundPointerRect_ = nullptr;
  engine::GameObject* pointer = nullptr;
  std::vector<TutorialPointerMarker*> markers = world().FindAll<TutorialPointerMarker>(true);
  for (TutorialPointerMarker* marker : markers)
    if (marker->isPersistentPointer) {
      pointer = &marker->gameObject();
      break;
    }
  if (!pointer && !markers.empty()) pointer = &markers.front()->gameObject();
  if (!pointer) pointer = tutorialPointerUI.Get();
  if (!pointer) return false;
  auto* rect = pointer->GetComponent<engine::RectTransform>();
  if (!rect) return false;
  foundPointerObject_ = pointer;
  foundPointerRect_ = rect;
  // A newly found pointer starts hidden; PlacePointerNextFrame shows it once it is in position.
  pointer->SetActive(false);
  return true;
}

engine::GameObject* TutorialManager::PointerObject() {
  // Searches again whenever the cached reference is empty. That search switches the found pointer
  // off, so a plain lookup can have a visible effect.
  if (!foundPointerObject_) TryFindAndCacheTutorialPointer();
  return foundPointerObject_.Get();
}

engine::RectTransform* TutorialManager::PointerRect() {
  if (!foundPointerRect_) TryFindAndCacheTutorialPointer();
  return foundPointerRect_.Get();
}

void TutorialManager::ShowPointerOnElement(const TutorialAction& action) {
  if (!PointerObject()) return;
  StartStepRoutine(PlacePointerNextFrame(action));
}

// Takes the action by value, because HighlightInventoryItemByID passes a local one that is gone
// before the next frame. The target is looked up after the wait, so an element that appears in the
// meantime is still found.
engine::Routine TutorialManager::PlacePointerNextFrame(TutorialAction action) {
  co_await engine::NextFrame{};
  engine::GameObject* pointer = PointerObject();
  engine::RectTransform* pointerRect = PointerRect();
  TutorialTargetableElement* element = FindTargetableElement(action.targetElementID);
  engine::RectTransform* parent = pointerRect ? pointerRect->parentRect() : nullptr;
  if (!pointer || !pointerRect || !element || !element->Rect() || !parent) {
    // With any part missing the pointer is hidden, rather than left pointing at the previous
    // target.
    HidePointer();
    co_return;
  }
  // The element's top-left corner, in the pointer's parent's space.
  const engine::Vector2 topLeft = element->Rect()->GetScreenCorners()[1];
  const engine::Vector2 local = parent->ScreenToLocalPoint(topLeft);
  // Anchoring at the parent's pivot makes the anchored position count from the origin of the local
  // point computed above.
  pointerRect->anchorMin = pointerRect->anchorMax = parent->pivot;
  // Without a custom offset the pointer sits 35 units right and up: a corner at {100, 200} puts it
  // at {135, 235}.
  const engine::Vector2 offset = action.useCustomPointerOffset ? action.customPointerOffset : engine::Vector2{35, 35};
  pointerRect->anchoredPosition = local + offset;
  pointer->transform().SetLocalRotation(action.useCustomPointerRotation ? action.customPointerRotationZ : 0.0f);
  pointer->SetActive(true);
  if (auto* marker = pointer->GetComponent<TutorialPointerMarker>()) marker->StartPointerAnimation();
}

void TutorialManager::HidePointer() {
  engine::GameObject* pointer = PointerObject();
  if (!pointer) return;
  // The animation is stopped while the pointer is still active, before it is switched off.
  if (auto* marker = pointer->GetComponent<TutorialPointerMarker>()) marker->StopPointerAnimation(true);
  pointer->SetActive(false);
}

// ---------------------------------------------------------------- spotlight

void TutorialManager::StartSpotlight(std::vector<std::string> elementIDs) {
  StartStepRoutine(SpotlightRoutine(std::move(elementIDs)));
}

// Dims the screen and places a copy of each target in the highlight container. Ids with no usable
// element are skipped, and the others are still shown.
engine::Routine TutorialManager::SpotlightRoutine(std::vector<std::string> elementIDs) {
  co_await engine::NextFrame{};
  engine::GameObject* dimmer = tutorialDimmerOverlay.Get();
  engine::GameObject* container = tutorialHighlightContainer.Get();
  if (!dimmer || !container) co_return;
  // Copies from an earlier spotlight go first, so a new call replaces the old set instead of
  // adding to it.
  for (auto& copy : currentClonedElements)
    if (engine::GameObject* go = copy.Get()) world().Destroy(go);
  currentClonedElements.clear();
  dimmer->SetActive(true);
  container->SetActive(true);
  // Later siblings draw on top, so this lifts the container above the others under the same
  // parent.
  container->transform().SetAsLastSibling();
  auto* containerRect = container->GetComponent<engine::RectTransform>();
  for (const std::string& raw : elementIDs) {
    const std::string id = Trim(raw);
    if (id.empty()) continue;
    TutorialTargetableElement* element = FindTargetableElement(id);
    if (!element || !element->gameObject().activeInHierarchy() || !element->Rect()) continue;
    engine::GameObject& original = element->gameObject();
    engine::RectTransform* from = element->Rect();
    engine::GameObject* copy = engine::UiClone::Instantiate(original, &container->transform(), true);
    if (!copy) continue;
    copy->name = original.name + "_TutorialClone";
    // Marks the copy and any targets nested in it, so that FindTargetableElement does not pick
    // them up in its scan.
    for (auto* e : copy->GetComponentsInChildren<TutorialTargetableElement>(true)) e->isClone = true;
    for (engine::Transform* child : copy->transform().children()) child->gameObject().SetActive(true);
    // The copy sits exactly over the original: same size and pivot, at the original's screen place.
    auto& to = engine::RectTransform::Of(*copy);
    to.pivot = from->pivot;
    // With both anchors at one point, sizeDelta is the full size rather than a difference from the
    // parent.
    to.anchorMin = to.anchorMax = {0.5f, 0.5f};
    to.sizeDelta = from->size();
    const engine::Vector3 world = original.transform().lossyScale();
    const engine::Vector3 parentScale = containerRect ? container->transform().lossyScale() : engine::Vector3{1, 1, 1};
    // Local scale is the wanted world scale divided by the parent's: 1.5 under a container scaled
    // 0.5 gives 3. A parent scale of zero leaves the value undivided.
    auto axis = [](float w, float p) { return p != 0 ? w / p : w; };
    copy->transform().SetLocalScale(
        {axis(world.x, parentScale.x), axis(world.y, parentScale.y), axis(world.z, parentScale.z)});
    copy->transform().SetRotation(original.transform().rotation());
    // The copy is for show: its controls and scrolling are turned off so that they cannot act in
    // place of the originals.
    for (auto* selectable : copy->GetComponentsInChildren<engine::Selectable>(true)) selectable->interactable = false;
    for (auto* scroll : copy->GetComponentsInChildren<engine::ScrollRect>(true)) scroll->SetEnabled(false);
    auto* group = copy->GetComponent<engine::CanvasGroup>();
    if (!group) group = copy->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    // The group still catches touches, so a tap on the copy does not pass through to whatever lies
    // beneath it.
    group->blocksRaycasts = true;
    copy->SetActive(true);
    // Placed last, after pivot, size and scale, so that none of those changes can shift it off the
    // original.
    to.SetScreenPosition(from->ScreenPosition());
    currentClonedElements.emplace_back(copy);
  }
}

void TutorialManager::HideSpotlight() {
  if (engine::GameObject* dimmer = tutorialDimmerOverlay.Get()) dimmer->SetActive(false);
  if (engine::GameObject* container = tutorialHighlightContainer.Get()) container->SetActive(false);
  for (auto& copy : currentClonedElements)
    if (engine::GameObject* go = copy.Get()) world().Destroy(go);
  currentClonedElements.clear();
}

// ---------------------------------------------------------------- inventory slot pointer

bool TutorialManager::HighlightInventoryItemByID(const std::string& itemID, const TutorialAction* pointerSettings,
                                                 bool allowDeferred) {
  if (itemID.empty()) return false;
  TutorialTargetableElement* slot = nullptr;
  // Slots are looked up by a name built from the item, so item "sword" means
  // "InventorySlot_sword". If that finds nothing, the registry is searched for an element whose
  // AssociatedItemID matches.
  if (auto it = registeredElements_.find("InventorySlot_" + itemID); it != registeredElements_.end())
    slot = it->second.Get();
  if (!slot)
    for (auto& [id, element] : registeredElements_)
      if (TutorialTargetableElement* e = element.Get(); e && e->AssociatedItemID == itemID) {
        slot = e;
        break;
      }
  if (slot) {
    // Builds an ordinary pointer action aimed at the slot and copies just the offset and rotation
    // settings, so the highlight follows the same path as any other target.
    TutorialAction pointer;
    pointer.actionType = TutorialActionType::ShowTutorialPointer;
    pointer.targetElementID = slot->tutorialID;
    if (pointerSettings) {
      pointer.useCustomPointerOffset = pointerSettings->useCustomPointerOffset;
      pointer.customPointerOffset = pointerSettings->customPointerOffset;
      pointer.useCustomPointerRotation = pointerSettings->useCustomPointerRotation;
      pointer.customPointerRotationZ = pointerSettings->customPointerRotationZ;
    }
    ShowPointerOnElement(pointer);
    // True means the slot was found and the pointer requested; the placement itself happens on the
    // next frame.
    return true;
  }
  if (allowDeferred) {
    // One request is held at a time, so a new one replaces the old with a fresh attempt count. The
    // settings are copied because the caller's action need not live until the retry.
    deferredHighlight_ = {};
    deferredHighlight_.ItemID = itemID;
    if (pointerSettings) {
      deferredHighlight_.PointerSettings = *pointerSettings;
      deferredHighlight_.hasPointerSettings = true;
    }
    deferredHighlight_.TimeToTry = engine::Time::time() + DEFERRED_HIGHLIGHT_RETRY_INTERVAL;
    deferredHighlight_.AttemptsLeft = MAX_HIGHLIGHT_ATTEMPTS;
  }
  return false;
}

void TutorialManager::RetryDeferredHighlight() {
  // No attempts left also stands for no request, so the reset value is enough to switch retries
  // off.
  if (deferredHighlight_.AttemptsLeft <= 0 || engine::Time::time() < deferredHighlight_.TimeToTry) return;
  --deferredHighlight_.AttemptsLeft;
  deferredHighlight_.TimeToTry = engine::Time::time() + DEFERRED_HIGHLIGHT_RETRY_INTERVAL;
  const DeferredHighlightData request = deferredHighlight_;
  // Passes false for allowDeferred: a failed retry must not store itself again, which would refill
  // the attempt count and never end.
  if (HighlightInventoryItemByID(request.ItemID, request.hasPointerSettings ? &request.PointerSettings : nullptr,
                                 false))
    deferredHighlight_ = {};
}

// ---------------------------------------------------------------- clean-up and waypoints

void TutorialManager::CleanupUI() {
  // The bubble fades out over time, while the other pieces disappear at once. Returning movement
  // here pairs with TakeMovement in OpenMessageWindow.
  HidePointer();
  HideBubble();
  HideSpotlight();
  HideTutorialMessagePanel();
  GiveMovementBack();
}

void TutorialManager::ShowWaypointIndicatorIfNeeded(const TutorialAction& action) {
  // The old indicator goes before any check, so it does not linger when the new path wants none.
  HideWaypointIndicator();
  const TutorialPath* path = action.tutorialPathAsset.get();
  if (!path || !path->showIndicatorAtFinalWaypoint || path->waypointIDs.empty()) return;
  // An unset or unknown template means no indicator; the path itself is still guided.
  if (waypointIndicatorPrefab.empty() || !engine::Templates::Has(waypointIndicatorPrefab)) return;
  TutorialWaypoint* last = TutorialWaypoint::Find(world(), path->waypointIDs.back());
  if (!last) return;
  // The action's pointer offset doubles as the indicator offset, with z at 0. The position is
  // taken once, so the indicator does not follow a waypoint that moves later.
  const engine::Vector3 offset = action.useCustomPointerOffset
                                     ? engine::Vector3{action.customPointerOffset.x, action.customPointerOffset.y, 0}
                                     : waypointIndicatorOffset;
  activeWaypointIndicatorInstance = world().Instantiate(waypointIndicatorPrefab, last->transform().position() + offset);
}

void TutorialManager::HideWaypointIndicator() {
  if (engine::GameObject* indicator = activeWaypointIndicatorInstance.Get()) world().Destroy(indicator);
  activeWaypointIndicatorInstance = nullptr;
}

}  // namespace game
