#pragma once
// A save store, the three fixed scenes (empty unless a test fills them) and a game manager with a
// small loading screen, built the way scenes build it: fields first, then the object is activated.
#include <functional>
#include <map>
#include <string>

#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "tests/game/core/CoreFakes.hpp"
#include "tests/game/core/SaveFixture.hpp"

class GameManagerFixture : public SaveFixture {
 protected:
  std::map<std::string, std::function<void(engine::World&)>> sceneContent;

  void SetUp() override {
    SaveFixture::SetUp();
    for (const char* name : {"Hub", "Battle", "MainMenu"}) {
      std::string scene = name;
      engine::SceneManager::Register(scene, [this, scene](engine::World& w) {
        if (auto it = sceneContent.find(scene); it != sceneContent.end() && it->second) it->second(w);
      });
    }
  }

  game::GameManager* MakeGameManager(bool withScreen = true) {
    engine::GameObject* go = world->CreateObject("GameManager");
    go->SetActive(false);
    auto* gm = go->AddComponent<game::GameManager>();
    if (withScreen) {
      auto* screen = engine::RectTransform::Create(*world, "LoadingScreen", &go->transform());
      screen->gameObject().AddComponent<engine::Canvas>();
      gm->loadingScreenCanvas = &screen->gameObject();
      gm->loadingImage = engine::RectTransform::Create(*world, "Picture", &screen->transform())
                             ->gameObject()
                             .AddComponent<engine::Image>();
      gm->loadingSlider = engine::RectTransform::Create(*world, "Bar", &screen->transform())
                              ->gameObject()
                              .AddComponent<engine::Slider>();
      gm->loadingText = engine::RectTransform::Create(*world, "Text", &screen->transform())
                            ->gameObject()
                            .AddComponent<engine::Text>();
      screen->gameObject().SetActive(false);  // the manager's creation step shows it
    }
    go->SetActive(true);
    return gm;
  }

  // A component that survives scene loads, as the run-long managers do.
  template <class T>
  T* MakePersistent(const std::string& name) {
    engine::GameObject* go = world->CreateObject(name);
    world->DontDestroyOnLoad(go);
    return go->AddComponent<T>();
  }

  // The start-up loader's outcome, without running it.
  void LoaderFinished() {
    StartLocal();
    game::VoziDAZLoader::isVoziDAZInitialized = true;
  }
};
