#pragma once
// The first scene's start-up loader: starts the save store, waits for it and for the inventory
// manager, applies the loaded record to the managers in a fixed order, gives a new player the
// starter kit, and saves when the app is paused or closed.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"

namespace game {

class VoziDAZLoader : public engine::Component {
 public:
  // True from the loader's start until the loaded data is applied (or loading is given up); the
  // save store refuses every save meanwhile.
  static inline bool isLoadingData = false;
  // True once the store is loaded and the inventory manager exists.
  static inline bool isVoziDAZInitialized = false;
  static constexpr float kStoreTimeoutSeconds = 15.0f;  // real time

  bool enableCloudSave = true;
  // The status line: the latest text, also raised for a text widget to show.
  std::string statusText;
  engine::Event<const std::string&> onStatusText;
  engine::Event<> onInitializationCompleteEvent;
  bool initializationLogicExecuted = false;

  static void Reset() {
    isLoadingData = false;
    isVoziDAZInitialized = false;
  }
  static inline const engine::StaticState resetsWith_{&Reset};

  void ExecutePostInitializationLogic();
  void GrantStartingEquipment();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadingRoutine();
  void ShowStatus(const std::string& text);
  void SaveOnPauseOrQuit();

  engine::EventToken pauseToken_ = 0, quitToken_ = 0;
};

}  // namespace game
