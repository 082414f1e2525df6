#pragma once
// One talent button of the talent window, placed in a branch panel and naming its talent by id:
// icon, level text, the locked, maxed and selected overlays. It follows the talent manager's
// events and the window's selection.
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

struct TalentData;
class TalentManager;
class TalentUIManager;

class TalentButtonUI : public engine::Component {
 public:
  std::string talentID;
  engine::Ref<engine::Image> talentIconImage;
  engine::Ref<engine::Text> talentLevelText;
  engine::Ref<engine::GameObject> lockedOverlay;
  engine::Ref<engine::GameObject> maxLevelOverlay;
  engine::Ref<engine::GameObject> highlightOverlay;
  // Optional backdrop of the level text, shown exactly while the text is.
  engine::Ref<engine::GameObject> levelPlate;

  void RefreshVisuals();
  // The asset of talentID, looked up in the catalogue (none when unknown).
  const TalentData* GetTalentData();
  void OnButtonClicked();
  engine::Button* button() const { return _button.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  void ClearVisuals();
  bool IsAvailable(const TalentData& talent, int level) const;

  engine::Ref<TalentUIManager> _talentUIManager;
  engine::Ref<TalentManager> _talentManager;
  engine::Ref<engine::Button> _button;
  engine::EventToken clickToken_ = 0;
  engine::EventToken upgradedToken_ = 0, pointsToken_ = 0, initializedToken_ = 0, selectionToken_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
