#pragma once

// UnitPlayActComp: looks up the configured battle action of a unit's named
// act. The lookup goes through IBattleActionLookup, a port the battle flow
// fills; while none is installed every lookup finds nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/component.h"

namespace CommonAI::Zone {
class UnitActionData;
}

class IBattleActionLookup {
 public:
  virtual ~IBattleActionLookup() = default;
  // The unit config's action named `skillName`; null when it has none.
  virtual std::shared_ptr<CommonAI::Zone::UnitActionData> GetUnitSkillActionBySkillName(
      int32_t editorCfgId, const std::string& skillName) = 0;

  // The installed port; null for none.
  static IBattleActionLookup* Current() noexcept;
  // Installs `lookup` (null: none); the caller keeps it alive.
  static void Install(IBattleActionLookup* lookup) noexcept;
};

class UnitPlayActComp : public Platform::Engine::Behaviour {
 public:
  static constexpr const char* kIdleAct = "Idle";
  static constexpr const char* kMoveAct = "Move";

  // Stores the three values; an empty name, "Idle" or "Move" looks nothing
  // up.
  void PlayAct(int32_t editorCfgId, const std::string& actName, bool isLoop);
  bool HasCfgAction() const noexcept { return actionData != nullptr; }

  int32_t EditorCfgId = 0;
  std::string ActName;
  bool IsLoopPlay = false;
  std::shared_ptr<CommonAI::Zone::UnitActionData> actionData;
};
