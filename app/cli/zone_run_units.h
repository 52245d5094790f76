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
#include <utility>
#include <vector>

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
// first in the zone's unit order. Null when there is none. A run scene
// answers from its FoeIndex, any other zone by WalkNearestLivingFoe.
CommonAI::Zone::Instance::InstanceUnit* NearestLivingFoe(const CommonAI::Zone::Instance::InstanceUnit& self);
// The same by a walk over every unit of the zone.
CommonAI::Zone::Instance::InstanceUnit* WalkNearestLivingFoe(const CommonAI::Zone::Instance::InstanceUnit& self);

// The same answers as NearestLivingFoe, found in a tree per side in place
// of a walk over every unit: a scene of n casters asks n/30 times a tick,
// so the walk made the tick grow with n squared. The trees are built from
// the zone's units, places and sides, checked against them once a tick
// and whenever a unit comes or goes, and rebuilt when they differ; a
// unit that moves within a tick after the check is not seen there until
// the next one (casters never move). Dead units stay in the trees and are
// passed over, since a unit brought back to life is a target again.
class FoeIndex {
 public:
  CommonAI::Zone::Instance::InstanceUnit* Nearest(const CommonAI::Zone::Instance::InstanceUnit& self);
  // The next question rebuilds the trees.
  void Forget() noexcept { mZone = nullptr; }
  // `unit` left the zone: it leaves the trees where it stands, so a death
  // costs no rebuild (the rest of the zone's unit order is kept).
  void Remove(const CommonAI::Zone::Instance::InstanceUnit& unit);
  // Times the trees were built, for tests.
  int32_t Builds() const noexcept { return mBuilds; }

 private:
  struct Point {
    float x;
    float y;
    int32_t order;  // index in the zone's unit order: ties go to the lowest
    CommonAI::Zone::Instance::InstanceUnit* unit;  // null once removed
  };
  struct Node {
    float minX, minY, maxX, maxY;
    int32_t begin, end;   // points of this node
    int32_t left, right;  // children; -1 for a leaf
  };
  struct Tree {
    uint8_t force = 0;
    std::vector<Point> points;
    std::vector<Node> nodes;
  };
  struct Best {
    CommonAI::Zone::Instance::InstanceUnit* unit = nullptr;
    float distance;
    int32_t order = 0;
  };

  bool Current(CommonAI::Zone::Instance::InstanceZone& zone);
  void Build(CommonAI::Zone::Instance::InstanceZone& zone);
  static int32_t BuildNode(Tree& tree, int32_t begin, int32_t end);
  static void Search(const Tree& tree, int32_t node, const CommonAI::Zone::Instance::InstanceUnit& self, Best& best);

  // The units as the trees saw them, in the zone's order; the references
  // keep a unit removed since then alive until the next check.
  std::vector<CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit>> mUnits;
  // Each unit's order at the build, and where that order's point lies
  // (tree, point), or -1 when it has none.
  std::vector<int32_t> mOrders;
  std::vector<std::pair<int32_t, int32_t>> mPointOf;
  // Removed units, kept alive until the next check.
  std::vector<CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit>> mLetGo;
  struct Place {
    uint32_t x;  // bits of the position, so that a NaN compares equal
    uint32_t y;
    uint8_t force;
    bool operator==(const Place&) const = default;
  };
  static Place PlaceOf(const CommonAI::Zone::Instance::InstanceUnit& unit);
  std::vector<Place> mPlaces;
  std::vector<Tree> mTrees;
  const CommonAI::Zone::Instance::InstanceZone* mZone = nullptr;
  uint64_t mCheckedTick = 0;
  bool mChecked = false;
  int32_t mBuilds = 0;
};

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
  FoeIndex& Foes() noexcept { return mFoes; }

 private:
  CasterSettings mSettings;
  int32_t mCasts = 0;
  FoeIndex mFoes;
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
