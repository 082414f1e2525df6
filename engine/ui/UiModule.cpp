/*
 * Hooks the UI into a world's frame and draws it. Each late frame rebuilds the layouts, and the
 * first render step that finds a RenderModule registers an overlay whose callback runs Draw. Draw
 * rebuilds the layouts again, then walks the canvases, with the walk's callbacks feeding clips and
 * graphics to one shared draw context. The overlay captures this module's pointer, so the
 * destructor has to take it out again.
 */
#include "engine/ui/UiModule.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/ui/CanvasWalk.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FloatingText.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace engine {

UiModule::~UiModule() {
  // While the world tears down its modules it no longer hands them out, and nothing draws.
  if (hooked_ && world_)
    if (auto* render = world_->GetModule<RenderModule>()) render->RemoveOverlay(overlay_);
}

UiModule* UiModule::Install(World& world) {
  if (!world.GetModule<InputModule>()) world.AddModule<InputModule>();
  if (!world.GetModule<EventSystem>()) world.AddModule<EventSystem>();
  if (!world.GetModule<FloatingText>()) world.AddModule<FloatingText>();
  UiModule* ui = world.GetModule<UiModule>();
  return ui ? ui : world.AddModule<UiModule>();
}

void UiModule::OnLateFrame(World& world) {
  world_ = &world;
  LayoutRebuilder::RebuildAll(world);
}

void UiModule::OnRender(World& world) {
  world_ = &world;
  // The flag is set only once an overlay was added: a world without a RenderModule is tried again
  // at the next render, and a second overlay is never registered.
  if (hooked_) return;
  auto* render = world.GetModule<RenderModule>();
  if (!render) return;
  overlay_ = render->AddOverlay(kOverlayOrder, [this](RenderDevice& device) {
    if (world_) Draw(*world_, device);
  });
  hooked_ = true;
}

void UiModule::Draw(World& world, RenderDevice& device) {
  world_ = &world;
  LayoutRebuilder::RebuildAll(world);
  RectTransform::FrozenScope frozen;  // drawing moves nothing
  UiDrawContext context(device);
  context.time = world.time().time;
  context.unscaledTime = world.time().unscaledTime;
  CanvasWalk::Visitor v;
  v.pushClip = [&](const Rect& r) { context.PushClip(r); };
  v.popClip = [&] { context.PopClip(); };
  v.graphic = [&](Graphic& g, float alpha, bool visible) {
    if (!visible || alpha <= 0) return;
    context.alpha = alpha;
    // One graphic's exception is logged against its object and the walk goes on, so later graphics
    // still draw and pushed clips still get popped.
    try {
      g.Draw(context);
    } catch (const std::exception& e) {
      Log::Error(std::string("UI drawing failed: ") + e.what(), &g.gameObject());
    }
  };
  CanvasWalk::WalkAll(world, v);
}

}  // namespace engine
