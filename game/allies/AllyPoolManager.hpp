#pragma once
// Per ally type, a queue of inactive ally objects made from a template. Shortly after the scene
// starts one object of every type is dressed once in its class look, so the sprite builder's cache
// holds every class's pictures before the first summon. An ally object carrying PoolableAlly is
// switched off and handed back here at the end of its life instead of being removed.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

struct PoolInfo {
  std::string allyType;
  std::string prefab;  // template path
  int initialSize = 0;
};

class AllyPoolManager : public engine::Component {
 public:
  static AllyPoolManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  std::vector<PoolInfo> poolSettings;
  std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> pools;
  std::map<std::string, std::string> prefabMap;

  engine::GameObject* GetAlly(const std::string& allyType);
  void ReturnAlly(engine::GameObject* allyObject, const std::string& allyType);
  engine::GameObject* CreateNewAlly(const std::string& allyType, const std::string& prefab);
  // The types dressed once so far.
  const std::set<std::string>& PreparedTypes() const { return prepared_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Prepare();
  static inline FirstInstance<AllyPoolManager> instance_;
  std::set<std::string> prepared_;
};

// Marks an ally object as the pool's.
class PoolableAlly : public engine::Component {
 public:
  std::string allyType;
  bool isReturningToPool = false;

  void ReturnToPool();

 protected:
  void OnEnable() override;
};

}  // namespace game
