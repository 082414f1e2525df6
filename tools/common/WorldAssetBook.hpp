#pragma once
// Collects the pictures one world-art generator draws, then writes them as single PNGs named
// after their resource names, a manifest.json the game and tests read, and contact sheets for
// people to look at.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/common/Image.hpp"

namespace tools::world {

struct AssetInfo {
  int frames = 1;             // frames side by side in one horizontal strip
  float fps = 0;              // playback rate of a strip (0 for a still)
  bool loop = true;
  float pivotX = 0.5f, pivotY = 0.5f;  // 0..1 from the left and from the bottom
  bool nineSlice = false;
  std::array<int, 4> border{};  // 9-slice borders in pixels: left, top, right, bottom
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};

class WorldAssetBook {
 public:
  explicit WorldAssetBook(std::string family);

  // name: resource name such as "UI/Circle"; letters, digits, '_' and '/' only.
  void Add(const std::string& name, const Image& img, AssetInfo info = {});
  // Frames of equal size laid left to right into one strip.
  void AddStrip(const std::string& name, const std::vector<Image>& frames, float fps, bool loop,
                AssetInfo info = {});
  // A picture shown on the contact sheet only (sample scenes that show tiles in use).
  void AddShowcase(const std::string& label, const Image& img);

  bool Has(const std::string& name) const;
  const Image* Find(const std::string& name) const;
  nlohmann::ordered_json& Meta() { return meta_; }

  // Writes everything under outDir; returns false (after logging what failed) on any error.
  bool Write(const std::string& outDir, int contactScale) const;

 private:
  struct Entry {
    std::string name;
    Image image;
    AssetInfo info;
  };
  static bool ValidName(const std::string& name);
  Image ContactSheet(const std::vector<const Entry*>& entries, bool withShowcases, int scale,
                     const std::string& title) const;

  std::string family_;
  std::vector<Entry> entries_;
  std::vector<std::pair<std::string, Image>> showcases_;
  nlohmann::ordered_json meta_ = nlohmann::ordered_json::object();
  bool broken_ = false;
};

}  // namespace tools::world
