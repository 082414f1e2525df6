#pragma once
// RenderDevice on an SDL_Renderer: RGBA textures with nearest filtering and alpha blending,
// render targets, rotation/flip/tint through SDL_RenderCopyEx with colour and alpha modulation.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderDevice.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class SdlRenderDevice : public RenderDevice {
 public:
  // Draws through `renderer`; owns it (and `surface`, for offscreen devices) when asked.
  SdlRenderDevice(SDL_Renderer* renderer, bool ownsRenderer, SDL_Surface* surface = nullptr);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  // A software renderer drawing into an RGBA surface of its own: needs no window or video driver
  // (screenshot tests, benchmarks). None when SDL cannot make it (logged).
  static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height);

  int Width() const override;
  int Height() const override;
  TextureId CreateTexture(int width, int height, const uint8_t* rgba, bool renderTarget = false) override;
  void UpdateTexture(TextureId id, const uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override;
  void SetRenderTarget(TextureId target) override;
  void Clear(Color color) override;
  void DrawTexture(TextureId texture, PixelRect src, Vector2 center, Vector2 size, float rotationDegrees, bool flipX,
                   bool flipY, Color tint) override;
  void FillRect(Rect rect, Color color) override;
  void DrawLine(Vector2 a, Vector2 b, Color color) override;
  void SetClip(std::optional<PixelRect> clip) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void Present() override;

  SDL_Renderer* renderer() const { return renderer_; }
  // The renderer's name as SDL reports it ("software", "opengl", ...).
  std::string RendererName() const;
  bool IsSoftware() const;
  bool HasVsync() const;
  size_t TextureCount() const { return textures_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture;
    int width, height;
    bool target;
  };
  SDL_Renderer* renderer_;
  bool ownsRenderer_;
  SDL_Surface* surface_;
  std::unordered_map<TextureId, Entry> textures_;
  TextureId nextId_ = 1;
  TextureId target_ = 0;
};

}  // namespace engine
