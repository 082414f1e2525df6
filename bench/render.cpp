// Cost of drawing the world with the software renderer at the window's size.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backend/headless/NullRenderDevice.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureCache.hpp"

namespace {

using namespace engine;

// 2,000 16x16 sprites spread over a 1280x720 view at 64 px per unit, a few textures, mixed
// orders and depths: roughly a crowded battle.
void BM_Draw2000Sprites(benchmark::State& state) {
  auto device = SdlRenderDevice::CreateOffscreen(1280, 720);
  if (!device) {
    state.SkipWithError("no offscreen software renderer");
    return;
  }
  {
    World world;
    auto* module = world.AddModule<RenderModule>(device.get());
    module->pixelPerfect = true;
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 5.625f;

    std::vector<SpritePtr> sprites;
    for (int i = 0; i < 8; ++i) {
      auto texture = Texture::Solid(16, 16, Color32(static_cast<uint8_t>(30 * i), 120, 200, 255));
      for (int y = 0; y < 16; y += 3) texture->SetPixel32(i, y, {0, 0, 0, 0});
      sprites.push_back(Sprite::Whole(texture));
    }
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < 2000; ++i) {
      GameObject* go = world.CreateObject("Sprite");
      float x = (next() % 2000) / 100.0f - 10, y = (next() % 1125) / 100.0f - 5.625f;
      go->transform().SetPosition({x, y, y * 0.01f});
      auto* r = go->AddComponent<SpriteRenderer>();
      r->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
      r->sortingOrder = static_cast<int>(next() % 4);
      if (state.range(0)) {
        r->flipX = i % 3 == 0;
        if (i % 5 == 0) r->color = Color{1, 0.8f, 0.8f, 1};
      }
    }
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["drawn"] = module->lastFrame().drawn;
  }
  TextureCache::Reset();
}
// 0: plain sprites; 1: a third flipped and a fifth tinted.
BENCHMARK(BM_Draw2000Sprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The engine's share of the same frame: gathering, culling, sorting and the draw calls, on a
// device that draws nothing.
void BM_Gather2000Sprites(benchmark::State& state) {
  NullRenderDevice device(1280, 720);
  {
    World world;
    world.AddModule<RenderModule>(&device);
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 5.625f;
    auto sprite = Sprite::Whole(Texture::Solid(16, 16, {200, 120, 40, 255}));
    for (int i = 0; i < 2000; ++i) {
      GameObject* go = world.CreateObject("Sprite");
      float x = (i * 37 % 2000) / 100.0f - 10, y = (i * 53 % 1125) / 100.0f - 5.625f;
      go->transform().SetPosition({x, y, y * 0.01f});
      go->AddComponent<SpriteRenderer>()->sprite = sprite;
    }
    for (auto _ : state) world.Step(1.0f / 60);
  }
}
BENCHMARK(BM_Gather2000Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
