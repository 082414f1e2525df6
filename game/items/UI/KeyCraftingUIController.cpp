/*
 * Runs the window where the player picks a key tier and pays gold and resources for a key. Opening
 * the panel builds a button per tier the player's level allows and presses the first one; a press
 * stores the selected tier, which the cost labels, resource rows and craft button are then drawn
 * from. Crafting checks the price again, pays, adds the key to the inventory and redraws the
 * costs. Start must find its services and widgets before OpenPanel will do anything. The close
 * button follows a feature lock, through a subscription held while the component is enabled.
 */
#include "game/items/UI/KeyCraftingUIController.hpp"

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/NewItemPopupController.hpp"
#include "game/items/UI/RequiredResourceUI.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

void ClearChildren(engine::World& world, engine::GameObject* container) {
  if (!container) return;
  // The children are copied into a list first, because detaching one changes the collection that
  // the loop would be walking.
  std::vector<engine::GameObject*> old;
  for (engine::Transform* child : container->transform().children()) old.push_back(&child->gameObject());
  for (engine::GameObject* go : old) {
    // Hiding and detaching come before Destroy so that the container is already empty when new
    // entries are added, whether the object goes away at once or later.
    go->SetActive(false);
    go->transform().SetParent(nullptr, false);
    world.Destroy(go);
  }
}

engine::Text* LabelOf(engine::GameObject& button) {
  return button.GetComponentInChildren<engine::Text>(true);
}

}  // namespace

// Builds the tier list in asset order. A missing asset or a missing "tiers" array gives an empty
// list, so callers have to cope with no tiers at all.
std::vector<KeyTierData> KeyCraftingUIController::LoadTiers() {
  std::vector<KeyTierData> tiers;
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(TiersAsset);
  if (!json) return tiers;
  engine::DataReader top(*json, TiersAsset);
  const engine::OrderedJson* list = top.Array("tiers");
  if (!list) {
    top.Error("tiers", "missing; no key can be crafted");
    return tiers;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    engine::DataReader r = top.Child((*list)[i], "tier " + std::to_string(i));
    KeyTierData tier;
    tier.tierName = r.String("tierName");
    tier.minLevel = r.Int("minLevel", 1);
    tier.maxLevel = r.Int("maxLevel", 1);
    tier.goldCost = r.Int("goldCost", 0);
    tier.keyItemId = r.String("keyItemId");
    if (tier.maxLevel < tier.minLevel)
      r.Error("maxLevel", "is below minLevel " + std::to_string(tier.minLevel) + "; keys come at the minimum level");
    // A negative price would pass the gold check in Affordable whatever the player owns, so it is
    // reported and replaced by 0.
    if (tier.goldCost < 0) {
      r.Error("goldCost", "is negative; counted as 0");
      tier.goldCost = 0;
    }
    if (const engine::OrderedJson* needs = r.Array("requiredResources"))
      for (size_t k = 0; k < needs->size(); ++k) {
        engine::DataReader n = r.Child((*needs)[k], "tier " + std::to_string(i) + " resource " + std::to_string(k));
        RequiredResourceAmount need;
        need.resourceType = static_cast<ResourceType>(n.Enum("resourceType", 0, 12, 0));
        // Amounts are held at 0 or more, so -5 in the data becomes 0 and spending or refunding
        // never runs with a negative number.
        need.amount = std::max(0, n.Int("amount", 0));
        tier.requiredResources.push_back(need);
      }
    tiers.push_back(std::move(tier));
  }
  return tiers;
}

void KeyCraftingUIController::Awake() { instance_.Claim(*this, InstanceLife::Scene); }

void KeyCraftingUIController::Start() {
  if (!itemDatabase || !ResourceManager::Instance() || !InventoryManager::Instance() || !FeatureUnlockManager::Instance() ||
      !keyCraftingPanel || !tierButtonsContainer || tierButtonPrefab.empty() || !normalButtonSprite ||
      !selectedButtonSprite) {
    engine::Log::Warning("KeyCraftingUIController: a service or widget is missing; the key window stays off",
                         &gameObject());
    // Returning here leaves wired_ false, and OpenPanel tests that flag, so the window cannot be
    // opened half connected.
    SetEnabled(false);
    return;
  }
  // The listeners hold a Ref and resolve it on each click, so a button that outlives this
  // controller finds null and does nothing.
  engine::Ref<KeyCraftingUIController> self(this);
  if (engine::Button* b = craftKeyButton.Get())
    b->onClick.AddListener([self] {
      if (KeyCraftingUIController* k = self.Get()) k->AttemptCraftKey();
    });
  if (engine::Button* b = closeKeyCraftingButton.Get())
    b->onClick.AddListener([self] {
      if (KeyCraftingUIController* k = self.Get()) k->ClosePanel();
    });
  wired_ = true;
  keyCraftingPanel->SetActive(false);
  // Repeated after OnEnable because that earlier call changes nothing if the feature registry did
  // not exist yet.
  UpdateCloseButtonState();
}

void KeyCraftingUIController::OnEnable() {
  Subscribe();
  UpdateCloseButtonState();
}

void KeyCraftingUIController::OnDisable() { Unsubscribe(); }

void KeyCraftingUIController::OnDestroy() {
  Unsubscribe();
  // OnDisable leaves the open-window entry alone, so it is cleared here; otherwise a destroyed
  // controller would still be marked as open.
  OpenWindows::SetOpen(*this, false);
  instance_.Release(*this);
}

void KeyCraftingUIController::Subscribe() {
  // Dropping the previous subscription first means that calling this twice cannot leave two
  // handlers behind.
  Unsubscribe();
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  if (!registry) return;
  // The registry that issued the token is remembered, so Unsubscribe removes the token from that
  // same object and not from whatever Instance() returns later.
  registry_ = registry;
  engine::Ref<KeyCraftingUIController> self(this);
  lockToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool) {
    if (KeyCraftingUIController* k = self.Get(); k && id == KeyCraftingCanCloseFeatureID) k->UpdateCloseButtonState();
  });
}

void KeyCraftingUIController::Unsubscribe() {
  if (FeatureUnlockManager* registry = registry_.Get()) registry->OnFeatureLockStateChanged.Remove(lockToken_);
  registry_ = nullptr;
}

void KeyCraftingUIController::UpdateCloseButtonState() {
  engine::Button* close = closeKeyCraftingButton.Get();
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  if (close && registry) close->interactable = registry->IsFeatureUnlocked(KeyCraftingCanCloseFeatureID);
}

bool KeyCraftingUIController::IsOpen() const { return keyCraftingPanel && keyCraftingPanel->activeSelf(); }

void KeyCraftingUIController::OpenPanel() {
  if (!wired_ || !keyCraftingPanel) return;
  keyCraftingPanel->SetActive(true);
  OpenWindows::SetOpen(*this, true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
  // The buttons are rebuilt on every opening, since the player's level may have passed another
  // tier's minimum in the meantime.
  PopulateTierButtons();
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "KeyPanelOpened_Event");
  // With no tier on offer the selection is cleared and the labels fall back to their empty texts.
  // Otherwise the first button is pressed, so the initial choice takes the same path as a player's
  // click.
  if (spawnedTierButtons.empty() || !spawnedTierButtons.front()) {
    currentSelectedTier = nullptr;
    currentSelectedButton = nullptr;
    UpdateUIForSelectedTier();
  } else if (auto* first = spawnedTierButtons.front()->GetComponent<engine::Button>()) {
    first->Press();
  }
}

void KeyCraftingUIController::ClosePanel() {
  if (keyCraftingPanel) keyCraftingPanel->SetActive(false);
  OpenWindows::SetOpen(*this, false);
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, "KeyCraftingCloseButtonPressed_Event");
}

void KeyCraftingUIController::PopulateTierButtons() {
  engine::GameObject* container = tierButtonsContainer.Get();
  if (!container) return;
  ClearChildren(world(), container);
  spawnedTierButtons.clear();
  // The selection is dropped along with the buttons it referred to; SelectTierButton would
  // otherwise try to restore the sprite of a button that has been removed.
  currentSelectedTier = nullptr;
  currentSelectedButton = nullptr;
  const int level = CharacterControls::currentLevel;
  for (const KeyTierData& tier : availableKeyTiers) {
    // Only the lower bound filters. At level 12 a 1-10 tier is still offered, while one starting
    // at 15 is left out.
    if (tier.minLevel > level) continue;
    engine::GameObject* go = world().Instantiate(tierButtonPrefab, {}, 0, &container->transform());
    if (!go) continue;
    auto* button = go->GetComponent<engine::Button>();
    if (engine::Text* label = LabelOf(*go))
      label->text = tier.tierName + " (Lvl. " + std::to_string(tier.minLevel) + "-" + std::to_string(tier.maxLevel) + ")";
    if (auto* image = go->GetComponent<engine::Image>()) image->sprite = normalButtonSprite;
    if (button) {
      engine::Ref<KeyCraftingUIController> self(this);
      engine::Ref<engine::Button> ref(button);
      // This points into availableKeyTiers, and currentSelectedTier later takes the same pointer.
      // The list must not be changed or reallocated while these buttons or a selection exist;
      // repopulate after any change.
      const KeyTierData* chosen = &tier;
      button->onClick.AddListener([self, ref, chosen] {
        if (KeyCraftingUIController* k = self.Get()) k->SelectTierButton(ref.Get(), chosen);
      });
    }
    spawnedTierButtons.emplace_back(go);
  }
}

std::vector<std::string> KeyCraftingUIController::TierLabels() const {
  std::vector<std::string> out;
  for (const auto& b : spawnedTierButtons)
    if (b)
      if (engine::Text* label = LabelOf(*b)) out.push_back(label->text);
  return out;
}

void KeyCraftingUIController::SelectTierButton(engine::Button* selectedButton, const KeyTierData* selectedTier) {
  // The old button is reset before the new one is highlighted. In the reverse order, clicking the
  // selected button again would leave it with the normal sprite.
  if (engine::Button* old = currentSelectedButton.Get())
    if (auto* image = old->gameObject().GetComponent<engine::Image>()) image->sprite = normalButtonSprite;
  currentSelectedButton = selectedButton;
  currentSelectedTier = selectedTier;
  if (selectedButton)
    if (auto* image = selectedButton->gameObject().GetComponent<engine::Image>()) image->sprite = selectedButtonSprite;
  UpdateUIForSelectedTier();
}

// Accepts a null selection: the range reads "Level: N/A", the cost "-", the resource rows are
// emptied and the craft button is switched off.
void KeyCraftingUIController::UpdateUIForSelectedTier() {
  const KeyTierData* tier = currentSelectedTier;
  if (engine::Text* range = keyLevelRangeText.Get())
    range->text = tier ? "Level: " + std::to_string(tier->minLevel) + "-" + std::to_string(tier->maxLevel) : "Level: N/A";
  if (engine::Text* gold = keyCraftGoldCostText.Get()) gold->text = tier ? std::to_string(tier->goldCost) : "-";
  UpdateResourceDisplay();
  if (tier) UpdateCraftButtonState();
  else if (engine::Button* b = craftKeyButton.Get()) b->interactable = false;
}

void KeyCraftingUIController::UpdateResourceDisplay() {
  // Clearing comes before the checks below, so losing the selection also removes the previous
  // tier's rows.
  ClearChildren(world(), keyRequiredResourcesContainer.Get());
  spawnedResourceUIItems.clear();
  const KeyTierData* tier = currentSelectedTier;
  ResourceManager* resources = ResourceManager::Instance();
  engine::GameObject* container = keyRequiredResourcesContainer.Get();
  if (!tier || requiredResourcePrefab.empty() || !container || !resources) return;
  for (const RequiredResourceAmount& need : tier->requiredResources) {
    engine::GameObject* row = world().Instantiate(requiredResourcePrefab, {}, 0, &container->transform());
    if (!row) continue;
    auto* ui = row->GetComponent<RequiredResourceUI>();
    if (!ui) {
      world().Destroy(row);
      continue;
    }
    ui->Setup(need.resourceType, need.amount, resources->GetResource(need.resourceType));
    spawnedResourceUIItems.emplace_back(row);
  }
}

// True only if every listed resource is covered and the gold reaches the cost; exactly enough
// counts, so 100 gold pays for a cost of 100. Without a resource manager nothing is affordable.
bool KeyCraftingUIController::Affordable(const KeyTierData& tier) const {
  const ResourceManager* resources = ResourceManager::Instance();
  if (!resources) return false;
  for (const RequiredResourceAmount& need : tier.requiredResources)
    if (!resources->HasEnoughResource(need.resourceType, need.amount)) return false;
  return Vault::gold >= tier.goldCost;
}

void KeyCraftingUIController::UpdateCraftButtonState() {
  if (engine::Button* b = craftKeyButton.Get()) b->interactable = currentSelectedTier && Affordable(*currentSelectedTier);
}

void KeyCraftingUIController::AttemptCraftKey() {
  const KeyTierData* tier = currentSelectedTier;
  engine::Button* button = craftKeyButton.Get();
  ResourceManager* resources = ResourceManager::Instance();
  InventoryManager* inventory = InventoryManager::Instance();
  if (!tier || !button || !button->IsInteractable() || !itemDatabase || !resources || !inventory) return;
  // The button shows the state of its last refresh, and gold or resources may have changed since,
  // so the price is tested again right before paying.
  if (!Affordable(*tier)) {
    UpdateCraftButtonState();
    return;
  }
  // A tier without a usable key definition is refused before anything is paid or reported.
  const ItemData* definition = itemDatabase->GetItemByID(tier->keyItemId);
  if (!definition || (!dynamic_cast<const KeyItemData*>(definition) && definition->itemType != ItemType::Key)) {
    engine::Log::Warning("KeyCraftingUIController: tier '" + tier->tierName + "' names no key '" + tier->keyItemId +
                             "'; nothing crafted",
                         &gameObject());
    UpdateCraftButtonState();
    return;
  }
  InventoryItemInstance* key = nullptr;
  {
    // The payment and the new key reach storage in one save.
    VoziDAZ::DeferredSave oneSave;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
    Vault::MinusGold(tier->goldCost);
    if (QuestManager* quests = QuestManager::Instance())
      quests->UpdateObjectiveProgress(ObjectiveType::CraftItem, "craft_rift_key", 1);
    if (TutorialManager* tutorial = TutorialManager::Instance())
      tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "KeyCraft_Triggered");
    for (const RequiredResourceAmount& need : tier->requiredResources) resources->SpendResource(need.resourceType, need.amount);
    // The upper bound is exclusive, hence the + 1: a 5-10 tier rolls Range(5, 11), which gives 5
    // to 10. If the data has 10 as minimum and 5 as maximum, the inner max makes it Range(10, 11),
    // so the key is level 10.
    const int level = engine::Random::Range(tier->minLevel, std::max(tier->minLevel, tier->maxLevel) + 1);
    key = inventory->AddItem(definition, level, 1);
    // When the inventory returns no key, the same gold and resource amounts are handed back before
    // the deferred save's scope ends.
    if (!key) {
      Vault::PlusGold(tier->goldCost);
      for (const RequiredResourceAmount& need : tier->requiredResources) resources->AddResource(need.resourceType, need.amount);
    } else if (key->IsKey()) {
      // Upper bounds are exclusive here too: one or two positive affixes, and one to three
      // negative ones.
      const int positive = engine::Random::Range(1, 3);
      const int negative = engine::Random::Range(1, 4);
      key->hasKeyAffixes = true;
      key->GenerateKeyAffixes(positive, negative);
    }
  }
  if (key)
    if (NewItemPopupController* popup = NewItemPopupController::Instance()) popup->ShowNewItem(key);
  // Both are redrawn whether or not a key came out, since the stock was touched either way. If the
  // payment left too little for another key, the craft button goes off here.
  UpdateResourceDisplay();
  UpdateCraftButtonState();
}

}  // namespace game
