#pragma once

// Main: the start scene's component that makes the script environment the
// scene's later parts load from (the home map's movie reads it through
// `instance`) and adds the chat component to its object.
//
// Threading: main thread only.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class LuaEnvManager;

class Main : public Platform::Engine::Behaviour {
 public:
  static inline Platform::Engine::Handle<Main> instance;

  std::shared_ptr<::LuaEnvManager> LuaEnvManager;

  ~Main() override;

 protected:
  void Awake() override;
  void Start() override;
};
