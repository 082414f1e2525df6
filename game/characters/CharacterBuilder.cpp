/*
 * Turns a character's part strings into a sheet, its frames and a sprite library, or takes all
 * three from the shared cache. On a cache miss Rebuild calls Compose, which picks the layers, gets
 * their pixels from LayerPixels, merges them and cuts the frames. LayerPixels works in buffers
 * that belong to the sprite collection, so builders with the same collection overwrite each
 * other's layers, and a returned pointer holds good only until that layer is made again. The
 * cache, the list of hero looks and those buffers are used without a lock, so rebuilds must run
 * one at a time.
 */
#include "game/characters/CharacterBuilder.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/Sprite.hpp"
#include "game/characters/CharacterPresets.hpp"
#include "game/characters/PartString.hpp"

namespace game {

namespace {

using engine::Color32;

constexpr int kW = SpriteCollection::kSheetWidth;
constexpr int kH = SpriteCollection::kSheetHeight;
constexpr int kFrame = SpriteCollection::kFrameSize;
constexpr const char* kHeroKeyPrefix = "PlayerConfig_";

bool Contains(const std::string& text, std::string_view marker) { return text.find(marker) != std::string::npos; }

// These layers are tinted by swapping their main shades for palette colours; the others are
// multiplied by the tint.
bool IsSkinLayer(std::string_view layer) {
  return layer == "Head" || layer == "Body" || layer == "Arms" || layer == "Hair";
}

bool IsHeroKey(const std::string& key) { return key.rfind(kHeroKeyPrefix, 0) == 0; }

// Inclusive pixel areas where the cape is drawn over everything: it flies out behind the arms
// while shooting, slashing, jabbing and climbing.
struct Area {
  int x0, x1, y0, y1;
};
// Rows are 64 pixels high and counted from the bottom as in SheetRows: y 256 is row 4 (Shot), y
// 576 is row 9 (Climb). Reordering the rows means changing these numbers too.
constexpr Area kCapeAreas[] = {
    {0, 255, 256, 319},  // Shot, every frame
    {128, 255, 320, 383},  // Slash 2 and 3
    {64, 191, 384, 447},   // Jab 1 and 2
    {0, 127, 576, 639},    // Climb 0 and 1
};
// The Block row, where the shield is raised in front of the body.
constexpr int kBlockFirst = 16384, kBlockLast = 32767;

}  // namespace

const std::vector<std::string>& CharacterBuilder::PartFields() {
  static const std::vector<std::string> fields = {"Head", "Ears",   "Eyes",   "Body", "Hair", "Armor", "Helmet",
                                                  "Weapon", "Shield", "Cape", "Back", "Mask", "Horns"};
  return fields;
}

const std::vector<std::string>& CharacterBuilder::SheetRows() {
  // A name's position gives its row in the sheet, since Compose cuts row r at y = r * kFrame.
  static const std::vector<std::string> rows = {"Death", "Block", "Fire2H", "Fire1H", "Shot",  "Slash", "Jab",
                                                "Push",  "Jump",  "Climb",  "Crawl",  "Run",   "Ready", "Idle"};
  return rows;
}

std::string* CharacterBuilder::Part(std::string_view field) {
  // Must follow the order of PartFields, because the index of the matching name picks the pointer.
  std::string* fields[] = {&Head, &Ears, &Eyes, &Body, &Hair, &Armor, &Helmet, &Weapon, &Shield, &Cape, &Back, &Mask, &Horns};
  const auto& names = PartFields();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == field) return fields[i];
  return nullptr;
}

const CharacterSprites& CharacterBuilder::Sprites() const {
  static const CharacterSprites none;
  return _sprites ? *_sprites : none;
}

void CharacterBuilder::Awake() {
  if (!SpriteLibrary) SpriteLibrary = gameObject().GetComponentInChildren<engine::SpriteLibraryComponent>(true);
}

// A preset name stands for the whole look, so while it is set, edits to single parts don't change
// the key and a cached look is shown again.
std::string CharacterBuilder::CacheKey() const {
  if (!currentMobName.empty()) return currentMobName;
  std::string key = kHeroKeyPrefix;
  const std::string* order[] = {&Head, &Body, &Ears, &Eyes, &Hair, &Armor, &Helmet, &Weapon, &Shield, &Cape, &Back, &Mask, &Horns};
  for (size_t i = 0; i < std::size(order); ++i) {
    if (i > 0) key += '|';
    // The dash keeps each part in its position. A builder with the default parts gets
    // "PlayerConfig_Human|Human|Human|Human" followed by nine "|-".
    key += order[i]->empty() ? "-" : *order[i];
  }
  return key;
}

void CharacterBuilder::SetMob(std::string_view name) {
  currentMobName = std::string(name);
  // Parts the preset doesn't list keep the value they had.
  if (const CharacterPreset* preset = CharacterPresets::Find(name))
    for (const auto& [field, value] : preset->parts)
      if (std::string* part = Part(field)) *part = value;
  Rebuild(nullptr);
}

// Keeps hero keys in order of last use and drops the oldest looks over the limit; preset keys
// return early and so are never dropped. With the limit at 16, a seventeenth look pushes out the
// one unused longest. Builders still showing a dropped look hold their own pointers to its sheet
// and frames.
void CharacterBuilder::TouchHeroLook(const std::string& key) {
  if (!IsHeroKey(key)) return;
  heroLooks_.remove(key);
  heroLooks_.push_front(key);
  // A limit of 0 counts as 1, so the look just touched always survives.
  while (heroLooks_.size() > std::max<size_t>(1, maxHeroLooks)) {
    characterCache.erase(heroLooks_.back());
    heroLooks_.pop_back();
  }
}

void CharacterBuilder::AssignLibrary(const std::shared_ptr<const engine::SpriteLibrary>& asset) {
  // Looked up here as well as in Awake, so a rebuild that comes first still finds the component.
  if (!SpriteLibrary) SpriteLibrary = gameObject().GetComponentInChildren<engine::SpriteLibraryComponent>(true);
  if (engine::SpriteLibraryComponent* library = SpriteLibrary.Get()) library->spriteLibraryAsset = asset;
}

void CharacterBuilder::Rebuild(std::string_view changed) {
  const std::string key = CacheKey();
  if (auto it = characterCache.find(key); it != characterCache.end()) {
    texture_ = it->second.Texture;
    _sprites = it->second.Sprites;
    AssignLibrary(it->second.SpriteLibraryAsset);
    TouchHeroLook(key);
    return;
  }

  // Asked for only after a cache miss, so cached looks need no collection.
  if (!SpriteCollection) SpriteCollection = game::SpriteCollection::Default();
  if (!SpriteCollection || SpriteCollection->empty()) {
    if (!warnedNoCollection_)
      engine::Log::Error("CharacterBuilder: no sprite collection; '" + gameObject().name + "' keeps its frames",
                         &gameObject());
    // One error per builder, however often it is rebuilt; the early return leaves the current look
    // in place.
    warnedNoCollection_ = true;
    return;
  }

  // Built in locals, so the current look and the cache stay untouched if nothing comes out.
  std::shared_ptr<engine::Texture> sheet;
  CharacterSprites frames;
  if (!Compose(*SpriteCollection, changed, key, sheet, frames) || frames.empty()) return;

  auto asset = std::make_shared<engine::SpriteLibrary>(key);
  for (const auto& [frameKey, sprite] : frames) {
    size_t split = frameKey.find('_');
    // Exactly one underscore is accepted: "Idle_0" becomes category "Idle" with label "0".
    if (split == std::string::npos || frameKey.find('_', split + 1) != std::string::npos) continue;
    asset->AddSprite(std::string_view(frameKey).substr(0, split), std::string_view(frameKey).substr(split + 1), sprite);
  }
  texture_ = std::move(sheet);
  _sprites = std::make_shared<const CharacterSprites>(std::move(frames));
  characterCache[key] = CharacterCacheData{texture_, _sprites, asset};
  TouchHeroLook(key);
  AssignLibrary(asset);
}

// Returns the layer's pixels after masking, tinting and shifting, in that order, or null when the
// layer or its picture doesn't exist.
const CharacterBuilder::Pixels* CharacterBuilder::LayerPixels(game::SpriteCollection& collection,
                                                              std::string_view layer, const std::string& part,
                                                              const Pixels* mask, std::string_view changed) {
  int index = collection.LayerIndex(layer);
  if (index < 0) return nullptr;  // logged when the collection was read
  game::SpriteCollection::LayerResult& last = collection.LastResult(index);
  // The suffix tells masked from whole hair, so hair cut for a helmet isn't reused once the helmet
  // is off.
  const std::string made = mask ? part + "\n(masked)" : part;

  // Old pixels are reused only if another layer was edited and the buffer still holds this very
  // part; the part check catches a different builder having used the buffer. A masked layer is
  // always remade, since the mask's own pixels may have changed. With "Weapon" edited, an
  // unchanged Armor buffer is kept.
  bool reload = changed.empty() || changed == layer || (layer == "Head" && changed == "Body") ||
                (layer == "Hair" && changed == "Helmet") || mask != nullptr || !last.valid || last.part != made;
  if (!reload) return &last.pixels;
  // Stays false until the end, so a failed load can't pass for a finished layer.
  last.valid = false;

  PartString parsed = PartString::Parse(part);
  const engine::GameObject* context = &gameObject();
  if (!parsed.problem.empty())
    engine::Log::Warning("CharacterBuilder: part '" + part + "' of layer '" + std::string(layer) + "': " +
                             parsed.problem + "; drawn with a white tint and no shifts where unreadable",
                         context);
  auto texture = collection.GetTexture(index, parsed.name);
  if (!texture) {
    if (!collection.HasTexture(index, parsed.name))
      engine::Log::Warning("CharacterBuilder: layer '" + std::string(layer) + "' has no picture '" + parsed.name +
                               "' (part '" + part + "'); the layer is left out",
                           context);
    return nullptr;
  }

  // The layer's buffer is reused from rebuild to rebuild: a sheet is large and filling a fresh
  // one costs more than the copy.
  Pixels& pixels = last.pixels;
  const Pixels& source = texture->GetPixels32();
  if (pixels.size() != source.size()) pixels.resize(source.size());
  // Works on a copy because the steps below write in place, and the picture itself must stay
  // unpainted for the next look.
  std::memcpy(pixels.data(), source.data(), source.size() * sizeof(Color32));
  Color32* px = pixels.data();
  const size_t count = pixels.size();
  if (mask) {
    const Color32* m = mask->data();
    for (size_t i = 0; i < count && i < mask->size(); ++i) {
      // The mask is the head: where it is transparent the hair is cut away, where it is opaque
      // black that black replaces the hair, and elsewhere the hair stays.
      if (m[i].a == 0)
        px[i] = Color32(0, 0, 0, 0);
      else if (m[i] == Color32(0, 0, 0, 255))
        px[i] = m[i];
    }
  }
  if (!parsed.IsWhite()) {
    if (IsSkinLayer(layer)) {
      std::string error;
      // Repaint reports failure before it writes a pixel, so the picture really is untinted then.
      if (!collection.palette().Repaint(pixels, kW, parsed.tint, error))
        engine::Log::Warning("CharacterBuilder: cannot tint picture '" + parsed.name + "' of layer '" +
                                 std::string(layer) + "' (part '" + part + "'): " + error + "; drawn untinted",
                             context);
    } else {
      const Color32 t = parsed.tint;
      // Multiplies two channels as fractions of 255, rounding to nearest. 200 by 128 gives (25600
      // + 127) / 255 = 100, and 255 leaves a channel unchanged.
      auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
      for (size_t i = 0; i < count; ++i)
        if (px[i].a != 0) px[i] = Color32(mul(px[i].r, t.r), mul(px[i].g, t.g), mul(px[i].b, t.b), mul(px[i].a, t.a));
    }
  }
  // Comes after the tint, so the shifts act on the tinted colours.
  if (parsed.HasShifts()) collection.palette().Shift(pixels, parsed.hue, parsed.saturation, parsed.value);

  last.part = made;
  last.valid = true;
  return &last.pixels;
}

bool CharacterBuilder::Compose(game::SpriteCollection& collection, std::string_view changed, const std::string& key,
                               std::shared_ptr<engine::Texture>& sheet, CharacterSprites& frames) {
  ++composed_;
  // A lizard's head has no room for a mask, a helmet or hair.
  const bool lizard = Contains(Head, "Lizard");
  // These copies blank the parts for drawing only; the fields and the cache key keep them. An
  // empty helmet here also means that a lizard shows its ears and horns.
  const std::string mask = lizard ? std::string() : Mask;
  const std::string helmet = lizard ? std::string() : Helmet;
  const std::string hair = lizard ? std::string() : Hair;
  const bool firearm = Contains(Weapon, "[Firearm]");
  const bool showEars = helmet.empty() || Contains(helmet, "[ShowEars]");

  struct Ask {
    const char* layer;
    const std::string* part;
    std::string changed;
  };
  const std::string changedText(changed);
  // Arms are drawn from the Body string and Bracers from Armor, so an edit must reach them under
  // their own name. For "Body" the Arms request says "Arms" and reloads; other edits pass through
  // as they are.
  auto pairedChange = [&](const char* editedLayer, const char* pairedLayer) {
    return changedText == editedLayer ? std::string(pairedLayer) : changedText;
  };
  // The order here is the order of making, not of drawing: Head must come before Hair, which may
  // need its pixels as a mask.
  std::vector<Ask> asks = {{"Back", &Back, changedText}, {"Shield", &Shield, changedText}, {"Body", &Body, changedText}};
  if (!firearm) asks.push_back({"Arms", &Body, pairedChange("Body", "Arms")});
  asks.push_back({"Head", &Head, changedText});
  if (showEars) asks.push_back({"Ears", &Ears, changedText});
  asks.push_back({"Armor", &Armor, changedText});
  if (!firearm) asks.push_back({"Bracers", &Armor, pairedChange("Armor", "Bracers")});
  asks.push_back({"Eyes", &Eyes, changedText});
  asks.push_back({"Hair", &hair, changedText});
  asks.push_back({"Cape", &Cape, changedText});
  asks.push_back({"Helmet", &helmet, changedText});
  asks.push_back({"Weapon", &Weapon, changedText});
  asks.push_back({"Mask", &mask, changedText});
  if (helmet.empty()) asks.push_back({"Horns", &Horns, changedText});

  struct Set {
    int order;
    std::string layer;
    const Pixels* pixels;
  };
  std::vector<Set> sets;
  const Pixels* headPixels = nullptr;
  for (const Ask& ask : asks) {
    if (ask.part->empty()) continue;
    // Without head pixels the mask is null and the hair is drawn whole, even under a helmet.
    const Pixels* hairMask = std::string_view(ask.layer) == "Hair" && !helmet.empty() ? headPixels : nullptr;
    const Pixels* made = LayerPixels(collection, ask.layer, *ask.part, hairMask, ask.changed);
    if (!made) continue;
    if (std::string_view(ask.layer) == "Head") headPixels = made;
    sets.push_back({collection.LayerIndex(ask.layer), ask.layer, made});
  }
  // Back to front by the collection's layer order.
  std::stable_sort(sets.begin(), sets.end(), [](const Set& a, const Set& b) { return a.order < b.order; });

  sheet = std::make_shared<engine::Texture>(kW, kH, key);
  Pixels& out = sheet->MutablePixels();
  const size_t count = out.size();
  std::vector<const Color32*> layersFrontFirst;
  for (size_t i = sets.size(); i-- > 0;) layersFrontFirst.push_back(sets[i].pixels->data());
  const Color32* const* front = layersFrontFirst.data();
  const size_t layerCount = layersFrontFirst.size();
  Color32* merged = out.data();
  // The frontmost pixel that isn't fully transparent wins outright, with no blending. One index
  // reads every layer, so each picture must be as large as the sheet.
  for (size_t p = 0; p < count; ++p)
    for (size_t i = 0; i < layerCount; ++i)
      if (front[i][p].a != 0) {
        merged[p] = front[i][p];
        break;
      }

  // While blocking, the shield is raised in front of every layer except a weapon drawn in front of it.
  const Pixels* shield = nullptr;
  // After the loop, frontMost is the last layer other than the weapon, so a weapon index above it
  // means that the weapon lies in front of everything.
  int frontMost = -1, weapon = -1;
  for (int i = 0; i < static_cast<int>(sets.size()); ++i) {
    if (sets[i].layer == "Shield") shield = sets[i].pixels;
    if (sets[i].layer == "Weapon")
      weapon = i;
    else
      frontMost = i;
  }
  if (!Shield.empty() && shield && frontMost >= 0) {
    const Pixels* weaponInFront = weapon > frontMost ? sets[weapon].pixels : nullptr;
    // At a sheet width of 256, index 16384 is the start of y 64 and 32767 the end of y 127, which
    // is row 1, Block.
    for (int p = kBlockFirst; p <= kBlockLast; ++p) {
      const Color32 s = (*shield)[p];
      if (s.a == 0) continue;
      if (weaponInFront && (*weaponInFront)[p].a != 0) continue;
      out[p] = s;
    }
  }

  // The top-left corner of every sheet stays empty.
  for (int y = kH - 32; y < kH; ++y)
    for (int x = 0; x < 32; ++x) out[static_cast<size_t>(x + y * kW)] = Color32(0, 0, 0, 0);

  // Done after the merge, because these pixels must replace whatever the layers in front of the
  // cape put there.
  if (!Cape.empty()) {
    const Pixels* cape = nullptr;
    for (const Set& s : sets)
      if (s.layer == "Cape") cape = s.pixels;
    if (cape)
      for (const Area& a : kCapeAreas)
        for (int y = a.y0; y <= a.y1; ++y)
          for (int x = a.x0; x <= a.x1; ++x) {
            size_t i = static_cast<size_t>(x + y * kW);
            if ((*cape)[i].a != 0) out[i] = (*cape)[i];
          }
  }
  sheet->Apply();

  frames.clear();
  const auto& rows = SheetRows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int i = 0; i < kW / kFrame; ++i) {
      // For r = 13 and i = 2 the key is "Idle_2". Row names must contain no underscore, or Rebuild
      // would leave their frames out of the library.
      std::string frameKey = rows[static_cast<size_t>(r)] + "_" + std::to_string(i);
      engine::Rect rect{float(i * kFrame), float(r * kFrame), float(kFrame), float(kFrame)};
      frames.emplace(frameKey, engine::Sprite::Create(sheet, rect, {0.5f, 0.125f}, 16, {}, frameKey));
    }
  return true;
}

// The cache and the list of hero looks are emptied together, since the list decides which cache
// entries to drop. Builders keep the look they show.
void CharacterBuilder::Reset() {
  characterCache.clear();
  heroLooks_.clear();
  composed_ = 0;
  maxHeroLooks = kMaxHeroLooks;
}

}  // namespace game
