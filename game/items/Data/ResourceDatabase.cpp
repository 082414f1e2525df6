/*
 * Turns the authored resource list into a lookup by kind and builds world pickups and collection
 * texts from it. Load reads the asset through DataReader, skips entries it cannot use and hands
 * the rest to Add, which keeps ownership in owned_ and the searchable raw pointers in resources.
 * GetResourceByType scans that list and is the base of both the pickup and the text path, so a
 * kind without an entry yields neither. Default loads once and falls back to an empty registry, so
 * its callers get a pointer that is never null.
 */
#include "game/items/Data/ResourceDatabase.hpp"

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/FloatingTextPrefab.hpp"
#include "game/items/Data/ItemDataJson.hpp"
#include "game/art/WorldLabel.hpp"
#include "game/items/Items/ResourcePickup.hpp"

namespace game {

namespace {

// Indexed by the enum's number, so the order must match ResourceType: index 4 is "Powder" because
// Powder = 4. A new kind needs a name here, an enum value and a larger ResourceTypeCount; a
// missing name would leave a null pointer that the string comparison below cannot take.
constexpr const char* kNames[ResourceTypeCount] = {
    "Iron_Ore",        "Steel_Bar",        "Mithril_Ore",   "Adamantite_Shard", "Powder",     "Mystic_Herb", "Faint_Essence",
    "Sparking_Core",   "Resonant_Crystal", "Soul_Fragment", "Rift_Shard",       "Aquarite",   "Emberite"};

engine::Color ReadColor(const engine::DataReader& r, std::string_view field) {
  engine::Color c{1, 1, 1, 1};
  const engine::OrderedJson* list = r.Array(field);
  if (!list) return c;
  if (list->size() < 3 || list->size() > 4) {
    r.Error(field, "expected [r, g, b] or [r, g, b, a]; using white");
    return c;
  }
  // Alpha starts at 1, so a three-number list stays opaque: [0.5, 0, 0] becomes (0.5, 0, 0, 1).
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < list->size(); ++i) {
    if (!(*list)[i].is_number()) {
      r.Error(field, "expected numbers; using white");
      return c;
    }
    v[i] = (*list)[i].get<float>();
  }
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace

const char* ResourceTypeName(ResourceType type) {
  int v = static_cast<int>(type);
  // The range test keeps a number cast from data from reading outside kNames.
  return v >= 0 && v < ResourceTypeCount ? kNames[v] : "Unknown";
}

bool ResourceTypeFromName(const std::string& name, ResourceType* out) {
  for (int i = 0; i < ResourceTypeCount; ++i)
    if (name == kNames[i]) {
      // The output is written only on a match and may be null when the caller just wants to know
      // whether the name exists.
      if (out) *out = static_cast<ResourceType>(i);
      return true;
    }
  return false;
}

const ResourceData* ResourceDatabase::GetResourceByType(ResourceType type) const {
  // A linear scan that stops at the first match, which is what makes the first entry of a kind
  // win. Null entries are passed over because Add can put one in the list.
  for (const ResourceData* r : resources)
    if (r && r->resourceType == type) return r;
  return nullptr;
}

std::vector<ResourceType> ResourceDatabase::GetAllResourceTypes() const {
  std::vector<ResourceType> out;
  for (const ResourceData* r : resources)
    if (r) out.push_back(r->resourceType);
  return out;
}

engine::GameObject* ResourceDatabase::CreateResourcePickup(ResourceType type, int amount, engine::Vector3 position) const {
  const ResourceData* data = GetResourceByType(type);
  engine::World* world = engine::World::Current();
  if (!data || !world) return nullptr;
  // The kind's own template goes before the shared default; with both empty there is nothing to
  // build.
  const std::string& path = !data->dropPrefab.empty() ? data->dropPrefab : defaultResourcePickupPrefab;
  if (path.empty()) return nullptr;
  engine::GameObject* go = world->Instantiate(path, position);
  if (!go) return nullptr;
  auto* pickup = go->GetComponent<ResourcePickup>();
  // A template need not carry the pickup behaviour; it is added here so that the type, amount and
  // sound below always have a place to go.
  if (!pickup) pickup = go->AddComponent<ResourcePickup>();
  pickup->resourceType = type;
  pickup->amount = amount;
  pickup->pickupSound = data->pickupSound;
  // Picture and tint change together: a kind without an icon keeps the template's own sprite and
  // colour.
  if (auto* renderer = go->GetComponent<engine::SpriteRenderer>(); renderer && data->icon) {
    renderer->sprite = data->icon;
    renderer->color = data->resourceColor;
  }
  if (!resourceNameTextPrefab.empty()) {
    // The label is made a child of the pickup, so the local offset (0, 1, 0) is relative to the
    // pickup and not to the world.
    if (engine::GameObject* label = world->Instantiate(resourceNameTextPrefab, {}, 0, &go->transform())) {
      label->transform().SetLocalPosition({0, 1, 0});
      if (auto* text = label->GetComponent<WorldLabel>()) {
        text->SetText(data->resourceName);
        text->SetColor(data->resourceColor);
      }
    }
  }
  return go;
}

void ResourceDatabase::ShowPickupText(ResourceType type, engine::Vector3 position, int amount) const {
  const ResourceData* data = GetResourceByType(type);
  if (pickupTextPrefab.empty() || !data) return;
  std::optional<FloatingTextPrefab> prefab = FloatingTextPrefab::Load(pickupTextPrefab);
  if (!prefab) return;
  prefab->Spawn({position.x, position.y + 1, position.z}, "+  " + std::to_string(amount) + " " + data->resourceName);
}

const ResourceData* ResourceDatabase::Add(std::shared_ptr<ResourceData> data) {
  // The raw pointer has to be read before the move empties data. A null definition is still
  // listed, but not owned.
  const ResourceData* raw = data.get();
  if (data) owned_.push_back(std::move(data));
  resources.push_back(raw);
  return raw;
}

std::unique_ptr<ResourceDatabase> ResourceDatabase::Load(std::string_view assetName) {
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(assetName);
  if (!json) return nullptr;
  const std::string file(assetName);
  auto database = std::make_unique<ResourceDatabase>();
  engine::DataReader root(*json, file);
  // A root of the wrong shape gives an empty registry, while an asset that does not load gives
  // null.
  if (!json->is_object()) {
    root.Error("(root)", "expected an object");
    return database;
  }
  database->defaultResourcePickupPrefab = root.String("defaultResourcePickupPrefab");
  database->resourceNameTextPrefab = root.String("resourceNameTextPrefab");
  database->pickupTextPrefab = root.String("pickupTextPrefab");
  if (const engine::OrderedJson* list = root.Array("resources")) {
    for (size_t i = 0; i < list->size(); ++i) {
      const engine::OrderedJson& entry = (*list)[i];
      engine::DataReader r = root.Child(entry, "resources[" + std::to_string(i) + "]");
      if (!entry.is_object()) {
        r.Error("(entry)", "expected an object; skipped");
        continue;
      }
      auto data = std::make_shared<ResourceData>();
      std::string typeName = r.String("resourceType");
      // The kind is settled first because the entry is useless without it, and its name is also
      // the fallback for resourceName.
      if (!ResourceTypeFromName(typeName, &data->resourceType)) {
        r.Error("resourceType", "no resource kind '" + typeName + "'; skipped");
        continue;
      }
      data->resourceName = r.String("resourceName", typeName);
      data->iconPath = r.String("icon");
      data->icon = ItemDataJson::LoadIcon(data->iconPath);
      if (!data->iconPath.empty() && !data->icon) r.Error("icon", "no picture '" + data->iconPath + "'; no icon");
      data->dropPrefab = r.String("dropPrefab");
      data->resourceColor = ReadColor(r, "resourceColor");
      data->description = r.String("description");
      data->pickupSound = r.String("pickupSound");
      database->Add(std::move(data));
    }
  } else {
    root.Error("resources", "expected a list of resources");
  }
  return database;
}

const ResourceDatabase* ResourceDatabase::Default() {
  // A function-local static runs its initialiser once, so a failed load is not tried again and the
  // empty registry stays for the rest of the run.
  static std::unique_ptr<ResourceDatabase> loaded = [] {
    std::unique_ptr<ResourceDatabase> db = Load(AssetName);
    return db ? std::move(db) : std::make_unique<ResourceDatabase>();
  }();
  return loaded.get();
}

}  // namespace game
