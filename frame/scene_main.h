#pragma once

// SceneMain: an empty world placeholder (a singleton component). Init
// marks it initialised; changing or disposing the world does nothing.
// Nothing in the client calls it.
//
// Threading: main thread only.

#include <cstdint>

#include "game_utils/mono_singleton_t.h"
#include "platform/engine/component_registry.h"

// Header only: the build takes a source named *_main.cpp for a program's
// entry point.

class SceneMain : public MonoSingletonT<SceneMain> {
 public:
  enum class SceneWorldEnum : int32_t { None = 0, Main = 1, Dungeon = 2 };

  SceneMain() = default;

  // Registers "SceneMain" ("Game.App.SceneMain").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<SceneMain, Platform::Engine::Behaviour>("SceneMain", "Game.App.SceneMain");
  }

  void Init() { init = true; }
  void ChangeWorld(SceneWorldEnum /*type*/) {}
  void DisposeWorld() {}

  SceneWorldEnum WorldType = SceneWorldEnum::None;
  bool init = false;
};
