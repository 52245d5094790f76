#pragma once

// HomeBaseUnitObj: the view of a script-driven unit walking the home map's
// logic grid (3 x 3 logic cells a map cell). It holds the unit's skeletal
// animation, its home map view and its position component, and carries
// effects bound to the unit's bones.
//
// HomeUnitObjPosComp walks the unit from logic point to logic point: every
// segment lasts the configured time whatever its length, the unit faces
// left or right by the direction, and the drawn position follows the
// computed one through critically damped smoothing (0.1 s). A unit that
// is not active (object inactive or the map in the background) jumps
// straight to each queued point instead.
//
// HomeUnitObjMoveRouteComp feeds a route into the position component, one
// point per step time, and stops early when the script's check says so.
//
// The map view is reached through IHomeUnitHost; the host outlives its
// units.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

class HomeMapBlockComp;
class HomeUnitObjPosComp;
class IClientEffectComp;
class UnitAnimation;

// What a home unit view needs of the home map view.
class IHomeUnitHost {
 public:
  virtual ~IHomeUnitHost() = default;
  // The home logic grid; null before the map is set up.
  virtual HomeMapBlockComp* HomeBlockComp() const = 0;
  // False while the map view is in the background.
  virtual bool IsForeground() const = 0;
  // The unit's day-night colouring ends.
  virtual void RemoveUnitDayNight(int64_t /*unitId*/) {}
  // The map view takes the unit's skeletal animation back.
  virtual void DestroyUnitAnimation(const std::shared_ptr<UnitAnimation>& /*animation*/) {}
};

// The engine's frame time the home units step by; 0 without a running
// engine.
float HomeUnitFrameTime();

class HomeBaseUnitObj : public LifecycleComp {
 public:
  using Vector3 = Platform::Engine::Vector3;

  IHomeUnitHost* MapObject() const noexcept { return mapObject; }
  void MapObject(IHomeUnitHost* host) noexcept { mapObject = host; }
  float BaseScaleValue() const noexcept { return baseScaleValue; }
  void BaseScaleValue(float value) noexcept { baseScaleValue = value; }
  const std::shared_ptr<::UnitAnimation>& UnitAnimation() const noexcept { return unitAnimation; }
  void UnitAnimation(std::shared_ptr<::UnitAnimation> animation) { unitAnimation = std::move(animation); }
  int64_t UnitID() const noexcept { return unitID; }
  void UnitID(int64_t id) noexcept { unitID = id; }

  // Made on first use on this object; null once destroyed.
  HomeUnitObjPosComp* PosComp();
  HomeMapBlockComp* BlockComp() const;
  // The object is active and the map view in the foreground.
  bool IsActive() const;

  virtual void StopMove() {}
  virtual void MoveComplete() {}
  virtual void OnPlayMoveAct();
  virtual void OnPlayIdleAct();
  virtual void FaceTo(const Vector3& position);
  // Makes the effect follow `boneName` of the unit's skeleton at `offset`;
  // nothing for a destroyed effect or a unit without a skeleton.
  virtual void BindBoneEffect(IClientEffectComp* effectComp, int32_t effectInsId, const std::string& boneName,
                              const Vector3& offset);
  virtual void RemoveBindEffect(int32_t instanceId);

  size_t BindEffectCount() const noexcept { return bindEffects == nullptr ? 0 : bindEffects->size(); }

 protected:
  void OnRemoved() override;

  bool selfDestroy = false;

 private:
  Platform::Engine::Handle<HomeUnitObjPosComp> posComp;
  IHomeUnitHost* mapObject = nullptr;
  float baseScaleValue = 0;
  std::shared_ptr<::UnitAnimation> unitAnimation;
  int64_t unitID = 0;
  std::unique_ptr<std::map<int32_t, Platform::Engine::Handle<IClientEffectComp>>> bindEffects;
};

class HomeUnitObjPosComp : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;

  static constexpr float kSmoothTime = 0.1f;
  // Where a logic point outside the map lies.
  static constexpr float kOutside = -999.0f;

  // 0 right, 1 left, 2 straight up, 3 straight down.
  static int32_t GetForce(float direction) noexcept;

  IHomeUnitHost* MapObject() const;
  HomeMapBlockComp* BlockComp() const;
  bool IsMove() const noexcept { return isMove; }
  bool IsDestroy() const noexcept { return isDestroy; }
  int32_t CurLogicPoint() const noexcept { return curLogicPoint; }
  int32_t MoveToLogicPoint() const noexcept { return moveToLogicPoint; }
  int32_t StopLogicPoint() const noexcept { return stopLogicPoint; }
  void StopLogicPoint(int32_t point) noexcept { stopLogicPoint = point; }
  const Vector3& CurPos() const noexcept { return curPos; }
  int32_t FaceToValue() const noexcept { return faceTo; }
  size_t QueuedCount() const noexcept { return logicRoute.size(); }

  void SetUnitObj(HomeBaseUnitObj* unitObj);
  void SetMoveCfgUseTime(float seconds) noexcept { cfgUseTime = seconds; }
  void LogicPointToPos(int32_t logicPoint, Vector3& pos) const;
  // Stands on `logicPoint`; the drawn position jumps there.
  void SetCurPoint(int32_t logicPoint);
  // As SetCurPoint, the drawn position left where it is.
  void StartMove(int32_t fromPoint);
  void AppendTo(int32_t point);
  void MoveTo(int32_t toPoint);
  // The walk ends on `point`, queued as its last point.
  void MoveComplete(int32_t point);
  void StopMove();
  void SyncForce();
  void FaceTo(const Vector3& targetPos);
  void OnSyncForce(int32_t force);
  void SyncUnitPosition();
  void ReachPoint();
  void ToFinalPoint();
  // One frame of the running segment.
  void Step(float deltaTime);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  HomeBaseUnitObj* UnitObj() const;

  Platform::Engine::Handle<HomeBaseUnitObj> unitObj;
  std::deque<int32_t> logicRoute;
  int32_t curLogicPoint = 0;
  int32_t moveToLogicPoint = 0;
  int32_t stopLogicPoint = 0;
  Vector3 curPos{};
  Vector3 moveToPos{};
  float moveSpeed = 0;
  float zSpeed = 0;
  float direction = 0;
  float distance = 0;
  int32_t faceTo = 1;
  Vector3 velocity{};
  bool isMove = false;
  float cfgUseTime = 0;
  bool isDestroy = false;
};

class HomeUnitObjMoveRouteComp : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  // Answers true to stop the walk at the computed position.
  using CheckStopHandler = std::function<bool(Vector3 curPos)>;

  bool IsDestroy() const noexcept { return isDestroy; }
  void SetPosComp(HomeUnitObjPosComp* comp);
  void RegistCheckStopHandler(CheckStopHandler handler) { checkStopHandler = std::move(handler); }
  bool HasCheckStopHandler() const noexcept { return static_cast<bool>(checkStopHandler); }
  // `moveSpeed`: seconds per route step.
  void SetRoute(const std::vector<int32_t>& moveRoute, float moveSpeed);
  void OnUpdate(float deltaTime);
  void Stop();
  void Complete() { Stop(); }
  bool HasRoute() const noexcept { return !routes.empty(); }
  int32_t CurIndex() const noexcept { return curIndex; }
  float CurTime() const noexcept { return curTime; }

 protected:
  void OnDestroy() override;

 private:
  bool isDestroy = false;
  Platform::Engine::Handle<HomeUnitObjPosComp> posComp;
  std::vector<int32_t> routes;
  float moveSpeed = 0;
  float curTime = 0;
  int32_t curIndex = 0;
  int32_t nextIndex = 0;
  CheckStopHandler checkStopHandler;
};

// Registers HomeBaseUnitObj, HomeUnitObjPosComp, HomeUnitObjMoveRouteComp,
// HomeWorkUnitObj, WorkerMoodComp and AtmosphereUnitObj; what is
// registered already is kept.
void RegisterHomeUnitViewComponents(Platform::Engine::ComponentRegistry& registry);

// The unit views as scripts reach them ("Game.GameMap.Home.HomeBaseUnitObj",
// "Game.GameMap.Home.HomeUnitObjPosComp",
// "Game.GameMap.Home.HomeUnitObjMoveRouteComp",
// "Game.GameMap.Home.HomeWorkUnitObj", "Game.GameMap.Home.AtmosphereUnitObj"),
// and the route's check-stop hook type.
void RegisterHomeUnitViewLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
