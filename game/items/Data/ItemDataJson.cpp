/*
 * Builds item definitions from parsed JSON. ReadAsset walks the list and hands each object to
 * ReadEntry, which picks the concrete class by the entry's kind, fills it and then validates it.
 * The shared fields are read by one helper for every kind, and the consumable fields by another
 * that potions reuse. Problems are reported through the DataReader, which carries the file and
 * entry name, and a bad entry is left out while the rest of the list goes on loading.
 */
#include "game/items/Data/ItemDataJson.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/TextureCache.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "game/items/Data/WeaponData.hpp"

namespace game {

using engine::DataReader;
using engine::OrderedJson;

namespace {

// The bound is the highest enumerator's number, such as 7 for ItemType and 6 for
// EquipmentSlotType. An enum that gains a value needs the bound raised at its calls here, or data
// could not use the new number.
template <class E>
E EnumField(const DataReader& r, const char* field, int maxValue, E fallback) {
  return static_cast<E>(r.Enum(field, 0, maxValue, static_cast<int>(fallback)));
}

// The current member value is passed as the fallback, so the defaults stay in the class
// declarations and, for most fields, are not repeated here. It must therefore run on a freshly
// made definition.
void ReadBase(const DataReader& r, ItemData& d) {
  d.itemID = r.String("itemID", d.itemID);
  d.itemName = r.String("itemName", d.itemName);
  d.description = r.String("description", d.description);
  d.itemIconPath = r.String("itemIcon");
  d.itemIcon = ItemDataJson::LoadIcon(d.itemIconPath);
  // Only a path that was given and not found is reported; an empty path simply means no icon. In
  // both cases the item itself is still loaded.
  if (!d.itemIconPath.empty() && !d.itemIcon) r.Error("itemIcon", "no picture '" + d.itemIconPath + "'; no icon");
  d.itemPrefab = r.String("itemPrefab");
  d.baseShopValue = r.Float("baseShopValue", d.baseShopValue);
  d.itemType = EnumField(r, "itemType", 7, d.itemType);
  d.itemRarity = EnumField(r, "itemRarity", 3, d.itemRarity);
  d.sellPrice = r.Int("sellPrice", d.sellPrice);
  // For weapons, shields and capes this value is provisional, because their OnValidate sets the
  // slot again.
  d.equipSlot = EnumField(r, "equipSlot", 6, d.equipSlot);
  d.isStackable = r.Bool("isStackable", d.isStackable);
  d.maxStackSize = r.Int("maxStackSize", d.maxStackSize);
  d.canBeDropped = r.Bool("canBeDropped", d.canBeDropped);
  d.currencyToGrant = EnumField(r, "currencyToGrant", 2, d.currencyToGrant);
  d.amountToGrant = r.Int("amountToGrant", d.amountToGrant);
}

void ReadConsumable(const DataReader& r, ConsumableData& d) {
  d.healthRestoreAmount = r.Float("healthRestoreAmount", d.healthRestoreAmount);
  d.usePercentageHealing = r.Bool("usePercentageHealing", d.usePercentageHealing);
  d.healthRestorePercentage = r.Float("healthRestorePercentage", d.healthRestorePercentage);
  d.isInstantUse = r.Bool("isInstantUse", d.isInstantUse);
  d.restoresMana = r.Bool("restoresMana", d.restoresMana);
  d.manaRestoreAmount = r.Float("manaRestoreAmount", d.manaRestoreAmount);
  d.givesTemporaryBuff = r.Bool("givesTemporaryBuff", d.givesTemporaryBuff);
  d.buffDuration = r.Float("buffDuration", d.buffDuration);
  d.damageBoostAmount = r.Float("damageBoostAmount", d.damageBoostAmount);
  d.defenseBoostAmount = r.Float("defenseBoostAmount", d.defenseBoostAmount);
}

// Maps the class name, matched exactly and with its case, to a new definition with its fields
// filled in. An unknown name gives null, which ReadEntry turns into a logged skip. The result is
// not validated yet. A new kind needs a branch here, with ReadBase called before its own fields.
std::shared_ptr<ItemData> Make(const std::string& kind, const DataReader& r) {
  if (kind == "ItemData") {
    auto d = std::make_shared<ItemData>();
    ReadBase(r, *d);
    return d;
  }
  if (kind == "WeaponData") {
    auto d = std::make_shared<WeaponData>();
    ReadBase(r, *d);
    d->category = EnumField(r, "category", 4, d->category);
    d->builderWeaponName = r.String("builderWeaponName");
    d->damage = r.Float("damage", d->damage);
    d->baseDamage = r.Float("baseDamage", d->baseDamage);
    d->damageIncreasePercentage = r.Float("damageIncreasePercentage", d->damageIncreasePercentage);
    d->baseCritChance = r.Float("baseCritChance", d->baseCritChance);
    d->critChanceIncreasePercentage = r.Float("critChanceIncreasePercentage", d->critChanceIncreasePercentage);
    d->baseCritDamage = r.Float("baseCritDamage", d->baseCritDamage);
    d->critDamageIncreasePercentage = r.Float("critDamageIncreasePercentage", d->critDamageIncreasePercentage);
    d->baseAttackSpeedModifier = r.Float("baseAttackSpeedModifier", d->baseAttackSpeedModifier);
    d->attackSpeedIncreasePercentage = r.Float("attackSpeedIncreasePercentage", d->attackSpeedIncreasePercentage);
    return d;
  }
  if (kind == "ArmorData") {
    auto d = std::make_shared<ArmorData>();
    ReadBase(r, *d);
    d->builderPartName = r.String("builderPartName");
    d->healthBonus = r.Float("healthBonus", d->healthBonus);
    d->baseHealthBonus = r.Float("baseHealthBonus", d->baseHealthBonus);
    d->healthBonusGrowthRate = r.Float("healthBonusGrowthRate", d->healthBonusGrowthRate);
    d->baseCritChance = r.Float("baseCritChance", d->baseCritChance);
    d->critChanceGrowthRate = r.Float("critChanceGrowthRate", d->critChanceGrowthRate);
    d->baseCritDamage = r.Float("baseCritDamage", d->baseCritDamage);
    d->critDamageGrowthRate = r.Float("critDamageGrowthRate", d->critDamageGrowthRate);
    // Reported but not rejected: the definition is returned with the slot it was given.
    if (d->equipSlot != EquipmentSlotType::Head && d->equipSlot != EquipmentSlotType::Chest &&
        d->equipSlot != EquipmentSlotType::Back)
      r.Error("equipSlot", "armour is worn on the head, the chest or the back");
    return d;
  }
  if (kind == "ShieldData") {
    auto d = std::make_shared<ShieldData>();
    ReadBase(r, *d);
    d->baseBlockChance = r.Float("baseBlockChance", d->baseBlockChance);
    d->blockChanceGrowthRate = r.Float("blockChanceGrowthRate", d->blockChanceGrowthRate);
    d->baseHealthBonus = r.Float("baseHealthBonus", d->baseHealthBonus);
    d->healthBonusGrowthRate = r.Float("healthBonusGrowthRate", d->healthBonusGrowthRate);
    d->builderShieldName = r.String("builderShieldName");
    return d;
  }
  if (kind == "CapeData") {
    auto d = std::make_shared<CapeData>();
    ReadBase(r, *d);
    d->builderPartName = r.String("builderPartName");
    d->baseMoveSpeedBonus = r.Float("baseMoveSpeedBonus", d->baseMoveSpeedBonus);
    d->moveSpeedBonusPerLevel = r.Float("moveSpeedBonusPerLevel", d->moveSpeedBonusPerLevel);
    d->baseAttackSpeedBonus = r.Float("baseAttackSpeedBonus", d->baseAttackSpeedBonus);
    d->attackSpeedBonusPerLevel = r.Float("attackSpeedBonusPerLevel", d->attackSpeedBonusPerLevel);
    return d;
  }
  if (kind == "ConsumableData") {
    auto d = std::make_shared<ConsumableData>();
    ReadBase(r, *d);
    ReadConsumable(r, *d);
    return d;
  }
  if (kind == "PotionData") {
    auto d = std::make_shared<PotionData>();
    ReadBase(r, *d);
    ReadConsumable(r, *d);
    d->potionType = EnumField(r, "potionType", 3, d->potionType);
    d->potionSize = EnumField(r, "potionSize", 2, d->potionSize);
    // Without this list the potion has no effects, and ApplyEffect then refuses to use it.
    if (const OrderedJson* effects = r.Array("effects")) {
      for (size_t i = 0; i < effects->size(); ++i) {
        // The child reader is made before the type check so that a bad element is reported by its
        // position, for example as ".effects[2]" after the entry's name.
        DataReader e = r.Child((*effects)[i], r.entry() + ".effects[" + std::to_string(i) + "]");
        if (!(*effects)[i].is_object()) {
          e.Error("(entry)", "expected an object; skipped");
          // Drops just this element; the potion and its other effects are kept.
          continue;
        }
        // A fresh effect for each element, so values from the previous one cannot carry over as
        // fallbacks.
        PotionEffect effect;
        effect.buffType = EnumField(e, "buffType", 5, effect.buffType);
        effect.buffValue = e.Float("buffValue", effect.buffValue);
        effect.isPercentageBuff = e.Bool("isPercentageBuff", effect.isPercentageBuff);
        d->effects.push_back(effect);
      }
    }
    return d;
  }
  if (kind == "ArenaTicketData") {
    auto d = std::make_shared<ArenaTicketData>();
    ReadBase(r, *d);
    d->arenaName = r.String("arenaName", d->arenaName);
    d->arenaDescription = r.String("arenaDescription", d->arenaDescription);
    d->useEffectPrefab = r.String("useEffectPrefab");
    return d;
  }
  if (kind == "KeyItemData") {
    auto d = std::make_shared<KeyItemData>();
    ReadBase(r, *d);
    d->keyLevel = r.Int("keyLevel", d->keyLevel);
    return d;
  }
  return nullptr;
}

}  // namespace

engine::SpritePtr ItemDataJson::LoadIcon(const std::string& path) {
  if (path.empty()) return nullptr;
  // The search from position 0 is a prefix test. "Icons/Items/IronSword" becomes
  // "icons/Icons/Items/IronSword", while a path with any other start is used as written.
  std::string resolved = path.rfind("Icons/", 0) == 0 ? "icons/" + path : path;
  // Looks for the file first, so a picture that does not exist is never requested from the cache.
  if (engine::AssetPaths::Resolve(resolved + ".png").empty()) return nullptr;
  engine::SpritePtr sprite = engine::TextureCache::LoadSprite(resolved);
  // A placeholder texture counts as no picture, so callers get null and can report it or show an
  // empty icon.
  if (!sprite || engine::TextureCache::IsPlaceholder(sprite->texture)) return nullptr;
  return sprite;
}

std::shared_ptr<ItemData> ItemDataJson::ReadEntry(const DataReader& reader) {
  std::string kind = reader.String("class");
  std::shared_ptr<ItemData> item = Make(kind, reader);
  if (!item) {
    reader.Error("class", "unknown item kind '" + kind + "'; skipped");
    return nullptr;
  }
  // Has to follow the reading of all fields: the values a kind forces must win over the authored
  // ones, and derived ones, such as a weapon's slot from its category, need their source filled
  // in.
  item->OnValidate();
  // Only a report: the definition is still returned and stays in the list, though the id index
  // passes over it.
  if (item->itemID.empty()) reader.Error("itemID", "a definition without an id cannot be found by id");
  return item;
}

std::vector<std::shared_ptr<ItemData>> ItemDataJson::ReadAsset(const OrderedJson& json, const std::string& file) {
  std::vector<std::shared_ptr<ItemData>> out;
  DataReader root(json, file);
  // A root that is not an object is treated like a missing list, so both end in the same error and
  // an empty result.
  const OrderedJson* items = json.is_object() ? root.Array("items") : nullptr;
  if (!items) {
    root.Error("items", "expected a list of item definitions");
    return out;
  }
  for (size_t i = 0; i < items->size(); ++i) {
    const OrderedJson& entry = (*items)[i];
    std::string name = "items[" + std::to_string(i) + "]";
    // Adds the id to the name used in log messages, such as "items[4] 'iron_sword'". The type is
    // tested before the conversion because an id may be missing or not a string in faulty data.
    if (entry.is_object() && entry.contains("itemID") && entry["itemID"].is_string())
      name += " '" + entry["itemID"].get<std::string>() + "'";
    DataReader reader = root.Child(entry, name);
    // Checked before ReadEntry, which looks up fields by name and so needs an object.
    if (!entry.is_object()) {
      reader.Error("(entry)", "expected an object; skipped");
      continue;
    }
    // Null has already been logged by ReadEntry; the result therefore holds no nulls and keeps the
    // order of the file.
    if (auto item = ReadEntry(reader)) out.push_back(std::move(item));
  }
  return out;
}

}  // namespace game
