/*
 * Keeps one list of enabled cameras shared by all worlds, and turns a camera's settings into the
 * mapping between world units and target pixels. Enabling and disabling a camera edits the list,
 * which main() searches for the current world's tagged camera. The four point conversions all go
 * through Context(), which takes its size from EffectiveOrthographicSize(), so they follow
 * pixel-perfect rounding. Render() hands the drawing itself to the world's RenderModule.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

namespace {
// Enabled cameras in creation order. Cameras leave it when disabled or destroyed, so it never
// outlives them and needs no reset.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}
// Grows with each constructed camera, so one that is disabled and enabled again returns to its old
// place in the list.
uint64_t gNextSequence = 1;
}  // namespace

Camera::Camera() : sequence_(gNextSequence++) {}

// Without this, a camera destroyed while listed would leave a dangling pointer; erasing one that
// is already gone does nothing.
Camera::~Camera() { std::erase(Registry(), this); }

void Camera::OnEnable() {
  auto& cameras = Registry();
  if (std::find(cameras.begin(), cameras.end(), this) != cameras.end()) return;
  auto at = std::upper_bound(cameras.begin(), cameras.end(), sequence_,
                             [](uint64_t seq, const Camera* c) { return seq < c->sequence_; });
  cameras.insert(at, this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

const std::vector<Camera*>& Camera::All() { return Registry(); }

Camera* Camera::main() {
  World* current = World::Current();
  if (!current) return nullptr;
  for (Camera* c : Registry())
    if (&c->world() == current && c->isActiveAndEnabled() && !c->gameObject().IsDestroyed() &&
        c->CompareTag("MainCamera"))
      return c;
  return nullptr;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / pixelHeight() : 1.0f; }

float Camera::PixelPerfectOrthographicSize(float size, int height, int unit) {
  if (size <= 0 || height <= 0 || unit <= 0) return size;
  float ppu = height / (2 * size);
  // With size 5 and height 1080, ppu is 108; 108 / 16 = 6.75 rounds to 7, giving 112 pixels per
  // unit and a size of 1080 / 224, about 4.82. The floor of 1 keeps `rounded` above zero, since
  // the next line divides by it.
  float rounded = std::max(1.0f, std::round(ppu / unit)) * unit;
  return height / (2 * rounded);
}

float Camera::EffectiveOrthographicSize() const {
  if (targetTexture) return orthographicSize;
  auto* module = world().GetModule<RenderModule>();
  if (module && module->pixelPerfect) return PixelPerfectOrthographicSize(orthographicSize, pixelHeight());
  return orthographicSize;
}

RenderContext Camera::Context() const {
  RenderContext ctx;
  ctx.cameraPosition = transform().position().xy();
  ctx.orthographicSize = EffectiveOrthographicSize();
  ctx.targetWidth = pixelWidth();
  ctx.targetHeight = pixelHeight();
  ctx.cullingMask = cullingMask;
  return ctx;
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  Vector2 s = Context().WorldToScreen(w.xy());
  return {s.x, s.y, w.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  Vector2 w = Context().ScreenToWorld(s.xy());
  return {w.x, w.y, transform().position().z + s.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  RenderContext ctx = Context();
  Vector2 s = ctx.WorldToScreen(w.xy());
  float width = std::max(1, ctx.targetWidth), height = std::max(1, ctx.targetHeight);
  // Screen y runs down and viewport y runs up, hence the flip. The floor of 1 above avoids
  // dividing by zero when the target has no size.
  return {s.x / width, 1.0f - s.y / height, w.z - transform().position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  RenderContext ctx = Context();
  Vector2 w = ctx.ScreenToWorld({v.x * ctx.targetWidth, (1.0f - v.y) * ctx.targetHeight});
  return {w.x, w.y, transform().position().z + v.z};
}

void Camera::Render() {
  auto* module = world().GetModule<RenderModule>();
  if (!module || !module->device()) {
    Log::Warning("Camera.Render: no render module in this world; nothing drawn", &gameObject());
    return;
  }
  module->RenderCamera(world(), *this);
}

}  // namespace engine
