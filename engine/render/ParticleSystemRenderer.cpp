/*
 * Draws a tinted quad for each visible particle, reading positions, sizes and colours from the
 * ParticleSystem on the same object. Draw and Bounds share the same position and scale helpers, so
 * culling follows what is drawn. The fallback dot is built on first need and shared by all
 * renderers until Reset drops it.
 */
#include "engine/render/ParticleSystemRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.hpp"

namespace engine {

namespace {

constexpr int kDotSize = 32;

std::shared_ptr<Sprite>& DefaultSlot() {
  static std::shared_ptr<Sprite> sprite;
  return sprite;
}

// World position of a particle (local-space particles follow the transform, scale included).
Vector2 WorldPosition(const ParticleSystem& ps, const Particle& p) {
  if (ps.main.simulationSpace == ParticleSystemSimulationSpace::World) return p.position.xy();
  return ps.transform().TransformPoint(p.position).xy();
}

// A particle has a single size, so uneven scale is averaged without sign: a scale of (2, -4) gives
// 3. It applies in world space too.
float SizeScale(const ParticleSystem& ps) {
  Vector3 s = ps.transform().lossyScale();
  return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
}

}  // namespace

std::shared_ptr<Sprite> ParticleSystemRenderer::DefaultSprite() {
  auto& slot = DefaultSlot();
  if (slot) return slot;
  auto texture = std::make_shared<Texture>(kDotSize, kDotSize, "ParticleDot");
  const float half = kDotSize * 0.5f;
  for (int y = 0; y < kDotSize; ++y)
    for (int x = 0; x < kDotSize; ++x) {
      // Sampling at pixel centres keeps the dot symmetric: x = 0 gives -0.96875 and x = 31 gives
      // 0.96875.
      float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
      float d = std::sqrt(dx * dx + dy * dy);
      // Solid core, then a smooth fall-off to the rim.
      float a = d >= 1 ? 0.0f : d <= 0.35f ? 1.0f : 1 - math::InverseLerp(0.35f, 1.0f, d);
      // Smoothstep flattens both ends of the ramp: d = 0.8375 gives 0.25 before this line and
      // about 0.156 after, stored as alpha 40.
      a = a * a * (3 - 2 * a);
      texture->SetPixel32(x, y, Color32(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))));
    }
  texture->Apply();
  slot = Sprite::Whole(texture, {0.5f, 0.5f}, kDotSize, "ParticleDot");
  return slot;
}

// Drops only the shared reference; the next DefaultSprite call builds a new dot.
void ParticleSystemRenderer::Reset() { DefaultSlot().reset(); }

void ParticleSystemRenderer::Draw(RenderContext& ctx) {
  auto* ps = GetComponent<ParticleSystem>();
  if (!ps || ps->particleCount() == 0 || !ctx.device) return;
  std::shared_ptr<Sprite> pic = sprite && sprite->texture ? sprite : DefaultSprite();
  TextureId id = pic->texture->DeviceTexture(*ctx.device);
  if (id == 0) return;
  PixelRect src = pic->SourceRect();
  // Quads keep the sprite's aspect; the particle size is their width.
  float aspect = pic->rect.width > 0 ? pic->rect.height / pic->rect.width : 1.0f;
  float ppu = ctx.PixelsPerUnit();
  float scale = SizeScale(*ps);
  // World-space particles keep their own rotation when the object turns.
  float systemRotation = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local ? ps->transform().rotation() : 0;
  for (const Particle& p : ps->particles()) {
    float size = ps->CurrentSize(p) * scale * ppu;
    // Written as a negation so that a NaN size is skipped too.
    if (!(size > 0)) continue;
    // Clamps the width only; the height is this value times the aspect.
    size = std::min(size, maxParticlePixels);
    Color tint = ps->CurrentColor(p);
    if (tint.a <= 0) continue;
    Vector2 screen = ctx.WorldToScreen(WorldPosition(*ps, p));
    ctx.device->DrawTexture(id, src, screen, {size, size * aspect}, p.rotation + systemRotation, false, false, tint);
  }
}

Rect ParticleSystemRenderer::Bounds() const {
  auto* ps = GetComponent<ParticleSystem>();
  if (!ps || ps->particleCount() == 0) return {};
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, maxSize = 0;
  float scale = SizeScale(*ps);
  for (const Particle& p : ps->particles()) {
    Vector2 w = WorldPosition(*ps, p);
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
    maxSize = std::max(maxSize, ps->CurrentSize(p) * scale);
  }
  float pad = maxSize;  // covers rotation and a tall sprite aspect
  return {minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
}

}  // namespace engine
