#pragma once

// Pools of ready effect components for one effect file, over the shared
// ClientEffectResPool: ClientEffectCompPool (synchronous) and
// ASyncClientEffectResPool (asynchronous). New components are made
// playing, looping and hidden under the root; returned ones are hidden,
// reset and parked under the root; with the root gone they are queued for
// destruction instead.
//
// Threading: main thread only (the parked queues are locked).

#include <cstdint>
#include <memory>
#include <string>

#include "anim/effects/client_effect_comp.h"
#include "game_utils/custom_object_async_pool.h"
#include "game_utils/custom_object_pool.h"

namespace Platform::Engine {
class Transform;
}

// The shared pool's component handlers, common to both pools.
struct ClientEffectPoolTarget {
  Platform::Engine::Handle<Platform::Engine::Transform> rootTrans;
  std::string EffectFileName;
  std::string EffectFilePath;
  AnimationTypeEnum EffectType = AnimationTypeEnum::Animator;

  static bool IsEffectCompValid(const EffectCompHandle& effectComp);
  static void CloseRender(const EffectCompHandle& effectComp);
  void ResetClientComp(const EffectCompHandle& effectComp) const;
  static void DestroyClientComp(const EffectCompHandle& effectComp);
};

class ClientEffectCompPool : public CustomObjectPool<EffectCompHandle>, public ClientEffectPoolTarget {
 public:
  ClientEffectCompPool(Platform::Engine::Handle<Platform::Engine::Transform> rootTrans, std::string fileName,
                       std::string filePath, AnimationTypeEnum effectType, CreateHandler create = {},
                       ResetHandler reset = {}, CheckValidHandler valid = {}, DestroyHandler destroy = {});
  ClientEffectCompPool(std::string fileName, std::string filePath, AnimationTypeEnum effectType);

  static std::shared_ptr<ClientEffectCompPool> CreateByLua(
      Platform::Engine::Handle<Platform::Engine::Transform> rootTrans, std::string fileName, std::string filePath,
      int32_t effectType, CreateHandler create = {}, ResetHandler reset = {}, CheckValidHandler valid = {},
      DestroyHandler destroy = {});

  EffectCompHandle CreateEffect();
};

class ASyncClientEffectResPool : public CustomObjectAsyncPool<EffectCompHandle>, public ClientEffectPoolTarget {
 public:
  using Callback = CustomObjectAsyncPool<EffectCompHandle>::Callback;

  static std::shared_ptr<ASyncClientEffectResPool> Create(
      Platform::Engine::Handle<Platform::Engine::Transform> rootTrans, std::string fileName, std::string filePath,
      int32_t effectType, ASyncCreateHandler create = {}, ResetHandler reset = {}, CheckValidHandler valid = {},
      DestroyHandler destroy = {});

  void CreateClientComp(Callback callback);
};
