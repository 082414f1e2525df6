#pragma once
// A UI picture straight from a texture (a camera's render texture, a fog texture), showing the
// part `uvRect` selects (0..1 across the texture, origin bottom-left). Without a texture it is a
// plain colour.
#include <memory>

#include "engine/render/Texture.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void Draw(UiDrawContext& context) override;
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<RawImage>(*this); }
};

}  // namespace engine
