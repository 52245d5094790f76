#pragma once

// EditorScene: the zone made for one scene of the editor's data. It keeps
// the scene it was built for, takes its unit limit from it, lets the
// scene's property block prepare it once, and offers one entry point per
// kind of placed object through which whoever fills the zone puts the
// scene's content in. The engine itself calls none of the entry points;
// game scenes derive from this class and replace the ones they need (the
// region, way point, decoration and area hooks do nothing here).
//
// It also answers the editor's questions for a test play: which start
// region and which test unit to use.
//
// Threading: like every zone, it belongs to the thread that steps it.

#include <cstdint>

#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/random.h"
#include "zone/instance/instance_zone.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class UnitInfo;
}
namespace CommonAI::Zone::Instance {
class IGuardUnit;
class InstanceFlag;
}  // namespace CommonAI::Zone::Instance
namespace CommonAI::Zone::ZoneEditor::EventTrigger {
class ZoneEventTriggerCollection;
}

namespace CommonAI::Zone::ZoneEditor {

class SceneData;
class SceneObjectData;
class UnitData;
class ItemData;
class RegionData;
class PointData;
class DecorationData;
class AreaData;
class PlayerStartAbilityData;

class EditorScene : public Instance::InstanceZone {
  CL_REFLECT(EditorScene)
 public:
  // Sends a guard on its way from its start flag once the guard becomes
  // active: AttackTo the flag when the flag is a way point, else AttackTo
  // none. It listens to the zone's activation notices for that one unit
  // until it is destroyed, and must not outlive the zone. The engine
  // itself makes none.
  class StartPointTrigger {
   public:
    StartPointTrigger(Instance::InstanceUnit& unit, Instance::IGuardUnit& guard,
                      CommonLang::Ref<Instance::InstanceFlag> start);
    ~StartPointTrigger();
    StartPointTrigger(const StartPointTrigger&) = delete;
    StartPointTrigger& operator=(const StartPointTrigger&) = delete;

    const CommonLang::Ref<Instance::InstanceFlag>& Start() const noexcept { return mStart; }

   private:
    Instance::InstanceZone* mZone;
    Instance::InstanceUnit* mUnit;
    Instance::IGuardUnit* mGuard;
    CommonLang::Ref<Instance::InstanceFlag> mStart;
    uint64_t mToken;
  };

  // The zone's constructor with the scene's MaxUnit as the unit limit,
  // then the scene's property block (when it has one) prepares the zone.
  // A null scene throws ArgumentNullException.
  EditorScene(TemplateManager* templates, Instance::InstanceZoneListener* listener,
              const CommonLang::Ref<SceneData>& data, int32_t spaceDiv, int32_t randomSeed);
  ~EditorScene() override;

  // The scene this zone was built for; null once disposed.
  const CommonLang::Ref<SceneData>& Data() const noexcept { return mSceneData; }

  // The scene's running event scripts, when an owner set them; disposed
  // with the zone.
  EventTrigger::ZoneEventTriggerCollection* ZoneEvents() const noexcept {
    return mZoneEvents.get();
  }
  void SetZoneEvents(CommonLang::Ref<EventTrigger::ZoneEventTriggerCollection> events);

  // Re-targets the zone at a scene: the zone's Set with the scene's
  // MaxUnit, then Data is `data`. The property block is not called again.
  // A null scene throws ArgumentNullException.
  virtual void Set(TemplateManager* templates, Instance::InstanceZoneListener* listener,
                   const CommonLang::Ref<SceneData>& data, int32_t spaceDiv, int32_t randomSeed);

  // The zone's tick.
  void Update(int32_t intervalMS) override;
  // Counts the report frame (see SetFrameScale), then the zone's report
  // tick.
  void UpdateReport(int32_t intervalMS) override;

  // Returns `scene` unchanged; game scenes may adjust a scene to a level.
  virtual CommonLang::Ref<SceneData> SyncSceneLevel(const CommonLang::Ref<SceneData>& scene);

  // Frame counting of report runs: with scale S, report frame n (counted
  // from 1) is a logic frame when n mod S is 1 (so a scale of 1 marks
  // none); a scale of 0 compares n itself, so only frame 1 is marked.
  // Only stored; nothing reads it.
  void SetFrameScale(int32_t frameScale) noexcept { mFrameScale = frameScale; }
  int32_t FrameScale() const noexcept { return mFrameScale; }
  int32_t Frame() const noexcept { return mFrame; }
  bool IsLogicFrame() const noexcept { return mIsLogicFrame; }

  // Copies text attributes "key = value" onto `entity`: each text is split
  // at '='; with at least two parts, the trimmed first part gets the
  // trimmed second part as a text (later parts are dropped). Texts without
  // '=' (and null texts) are skipped; a null array does nothing.
  static void BindAttributes(const CommonLang::Ref<CommonLang::Array<CommonLang::Str>>& attributes,
                             Instance::GameEntity& entity);

  // Entry points for the scene's content. A record whose template is
  // unknown, or that the zone refuses, adds nothing.
  virtual void AddEditUnit(const CommonLang::Ref<UnitData>& data);
  virtual void AddEditItem(const CommonLang::Ref<ItemData>& data);
  virtual void AddEditRegion(const CommonLang::Ref<RegionData>& data);
  virtual void AddEditPoint(const CommonLang::Ref<PointData>& data);
  virtual void AddEditDecoration(const CommonLang::Ref<DecorationData>& data);
  virtual void AddEditArea(const CommonLang::Ref<AreaData>& data);
  // A way point, region or area record goes to its Init hook; anything
  // else (and null) does nothing.
  virtual void BindEditAbility(const CommonLang::Ref<SceneObjectData>& data);
  virtual void InitEditPoint(const CommonLang::Ref<PointData>& data);
  virtual void InitEditRegion(const CommonLang::Ref<RegionData>& data);
  virtual void InitEditArea(const CommonLang::Ref<AreaData>& data);

  // The first start region of the scene (after shuffling the start regions
  // with `random` when one is given), with its first player start in
  // `start`; null and a null start when the scene has none.
  CommonLang::Ref<RegionData> TryGetTestRegion(CommonLang::Ref<PlayerStartAbilityData>& start,
                                               CommonLang::Random* random);
  // The test unit of the first start region (in the same order) whose
  // test actor the catalogue knows: a player-type copy of that template.
  bool TryGetTestTemplate(CommonLang::Ref<UnitInfo>& info,
                          CommonLang::Ref<PlayerStartAbilityData>& start, CommonLang::Random* random);
  // The test unit of one start region.
  bool TryGetTestTemplate(const RegionData& startRegion, CommonLang::Ref<UnitInfo>& info,
                          CommonLang::Ref<PlayerStartAbilityData>& start);

 protected:
  // The zone's tear-down, then the scene and the event scripts are let go.
  void Disposing() override;
  // One more frame, without the report tick's logic-frame marking; game
  // scenes count their own ticks with it.
  void AddFrame() noexcept { ++mFrame; }


 private:
  void CountReportFrame() noexcept;
  // The shuffled (when `random` is given) start regions of the scene.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<RegionData>>> StartRegions(
      CommonLang::Random* random) const;

  CommonLang::Ref<SceneData> mSceneData;
  CommonLang::Ref<EventTrigger::ZoneEventTriggerCollection> mZoneEvents;
  int32_t mFrameScale = 1;
  int32_t mFrame = 0;
  bool mIsLogicFrame = false;
};

}  // namespace CommonAI::Zone::ZoneEditor
