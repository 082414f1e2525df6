/*
 * Finds or creates each piece of the layered character and connects them: the animator drives the
 * renderer on the body child, Character holds the animator, and the builder holds the body's
 * sprite library. Calling it again with the same body name reuses the pieces already there.
 */
#include "game/characters/CharacterRig.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/render/AnimatorController.hpp"

namespace game {

namespace {

template <class T>
T* Ensure(engine::GameObject& go) {
  if (T* existing = go.GetComponent<T>()) return existing;
  return go.AddComponent<T>();
}

}  // namespace

CharacterRig::Parts CharacterRig::Attach(engine::GameObject& root, std::string_view bodyName) {
  Parts parts;
  engine::GameObject* body = nullptr;
  if (engine::Transform* child = root.transform().Find(bodyName))
    body = &child->gameObject();
  else
    body = root.world().CreateObject(std::string(bodyName), &root.transform());

  parts.renderer = Ensure<engine::SpriteRenderer>(*body);
  parts.library = Ensure<engine::SpriteLibraryComponent>(*body);

  parts.animator = Ensure<engine::Animator>(root);
  // A controller that the template has already set is kept.
  if (!parts.animator->runtimeAnimatorController)
    parts.animator->runtimeAnimatorController = engine::AnimatorController::Load("animations/Character");
  parts.animator->spriteRendererPath = std::string(bodyName);
  // Comes after the controller and the renderer path are set, so the animator binds with both in
  // place.
  parts.animator->Rebind();

  parts.character = Ensure<Character>(root);
  parts.character->Animator = parts.animator;
  parts.builder = Ensure<CharacterBuilder>(root);
  parts.builder->SpriteLibrary = parts.library;
  return parts;
}

}  // namespace game
