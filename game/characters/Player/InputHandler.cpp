/*
 * Turns stick, keyboard and mouse input into events for the hero once per frame. Movement is
 * raised first, then the attack key, then a tap, and last the skill keys, which go straight to the
 * ability manager instead of through an event.
 */
#include "game/characters/Player/InputHandler.hpp"

#include <string>

#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "game/characters/Player/Controls.hpp"
#include "game/characters/Player/JoysctickDirection.hpp"
#include "game/core/GameManager.hpp"

namespace game {

using namespace engine;

void InputHandler::Awake() { joystick = world().FindFirst<JoysctickDirection>(); }

void InputHandler::Start() {
  // The persistent HUD may have been built after the hero; look once more before the first frame.
  if (!joystick) joystick = world().FindFirst<JoysctickDirection>();
  // Set only in the battle scene; elsewhere it stays null unless assigned from outside, and the
  // skill keys do nothing.
  if (world().scenes().ActiveSceneName() == GameManager::BattleSceneName) abilityUIManager = AbilityUIManager::Instance();
}

void InputHandler::Update() {
  Vector2 move{};
  if (JoysctickDirection* stick = joystick.Get(); stick && stick->isActiveAndEnabled()) move = stick->inputDirection;
  move += Vector2{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
  const float length = move.Length();
  // Stick and keys together still give length 1: (1, 0) plus (0, 1) becomes about (0.71, 0.71).
  // Opposite inputs cancel to zero, and the small limit avoids a division by zero.
  move = length <= 0.00001f ? Vector2{} : move / length;
  lastMove_ = move;
  OnMoveInput(move);

  if (Input::GetKeyDown(Controls::AttackKey)) OnAttackInput();

  if (Input::GetMouseButtonDown(0)) {
    EventSystem* events = EventSystem::current();
    // A press on the UI must not also count as a tap on the world behind it. With no event system
    // each press counts.
    if (!events || !events->IsPointerOverGameObject()) {
      if (Camera* camera = Camera::main()) {
        const Vector2 screen = Input::mousePosition();
        const Vector3 worldPoint = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        OnTapInput(worldPoint.xy());
      }
    }
  }

  if (AbilityUIManager* abilities = abilityUIManager.Get()) {
    // Key n presses the n-th skill button, whose slot index is n - 1.
    for (int key = 1; key <= Controls::SkillKeyCount; ++key)
      if (Input::GetKeyDown(Controls::SkillKey(key))) abilities->OnAbilityButtonClicked(key - 1);
  }
}

}  // namespace game
