#pragma once

// GameFuncModule: the function-unlock module (type Func). The script layer
// answers whether a function is open, how a closed one is shown and which
// text explains it, and tells the module when functions open or close;
// the module passes that on to its listeners, one per key.
//
// Opening goes id by id across all listeners (then OnOpenListener for the
// id); closing goes listener by listener across all ids. A listener
// registered or removed while the table is walked takes effect at the next
// walk; one that is freed meanwhile is skipped.
//
// The not-open type and notice hooks are needed from the first closed
// function on: asking an absent one throws
// CommonLang::InvalidOperationException. Without the open-state hook
// every function counts as closed.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/game_module.h"
#include "frame/listener_walks_internal.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Transform;
}  // namespace Platform::Engine

// Aligned to a cache line, so a listener's vtable pointer and the state
// its notice reads right after it can share one.
class alignas(64) IFunctionListener {
 public:
  using FuncStateListener = std::function<void(int32_t funcId, bool open)>;
  // A registered function: what a notice reads (the id, the callback, the
  // element's handle) comes first.
  struct ListenerInfo {
    int32_t funcId = 0;
    // Shared, so a call outlives the entry changing or going meanwhile.
    GameFrame::LocalShared<FuncStateListener> listener;
    Platform::Engine::Handle<Platform::Engine::Transform> transform;
  };

  virtual ~IFunctionListener() = default;
  virtual void OnOpenFunc(int32_t funcId) = 0;
  virtual void OnCloseFunc(int32_t funcId) = 0;
  virtual void Canceled() = 0;

  // A walk's open notice: OnOpenFunc, or, for a listener that keeps its
  // functions in mFuncs, the callback of the id's entry called from here
  // when the entry has no element (an element's state is OnOpenFunc's).
  // The callback is called uncounted: while walks run, the callbacks
  // listeners let go wait in Retire's list.
  void HearOpen(int32_t funcId) {
    if (!mFuncsInPlace) return OnOpenFunc(funcId);
    for (const ListenerInfo& info : mFuncs) {
      if (info.funcId != funcId) continue;
      if (info.transform.InstanceId() != 0) return OnOpenFunc(funcId);
      if (info.listener) info.listener(funcId, true);
      return;  // `info` may have moved or gone
    }
  }

 protected:
  // A listener with mFuncsInPlace lets go of each callback of its table
  // through this: kept while a walk runs, freed after the outermost one.
  static void Retire(GameFrame::LocalShared<FuncStateListener>&& listener) {
    if (sWalks > 0 && listener) sRetired.push_back(std::move(listener));
  }

  // A notice reads these first, beside the vtable pointer.
  bool mFuncsInPlace = false;
  std::vector<ListenerInfo> mFuncs;

 private:
  friend class GameFuncModule;
  // Walks under way, over every module (main thread only).
  static inline int sWalks = 0;
  static inline std::vector<GameFrame::LocalShared<FuncStateListener>> sRetired;
};

class GameFuncModule : public IGameModule {
 public:
  using GetFunctionNotOpenTypeHandler = std::function<int32_t(int32_t)>;
  using GetFunctionNotOpenNoticeHandler = std::function<int32_t(int32_t)>;
  using FuncOpenListener = std::function<void(int32_t)>;

  static constexpr int32_t TYPE_UNOPEN_GRARY = 1;
  static constexpr int32_t TYPE_UNOPEN_HIDE = 2;
  static constexpr int32_t TYPE_UNOPEN_NOTICE = 3;

  // Class-wide hooks; an empty one uninstalls.
  static void RegistGetFunctionNotOpenTypeHandler(GetFunctionNotOpenTypeHandler handler);
  static void RegistGetFunctionNotOpenNoticeHandler(GetFunctionNotOpenNoticeHandler handler);

  static const GetFunctionNotOpenTypeHandler& NotOpenTypeHook() noexcept {
    return notOpenTypeHandler;
  }
  static const GetFunctionNotOpenNoticeHandler& NotOpenNoticeHook() noexcept {
    return notOpenNoticeHandler;
  }

  // Throw CommonLang::InvalidOperationException when the hook is absent.
  static int32_t GetFunctionNotOpenType(int32_t funcId);
  static int32_t GetFunctionNotOpenNotice(int32_t funcId);
  // The data layer's answer (DataTools::IsFunctionOpen); false while it
  // has no hook.
  static bool IsFunctionOpen(int32_t funcId);

  // The parent of a child id (toward zero), else the id itself.
  static int32_t ParseParentFunc(int32_t funcId) noexcept {
    return funcId >= 1000 || funcId <= -1000 ? funcId / 1000 : funcId;
  }

  // A key held by another listener cancels that one first; the same
  // listener again changes nothing. The module holds listeners by address;
  // a listener going away calls ForgetListener.
  void RegistListener(const std::string& key, IFunctionListener* listener);
  void ClearListener(const std::string& key);
  void ForgetListener(const IFunctionListener* listener);
  IFunctionListener* GetListener(const std::string& key) const;
  size_t ListenerCount() const noexcept { return allListeners.size(); }

  void OnOpenFunctions(const std::vector<int32_t>& funcIdList);
  void OnCloseFunctions(const std::vector<int32_t>& funcIdList);
  void GotoFunctionUI(int32_t /*funcId*/, const std::string& /*strParams*/) {}

  // Run for each opened id after the listeners; empty: none.
  FuncOpenListener OnOpenListener;

  // --- IGameModule ---
  GameModuleTypeEnum ModuleType() const override { return GameModuleTypeEnum::Func; }
  void OnInit() override {}
  bool Enable() const override { return enable; }
  void Enable(bool value) override { enable = value; }
  void OnDestroy() override;
  void ConfigLoadSuccess() override { enable = true; }
  void OnEnterGameSuccess() override {}
  void OnStartOuterGame(bool /*toLogin*/) override {}

 private:
  using ListenerTable = std::vector<std::pair<std::string, IFunctionListener*>>;
  // Runs visit(listeners) over the table as it stands now.
  template <class Visit>
  void WalkListeners(Visit visit);

  static inline GetFunctionNotOpenTypeHandler notOpenTypeHandler;
  static inline GetFunctionNotOpenNoticeHandler notOpenNoticeHandler;

  bool enable = false;
  // In registration order; a key taken over keeps its place.
  ListenerTable allListeners;
  // Told of every change of allListeners.
  GameFrame::ListenerWalks<IFunctionListener> mWalks;
};
