#pragma once

// The units of duels and of the unit benchmarks: a duellist is a plain
// engine unit (states, skills, buffs, triggers, the hit pipeline) with the
// least mind a fight needs. Each tick, before the unit's own tick, an idle
// duellist (or one chasing its foe) with a living foe (the nearest active
// unit of another side; ties keep the first in the zone's unit order)
// launches the first ready skill whose range reaches the foe through the
// skill book's launchSkill, its other skills before its default one.
// While its default skill does not reach the foe it walks towards it with
// a move state (renewed when the foe has moved away from the move's goal),
// so it closes in while its skills cool down. Without a foe it stands.
//
// DuelScene is an editor scene whose units are all duellists.
//
// Threading: like any zone, a duel scene and its units belong to the
// thread that steps it.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/editor/editor_scene.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace tolvane {

// Made with InstanceUnit::Create<DuelUnit>(zone, info, name, force, level).
class DuelUnit : public CommonAI::Zone::Instance::InstanceUnit {
 public:
  DuelUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
           const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
           uint8_t force, int32_t level);

  // Skill launches the skill book accepted.
  int32_t Launches() const noexcept { return mLaunches; }
  // The nearest active unit of another side; null when none.
  CommonAI::Zone::Instance::InstanceUnit* Foe() const;

 protected:
  void onUpdate() override;

 private:
  void Think();

  CommonLang::WeakRef<State> mChase;
  int32_t mLaunches = 0;
};

class DuelScene : public CommonAI::Zone::ZoneEditor::EditorScene {
 public:
  // A seed of 0 takes one from the clock. MakeDuelScene also sets up the
  // terrain.
  DuelScene(CommonAI::Zone::TemplateManager* templates,
            CommonAI::Zone::Instance::InstanceZoneListener* listener,
            const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t randomSeed);

  CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit> CreateUnit(
      const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
      uint8_t force, int32_t level) override;
};

// A duel scene for `data`, with the scene's terrain set up (the zone itself
// sets up none).
CommonLang::Ref<DuelScene> MakeDuelScene(
    CommonAI::Zone::TemplateManager& templates,
    CommonAI::Zone::Instance::InstanceZoneListener* listener,
    const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t randomSeed);

// 0, 1 or 2 (two or more): the number of sides with an active unit; `side`
// receives the side of the first such unit in the zone's unit order
// (unchanged when there is none).
int32_t SidesStanding(CommonAI::Zone::Instance::InstanceZone& zone, int32_t& side);

}  // namespace tolvane
