#pragma once

// UIRewardItemFlyEffectComp: a pooled drop flight. It starts at a point of
// the map scene with a looping effect by item quality, flies on a curved
// route into a UI target, plays a one-shot hit effect there and goes back
// to its pool. Fly and hit effects are pooled per quality. A flight lives
// at most TotalLifeTime seconds ("UIRewardItemFlyEffectComp  timeout").
//
// A flight's script check is cleared when it returns to the pool, so a
// later native use is never stopped by an earlier script's check.
//
// Threading: main thread; the pools are locked so other threads may read
// their sizes.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "ui/manager/ui_manager.h"

namespace Platform::Engine {
class Transform;
}

class UIRewardItemFlyEffectComp : public Platform::Engine::Behaviour {
 public:
  using DelegateCheckRewardShow = std::function<bool()>;
  using Self = Platform::Engine::Handle<UIRewardItemFlyEffectComp>;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;

  static inline std::string EffectPrefabPath = "Prefabs/Effect/Drop";
  static inline float detlaTime = 0.033f;
  static inline float TotalLifeTime = 2.5f;
  static inline float flyToBagTime = 0;
  static inline int32_t VisibleCameraLayer = 2;
  static inline std::map<int32_t, std::string> QualityFlyEffectPath;
  static inline std::map<int32_t, std::string> QualityBongEffectPath;
  static inline Self moduleComp;

  static void InitlizeEffectPath();
  static Self LoadModule();
  // `mapObject`: the stage map's object that started the flight (a
  // StageMapObject, held as its component); only kept.
  static void PlayUIRewardItemFlyEffectComp(int32_t quality, TransformHandle targetTrans, float x, float y, float z,
                                            bool useTargetTransAni, Platform::Engine::Behaviour* mapObject);
  static void PlayUIRewardItemFlyEffectCompLua(int32_t quality, TransformHandle targetTrans, float x, float y,
                                               float z, bool useTargetTransAni,
                                               DelegateCheckRewardShow checkShowAction);
  static Self Get(int32_t quality);
  static Self CreateEffectComp(int32_t quality);
  static void Put(UIRewardItemFlyEffectComp* flight);
  static EffectCompHandle GetFlyEffectComp(int32_t quality, const TransformHandle& parent);
  static EffectCompHandle GetHitEffectComp(int32_t quality, const TransformHandle& parent);
  static void PutFlyEffectComp(int32_t quality, const EffectCompHandle& effect);
  static void PutHitEffectComp(int32_t quality, const EffectCompHandle& effect);
  // Idle flights and effects (tests and tools).
  static size_t IdleFlights();
  static size_t IdleEffects(bool hit, int32_t quality);
  static void TEST_Reset();

  void Play(TransformHandle target, float x, float y, float z, bool useTargetTransAni);
  void Stop();
  void ResetEffectComp();
  bool PlayTargetTransAni();
  void FlyFinished();

  DelegateCheckRewardShow CheckRewardShow;
  int32_t quality = 0;
  EffectCompHandle flyEffectComp;
  EffectCompHandle bongEffectComp;
  Platform::Engine::Handle<Platform::Engine::Behaviour> mapObject;  // only kept
  TransformHandle targetTrans;
  bool useTargetTransAni = false;
  UIManager::FlyTask beiSaiErTask;
  float totalLifeTime = 0;
  std::function<void()> checkShowCallback;
  bool IsActive = false;
  float waitTime = 0;

 protected:
  void Update() override;

 private:
  static EffectCompHandle TakeEffect(bool hit, int32_t quality, const TransformHandle& parent, bool loop);
  static void PutEffect(bool hit, int32_t quality, const EffectCompHandle& effect);

  static inline std::mutex poolLock;
  static inline std::deque<Self> pool;
  static inline std::map<int32_t, std::deque<EffectCompHandle>> flyEffectPools;
  static inline std::map<int32_t, std::deque<EffectCompHandle>> hitEffectPools;
};
