#pragma once

// MapAllUnitAnimations: advances the map's unit animations from the main
// thread in cycles. Animations are grouped by resource file and, for each
// cycle, by the act they play. Within an act group those that draw a
// shared mesh cost one advance (the others take its mesh and material);
// those with their own mesh are advanced one by one, at most 40 a frame.
//
// Rhythm, one UpdateAnimations pass after another: a rebuild pass (queued
// leaves, then joins, then the plan), short passes while less than 45 ms
// have gathered, then one cycle over as many frames as it needs, and a
// rebuild again. Each advance covers the time gathered since the last
// cycle, plus the frames the cycle has waited. The stopwatch reads the
// clock it is given.
//
// Groups and queues keep animations weakly: one whose owner let go is
// skipped and dropped. Threading: main thread only. REQUIRES: a running
// pass is stopped before its MapAllUnitAnimations goes.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "base/containers/hash_map.h"
#include "base/time/clock.h"
#include "game_utils/pooled_class_object.h"
#include "map/frame/map_stopwatch.h"
#include "platform/engine/routine.h"

class UnitAnimation;
namespace Platform::Engine {
class Material;
}
namespace Platform::Skeleton {
struct Mesh;
}

// The animations of one act in one cycle's plan. Pooled (a queue of free
// instances); the pool only serves new act groups, a planned one is
// dropped after its cycle.
class UpdateUnitAnimationsByAct final : public PooledClassObject {
 public:
  static constexpr int32_t kSelfMeshUpdatesPerFrame = 40;

  UpdateUnitAnimationsByAct() = default;

  static std::shared_ptr<UpdateUnitAnimationsByAct> Get();
  // Reset, then into the pool; nothing for null.
  static void Put(std::shared_ptr<UpdateUnitAnimationsByAct> group);
  // Empties the queue and forgets the shared mesh and material.
  void Reset();

  // Advances queued animations by `intervalTime` seconds: own-mesh ones
  // each; shared-mesh ones by the first that advances, the others taking
  // its mesh, then its material. True once the queue is empty; false right
  // after the 40th own-mesh advance of this call.
  bool UpdateOnce(float intervalTime);

  std::deque<std::weak_ptr<UnitAnimation>> updateAnimations;
  std::shared_ptr<Platform::Skeleton::Mesh> shareMesh;
  std::shared_ptr<Platform::Engine::Material> shareMaterial;

 private:
  void OnInit() override {}
  void OnRelease() override { Reset(); }
};

// One cycle's act groups of one file. Pooled like the act groups.
class SameResUpdateUnitAnimations final : public PooledClassObject {
 public:
  SameResUpdateUnitAnimations() = default;

  static std::shared_ptr<SameResUpdateUnitAnimations> Get();
  static void Put(std::shared_ptr<SameResUpdateUnitAnimations> plan);
  // Empties the act map (the act groups are not returned).
  void Reset() { allActAnimations.Clear(); }

  // The act group of `act`, taken from its pool when new to this file.
  UpdateUnitAnimationsByAct& ActGroup(const std::string& act);

  CommonLang::HashMap<std::string, std::shared_ptr<UpdateUnitAnimationsByAct>> allActAnimations;

 private:
  void OnInit() override {}
  void OnRelease() override { Reset(); }
};

// The animations of one resource file, by the animation's ID.
class UnitAnimationGroup {
 public:
  explicit UnitAnimationGroup(std::string name) : animationName(std::move(name)) {}

  // Enters `animation` under its ID unless that ID is present.
  void AppendAnimation(const std::shared_ptr<UnitAnimation>& animation);
  void RemoveAnimation(int32_t id);
  // Puts each present, valid, render-enabled animation at the end of the
  // act group of the act it plays; drops animations whose owner let go.
  void SetUpdateAnimations(SameResUpdateUnitAnimations& plan);

  std::string animationName;
  CommonLang::HashMap<int32_t, std::weak_ptr<UnitAnimation>> allAnimations;
};

class MapAllUnitAnimations {
 public:
  static constexpr int32_t kMinCycleMS = 45;

  explicit MapAllUnitAnimations(int32_t intervalMS, const CommonLang::Clock& clock = CommonLang::Clock::System());
  MapAllUnitAnimations(const MapAllUnitAnimations&) = delete;
  MapAllUnitAnimations& operator=(const MapAllUnitAnimations&) = delete;

  // Queue `animation`, when present and valid, to join, to leave its group
  // at the next rebuild.
  void AppendAnimation(const std::shared_ptr<UnitAnimation>& animation);
  void RemoveAnimation(const std::shared_ptr<UnitAnimation>& animation);
  // One pass (see above); may last several frames. An error ends the pass
  // (logged) and the next pass goes on from there.
  Platform::Engine::Routine UpdateAnimations();

  // Direct group changes, as a rebuild makes them: into the group of the
  // animation's ResName (made when missing), out of it by ID.
  void AppendAnimationToGroup(const std::shared_ptr<UnitAnimation>& animation);
  void RemoveAnimationToGroup(const std::shared_ptr<UnitAnimation>& animation);

  CommonLang::HashMap<std::string, std::shared_ptr<UnitAnimationGroup>> allRunningAnimations;
  std::deque<std::weak_ptr<UnitAnimation>> appendAnimations;
  std::deque<std::weak_ptr<UnitAnimation>> removeAnimations;
  CommonLang::HashMap<std::string, std::shared_ptr<SameResUpdateUnitAnimations>> allUpdateAnimations;
  std::deque<std::shared_ptr<UpdateUnitAnimationsByAct>> allUpdateActAnimations;
  bool isSetState = true;
  int32_t intervalMS;  // stored only
  MapStopwatch sw;
  int32_t passMS = 0;
  int32_t updateCount = 0;
  int32_t deltaMS = 0;  // stored only

 private:
  void RebuildPlan();
};
