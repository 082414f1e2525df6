/*
 * Holds layers in drawing order and maps picture names to textures that are read on demand.
 * FromManifest records only names and file paths; GetTexture later opens a file, checks its size
 * and keeps either the texture or a mark that it failed. Collections can also be built in code
 * through AddLayer and AddTexture, which fill the same maps. Default shares one collection for the
 * whole program until Reset drops it.
 */
#include "game/characters/SpriteCollection.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/ImageIO.hpp"
#include "game/characters/PartString.hpp"

namespace game {

namespace {

// The tried flag is kept apart from the pointer because a null collection may also mean that
// loading failed, and a failed load is not repeated.
struct DefaultState {
  std::shared_ptr<SpriteCollection> collection;
  bool tried = false;
};

DefaultState& Defaults() {
  static DefaultState state;
  return state;
}

}  // namespace

const std::vector<std::string>& SpriteCollection::RequiredLayers() {
  static const std::vector<std::string> layers = {"Back",    "Shield", "Body", "Arms",   "Head",
                                                  "Ears",    "Armor",  "Bracers", "Eyes", "Hair",
                                                  "Cape",    "Helmet", "Weapon",  "Mask", "Horns"};
  return layers;
}

// Names are compared exactly, case included. The index is also the drawing position and the handle
// that the texture methods take.
int SpriteCollection::LayerIndex(std::string_view layerName) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].Name == layerName) return static_cast<int>(i);
  return -1;
}

bool SpriteCollection::HasTexture(int layer, std::string_view picture) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  // A listed file is enough for a yes. Nothing is read here, so GetTexture can still return none
  // for the same picture.
  std::string key(picture);
  return l.textures.count(key) || l.files.count(key);
}

std::shared_ptr<const engine::Texture> SpriteCollection::GetTexture(int layer, std::string_view picture) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
  Layer& l = layers_[static_cast<size_t>(layer)];
  std::string key(picture);
  // Loaded textures are looked up first, so a picture given through AddTexture needs no file and
  // wins over a file of the same name.
  if (auto it = l.textures.find(key); it != l.textures.end()) return it->second;
  auto file = l.files.find(key);
  if (file == l.files.end()) return nullptr;
  // A file that failed once is not opened again, which keeps a look that is rebuilt often from
  // repeating the disk access and the log line.
  if (l.unreadable.count(key)) return nullptr;

  auto fail = [&](const std::string& why) -> std::shared_ptr<const engine::Texture> {
    engine::Log::Error("Sprite collection '" + name_ + "': picture '" + key + "' of layer '" + l.Name + "' (" +
                       file->second + ") " + why + "; the layer is left out where it is worn");
    l.unreadable[key] = true;
    return nullptr;
  };
  auto image = engine::LoadImageFile(file->second);
  if (!image) return fail("cannot be read");
  // Both dimensions must match exactly; a 256x448 sheet is refused, not padded or scaled.
  if (image->width != kSheetWidth || image->height != kSheetHeight)
    return fail("is " + std::to_string(image->width) + "x" + std::to_string(image->height) + ", not " +
                std::to_string(kSheetWidth) + "x" + std::to_string(kSheetHeight));
  std::shared_ptr<const engine::Texture> texture = engine::Texture::FromImage(*image, l.Name + "/" + key);
  l.textures.emplace(key, texture);
  return texture;
}

// The returned textures can be dropped because GetTexture stores each success in the layer and
// marks each failure there.
void SpriteCollection::LoadAll() {
  for (size_t i = 0; i < layers_.size(); ++i)
    for (const std::string& picture : std::vector<std::string>(layers_[i].textureNames))
      GetTexture(static_cast<int>(i), picture);
}

// Adding a known name gives back its index, so layer names stay unique. A new layer goes to the
// end, in front of the earlier ones, and the growing vector may move them: references to a Layer
// or its last result do not survive this call.
int SpriteCollection::AddLayer(std::string layerName) {
  int existing = LayerIndex(layerName);
  if (existing >= 0) return existing;
  Layer layer;
  layer.Name = std::move(layerName);
  layers_.push_back(std::move(layer));
  return static_cast<int>(layers_.size()) - 1;
}

bool SpriteCollection::AddTexture(std::string_view layerName, std::string pictureName,
                                  std::shared_ptr<const engine::Texture> texture) {
  int index = LayerIndex(layerName);
  if (index < 0 || !texture || texture->width() != kSheetWidth || texture->height() != kSheetHeight) {
    engine::Log::Error("Sprite collection '" + name_ + "': picture '" + pictureName + "' for layer '" +
                       std::string(layerName) + "' refused (unknown layer or not " + std::to_string(kSheetWidth) +
                       "x" + std::to_string(kSheetHeight) + ")");
    return false;
  }
  Layer& layer = layers_[static_cast<size_t>(index)];
  // The name is listed only when neither map knows it, so replacing a picture leaves its place in
  // textureNames and adds no duplicate.
  if (!layer.textures.count(pictureName) && !layer.files.count(pictureName)) layer.textureNames.push_back(pictureName);
  layer.textures[pictureName] = std::move(texture);
  return true;
}

std::shared_ptr<SpriteCollection> SpriteCollection::FromManifest(const engine::OrderedJson& json,
                                                                 const std::string& baseDir, const std::string& file) {
  auto collection = std::make_shared<SpriteCollection>(file);
  engine::DataReader root(json, file);
  if (!json.is_object()) {
    root.Error("(top)", "is not an object; no pictures");
    return collection;
  }
  // A manifest without a sheet entry passes, and so does one that leaves out single fields, since
  // the expected values are the defaults. A wrong value gives up on the whole manifest and returns
  // a collection with no layers.
  if (const auto* sheet = root.Object("sheet")) {
    engine::DataReader s = root.Child(*sheet, "sheet");
    int w = s.Int("width", kSheetWidth), h = s.Int("height", kSheetHeight), f = s.Int("frameSize", kFrameSize);
    if (w != kSheetWidth || h != kSheetHeight || f != kFrameSize) {
      s.Error("width", "sheets must be 256x896 with 64-pixel frames; the collection is not used");
      return std::make_shared<SpriteCollection>(file);
    }
  }

  std::vector<engine::Color32> palette;
  if (const auto* colours = root.Array("palette")) {
    // Bad entries are left out and not replaced, so the colours after them move up: with entry 1
    // bad, entry 2 becomes the second colour.
    for (size_t i = 0; i < colours->size(); ++i) {
      const auto& entry = (*colours)[i];
      std::optional<engine::Color32> c;
      if (entry.is_string()) c = PartString::ParseHtmlColor(entry.get<std::string>());
      if (c)
        palette.push_back(*c);
      else
        root.Error("palette[" + std::to_string(i) + "]", "is not an HTML colour; skipped");
    }
  }
  collection->SetPalette(std::move(palette));

  if (const auto* layers = root.Array("layers")) {
    for (size_t i = 0; i < layers->size(); ++i) {
      const auto& entry = (*layers)[i];
      engine::DataReader layer = root.Child(entry, "layers[" + std::to_string(i) + "]");
      std::string layerName = layer.String("name");
      if (layerName.empty()) {
        layer.Error("name", "missing; layer skipped");
        continue;
      }
      // A layer name that appears twice leads to the same index, so the pictures of both entries
      // end up in one layer.
      int index = collection->AddLayer(layerName);
      // Taken after AddLayer and used only within this round, because the next new layer may move
      // the vector's elements.
      Layer& target = collection->layers_[static_cast<size_t>(index)];
      const auto* pictures = layer.Object("pictures");
      if (!pictures) continue;
      for (auto it = pictures->begin(); it != pictures->end(); ++it) {
        // Picture paths come from a file: they must stay inside the manifest's folder.
        if (!it.value().is_string() || !engine::AssetPaths::IsInsideFolder(it.value().get<std::string>())) {
          layer.Error("pictures." + it.key(), "is not a file inside the collection's folder; skipped");
          continue;
        }
        // The first file given for a picture name stays.
        if (target.files.count(it.key())) continue;
        target.textureNames.push_back(it.key());
        // Only the path is stored. Whether the file exists and has the right size shows when
        // GetTexture first opens it.
        target.files.emplace(it.key(), engine::AssetPaths::Join(baseDir, it.value().get<std::string>()));
      }
    }
  }
  for (const std::string& required : RequiredLayers())
    if (collection->LayerIndex(required) < 0)
      root.Error("layers", "has no layer '" + required + "'; that part is never drawn");
  return collection;
}

std::shared_ptr<SpriteCollection> SpriteCollection::LoadManifest(const std::string& path) {
  auto json = engine::AssetPaths::ReadJson(path, "Sprite collection manifest");
  if (!json) return nullptr;
  return FromManifest(*json, engine::AssetPaths::FolderOf(path), path);
}

std::shared_ptr<SpriteCollection> SpriteCollection::Default() {
  DefaultState& state = Defaults();
  if (!state.tried) {
    // Set before the load, so a missing or unreadable manifest is reported once and later calls
    // return none at once.
    state.tried = true;
    std::string path = engine::AssetPaths::Resolve("characters/manifest.json");
    if (path.empty())
      engine::Log::Error("Sprite collection: characters/manifest.json is missing; layered characters stay blank");
    else
      state.collection = LoadManifest(path);
  }
  return state.collection;
}

// Code that still holds the old shared pointer keeps its collection alive; the next Default call
// reads the manifest again.
void SpriteCollection::Reset() { Defaults() = DefaultState{}; }

}  // namespace game
