/*
 * Keeps a list of resource rows in step with ResourceManager and shows a description panel for one
 * resource at a time. Start finds the manager and database, subscribes to OnResourceChanged,
 * builds the rows at zero and then fills in the owned amounts; later a change event updates the
 * matching row or creates it. BuildRow only makes a row, and its callers add it to
 * resourceDisplays. OnDestroy ends the subscription.
 */
#include "game/items/UI/ResourceUIManager.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/ResourceManager.hpp"

namespace game {

namespace {
// Gives null when the child or its component is missing, so a row template may leave parts out.
template <class T>
T* Child(engine::GameObject& row, const char* name) {
  engine::Transform* t = row.transform().Find(name);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}
}  // namespace

void ResourceUIManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  if (resourcesPanel) resourcesPanel->SetActive(false);
}

void ResourceUIManager::Start() {
  resourceManager = ResourceManager::Instance();
  // There is nothing to show without the manager, so the component turns itself off before
  // subscribing or building.
  if (!resourceManager) {
    SetEnabled(false);
    return;
  }
  if (!resourceDatabase) resourceDatabase = resourceManager->ResourceDB();
  Subscribe();
  HideResourceDescription();
  if (engine::Button* close = closeDescriptionPanelButton.Get()) {
    close->onClick.RemoveAllListeners();
    engine::Ref<ResourceUIManager> self(this);
    close->onClick.AddListener([self] {
      if (ResourceUIManager* p = self.Get()) p->HideResourceDescription();
    });
  }
  InitializeUI();
  UpdateAllResourceDisplays();
}

void ResourceUIManager::OnDestroy() {
  Unsubscribe();
  instance_.Release(*this);
}

void ResourceUIManager::Subscribe() {
  // Dropping the old subscription first keeps a repeated call from handling each change twice.
  Unsubscribe();
  ResourceManager* manager = resourceManager.Get();
  if (!manager) return;
  subscribedTo_ = manager;
  engine::Ref<ResourceUIManager> self(this);
  changeToken_ = manager->OnResourceChanged.Add([self](ResourceType type, int amount) {
    if (ResourceUIManager* p = self.Get()) p->UpdateResourceDisplay(type, amount);
  });
}

// Removes the token from subscribedTo_, the manager that issued it, even if resourceManager has
// been reassigned since. A destroyed manager yields null and is skipped.
void ResourceUIManager::Unsubscribe() {
  if (ResourceManager* manager = subscribedTo_.Get()) manager->OnResourceChanged.Remove(changeToken_);
  subscribedTo_ = nullptr;
}

bool ResourceUIManager::IsPanelShown() const { return resourcesPanel && resourcesPanel->activeSelf(); }

void ResourceUIManager::ToggleResourcesPanel() {
  if (!resourcesPanel) return;
  const bool show = !resourcesPanel->activeSelf();
  resourcesPanel->SetActive(show);
  if (show) UpdateAllResourceDisplays();
}

// Rebuilds the rows on request and picks up the manager if it was missing before. Only in that
// case does it subscribe, since otherwise the subscription from Start stands.
void ResourceUIManager::ReinitializeResourceUI() {
  if (!resourceManager) {
    resourceManager = ResourceManager::Instance();
    if (!resourceManager) return;
    Subscribe();
  }
  if (!resourceDatabase) resourceDatabase = resourceManager->ResourceDB();
  InitializeUI();
  UpdateAllResourceDisplays();
}

// Instantiates and fills one row without listing it or setting an amount; nullopt means there was
// no template path, container or resulting object.
std::optional<ResourceUIManager::ResourceUIDisplay> ResourceUIManager::BuildRow(const ResourceData& data,
                                                                                 float backgroundAlpha) {
  engine::GameObject* container = resourceDisplayContainer.Get();
  if (resourceDisplayPrefab.empty() || !container) return std::nullopt;
  engine::GameObject* row = world().Instantiate(resourceDisplayPrefab, {}, 0, &container->transform());
  if (!row) return std::nullopt;
  row->name = "Resource_" + data.resourceName;
  ResourceUIDisplay display;
  display.resourceType = data.resourceType;
  display.displayObject = row;
  display.iconImage = Child<engine::Image>(*row, "Icon");
  // An entry without an icon keeps the template's own sprite and tint.
  if (engine::Image* icon = display.iconImage.Get(); icon && data.icon) {
    icon->sprite = data.icon;
    icon->color = engine::Color(1, 1, 1, 1);
  }
  engine::Image* back = row->GetComponent<engine::Image>();
  if (!back) back = Child<engine::Image>(*row, "Background");
  display.backgroundImage = back;
  if (back) {
    // Lightens the resource colour for the background: a channel of 0 becomes 0.3, 0.5 becomes
    // 0.65 and 1 stays 1; min caps anything brighter.
    const engine::Color c = data.resourceColor;
    back->color = engine::Color(std::min(c.r * 0.7f + 0.3f, 1.0f), std::min(c.g * 0.7f + 0.3f, 1.0f),
                                std::min(c.b * 0.7f + 0.3f, 1.0f), backgroundAlpha);
  }
  display.nameText = Child<engine::Text>(*row, "Name");
  if (engine::Text* name = display.nameText.Get()) name->text = data.resourceName;
  display.amountText = Child<engine::Text>(*row, "Amount");
  display.infoButton = Child<engine::Button>(*row, "InfoButton");
  if (engine::Button* info = display.infoButton.Get()) {
    info->onClick.RemoveAllListeners();
    engine::Ref<ResourceUIManager> self(this);
    // Copied by value so that the listener does not depend on the data reference later.
    const ResourceType type = data.resourceType;
    info->onClick.AddListener([self, type] {
      if (ResourceUIManager* p = self.Get()) p->ShowResourceDescription(type);
    });
  }
  return display;
}

void ResourceUIManager::InitializeUI() {
  // When a needed part is missing, or createDynamically is off, existing rows stay untouched.
  if (!createDynamically || !resourceDatabase || resourceDisplayPrefab.empty() || !resourceDisplayContainer) return;
  for (const ResourceUIDisplay& row : resourceDisplays)
    if (row.displayObject) world().Destroy(row.displayObject.Get());
  resourceDisplays.clear();
  for (const ResourceData* data : resourceDatabase->resources) {
    if (!data) continue;
    std::optional<ResourceUIDisplay> row = BuildRow(*data, 0.9f);
    if (!row) continue;
    // Rows begin at zero, hidden if hideEmptyResources is set; Start and ReinitializeResourceUI
    // both go on to UpdateAllResourceDisplays for the owned amounts.
    UpdateUI(*row, 0);
    if (hideEmptyResources && row->displayObject) row->displayObject->SetActive(false);
    resourceDisplays.push_back(*row);
  }
}

void ResourceUIManager::UpdateAllResourceDisplays() {
  ResourceManager* manager = resourceManager.Get();
  if (!manager) return;
  for (const ResourceUIDisplay& row : resourceDisplays) UpdateUI(row, manager->GetResource(row.resourceType));
}

void ResourceUIManager::UpdateUI(const ResourceUIDisplay& display, int amount) {
  if (!display.displayObject) return;
  if (engine::Text* text = display.amountText.Get()) text->text = std::to_string(amount);
  // With hideEmptyResources an amount of 3 shows the row and 0 hides it; without it the active
  // state is not touched.
  if (hideEmptyResources) display.displayObject->SetActive(amount > 0);
}

// Adds a single row outside InitializeUI, with a fainter background of alpha 0.4 against 0.9. The
// pointer leads into resourceDisplays, so use it before the list changes again; null means no row
// was made.
const ResourceUIManager::ResourceUIDisplay* ResourceUIManager::CreateResourceDisplay(const ResourceData& resourceData) {
  std::optional<ResourceUIDisplay> row = BuildRow(resourceData, 0.4f);
  if (!row) return nullptr;
  resourceDisplays.push_back(*row);
  return &resourceDisplays.back();
}

// Handles OnResourceChanged. The first row of the type is updated; if there is none and
// createDynamically is on, one is made from the database entry, so a resource without a row gets
// it on its next change.
void ResourceUIManager::UpdateResourceDisplay(ResourceType type, int amount) {
  for (const ResourceUIDisplay& row : resourceDisplays)
    if (row.resourceType == type) {
      UpdateUI(row, amount);
      return;
    }
  if (!createDynamically || !resourceDatabase) return;
  if (const ResourceData* data = resourceDatabase->GetResourceByType(type))
    if (const ResourceUIDisplay* row = CreateResourceDisplay(*data)) UpdateUI(*row, amount);
}

void ResourceUIManager::ShowResourceDescription(ResourceType type) {
  engine::Text* title = descriptionPanelTitleText.Get();
  engine::Text* content = descriptionPanelContentText.Get();
  // Needs both texts and the database; otherwise, or for a type without an entry, the panel keeps
  // its state and text.
  if (!resourceDescriptionPanel || !title || !content || !resourceDatabase) return;
  const ResourceData* data = resourceDatabase->GetResourceByType(type);
  if (!data) return;
  title->text = data->resourceName;
  content->text = data->description;
  resourceDescriptionPanel->SetActive(true);
}

void ResourceUIManager::HideResourceDescription() {
  if (resourceDescriptionPanel) resourceDescriptionPanel->SetActive(false);
}

}  // namespace game
