#pragma once
// Base of everything a canvas draws (images, texts). The drawn colour is `color` times the tint
// that widgets fade in (CrossFadeColor, e.g. a button's pressed colour) times the canvas groups'
// alpha. A graphic with raycastTarget receives pointer events (EventSystem).
#include "engine/core/Math.hpp"
#include "engine/ui/UiBehaviour.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace engine {

class Graphic : public UiBehaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  virtual void Draw(UiDrawContext& context) = 0;
  // Whether a screen point hits this graphic (its rectangle by default).
  virtual bool HitTest(Vector2 screenPoint) const;

  // Fades the tint to `target` over `duration` seconds (real time when ignoreTimeScale).
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  Color CurrentTint() const;
  // color * tint * group alpha, as drawn now.
  Color DrawColor(const UiDrawContext& context) const;

  void Awake() override;

 protected:
  // Tint times group alpha: what every drawn colour of this graphic is multiplied by.
  Color Multiplier(const UiDrawContext& context) const;

 private:
  Color TintAt(double scaledTime, double realTime) const;
  Color tintFrom_ = Color::White();
  Color tintTo_ = Color::White();
  double tintStart_ = 0;
  float tintDuration_ = 0;
  bool tintRealTime_ = true;
};

}  // namespace engine
