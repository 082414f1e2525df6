/*
 * Shows one item with its name, icon, description and stats, and carries out equip, use, sell and
 * drop for it. Show resolves the item to an owning pointer, fills the hidden content through
 * Populate and the text builders, sets up the buttons and then reveals it. The click handlers act
 * on currentItemInstance, ask the InventoryManager for the change, and hide or redraw the panel.
 * openedFromEquipmentSlot is read throughout: it turns equip into unequip, drops the stat
 * comparison and hides sell and drop. Feature locks control close, drop and sell, and a
 * subscription keeps those buttons current.
 */
#include "game/items/UI/ItemInfoPanelUI.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/EquipmentData.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/KeyAffixDatabase.hpp"
#include "game/items/UI/ConfirmDropPanelUI.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

// The cast matters: isspace is undefined for negative values, which a plain char can have for
// non-ASCII bytes.
std::string TrimEnd(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

// The names are written without spaces because FormatStatName splits them at capitals. A value not
// listed here gives an empty string, and the caller then prints its number.
const char* StatName(StatType type) {
  switch (type) {
    case StatType::Health: return "Health";
    case StatType::Mana: return "Mana";
    case StatType::Stamina: return "Stamina";
    case StatType::Armor: return "Armor";
    case StatType::MagicResist: return "MagicResist";
    case StatType::DodgeChance: return "DodgeChance";
    case StatType::BlockChance: return "BlockChance";
    case StatType::Damage: return "Damage";
    case StatType::AttackSpeed: return "AttackSpeed";
    case StatType::CritChance: return "CritChance";
    case StatType::CritDamage: return "CritDamage";
    case StatType::MovementSpeed: return "MovementSpeed";
    case StatType::CooldownReduction: return "CooldownReduction";
    case StatType::Luck: return "Luck";
    case StatType::HealthRegen: return "HealthRegen";
    case StatType::ManaRegen: return "ManaRegen";
  }
  return "";
}

// Potions count as consumables here. The description, the stats block and the Use button all rely
// on this one test.
bool IsConsumableKind(const ItemData& d) { return d.itemType == ItemType::Consumable || d.itemType == ItemType::Potion; }

// rfind with position 0 can match only at the start, so it serves as a prefix test:
// "ArenaTicket_3" matches, while the same text further inside an ID does not. Tickets are kept
// away from the Use button by this check.
bool IsTicket(const ItemData& d) {
  return dynamic_cast<const ArenaTicketData*>(&d) || d.itemID.rfind("ArenaTicket_", 0) == 0;
}

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

}  // namespace

// ================================================================ life

void ItemInfoPanelUI::Awake() {
  // If the claim fails, Awake ends here, so this object gets no button listeners.
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  // Fallback for a panel without a content child. The comparisons with the own object elsewhere
  // then prevent it from being switched off, and IsVisible reports false.
  if (!panelContentRoot) panelContentRoot = &gameObject();
  // The listeners hold a Ref, so a click that arrives after the panel is destroyed finds null and
  // is ignored.
  engine::Ref<ItemInfoPanelUI> self(this);
  if (engine::Button* b = equipButton.Get()) {
    equipButtonImage = b->gameObject().GetComponent<engine::Image>();
    b->onClick.AddListener([self] {
      if (ItemInfoPanelUI* p = self.Get()) p->OnEquipButtonClicked();
    });
  }
  if (engine::Button* b = closeButton.Get())
    b->onClick.AddListener([self] {
      if (ItemInfoPanelUI* p = self.Get()) p->Hide();
    });
  if (engine::Button* b = dropButton.Get())
    b->onClick.AddListener([self] {
      if (ItemInfoPanelUI* p = self.Get()) p->OnDropButtonClicked();
    });
  if (engine::Button* b = sellButton.Get())
    b->onClick.AddListener([self] {
      if (ItemInfoPanelUI* p = self.Get()) p->OnSellButtonClicked();
    });
  // Hides the content child but never the panel's own object; disabling that would trigger
  // OnDisable and drop the feature-lock subscription.
  if (panelContentRoot && panelContentRoot.Get() != &gameObject() && panelContentRoot->activeSelf())
    panelContentRoot->SetActive(false);
}

void ItemInfoPanelUI::Start() {
  inventoryManager_ = InventoryManager::Instance();
  Subscribe();
  UpdateAllButtonStates();
}

// Before Start has run this does nothing, because Start makes the first subscription. On later
// activations it restores what OnDisable removed and catches up on locks that changed in between.
void ItemInfoPanelUI::OnEnable() {
  if (!started()) return;
  Subscribe();
  UpdateAllButtonStates();
}

void ItemInfoPanelUI::OnDisable() { Unsubscribe(); }

// OnDisable may already have unsubscribed. A second call is harmless, since registry_ is then
// empty.
void ItemInfoPanelUI::OnDestroy() {
  Unsubscribe();
  // A removed panel is no longer the instance, so no one reaches through a dead one.
  instance_.Release(*this);
}

void ItemInfoPanelUI::Subscribe() {
  // Dropping the old subscription first means that repeated calls never leave two handlers
  // registered.
  Unsubscribe();
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  if (!registry) return;
  // Remembers the registry that issued the token, so Unsubscribe removes the handler from that one
  // even if Instance() has changed since.
  registry_ = registry;
  engine::Ref<ItemInfoPanelUI> self(this);
  lockToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool unlocked) {
    if (ItemInfoPanelUI* p = self.Get()) p->HandleFeatureLockStateChanged(id, unlocked);
  });
}

void ItemInfoPanelUI::Unsubscribe() {
  if (FeatureUnlockManager* registry = registry_.Get()) registry->OnFeatureLockStateChanged.Remove(lockToken_);
  registry_ = nullptr;
  lockToken_ = 0;
}

// Looks the manager up again whenever the stored handle is empty, so the panel also works with a
// manager that appears after Start. The result can still be null, and callers check it.
InventoryManager* ItemInfoPanelUI::Inventory() {
  if (!inventoryManager_) inventoryManager_ = InventoryManager::Instance();
  return inventoryManager_.Get();
}

// ================================================================ show and hide

void ItemInfoPanelUI::Show(InventoryItemInstance* instance, bool fromEquipmentSlot) {
  // Turns a raw pointer into shared ownership: first by asking FindOwned, then by comparing
  // addresses among the equipped items. If neither holds the item, owned stays null and the other
  // overload hides the panel.
  InventoryManager* inventory = Inventory();
  ItemPtr owned;
  if (inventory && instance) {
    owned = inventory->FindOwned(instance);
    if (!owned)
      for (const auto& [slot, worn] : inventory->equippedItems)
        if (worn.get() == instance) owned = worn;
  }
  Show(owned, fromEquipmentSlot);
}

// The order of steps matters. The item and the flag are stored before Populate and
// ConfigureEquipButton, because the stat comparison and the Equip or Unequip choice read the flag.
// The content is shown after it has been filled, so the previous item's data does not appear.
void ItemInfoPanelUI::Show(const ItemPtr& instance, bool fromEquipmentSlot) {
  if (!instance || !instance->itemTypeData || !Inventory()) {
    Hide();
    return;
  }
  ItemPtr keep = instance;  // Hide below must not drop the last owner while we work on it
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickSound();
  HidePanel();
  currentItemInstance = keep;
  openedFromEquipmentSlot = fromEquipmentSlot;
  wasExplicitlyShown = true;
  Populate(keep.get());
  ConfigureEquipButton(keep.get());
  if (engine::Button* drop = dropButton.Get()) {
    SetShown(drop, !fromEquipmentSlot && keep->itemTypeData->canBeDropped);
    UpdateDropButtonState();
  }
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->Notify_ItemInfoPanelOpened(keep->itemTypeData->itemID);
  if (panelContentRoot && panelContentRoot.Get() != &gameObject()) panelContentRoot->SetActive(true);
  // Sell and drop depend on the stored item, the flag and the feature locks, so they are evaluated
  // again once the new item is in place.
  UpdateAllButtonStates();
}

// Also gives up the panel's share in the item, which HidePanel does not do. Show uses HidePanel
// since it sets a new item right away.
void ItemInfoPanelUI::Hide() {
  currentItemInstance.reset();
  HidePanel();
}

void ItemInfoPanelUI::HidePanel() {
  if (panelContentRoot && panelContentRoot.Get() != &gameObject()) panelContentRoot->SetActive(false);
}

// A panel whose content root is its own object counts as not visible, because it is never switched
// by show and hide.
bool ItemInfoPanelUI::IsVisible() const {
  if (panelContentRoot && panelContentRoot.Get() != &gameObject()) return panelContentRoot->activeSelf();
  return false;
}

void ItemInfoPanelUI::ForceRefreshPanel() {
  if (!gameObject().activeInHierarchy()) return;
  if (!IsVisible() && panelContentRoot) panelContentRoot->SetActive(true);
}

// ================================================================ contents

engine::Color ItemInfoPanelUI::GetRarityColor(Rarity rarity) const {
  // The grey after the switch covers values outside the four named rarities.
  switch (rarity) {
    case Rarity::Common: return commonColor;
    case Rarity::Uncommon: return uncommonColor;
    case Rarity::Rare: return rareColor;
    case Rarity::Legendary: return legendaryColor;
  }
  return {0.5f, 0.5f, 0.5f, 1};
}

// Gives RRGGBBAA for a colour tag. Red 1, green 0, blue 0.2 and alpha 1 become FF0033FF, as 0.2 *
// 255 = 51 = 0x33. The clamp keeps each part at two digits when a channel lies outside 0 to 1.
std::string ItemInfoPanelUI::HexRGBA(engine::Color c) {
  auto byte = [](float v) { return std::clamp(engine::RoundToInt(v * 255.0f), 0, 255); };
  return engine::Format("{0:X2}{1:X2}{2:X2}{3:X2}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Decides by data, not by name: a consumable counts if it heals by percentage or restores a
// positive amount. A null instance gives false. Populate uses the result to pick the icon scale.
bool ItemInfoPanelUI::IsHealthPotion(const InventoryItemInstance* instance) {
  auto* c = instance ? dynamic_cast<const ConsumableData*>(instance->itemTypeData) : nullptr;
  return c && (c->usePercentageHealing || c->healthRestoreAmount > 0);
}

// Potions show their plain item name. Other items use the display name, and those that are neither
// consumables nor keys gain a suffix such as " +3" when enhanced. Instance and item data must not
// be null; Populate checks this.
std::string ItemInfoPanelUI::NameLine(const InventoryItemInstance* instance) const {
  const ItemData& d = *instance->itemTypeData;
  if (dynamic_cast<const PotionData*>(&d) || d.itemType == ItemType::Potion) return d.itemName;
  std::string name = instance->GetDisplayName();
  const int e = instance->EnhancementLevel;
  if (d.itemType != ItemType::Consumable && d.itemType != ItemType::Key && e > 0) name += " +" + std::to_string(e);
  return name;
}

std::string ItemInfoPanelUI::DescriptionBlock(const InventoryItemInstance* instance) const {
  const ItemData& d = *instance->itemTypeData;
  std::string text = "Level: " + std::to_string(instance->level) + "\n";
  text += "Rarity: <color=#" + HexRGBA(GetRarityColor(d.itemRarity)) + ">" + RarityName(d.itemRarity) + "</color>\n";
  // Consumables stop here because StatsBlock shows their description in the stats area; continuing
  // would print it twice.
  if (IsConsumableKind(d)) return text;
  if (!dynamic_cast<const KeyItemData*>(&d) && dynamic_cast<const EquipmentData*>(&d) && instance->EnhancementLevel > 0)
    text += "Enhancement: <color=#F1FF81>+" + std::to_string(instance->EnhancementLevel) + "</color>\n";
  text += "\n";
  text += d.description;
  return text;
}

// Builds one section for each non-empty affix list and skips None entries. A heading is written
// before its entries are looked at, so the text alone does not show whether a real affix was
// found; wroteAffix does, and StatsBlock discards the text when it is false.
std::string ItemInfoPanelUI::KeyAffixBlock(const InventoryItemInstance* instance, bool* wroteAffix) const {
  std::string text;
  bool wrote = false;
  if (!instance->positiveKeyAffixes.empty()) {
    text += "<color=green>Positive Affixes:</color>\n";
    bool any = false;
    for (PositiveKeyAffix a : instance->positiveKeyAffixes) {
      if (a == PositiveKeyAffix::None) continue;
      std::string description = KeyAffixDatabase::GetAffixInfo(a).description;
      text += "- " + (description.empty() ? std::string("Unknown Positive Affix") : description) + "\n";
      any = true;
    }
    // The blank line separates the two sections. If no negative section follows, TrimEnd removes
    // it.
    if (any) text += "\n";
    wrote = wrote || any;
  }
  if (!instance->negativeKeyAffixes.empty()) {
    text += "<color=red>Negative Affixes:</color>\n";
    for (NegativeKeyAffix a : instance->negativeKeyAffixes) {
      if (a == NegativeKeyAffix::None) continue;
      std::string description = KeyAffixDatabase::GetAffixInfo(a).description;
      text += "- " + (description.empty() ? std::string("Unknown Negative Affix") : description) + "\n";
      wrote = true;
    }
  }
  if (wroteAffix) *wroteAffix = wrote;
  return TrimEnd(text);
}

// Keys list affixes, consumables their description, and the rest effective stats. An empty result
// is meaningful: Populate then hides the stats text.
std::string ItemInfoPanelUI::StatsBlock(const InventoryItemInstance* instance) const {
  const ItemData& d = *instance->itemTypeData;
  if (dynamic_cast<const KeyItemData*>(&d)) {
    bool wrote = false;
    std::string text = KeyAffixBlock(instance, &wrote);
    return wrote ? text : std::string();
  }
  if (IsConsumableKind(d)) return TrimEnd(d.description);
  return GetFormattedEffectiveStatsText(instance);
}

// The tolerance is a millionth of the larger value, so near 100 a difference below 0.0001 counts
// as equal. The tiny lower bound is needed for 0 against 0, where the scaled tolerance is 0 and "0
// < 0" would be false.
bool ItemInfoPanelUI::Approximately(float a, float b) {
  const float scale = std::max(std::abs(a), std::abs(b));
  return std::abs(a - b) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

std::string ItemInfoPanelUI::GetFormattedEffectiveStatsText(const InventoryItemInstance* instance) const {
  if (!instance || !dynamic_cast<const EquipmentData*>(instance->itemTypeData)) return {};
  const StatMap stats = instance->GetEffectiveStats();
  StatMap compared;
  bool haveCompared = false;
  // An item opened from the inventory is compared with the one worn in the same slot. For an item
  // opened from its equipment slot there is nothing to compare.
  if (!openedFromEquipmentSlot)
    if (InventoryManager* inventory = InventoryManager::Instance())
      if (InventoryItemInstance* worn = inventory->GetEquippedItem(instance->itemTypeData->equipSlot)) {
        compared = worn->GetEffectiveStats();
        haveCompared = true;
      }
  // Sets both the order and the selection: a stat missing from this list, such as Luck, is not
  // printed even if the item has it.
  static constexpr StatType kOrder[] = {StatType::Damage,      StatType::Health,     StatType::Armor,
                                        StatType::Mana,        StatType::Stamina,    StatType::BlockChance,
                                        StatType::CritChance,  StatType::CritDamage, StatType::AttackSpeed,
                                        StatType::MovementSpeed};
  std::string text;
  for (StatType type : kOrder) {
    if (!stats.Has(type)) continue;
    const float v = stats.Get(type);
    const bool hasC = haveCompared && compared.Has(type);
    const float c = hasC ? compared.Get(type) : 0.0f;
    const bool alwaysListed = type == StatType::AttackSpeed || type == StatType::MovementSpeed;
    // Zero values are left out, with two exceptions: the two speeds, and a stat that is non-zero
    // on the worn item, where the loss should show.
    if (!alwaysListed && Approximately(v, 0) && (!hasC || Approximately(c, 0))) continue;
    std::string line = FormatStatName(type) + ": <color=" + GetStatColor(type) + ">" + FormatStatValue(type, v, false) +
                       "</color>";
    // The difference is new minus worn. Armor 12 against 9 gives "12" followed by a green "(+3)",
    // and 9 against 12 a red "(-3)". Equal values get no bracket.
    if (hasC && !Approximately(v - c, 0)) {
      const float d = v - c;
      line += std::string(d > 0 ? " <color=green>(" : " <color=red>(") + FormatStatValue(type, d, true) + ")</color>";
    }
    if (!text.empty()) text += "\n";
    text += line;
  }
  return TrimEnd(text);
}

// Puts a space before each capital and then cuts the leading one: "CritChance" becomes " Crit
// Chance" and then "Crit Chance". An unnamed stat shows its number, which has no capitals to
// split.
std::string ItemInfoPanelUI::FormatStatName(StatType type) {
  std::string name = StatName(type);
  if (name.empty()) name = std::to_string(static_cast<int>(type));
  std::string out;
  for (char ch : name) {
    if (std::isupper(static_cast<unsigned char>(ch))) out += ' ';
    out += ch;
  }
  size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : TrimEnd(out.substr(first));
}

// The signed formats have three parts, for positive, negative and zero values, so a zero carries
// no sign. Flat stats are rounded to whole numbers, and stats without a case of their own get one
// decimal.
std::string ItemInfoPanelUI::FormatStatValue(StatType type, float value, bool showSign) {
  switch (type) {
    case StatType::Health:
    case StatType::Mana:
    case StatType::Stamina:
    case StatType::Armor:
    case StatType::Damage: {
      const int whole = engine::RoundToInt(value);
      return showSign ? engine::FormatNumber(whole, "+0;-#0;0") : std::to_string(whole);
    }
    case StatType::BlockChance:
    case StatType::CritChance:
    case StatType::CritDamage:
      return (showSign ? engine::FormatNumber(value, "+0;-#0;0") : engine::FormatNumber(value, "0")) + "%";
    // Attack speed is stored as a fraction, unlike the chances above, which are already
    // percentages. A value of 0.15 prints as "+15%", with the sign whether or not showSign is set.
    case StatType::AttackSpeed:
      return engine::FormatNumber(value * 100.0f, "+0;-#0;0") + "%";
    default:
      return showSign ? engine::FormatNumber(value, "+0.0;-#0.0;0") : engine::FormatNumber(value, "0.0");
  }
}

// The strings go straight into a colour tag, so each needs its leading #. Stats without an entry
// are shown in white.
std::string ItemInfoPanelUI::GetStatColor(StatType type) {
  switch (type) {
    case StatType::Health: return "#FFFF00";
    case StatType::Mana: return "#87CEFA";
    case StatType::Stamina: return "#90EE90";
    case StatType::Armor: return "#C0C0C0";
    case StatType::BlockChance: return "#00FFFF";
    case StatType::Damage: return "#FF4500";
    case StatType::AttackSpeed: return "#9370DB";
    case StatType::CritChance: return "#FFA500";
    case StatType::CritDamage: return "#FF8C00";
    case StatType::MovementSpeed: return "#98FB98";
    default: return "#FFFFFF";
  }
}

// Prices the whole stack: 25 each with a quantity of 4 gives 100, and a quantity of 0 or less
// counts as 1. The product is formed in 64 bits and then clamped, so 2000000000 * 2 yields INT_MAX
// instead of overflowing. Missing data gives 0.
int ItemInfoPanelUI::SaleValue(const InventoryItemInstance* instance) {
  if (!instance || !instance->itemTypeData) return 0;
  const int64_t each = instance->itemTypeData->GetSellPrice(instance);
  const int64_t total = each * std::max(1, instance->quantity);
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

void ItemInfoPanelUI::Populate(const InventoryItemInstance* instance) {
  if (!instance || !instance->itemTypeData) return;
  const ItemData& d = *instance->itemTypeData;
  if (engine::Text* name = itemNameText.Get()) name->text = NameLine(instance);
  if (engine::Image* icon = itemIconImage.Get()) {
    icon->sprite = d.itemIcon;
    // Without a sprite the image would draw a plain square, so both icon and rarity background are
    // disabled.
    icon->SetEnabled(static_cast<bool>(d.itemIcon));
    const engine::Vector3 scale = d.itemType == ItemType::Key ? keyIconScale
                                  : (dynamic_cast<const PotionData*>(&d) || IsHealthPotion(instance)) ? potionIconScale
                                                                                                       : defaultIconScale;
    icon->transform().SetLocalScale(scale);
  }
  if (engine::Image* back = itemIconBackground.Get()) {
    back->color = GetRarityColor(d.itemRarity);
    back->SetEnabled(static_cast<bool>(d.itemIcon));
  }
  if (engine::Text* description = itemDescriptionText.Get()) description->text = DescriptionBlock(instance);
  if (engine::Text* stats = itemStatsText.Get()) {
    stats->text = StatsBlock(instance);
    stats->gameObject().SetActive(!stats->text.empty());
  }
  if (engine::Text* sell = sellButtonText.Get()) sell->text = std::to_string(SaleValue(instance));
}

// Picks label, face and visibility of the one action button. It needs openedFromEquipmentSlot to
// be current, so Show calls it after storing the flag.
void ItemInfoPanelUI::ConfigureEquipButton(const InventoryItemInstance* instance) {
  engine::Button* button = equipButton.Get();
  engine::Text* label = equipButtonText.Get();
  InventoryManager* inventory = Inventory();
  if (!button || !label || !inventory || !instance || !instance->itemTypeData) return;
  const ItemData& d = *instance->itemTypeData;
  const bool equipment = d.IsEquipment();
  // Equipment and consumables get the button, while tickets and keys do not, whatever their item
  // type says.
  const bool shown = (equipment || (!IsTicket(d) && IsConsumableKind(d))) && !dynamic_cast<const KeyItemData*>(&d);
  button->gameObject().SetActive(shown);
  if (!shown) return;
  engine::Image* face = equipButtonImage.Get();
  if (equipment) {
    const bool worn = openedFromEquipmentSlot || inventory->IsEquipped(instance);
    label->text = worn ? "Unequip" : "Equip";
    // A missing sprite leaves the current face in place. The Use case below falls back to the
    // equip sprite first.
    if (face && (worn ? unequipSprite : equipSprite)) face->sprite = worn ? unequipSprite : equipSprite;
    button->interactable = true;
  } else {
    label->text = "Use";
    button->interactable = true;
    if (face && (useSprite || equipSprite)) face->sprite = useSprite ? useSprite : equipSprite;
  }
}

// ================================================================ actions

void ItemInfoPanelUI::OnEquipButtonClicked() {
  // The local copy keeps the item and its data valid while the inventory calls run, even if one of
  // them hides the panel and clears currentItemInstance.
  ItemPtr item = currentItemInstance;
  InventoryManager* inventory = Inventory();
  if (!item || !item->itemTypeData || !inventory) return;
  const ItemData& d = *item->itemTypeData;
  if (dynamic_cast<const KeyItemData*>(&d)) return;
  if (!d.IsEquipment()) {
    // The panel closes only if the item was really used; a refused use leaves it open.
    if (IsConsumableKind(d) && !IsTicket(d) && inventory->UseConsumableItem(item.get())) Hide();
    return;
  }
  if (openedFromEquipmentSlot) {
    inventory->RequestUnequip(d.equipSlot);
    Hide();
    return;
  }
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, d.itemID);
  inventory->RequestEquipToggle(item.get());
  // The request may have closed the panel or switched it to another item. Only if the same item is
  // still current is it shown again, which flips the label between Equip and Unequip.
  if (currentItemInstance == item) Show(item, openedFromEquipmentSlot);
}

void ItemInfoPanelUI::OnSellButtonClicked() {
  ItemPtr item = currentItemInstance;
  InventoryManager* inventory = Inventory();
  if (!item || !item->itemTypeData || !inventory) return;
  // The price is taken before the removal, while the item and its quantity are still intact.
  const int price = SaleValue(item.get());
  // Only an unequipped entry sells; the payment and the removal reach storage together.
  if (price > 0 && inventory->FindOwned(item.get())) {
    // Lives until the end of this block, so it spans both the payment and the removal.
    VoziDAZ::DeferredSave oneSave;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCoinPickup();
    Vault::PlusGold(price);
    inventory->RequestPermanentRemoveItem(item.get());
  }
  // The panel closes even when nothing was sold, for example at a price of 0.
  Hide();
}

void ItemInfoPanelUI::OnDropButtonClicked() {
  ItemPtr item = currentItemInstance;
  InventoryManager* inventory = Inventory();
  if (!item || !item->itemTypeData) return;
  if (item->itemTypeData->canBeDropped) {
    if (inventory) inventory->RequestDropItem(item.get());
    Hide();
    return;
  }
  ConfirmDropPanelUI* confirm = ConfirmDropPanelUI::Instance();
  if (!confirm) return;
  // The dialog is answered later, when this panel may already be gone, so the callback holds a Ref
  // and checks it first.
  engine::Ref<ItemInfoPanelUI> self(this);
  confirm->ShowPanel(item, "The item <color=yellow>'" + item->GetDisplayName() +
                               "'</color> will be destroyed permanently.\nAre you sure?",
                     [self] {
                       ItemInfoPanelUI* panel = self.Get();
                       if (!panel) return;
                       if (InventoryManager* inv = panel->Inventory(); inv && panel->currentItemInstance)
                         inv->RequestPermanentRemoveItem(panel->currentItemInstance.get());
                       panel->Hide();
                     });
}

// ================================================================ gates

void ItemInfoPanelUI::UpdateAllButtonStates() {
  UpdateCloseButtonState();
  UpdateDropButtonState();
  UpdateSellButtonState();
}

void ItemInfoPanelUI::UpdateCloseButtonState() {
  engine::Button* close = closeButton.Get();
  if (!close) return;
  // Without a registry the panel can still be closed, as every other item window can.
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  close->interactable = !registry || registry->IsFeatureUnlocked(ItemInfoPanelCanCloseFeatureID);
}

void ItemInfoPanelUI::UpdateDropButtonState() {
  engine::Button* drop = dropButton.Get();
  if (!drop) return;
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  // Unlike the close button, drop treats a missing registry as locked. The null checks come before
  // the item data is read, so this can be called while no item is shown.
  const bool allowed = registry && registry->IsFeatureUnlocked(DropButtonFeatureID) && currentItemInstance &&
                       currentItemInstance->itemTypeData && currentItemInstance->itemTypeData->canBeDropped &&
                       !openedFromEquipmentSlot;
  drop->interactable = allowed;
  drop->gameObject().SetActive(allowed);
}

void ItemInfoPanelUI::UpdateSellButtonState() {
  engine::Button* sell = sellButton.Get();
  if (!sell) return;
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  const bool allowed = registry && registry->IsFeatureUnlocked(SellButtonFeatureID) && currentItemInstance &&
                       currentItemInstance->itemTypeData && !openedFromEquipmentSlot;
  sell->interactable = allowed;
  sell->gameObject().SetActive(allowed);
  // The price label is hidden separately when the value is 0 or less. OnSellButtonClicked applies
  // the same limit, so such an item brings no payment.
  if (engine::Text* text = sellButtonText.Get())
    text->gameObject().SetActive(allowed && SaleValue(currentItemInstance.get()) > 0);
}

// The flag is ignored because each update reads the registry again and combines the lock with the
// item's own conditions. An unlock alone must not show a button that the current item forbids.
// Other feature IDs are ignored.
void ItemInfoPanelUI::HandleFeatureLockStateChanged(const std::string& featureId, bool /*isUnlocked*/) {
  if (featureId == ItemInfoPanelCanCloseFeatureID) UpdateCloseButtonState();
  else if (featureId == DropButtonFeatureID) UpdateDropButtonState();
  else if (featureId == SellButtonFeatureID) UpdateSellButtonState();
}

}  // namespace game
