#pragma once
// Puts the layered sprite character on an object, the way every character template wants it: the
// animator with the character controller (animations/Character), `Character` and
// `CharacterBuilder` on the object itself, and the sprite renderer with the sprite library on its
// child "Body" (found or made), where facing flips and hit flashes act. Nothing is composed: the
// owner rebuilds or applies a preset when it is ready.
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/CharacterBuilder.hpp"

namespace game {

class CharacterRig {
 public:
  struct Parts {
    Character* character = nullptr;
    CharacterBuilder* builder = nullptr;
    engine::Animator* animator = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::SpriteLibraryComponent* library = nullptr;
  };

  // Components already on the object (or on the body) are reused, so a template may add some itself.
  static Parts Attach(engine::GameObject& root, std::string_view bodyName = "Body");
};

}  // namespace game
