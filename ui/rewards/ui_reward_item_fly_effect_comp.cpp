/*
 * Plays a flight from pool to pool: a Play... entry point takes an idle flight from Get, or clones
 * the module object, and hands it to Play, which attaches a looping effect and starts a short
 * wait. Update then launches the curved move through UIManager, and FlyFinished swaps the looping
 * effect for a one-shot hit whose finish handler calls Put. Stop is the early way out, for a
 * missing target, a failed launch, a script check or the life limit, and it ends in Put as well.
 * Idle flights and effects sit in static queues behind poolLock, which is not recursive, so engine
 * calls and nested Put calls are made without holding it. InitlizeEffectPath has to run first,
 * because it fills the effect names and makes the object that new flights are cloned from.
 */
#include "ui/rewards/ui_reward_item_fly_effect_comp.h"

#include "anim/effects/client_effect_res_pool.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "game_utils/app_quit_state.h"
#include "game_utils/fun.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/ports/reward_ports.h"
#include "ui/widgets/fly_target_layer_helper.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Seconds between Play and the launch, counted down in Update. With frames of 0.033 s it goes
// 0.05, 0.017, -0.016, so the move starts on the second frame.
constexpr float kDropFlyWait = 0.05f;
constexpr float kDropFlyScale = 90;

// Adds to the map without clearing it: a repeated ID keeps the last row's name, and names from an
// earlier call stay unless their ID comes again. Null rows are skipped.
void DropFlyFillPaths(std::map<int32_t, std::string>& paths,
                      const CommonLang::Ref<CommonLang::List<CommonLang::Ref<IdNumStruct>>>& rows) {
  if (rows == nullptr) return;
  for (const CommonLang::Ref<IdNumStruct>& row : *rows)
    if (row != nullptr) paths[row->ID] = row->Str.str();
}

Platform::Engine::Runtime* DropFlyRuntime() { return Platform::Engine::Runtime::Current(); }

}  // namespace

// Without constants the names and flyToBagTime keep their earlier values, but the module object is
// still made, so flights work without effects of their own.
void UIRewardItemFlyEffectComp::InitlizeEffectPath() {
  const ConstantConfig* constant = ConfigMain::constant.get();
  if (constant != nullptr) {
    flyToBagTime = ConstantReaders::Seconds(constant->RewardToBagTime);
    DropFlyFillPaths(QualityFlyEffectPath, constant->DropFlyToBagQualityEff);
    DropFlyFillPaths(QualityBongEffectPath, constant->DropFlyToBagQualityHitEff);
  }
  moduleComp = LoadModule();
}

// The object made here is the pattern for cloning and never goes through Play, so its IsActive
// stays false and its Update returns at once.
UIRewardItemFlyEffectComp::Self UIRewardItemFlyEffectComp::LoadModule() {
  Platform::Engine::Runtime* runtime = DropFlyRuntime();
  if (runtime == nullptr) return {};
  Platform::Engine::Handle<SceneObject> obj = runtime->CreateObject("DropUI", RewardMapPort::UIRoot());
  return obj->AddComponent<UIRewardItemFlyEffectComp>();
}

void UIRewardItemFlyEffectComp::PlayUIRewardItemFlyEffectComp(int32_t quality, TransformHandle targetTrans, float x,
                                                              float y, float z, bool useTargetTransAni,
                                                              Platform::Engine::Behaviour* mapObject) {
  // Get has already set the quality, which Play needs to choose the effect. The other fields must
  // be set before Play too, since Play may stop at once and hand the flight back to the pool.
  Self flight = Get(quality);
  if (UIRewardItemFlyEffectComp* f = flight.Get()) {
    f->mapObject = Platform::Engine::HandleOf(mapObject);
    f->Play(std::move(targetTrans), x, y, z, useTargetTransAni);
  }
}

void UIRewardItemFlyEffectComp::PlayUIRewardItemFlyEffectCompLua(int32_t quality, TransformHandle targetTrans,
                                                                 float x, float y, float z, bool useTargetTransAni,
                                                                 DelegateCheckRewardShow checkShowAction) {
  Self flight = Get(quality);
  if (UIRewardItemFlyEffectComp* f = flight.Get()) {
    f->CheckRewardShow = std::move(checkShowAction);
    f->Play(std::move(targetTrans), x, y, z, useTargetTransAni);
  }
}

UIRewardItemFlyEffectComp::Self UIRewardItemFlyEffectComp::Get(int32_t quality) {
  Self flight;
  {
    std::lock_guard<std::mutex> lock(poolLock);
    // Handles that have become empty while idle are thrown away here until a live flight turns up
    // or the queue runs out.
    while (!pool.empty() && !flight) {
      flight = pool.front();
      pool.pop_front();
    }
  }
  // Runs after the lock's scope has closed, so the cloning does not hold up other users of the
  // pools.
  if (!flight) flight = CreateEffectComp(quality);
  if (UIRewardItemFlyEffectComp* f = flight.Get()) f->quality = quality;
  return flight;
}

// Gives an empty handle when InitlizeEffectPath has not produced a module; the Play... callers
// then do nothing.
UIRewardItemFlyEffectComp::Self UIRewardItemFlyEffectComp::CreateEffectComp(int32_t quality) {
  UIRewardItemFlyEffectComp* model = moduleComp.Get();
  if (model == nullptr) return {};
  Platform::Engine::Handle<SceneObject> copy =
      model->GetSceneObject().GetRuntime().Instantiate(model->GetSceneObject(), RewardMapPort::UIRoot());
  Self flight = copy->GetComponent<UIRewardItemFlyEffectComp>();
  if (UIRewardItemFlyEffectComp* f = flight.Get()) f->quality = quality;
  return flight;
}

void UIRewardItemFlyEffectComp::Put(UIRewardItemFlyEffectComp* flight) {
  if (flight == nullptr || GameUtils::AppQuitState::IsQuitting()) return;
  // Must come before the lock: the reset returns the effects through PutEffect, which takes
  // poolLock itself and would deadlock on it.
  flight->ResetEffectComp();
  std::lock_guard<std::mutex> lock(poolLock);
  pool.push_back(Platform::Engine::HandleOf(flight));
}

// Reuses an idle effect of this quality if there is one, otherwise asks the shared effect pool for
// a new one by name. A quality without a name, or no shared pool, gives an empty handle, and the
// flight carries on without that effect.
EffectCompHandle UIRewardItemFlyEffectComp::TakeEffect(bool hit, int32_t quality, const TransformHandle& parent,
                                                       bool loop) {
  EffectCompHandle effect;
  {
    std::lock_guard<std::mutex> lock(poolLock);
    auto& pools = hit ? hitEffectPools : flyEffectPools;
    if (auto it = pools.find(quality); it != pools.end())
      while (!it->second.empty() && !effect) {
        effect = it->second.front();
        it->second.pop_front();
        // An effect can be destroyed while it waits in the queue; such entries are dropped and the
        // search goes on.
        if (effect && effect->IsDestroy()) effect = {};
      }
  }
  if (IClientEffectComp* e = effect.Get()) {
    e->GetTransform().SetParent(parent.Get());
    e->GetSceneObject().SetActive(true);
    e->Play(loop);
    return effect;
  }
  const auto& names = hit ? QualityBongEffectPath : QualityFlyEffectPath;
  const auto name = names.find(quality);
  ClientEffectResPool* shared = ClientEffectResPool::Shared();
  if (name == names.end() || shared == nullptr) return {};
  return shared->PlayerEffectByLocalPath(name->second, EffectPrefabPath,
                                         static_cast<int32_t>(AnimationTypeEnum::Particels), parent, loop);
}

EffectCompHandle UIRewardItemFlyEffectComp::GetFlyEffectComp(int32_t quality, const TransformHandle& parent) {
  return TakeEffect(false, quality, parent, true);
}

EffectCompHandle UIRewardItemFlyEffectComp::GetHitEffectComp(int32_t quality, const TransformHandle& parent) {
  return TakeEffect(true, quality, parent, false);
}

// `quality` must be the one the effect was taken with, because it selects the queue. Empty or
// destroyed effects are ignored, so callers need not check whether they hold one.
void UIRewardItemFlyEffectComp::PutEffect(bool hit, int32_t quality, const EffectCompHandle& effect) {
  IClientEffectComp* e = effect.Get();
  if (e == nullptr || e->IsDestroy() || GameUtils::AppQuitState::IsQuitting()) return;
  e->Stop();
  e->GetSceneObject().SetActive(false);
  // Moves the effect out from under the flight, so that an idle effect no longer hangs on the
  // flight that used it.
  e->GetTransform().SetParent(RewardMapPort::UIRoot());
  std::lock_guard<std::mutex> lock(poolLock);
  (hit ? hitEffectPools : flyEffectPools)[quality].push_back(effect);
}

void UIRewardItemFlyEffectComp::PutFlyEffectComp(int32_t quality, const EffectCompHandle& effect) {
  PutEffect(false, quality, effect);
}

void UIRewardItemFlyEffectComp::PutHitEffectComp(int32_t quality, const EffectCompHandle& effect) {
  PutEffect(true, quality, effect);
}

size_t UIRewardItemFlyEffectComp::IdleFlights() {
  std::lock_guard<std::mutex> lock(poolLock);
  return pool.size();
}

size_t UIRewardItemFlyEffectComp::IdleEffects(bool hit, int32_t quality) {
  std::lock_guard<std::mutex> lock(poolLock);
  const auto& pools = hit ? hitEffectPools : flyEffectPools;
  // Looks up with find because the pools are const here and a size query should not add an empty
  // queue.
  const auto it = pools.find(quality);
  return it != pools.end() ? it->second.size() : 0;
}

// Only forgets the handles and names; the scene objects behind them are not destroyed here.
void UIRewardItemFlyEffectComp::TEST_Reset() {
  std::lock_guard<std::mutex> lock(poolLock);
  pool.clear();
  flyEffectPools.clear();
  hitEffectPools.clear();
  QualityFlyEffectPath.clear();
  QualityBongEffectPath.clear();
  moduleComp = {};
  flyToBagTime = 0;
}

void UIRewardItemFlyEffectComp::Play(TransformHandle target, float x, float y, float, bool useTargetTransAni_) {
  IsActive = true;
  // The z passed in is dropped: flights start at depth 0.
  GetTransform().SetPosition({x, y, 0});
  targetTrans = std::move(target);
  useTargetTransAni = useTargetTransAni_;
  // Without a target the flight goes straight back to the pool, before any effect is taken.
  if (!targetTrans) {
    Stop();
    return;
  }
  flyEffectComp = GetFlyEffectComp(quality, Platform::Engine::HandleOf(&GetTransform()));
  waitTime = kDropFlyWait;
}

void UIRewardItemFlyEffectComp::Stop() {
  IsActive = false;
  // The move has to be stopped before Put, whose reset lets go of the task.
  if (beiSaiErTask != nullptr) beiSaiErTask->Stop();
  Put(this);
}

void UIRewardItemFlyEffectComp::ResetEffectComp() {
  targetTrans = {};
  useTargetTransAni = false;
  IsActive = false;
  // Both effects must go back before quality is set to 0 below; otherwise they would be filed
  // under the wrong quality.
  PutFlyEffectComp(quality, flyEffectComp);
  flyEffectComp = {};
  // The handler refers to this flight, so it is removed before the effect becomes available to
  // others.
  if (IClientEffectComp* hit = bongEffectComp.Get()) hit->SetPlayFinished(nullptr);
  PutHitEffectComp(quality, bongEffectComp);
  bongEffectComp = {};
  // A check set by a script's use would otherwise stop the next native use.
  CheckRewardShow = nullptr;
  quality = 0;
  waitTime = 0;
  totalLifeTime = 0;
  mapObject = {};
  beiSaiErTask = nullptr;
  GetTransform().SetParent(RewardMapPort::UIRoot());
}

// Returns false when the target is gone or has no FlyTargetLayerHelper. FlyFinished ignores the
// result, so the hit effect plays either way.
bool UIRewardItemFlyEffectComp::PlayTargetTransAni() {
  Transform* target = targetTrans.Get();
  if (target == nullptr) return false;
  FlyTargetLayerHelper* helper = target->GetSceneObject().GetComponent<FlyTargetLayerHelper>().Get();
  if (helper == nullptr) return false;
  helper->ChangeLayer();
  helper->StarAni(flyToBagTime, true);
  return true;
}

void UIRewardItemFlyEffectComp::FlyFinished() {
  beiSaiErTask = nullptr;
  if (useTargetTransAni) PlayTargetTransAni();
  PutFlyEffectComp(quality, flyEffectComp);
  flyEffectComp = {};
  bongEffectComp = GetHitEffectComp(quality, Platform::Engine::HandleOf(&GetTransform()));
  // With no hit effect nothing calls Put here; the flight stays active until Update's life limit
  // returns it.
  if (IClientEffectComp* hit = bongEffectComp.Get()) {
    // The handler holds a handle rather than `this`, so it can tell when the flight was destroyed
    // before the effect ended.
    Self self = Platform::Engine::HandleOf(this);
    hit->SetPlayFinished([self](const EffectCompHandle&) {
      UIRewardItemFlyEffectComp* f = self.Get();
      if (f == nullptr) return;
      f->IsActive = false;
      if (IClientEffectComp* h = f->bongEffectComp.Get()) h->SetPlayFinished(nullptr);
      // Pooled with the flight's quality and then cleared before Put: the reset would otherwise
      // queue the same effect a second time.
      PutHitEffectComp(f->quality, f->bongEffectComp);
      f->bongEffectComp = {};
      Put(f);
    });
  }
}

void UIRewardItemFlyEffectComp::Update() {
  if (!IsActive) return;
  const float dt = GetSceneObject().GetRuntime().DeltaTime();
  if (waitTime > 0) {
    waitTime -= dt;
    if (waitTime <= 0) {
      // Makes the flight time vary: n = 20 gives 0.033 * 20 = 0.66 s.
      const int32_t n = Fun::RandomRange(20, 30);
      UIManager* manager = UIManager::Existing();
      Self self = Platform::Engine::HandleOf(this);
      if (manager != nullptr)
        beiSaiErTask = manager->FlyToUINodeUseBeiSaiEr(
            &GetTransform(), RewardMapPort::MapCamera(), targetTrans.Get(), detlaTime * static_cast<float>(n),
            UIManager::LayerEnum::Bottom,
            [self] {
              if (UIRewardItemFlyEffectComp* f = self.Get()) f->FlyFinished();
            },
            kDropFlyScale, true);
      // Covers both a missing UIManager and a move that could not be started.
      if (beiSaiErTask == nullptr) Stop();
    }
  } else {
    // A copy: the check may replace itself.
    if (const DelegateCheckRewardShow check = CheckRewardShow; check && check()) {
      Stop();
      return;
    }
  }
  // Stop above has already pooled the flight; going on would count time on a reset flight.
  if (!IsActive) return;
  totalLifeTime += dt;
  // The total includes the wait, the move and the hit effect.
  if (totalLifeTime > TotalLifeTime) {
    Fun::OutputLog(3, "UIRewardItemFlyEffectComp  timeout");
    Stop();
  }
}
