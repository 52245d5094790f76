#pragma once

// The units of zone runs and the tick benchmark: a caster stands where it was placed and, while it lives,
// casts one spell at the nearest living unit of another side every cast
// interval (the first cast after a delay drawn from the zone's generator,
// so that casters do not all fire in the same tick). Its hit points come
// from its template; a hit takes what the rules' OnHit says, and a unit
// that drops below 1 dies (and stays, dead, where it stood).
//
// RunScene is an editor scene whose units are all casters.
//
// Threading: like any zone, a run scene and its units belong to the thread
// that steps it.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/editor/editor_scene.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
class LaunchSpell;
class TemplateManager;
}  // namespace CommonAI::Zone

namespace tolvane {

struct CasterSettings {
  int32_t spellID = 3001;
  int32_t castIntervalMS = 1000;
};

// The nearest active unit of another side than `self`; ties keep the
// first in the zone's unit order. Null when there is none.
CommonAI::Zone::Instance::InstanceUnit* NearestLivingFoe(const CommonAI::Zone::Instance::InstanceUnit& self);

// Made with InstanceUnit::Create<CasterUnit>(zone, info, name, force,
// level, settings).
class CasterUnit : public CommonAI::Zone::Instance::InstanceUnit {
 public:
  CasterUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
             const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name, uint8_t force,
             int32_t level, const CasterSettings& settings);

  int32_t Casts() const noexcept { return mCasts; }
  // The name, side, level and position, for the add event.
  CommonLang::Ref<CommonAI::Zone::SyncObjectInfo> GenSyncInfo(bool network) override;

  // Always seen, never invincible; a dead caster is no target.
  bool IsVisible() const override { return true; }
  bool IsInvincible() const override { return false; }
  bool IsAttackable() const override { return IsActive(); }
  bool doHitAttack(CommonAI::Zone::Instance::InstanceUnit& attacker,
                   CommonAI::Zone::Formula::AttackSource& source) override;

 protected:
  void onUpdate() override;
  void onAdded() override;

 private:

  CasterSettings mSettings;
  CommonLang::Ref<CommonAI::Zone::LaunchSpell> mLaunch;
  int32_t mUntilCastMS = 0;
  int32_t mCasts = 0;
};

class RunScene : public CommonAI::Zone::ZoneEditor::EditorScene {
 public:
  RunScene(CommonAI::Zone::TemplateManager* templates, CommonAI::Zone::Instance::InstanceZoneListener* listener,
           const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t randomSeed,
           const CasterSettings& settings);

  CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit> CreateUnit(
      const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name, uint8_t force,
      int32_t level) override;

  // Spells cast by the scene's casters so far (removed ones included).
  int32_t Casts() const noexcept { return mCasts; }
  void NoteCast() noexcept { ++mCasts; }

 private:
  CasterSettings mSettings;
  int32_t mCasts = 0;
};

// A run scene for `data`, with the scene's terrain set up (the zone itself
// sets up none). A seed of 0 takes one from the clock.
CommonLang::Ref<RunScene> MakeRunScene(CommonAI::Zone::TemplateManager& templates,
                                       CommonAI::Zone::Instance::InstanceZoneListener* listener,
                                       const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data,
                                       int32_t randomSeed, const CasterSettings& settings);

// Puts the scene's placed units and items into the zone through the scene's
// entry points, and binds its way points, regions and areas; returns the
// number of units in the zone afterwards.
int32_t PlaceSceneObjects(CommonAI::Zone::ZoneEditor::EditorScene& scene);

// Units in the zone that are not dead.
int32_t AliveUnitCount(CommonAI::Zone::Instance::InstanceZone& zone);

}  // namespace tolvane
