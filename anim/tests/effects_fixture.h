#pragma once

// A runtime with the effect components, a shared-asset component and an
// effect pool over a local folder holding the effect templates of
// testdata/anim/effects (as "Prefabs/Effect/Fx/<name>"), stepped by 1/32 s.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "anim/effects/client_effect_res_pool.h"
#include "base/tests/support/temp_dir.h"
#include "platform/engine/runtime.h"
#include "resources/game_used_res_comp.h"

namespace EffectsTesting {

inline constexpr float kStep = 1.0f / 32;
inline constexpr const char* kFxPath = "Prefabs/Effect/Fx";

class EffectWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps the clock by `seconds` in 1/32 s frames.
  void Run(float seconds);
  EffectCompHandle Play(const std::string& name, AnimationTypeEnum type, bool loop = false);
  int32_t TextureUses(const std::string& name) const;
  int32_t MaterialUses(const std::string& name) const;
  int32_t Uses(const std::string& fileName) const;
  bool Loaded(const std::string& fileName) const;
  bool Cached(const std::string& fileName) const;

  CommonLang::testing::TempDir mFolder;
  Platform::Engine::Runtime mRuntime;
  GameUsedResComp* mShared = nullptr;
  ClientEffectResPool* mPool = nullptr;
  Platform::Engine::Handle<Platform::Engine::Transform> mRoot;
};

}  // namespace EffectsTesting
