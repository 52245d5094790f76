#pragma once

// GameModuleMgr: the engine component, placed in the first scene, that
// holds the game modules (at most one per GameModuleTypeEnum), relays the
// game's life-cycle steps to them in the order they were added, keeps the
// in-battle flag, forwards battle start and exit to the battle module and
// carries the script layer's four hooks. The component made last is the
// process-wide instance from its Awake until it is destroyed.
//
// The battle and map modules are made by creators that the composition
// root installs (SetModuleCreator); the function-unlock and red-dot
// modules are made here. A type with no creator adds nothing.
//
// The battle module is whatever module of type Battle also implements
// IGameBattleEvents. Battle start and exit set the flag before the module
// raises its event, so handlers see the new value. Without a battle module
// the flag still follows the calls, and subscribing throws
// CommonLang::InvalidOperationException.
//
// Failure: a module or hook that throws during a relay stops it; the error
// reaches the caller and the modules after it miss the call.
//
// Threading: main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "frame/game_module.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class GameFuncModule;
class GameRedDotModule;

// Whether two handlers are the same subscription: both wrap the same
// script function, or the same plain function pointer. Other callables
// (lambdas) are never the same as another, so they cannot be removed.
bool GameModuleSameHandler(const std::function<void()>& a, const std::function<void()>& b);
bool GameModuleSameHandler(const std::function<void(bool)>& a, const std::function<void(bool)>& b);
bool GameModuleSameHandler(const std::function<void(int32_t, bool)>& a,
                           const std::function<void(int32_t, bool)>& b);
bool GameModuleSameHandler(const std::function<bool()>& a, const std::function<bool()>& b);

// A handler chain: handlers run in the order they were added; the same
// handler added twice runs twice and Remove takes its last occurrence
// away. A handler added or removed during Invoke counts from the next
// Invoke; a handler's exception stops the call and goes to the caller.
template <class... A>
class GameBattleActionChain {
 public:
  using Handler = std::function<void(A...)>;

  void Add(Handler handler) {
    if (handler) mHandlers.push_back(std::make_shared<const Handler>(std::move(handler)));
  }
  // Returns whether an occurrence was removed.
  bool Remove(const Handler& handler) {
    for (size_t i = mHandlers.size(); i-- > 0;) {
      if (GameModuleSameHandler(*mHandlers[i], handler)) {
        mHandlers.erase(mHandlers.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  size_t Count() const noexcept { return mHandlers.size(); }
  void Invoke(A... args) const {
    const auto handlers = mHandlers;
    for (const auto& handler : handlers) (*handler)(args...);
  }

 private:
  std::vector<std::shared_ptr<const Handler>> mHandlers;
};

// What the manager needs of the battle module: raising its start and exit
// events and the three event subscriptions (GameBattleActionChain gives
// the add/remove semantics implementers are expected to keep).
class IGameBattleEvents {
 public:
  using BattleAction = std::function<void()>;
  using BattleShowAction = std::function<void(bool)>;

  virtual ~IGameBattleEvents() = default;
  virtual void BattleStart() = 0;
  virtual void BattleExit() = 0;
  virtual void AddOnBattleStartAction(BattleAction handler) = 0;
  virtual void RemoveOnBattleStartAction(const BattleAction& handler) = 0;
  virtual void AddOnBattleShowAction(BattleShowAction handler) = 0;
  virtual void RemoveOnBattleShowAction(const BattleShowAction& handler) = 0;
  virtual void AddOnBattleExitAction(BattleAction handler) = 0;
  virtual void RemoveOnBattleExitAction(const BattleAction& handler) = 0;
};

class GameModuleMgr : public Platform::Engine::Behaviour {
 public:
  using GameOnEnterSuccessHandler = std::function<void()>;
  using GameOnOuterSuccessHandler = std::function<void()>;
  using HandlerModuleMapInitlized = std::function<void()>;
  using HandlerModuleBattleInitlized = std::function<void()>;
  using ModuleCreator = std::function<std::shared_ptr<IGameModule>()>;
  using ModuleList = std::vector<std::pair<GameModuleTypeEnum, std::shared_ptr<IGameModule>>>;

  GameModuleMgr() = default;
  ~GameModuleMgr() override;

  // Registers the component as "GameModuleMgr" ("Game.GameModuleMgr").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The manager, or null before one is awake and after it is destroyed.
  static GameModuleMgr* Instance() noexcept { return instance; }

  // Installs the maker of the Battle or Map module, class-wide
  // (replacing an earlier one; an empty creator removes it). Throws
  // CommonLang::ArgumentException for any other type.
  static void SetModuleCreator(GameModuleTypeEnum type, ModuleCreator creator);
  // Forgets every installed creator.
  static void ClearModuleCreators();

  // Makes, adds and initialises the module of `type`, once. Nothing for a
  // type already present, for None, an undefined value, or a type with no
  // creator (or whose creator gives null).
  void AddGameModule(GameModuleTypeEnum type);
  // Adds a module made elsewhere under its own type unless that type is
  // present; its OnInit is not called. Nothing for null.
  void AddGameModule(std::shared_ptr<IGameModule> gameModule);
  // The module of `type`, or null.
  std::shared_ptr<IGameModule> GetGameModule(GameModuleTypeEnum type) const;
  // The modules in the order they were added.
  const ModuleList& AllModules() const noexcept { return allModuls; }

  // The module of each type; null when missing (or, for the battle,
  // function-unlock and red-dot ones, not of that kind).
  IGameBattleEvents* GameModuleBattle() const;
  std::shared_ptr<IGameModule> GameModuleMap() const {
    return GetGameModule(GameModuleTypeEnum::Map);
  }
  std::shared_ptr<::GameFuncModule> GameFuncModule() const;
  std::shared_ptr<::GameRedDotModule> GameRedDotModule() const;

  // --- life-cycle relays ---
  void ConfigLoadSuccess();
  // Does nothing.
  void OnReqEnterGameSuccess() {}
  // Starts the pop-up queue, relays, then runs HandlerOnEnterGame.
  void OnEnterGameSuccess();
  // Relays only: no hook, the pop-up queue keeps running.
  void OnStartOuterGame(bool toLogin);

  // --- battles ---
  void StartBattle();
  void ExitBattle();
  void QuitBattle();
  void OutBattle();
  bool IsInBattle() const noexcept { return isInBattle; }

  void AddOnBattleStartAction(IGameBattleEvents::BattleAction handler);
  void RemoveOnBattleStartAction(const IGameBattleEvents::BattleAction& handler);
  void AddOnBattleShowAction(IGameBattleEvents::BattleShowAction handler);
  void RemoveOnBattleShowAction(const IGameBattleEvents::BattleShowAction& handler);
  void AddOnBattleExitAction(IGameBattleEvents::BattleAction handler);
  void RemoveOnBattleExitAction(const IGameBattleEvents::BattleAction& handler);

  // Runs `routine` on this component, so it lives as long as the manager.
  Platform::Engine::RoutineHandle StartModuleCoroutine(Platform::Engine::Routine routine);

  // Script hooks; an unset hook is skipped. Only HandlerOnEnterGame is run
  // here; the map module runs ModuleMapInitlizedHandler.
  GameOnEnterSuccessHandler HandlerOnEnterGame;
  GameOnOuterSuccessHandler HandlerOnOuterGame;
  HandlerModuleMapInitlized ModuleMapInitlizedHandler;
  HandlerModuleBattleInitlized ModuleBattleInitlizedHandler;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StartAllToOneselfQueue();
  void LeaveBattle();
  IGameBattleEvents& CheckedBattle() const;
  template <class Call>
  void Relay(Call call);

  static inline GameModuleMgr* instance = nullptr;

  ModuleList allModuls;
  bool isInBattle = false;
};
