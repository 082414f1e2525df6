#pragma once
// The crafting-resource panel: one row per resource kind (icon, tinted background, name, count,
// info button) and a small description window. Lives for the run; it follows the counts through
// the resource manager's change event and is rebuilt each time the inventory window opens.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/ResourceType.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ResourceData;
class ResourceDatabase;
class ResourceManager;

class ResourceUIManager : public engine::Component {
 public:
  struct ResourceUIDisplay {
    ResourceType resourceType = ResourceType::Iron_Ore;
    engine::Ref<engine::GameObject> displayObject;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Button> infoButton;
  };

  static ResourceUIManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> resourcesPanel;
  engine::Ref<engine::GameObject> resourceDisplayContainer;
  // Template path of a row with children "Icon", "Background", "Amount", "Name", "InfoButton".
  std::string resourceDisplayPrefab;
  engine::Ref<engine::GameObject> resourceDescriptionPanel;
  engine::Ref<engine::Text> descriptionPanelTitleText;
  engine::Ref<engine::Text> descriptionPanelContentText;
  engine::Ref<engine::Button> closeDescriptionPanelButton;
  std::vector<ResourceUIDisplay> resourceDisplays;
  bool createDynamically = true;
  bool hideEmptyResources = false;
  engine::Ref<ResourceManager> resourceManager;
  const ResourceDatabase* resourceDatabase = nullptr;

  void ToggleResourcesPanel();
  void ReinitializeResourceUI();
  void InitializeUI();
  void UpdateAllResourceDisplays();
  void UpdateResourceDisplay(ResourceType type, int amount);
  void UpdateUI(const ResourceUIDisplay& display, int amount);
  // A row built on demand for a kind the rows do not hold yet (lighter background, never hidden).
  const ResourceUIDisplay* CreateResourceDisplay(const ResourceData& resourceData);
  void ShowResourceDescription(ResourceType type);
  void HideResourceDescription();
  bool IsPanelShown() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::optional<ResourceUIDisplay> BuildRow(const ResourceData& data, float backgroundAlpha);
  void Subscribe();
  void Unsubscribe();

  static inline FirstInstance<ResourceUIManager> instance_;
  engine::Ref<ResourceManager> subscribedTo_;
  engine::EventToken changeToken_ = 0;
};

}  // namespace game
