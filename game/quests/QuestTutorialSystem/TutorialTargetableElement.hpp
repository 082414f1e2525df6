#pragma once
// A screen element the tutorial can name: it registers under its tutorial id while enabled, so the
// pointer, the bubble, the spotlight and the highlight actions find it by id. A spotlight copy
// carries the flag `isClone` and never registers.
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace game {

class TutorialTargetableElement : public engine::UiBehaviour {
 public:
  engine::Ref<engine::GameObject> highlightGraphic;
  std::string tutorialID;
  std::string AssociatedItemID;
  bool isClone = false;

  // Gives `object` the tutorial id (adding the element when missing) and returns the element.
  static TutorialTargetableElement* Tag(engine::GameObject& object, const std::string& id);

  void SetHighlight(bool isActive);
  engine::RectTransform* Rect() const;

  std::unique_ptr<engine::UiBehaviour> Clone() const override {
    return std::make_unique<TutorialTargetableElement>(*this);
  }
  void RemapReferences(const engine::UiCloneMap& map) override { highlightGraphic = map.Map(highlightGraphic); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
