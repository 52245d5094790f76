#pragma once

// HomeWorkUnitObj: the view of one home worker (HomeWorkerUnit) on the
// worker's skeletal animation. It follows the worker through the hooks of
// the worker's location and operate components: jumps and moves on the
// logic grid, facing, acts, skin changes, visibility, size, drags, the
// kicking highlight and building drags. It adds a display scale per kind of
// worker, the sorting orders that put a worker before or behind its
// building (320 normal, 330 kicking at a building other than the chosen
// one, 335 kicking at the chosen one and for production workers moving,
// working or waiting at a farmland), engine layer 9 inside the view area
// and 10 outside, the mood bubble of production workers with a valid
// order, the reward-event bubble and the skeleton's tint alpha.
//
// Every model step starts a linear tween lasting three model steps; acts
// asked for meanwhile wait for its completion. Each move carries a
// generation, so an earlier tween still running neither moves the view nor
// calls back; a new move also clears the move-finished mark, which only
// silences the finished move's late callbacks.
//
// The home map view is reached through IHomeWorkerHost; the host outlives
// its worker views.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "map/unit_status_enum.h"
#include "map_data/map_basic_data.h"
#include "map_view/base_unit_obj.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"
#include "platform/skeleton/skeleton_animation.h"

class HomeWorkUnitObj;
class HomeWorkerUnit;
class RewardEvtOrder;
class WorkerMoodComp;

// What a worker view needs of the home map view. Defaults: an online home
// with nothing chosen and no script hooks.
class IHomeWorkerHost {
 public:
  using SkeletonData = std::shared_ptr<Platform::Skeleton::SkeletonDataAsset>;

  virtual ~IHomeWorkerHost() = default;
  // The tutorial's local home keeps workers shown outside the view area.
  virtual bool IsLocalHome() const { return false; }
  // Uid of the chosen building; 0 when none is chosen.
  virtual int64_t SelectedBuildingUid() const { return 0; }
  // The engine layer of the map root (the mood bubble's layer).
  virtual int32_t MapRootLayer() const { return 9; }
  // The map root's transform: the mood bubble's parent.
  virtual Platform::Engine::Transform* MoodParent() const { return nullptr; }
  virtual void OnVisibleRewardEvtBubbleUI(bool /*isVisible*/, const std::shared_ptr<RewardEvtOrder>& /*order*/,
                                          HomeWorkUnitObj* /*view*/) {}
  // The script layer's mood-bubble hook.
  virtual void OnVisibleWorkerMoodBubble(int64_t /*workerId*/, bool /*visible*/, HomeWorkUnitObj* /*view*/,
                                         const std::string& /*resName*/) {}
  // Loads skin `skinName` (day and night variants); `loaded` may run later.
  virtual void ChangeAnimation(const std::string& /*skinName*/, std::function<void(SkeletonData)> /*loaded*/) {}
};

class HomeWorkUnitObj : public BaseUnitObj {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using ForceEnum = MapBasicData::ForceEnum;

  static constexpr int32_t kLayerInView = 9;
  static constexpr int32_t kLayerOutOfView = 10;
  static constexpr int32_t kOrderNormal = 320;
  static constexpr int32_t kOrderKickOther = 330;
  static constexpr int32_t kOrderFront = 335;
  static constexpr float kZSize = 100000.0f;
  static constexpr float kShowAlpha = 1.0f;
  static constexpr float kHideAlpha = 0.5f;
  // A tween lasts this many model steps.
  static constexpr float kTweenSteps = 3.0f;

  // ConfigTools' display scale of a skin for a scale kind, in parts per
  // 10000; set by the config layer. Unset: 10000.
  static inline std::function<int32_t(int32_t skinCid, int32_t kind)> GetHeroHomeScale;

  // The scale kind of a worker type; -1 keeps the previous kind.
  static int32_t ScaleKindOf(int32_t workerType) noexcept;

  // ---- overrides ----
  int32_t GridIndex() const override;
  void OuterViewArea() override;
  void EnterViewArea() override;
  void SetMapUnit(::MapObject* mapObject, std::shared_ptr<::ActorAnimation> actorAnimation,
                  ::BaseMapUnit* baseMapUnit) override;
  void OnActive() override;
  void Disable() override;
  void OnInit() override;
  void SetForce() override;
  void changeAct(UnitStatusEnum statusEnum) override;
  void OnPlayAct(const std::string& actName, bool isLoop, ActFinished finishFunc) override;
  void OnVisible(bool visible) override;

  // ---- own operations ----
  IHomeWorkerHost* HomeMapObject() const noexcept { return homeMapObject; }
  // The host used when the map object is not one.
  void SetHomeHost(IHomeWorkerHost* host) noexcept { homeMapObject = host; }
  // Null once the worker is gone.
  HomeWorkerUnit* WorkerUnit() const noexcept { return Worker(); }
  int32_t LogicPoint() const;
  void SetScale();
  void InitMood(int32_t moodType);
  void CheckProductionEffect();
  void RemoveMood();
  void OnActChange(const std::string& actName, const std::string& moveActName);
  void OnAvatarChange();
  void OnChangeSize(float size);
  void OnDrag(int32_t mapCol, int32_t mapRow);
  void OnCancelDrag(int32_t oldMapGrid);
  void SetKicking(bool isKicking);
  void OnBuildingDrag(int64_t buildingUid);
  void OnChangeForce(ForceEnum force);
  void SyncForce() { SetForce(); }
  void SetLogicPosition(const Vector3& locationPos, int32_t zOrder);
  void MoveToLogicPosition(const Vector3& locationPos, const Vector3& moveToPos, int32_t moveMS, ForceEnum force,
                           int32_t zOrder);
  void MoveCompleted();
  void OnMoveUpdate();
  void OnMoveFinished() { moveFinished = true; }
  void OnStopMove();
  void ShowAlpha() { SetTintAlpha(kShowAlpha); }
  void HideAlpha() { SetTintAlpha(kHideAlpha); }
  void ChangeAlpha(float alphaValue);
  void ChangeSortingOrder(int32_t order);
  void ChangeMood(int32_t moodType);
  void ChangeVisible(bool visible);
  void ChangeWorkerMood(const std::string& /*moodPath*/) {}

  // ---- state for the map view and tests ----
  int32_t TempType() const noexcept { return tempType; }
  int32_t TempScale() const noexcept { return tempScale; }
  bool MoveFinished() const noexcept { return moveFinished; }
  bool IsMoveTweenPlaying() const;
  const Platform::Engine::TweenHandle& MoveTween() const noexcept { return moveTween; }
  const std::string& PlayerAct() const noexcept { return playerAct; }
  UnitStatusEnum PendingAct() const noexcept { return willAct; }
  const Vector3& MovePos() const noexcept { return movePos; }
  float MoveDis() const noexcept { return moveDis; }
  WorkerMoodComp* MoodComp() const;
  float TintAlpha() const;

 private:
  void RegisterListeners();
  void ClearListeners();
  Platform::Skeleton::SkeletonAnimation* Skeleton() const;
  void FindSkeleton();
  void SetTintAlpha(float alpha);
  void PlayRunWithTurn();
  void PlayDoAction();
  void SetEngineLayer(int32_t layer);
  int32_t WorkerTypeValue() const;

  IHomeWorkerHost* homeMapObject = nullptr;
  HomeWorkerUnit* Worker() const noexcept { return LiveUnit() != nullptr ? workerUnitPtr : nullptr; }

  HomeWorkerUnit* workerUnitPtr = nullptr;
  Platform::Engine::Handle<WorkerMoodComp> moodComp;
  std::string playerAct;
  Vector3 movePos{};
  Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation> skeletonAnimation;
  int32_t tempType = 0;
  int32_t tempScale = 1;
  Platform::Engine::TweenHandle moveTween;
  bool moveFinished = false;
  float moveDis = 0;
  int32_t z = 0;
  // Bumped by every move; tween callbacks of another generation do nothing.
  uint64_t moveGeneration = 0;
  bool sortingRendererTaken = false;
};
