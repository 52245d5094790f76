#pragma once

// VerifyTemplateLoader: how the battle host makes sure the unit and skill
// templates of a formation are loaded before a verification run reads
// them. The battle data loader installs its on-demand loads here; until
// then both do nothing (the templates loaded at start-up are all there
// is).
//
// Threading: set while the battle data loads; called on the main thread.

#include <cstdint>
#include <functional>

struct VerifyTemplateLoader {
  static inline std::function<void(int32_t templateId)> LoadUnitInfo = [](int32_t) {};
  static inline std::function<void(int32_t templateId)> LoadSkill = [](int32_t) {};

  static void ResetForTests() {
    LoadUnitInfo = [](int32_t) {};
    LoadSkill = [](int32_t) {};
  }
};
