#pragma once
// Draws the particles of the ParticleSystem on its object as tinted quads, one per particle, in
// emission order, sorted with the sprites by its sorting layer, order and the object's depth.
// Without a sprite it uses a soft round dot made at run time.
#include <memory>

#include "engine/core/StaticState.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;  // none: the default dot
  // Screen-size clamp of a particle in pixels (a huge particle near the camera stays sane).
  float maxParticlePixels = 4096;

  void Draw(RenderContext& context) override;
  Rect Bounds() const override;

  // The shared default particle picture: a white disc whose alpha falls off towards the rim.
  static std::shared_ptr<Sprite> DefaultSprite();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
