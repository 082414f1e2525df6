/*
 * Renders a frame in a fixed order: gather and sort the renderers, draw the texture cameras, then
 * the window cameras, then overlays, screenshots and present. Gather fills entries_, which
 * DrawCamera walks for each camera, so it has to run first. Exceptions from a renderer or overlay
 * are logged and the frame goes on.
 */
#include "engine/render/RenderModule.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/render/SortingLayer.hpp"

namespace engine {

namespace {
// Inclusive comparisons: rectangles that only share an edge still overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
}  // namespace

RenderModule::RenderModule(RenderDevice* device) : device_(device) {
  if (device_) Screen::SetSize(device_->Width(), device_->Height());
}

// device_ is declared before owned_, so it is initialised first and reads the pointer before the
// move empties `device`. Swapping the two members would leave device_ null.
RenderModule::RenderModule(std::unique_ptr<RenderDevice> device) : device_(device.get()), owned_(std::move(device)) {
  if (device_) Screen::SetSize(device_->Width(), device_->Height());
}

RenderModule::~RenderModule() = default;

RenderModule::OverlayToken RenderModule::AddOverlay(int order, std::function<void(RenderDevice&)> draw) {
  OverlayToken token = nextToken_++;
  Overlay overlay{token, order, std::move(draw)};
  // upper_bound lands after equal orders: adding order 5 to 0, 5, 9 inserts it just before the 9,
  // which keeps ties in the order added.
  auto it = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const Overlay& e) { return o < e.order; });
  overlays_.insert(it, std::move(overlay));
  return token;
}

void RenderModule::RemoveOverlay(OverlayToken token) {
  std::erase_if(overlays_, [&](const Overlay& o) { return o.token == token; });
}

void RenderModule::RequestScreenshot(std::string path) { screenshotPaths_.push_back(std::move(path)); }

void RenderModule::Gather(World& world) {
  entries_.clear();
  std::vector<Renderer*> renderers = world.FindAll<Renderer>();
  entries_.reserve(renderers.size());
  for (size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = renderers[i];
    if (!r->enabled() || r->gameObject().IsDestroyed()) continue;
    entries_.push_back({r, SortingLayer::GetLayerValueFromName(r->sortingLayerName), r->sortingOrder,
                        r->transform().position().z, i});
  }
  // std::sort is not stable, so the index settles full ties and keeps equal renderers from
  // swapping between frames.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
}

void RenderModule::DrawCamera(Camera& camera, bool toWindow) {
  RenderDevice& device = *device_;
  RenderContext ctx = camera.Context();
  ctx.device = &device;
  if (toWindow) {
    device.SetRenderTarget(0);
    ctx.targetWidth = device.Width();
    ctx.targetHeight = device.Height();
    // Only window cameras snap to pixels; a texture camera keeps the size and settings from its
    // own Context().
    ctx.pixelSnap = pixelPerfect;
  } else {
    TextureId target = camera.targetTexture->DeviceTexture(device);
    if (target == 0) {
      Log::Error("Camera's target texture could not be created on the device", &camera.gameObject());
      return;
    }
    device.SetRenderTarget(target);
  }
  device.SetClip(std::nullopt);
  if (camera.clearBackground) device.Clear(camera.backgroundColor);

  const Rect view = ctx.VisibleWorld();
  for (const Entry& e : entries_) {
    Renderer& r = *e.renderer;
    int layer = r.gameObject().layer;
    // The range test comes first because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined.
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) {
      ++stats_.culled;
      continue;
    }
    Rect b = r.Bounds();
    // Bounds with neither width nor height skip the view test and are drawn; a flat rectangle with
    // one side above zero is still tested.
    if ((b.width > 0 || b.height > 0) && !Overlaps(b, view)) {
      ++stats_.culled;
      continue;
    }
    try {
      r.Draw(ctx);
    } catch (const std::exception& ex) {
      Log::Error(std::string("Drawing failed: ") + ex.what(), &r.gameObject());
    }
    // Counts a renderer whose Draw threw as well.
    ++stats_.drawn;
  }
  // Clears a clip that the last renderer may have left set.
  device.SetClip(std::nullopt);
  ++stats_.cameras;
  if (!toWindow) device.SetRenderTarget(0);
}

// Adds to the last frame's stats and does not present. It rebuilds entries_, so it must not be
// called from a renderer's Draw or Bounds while DrawCamera is walking that list.
void RenderModule::RenderCamera(World& world, Camera& camera) {
  if (!device_) return;
  Gather(world);
  DrawCamera(camera, camera.targetTexture == nullptr);
}

void RenderModule::OnRender(World& world) {
  if (!device_) return;
  RenderDevice& device = *device_;
  // Width and Height describe the current target, so the window has to be bound before they are
  // read.
  device.SetRenderTarget(0);
  Screen::SetSize(device.Width(), device.Height());
  stats_ = {};
  Gather(world);

  std::vector<Camera*> targets, window;
  for (Camera* c : Camera::All())
    if (&c->world() == &world && c->isActiveAndEnabled() && !c->gameObject().IsDestroyed())
      (c->targetTexture ? targets : window).push_back(c);
  auto byDepth = [](Camera* a, Camera* b) { return a->depth < b->depth; };
  std::stable_sort(targets.begin(), targets.end(), byDepth);
  std::stable_sort(window.begin(), window.end(), byDepth);
  // The main camera last, so it ends on top of any other window camera.
  if (Camera* main = Camera::main(); main && &main->world() == &world) {
    auto it = std::find(window.begin(), window.end(), main);
    // Moves the main camera to the end and keeps the others in order: A, main, B, C becomes A, B,
    // C, main.
    if (it != window.end()) std::rotate(it, it + 1, window.end());
  }

  // Texture cameras go first so window cameras can show this frame's picture in those textures.
  for (Camera* c : targets) DrawCamera(*c, false);
  device.SetRenderTarget(0);
  if (window.empty()) device.Clear(emptyColor);
  for (Camera* c : window) DrawCamera(*c, true);

  device.SetRenderTarget(0);
  device.SetClip(std::nullopt);
  // A copy: an overlay may add or remove overlays while drawing.
  auto overlays = overlays_;
  // Because the list is a copy, an overlay removed during this loop still draws this frame, and
  // one added waits for the next.
  for (auto& o : overlays) {
    try {
      o.draw(device);
    } catch (const std::exception& ex) {
      Log::Error(std::string("An overlay failed to draw: ") + ex.what());
    }
    // Each overlay starts with the window bound and no clip, whatever the one before it left, even
    // after a throw.
    device.SetRenderTarget(0);
    device.SetClip(std::nullopt);
  }

  for (const std::string& path : screenshotPaths_)
    if (!Screenshot::Save(device, path)) ++failedScreenshots_;
  // Failed paths are dropped too, so each request is tried once.
  screenshotPaths_.clear();
  beforePresent(device);
  if (presentEachFrame) device.Present();
}

}  // namespace engine
