#pragma once

// ResourceUpdater: the engine component that runs the resource managers'
// per-frame steps after all of the frame's updates (its LateUpdate). The
// pass restarts the loading budget (ResourceTimeControl::Reset), then runs
// every registered callback in registration order, re-reading the count
// each time, so a callback registered during the pass runs in it; an
// exception from a callback is written to the engine log as an exception
// entry and the pass goes on with the next one.
//
// One updater serves the process: Instance() takes the one in the scene,
// or makes an object carrying one, marks it to survive scene changes and
// builds the manifest (ResourceMainfest::LoadMainfest) when it is not
// built yet.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class ResourceUpdater final : public Platform::Engine::Behaviour {
 public:
  // A per-frame callback with no arguments and no result. Two delegates
  // are equal iff they name the same target and the same method.
  class UpdaterDelegate {
   public:
    UpdaterDelegate() = default;
    // `method` of `target`.
    template <class C>
    UpdaterDelegate(C* target, void (C::*method)())
        : mTarget(target), mMethodType(typeid(C)), mMethod(MethodKey(method)), mCall([target, method] {
            (target->*method)();
          }) {}
    // A callback under an explicit (target, method) identity.
    UpdaterDelegate(const void* target, std::string method, std::function<void()> call)
        : mTarget(target), mMethod(std::move(method)), mCall(std::move(call)) {}

    void operator()() const {
      if (mCall) mCall();
    }
    explicit operator bool() const noexcept { return static_cast<bool>(mCall); }
    friend bool operator==(const UpdaterDelegate& a, const UpdaterDelegate& b) {
      return a.mTarget == b.mTarget && a.mMethodType == b.mMethodType && a.mMethod == b.mMethod;
    }

   private:
    template <class M>
    static std::string MethodKey(M method) {
      std::string key(sizeof(M), '\0');
      __builtin_memcpy(key.data(), &method, sizeof(M));
      return key;
    }

    const void* mTarget = nullptr;
    std::type_index mMethodType = typeid(void);
    std::string mMethod;
    std::function<void()> mCall;
  };

  // Returns the process's updater, finding or making it (see above); null
  // when no runtime runs.
  static ResourceUpdater* Instance();
  // Returns the process's updater when it is alive, without making one.
  static ResourceUpdater* TryGetInstance() { return ms_instance.Get(); }
  // Appends `up` unless an equal delegate is registered.
  void RegisterUpdater(UpdaterDelegate up);
  // Removes the first delegate equal to `up`.
  void UnRegisterUpdater(const UpdaterDelegate& up);
  // The number of registered delegates.
  int32_t UpdaterCount() const noexcept { return static_cast<int32_t>(m_updaterDelegate.size()); }

  // Runs the frame pass now (LateUpdate runs it every frame).
  void RunFramePass();

  // Registers this type ("ResourceUpdater" / "ResourceUpdater").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Test hook: forgets the process's updater (its object is left alone).
  static void TEST_Reset() noexcept { ms_instance = {}; }

 protected:
  void LateUpdate() override { RunFramePass(); }

 private:
  static inline Platform::Engine::Handle<ResourceUpdater> ms_instance;
  std::vector<UpdaterDelegate> m_updaterDelegate;
};
