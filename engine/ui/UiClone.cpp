/*
 * Copies a subtree in two passes. CopyObject walks the objects depth first, creating each copy and
 * recording every original with its copy in the map. References are redirected only after the
 * whole walk, because a component may point to an object that is copied later. The root stays
 * inactive until both passes are done.
 */
#include "engine/ui/UiClone.hpp"

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

namespace {

void CopyObject(const GameObject& from, GameObject& to, UiCloneMap& map, std::vector<UiBehaviour*>& cloned,
                std::set<std::string>& skipped) {
  map.Add(&from, &to);
  to.tag = from.tag;
  to.layer = from.layer;
  to.transform().SetLocalPosition(from.transform().localPosition());
  to.transform().SetLocalRotation(from.transform().localRotation());
  to.transform().SetLocalScale(from.transform().localScale());
  for (auto& c : from.components()) {
    auto* ui = dynamic_cast<const UiBehaviour*>(c.get());
    if (!ui) {
      std::string kind = typeid(*c).name();
      // insert succeeds once per kind, so a kind is logged once per Instantiate call, however many
      // objects carry it.
      if (skipped.insert(kind).second)
        Log::Info("UiClone: a component of kind " + kind + " on '" + from.name +
                  "' is not a UI component and is not copied");
      continue;
    }
    std::unique_ptr<UiBehaviour> copy = ui->Clone();
    if (!copy) continue;
    // The copy constructor leaves out the lifecycle flags, so the enabled state is carried over by
    // hand.
    copy->SetEnabled(ui->enabled());
    // Ownership passes to the object below; the plain pointer is kept for the map and the second
    // pass.
    UiBehaviour* raw = copy.get();
    to.AddComponent(std::unique_ptr<Component>(copy.release()));
    map.Add(ui, raw);
    cloned.push_back(raw);
  }
  for (Transform* child : from.transform().children()) {
    const GameObject& c = child->gameObject();
    if (c.IsDestroyed()) continue;
    GameObject* childCopy = to.world().CreateObject(c.name, &to.transform());
    childCopy->SetActive(c.activeSelf());
    CopyObject(c, *childCopy, map, cloned, skipped);
  }
}

}  // namespace

GameObject* UiClone::Instantiate(GameObject& original, Transform* parent, bool startInactive) {
  World& world = original.world();
  GameObject* root = world.CreateObject(original.name, parent);
  // Must come before any component is added, so none of them starts with references to the
  // originals.
  root->SetActive(false);
  UiCloneMap map;
  std::vector<UiBehaviour*> cloned;
  std::set<std::string> skipped;
  CopyObject(original, *root, map, cloned, skipped);
  for (UiBehaviour* c : cloned) c->RemapReferences(map);
  if (!startInactive) root->SetActive(original.activeSelf());
  return root;
}

}  // namespace engine
