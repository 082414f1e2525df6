/*
 * Works out the colour a graphic is drawn with and runs its tint fades. A fade is stored as two
 * colours, a start time, a duration and a choice of clock, and TintAt evaluates it on demand, so
 * nothing has to be updated per frame.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Graphic::Awake() { rectTransform(); }

bool Graphic::HitTest(Vector2 screenPoint) const {
  return RectTransform::RectangleContainsScreenPoint(&rectTransform(), screenPoint);
}

Color Graphic::TintAt(double scaledTime, double realTime) const {
  // No duration means the target applies at once; this also keeps the division below from dividing
  // by zero.
  if (tintDuration_ <= 0) return tintTo_;
  double now = tintRealTime_ ? realTime : scaledTime;
  float t = static_cast<float>((now - tintStart_) / tintDuration_);
  return Color::Lerp(tintFrom_, tintTo_, t);
}

Color Graphic::CurrentTint() const {
  const TimeState& ts = world().time();
  return TintAt(ts.time, ts.unscaledTime);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  // Read before the fields are overwritten, so a fade that interrupts another continues from the
  // colour now showing.
  Color from = CurrentTint();
  if (!useAlpha) target.a = from.a;
  const TimeState& ts = world().time();
  tintFrom_ = from;
  tintTo_ = target;
  tintRealTime_ = ignoreTimeScale;
  tintStart_ = ignoreTimeScale ? ts.unscaledTime : ts.time;
  tintDuration_ = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = CurrentTint();
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::Multiplier(const UiDrawContext& context) const {
  Color m = TintAt(context.time, context.unscaledTime);
  m.a *= context.alpha;
  return m;
}

Color Graphic::DrawColor(const UiDrawContext& context) const { return color * Multiplier(context); }

}  // namespace engine
