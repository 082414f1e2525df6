#pragma once
// A drawing device that draws nothing: it keeps texture sizes and counts calls, and reads back a
// blank (transparent) frame. For logic tests that need a RenderModule but no pixels.
#include <unordered_map>

#include "engine/render/RenderDevice.hpp"

namespace engine {

class NullRenderDevice : public RenderDevice {
 public:
  explicit NullRenderDevice(int width = 1280, int height = 720) : width_(width), height_(height) {}
  ~NullRenderDevice() override;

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

  void Resize(int width, int height);
  bool HasTexture(TextureId id) const { return textures_.count(id) != 0; }
  size_t TextureCount() const { return textures_.size(); }
  TextureId currentTarget() const { return target_; }
  // As a graphics reset would: every texture keeps its id and loses its pixels.
  void LoseContents() { ++contentsGeneration_; }
  uint64_t contentsGeneration() const override { return contentsGeneration_; }

  struct Counts {
    int clears = 0, textures = 0, rects = 0, lines = 0, presents = 0, uploads = 0;
  };
  Counts counts;

 private:
  struct Info {
    int width, height;
    bool target;
  };
  int width_, height_;
  std::unordered_map<TextureId, Info> textures_;
  TextureId nextId_ = 1;
  TextureId target_ = 0;
  uint64_t contentsGeneration_ = 0;
};

}  // namespace engine
