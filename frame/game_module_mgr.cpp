/*
 * Stores modules in a vector of type and shared-pointer pairs; both AddGameModule overloads look a
 * type up before appending, which keeps one entry per type. Life-cycle calls walk a snapshot of
 * that list, while battle calls look up the Battle entry each time and cast it to
 * IGameBattleEvents. The creator table is static, so creators have to be installed before
 * AddGameModule is asked for Battle or Map. The GameModuleSameHandler overloads supply the
 * equality that GameBattleActionChain needs, since std::function has none.
 */
#include "frame/game_module_mgr.h"

#include <array>
#include <string>

#include "base/lang/exceptions.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_func_module.h"
#include "frame/game_red_dot_module.h"
#include "platform/engine/component_registry.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"

namespace {

// Battle 1, Map 2.
std::array<GameModuleMgr::ModuleCreator, 2>& GameModuleCreators() {
  // Built on first use, so a creator can be installed even during static initialisation; both
  // slots start empty.
  static std::array<GameModuleMgr::ModuleCreator, 2> creators;
  return creators;
}

template <class R, class... A>
bool GameModuleSameHandlerOf(const std::function<R(A...)>& a, const std::function<R(A...)>& b) {
  using D = Platform::Lua::Delegate<R(A...)>;
  // An empty handler equals nothing, not even another empty one.
  if (!a || !b) return false;
  const Platform::Lua::detail::ScriptFunction* scriptA = D::ScriptOf(a);
  const Platform::Lua::detail::ScriptFunction* scriptB = D::ScriptOf(b);
  if (scriptA != nullptr || scriptB != nullptr) {
    // A script function never equals a native one; leaving here also means both pointers are
    // non-null below.
    if (scriptA == nullptr || scriptB == nullptr) return false;
    // Push leaves A's function on top of the stack, Is compares index -1 with B's, and the pop
    // restores the stack height. The lock is held across all three steps.
    const auto lock = scriptA->Lock();
    lua_State* L = scriptA->Push();
    const bool same = scriptB->Is(L, -1);
    lua_pop(L, 1);
    return same;
  }
  using Plain = R (*)(A...);
  // target gives null unless the stored callable is exactly this pointer type, so two lambdas both
  // yield null and must not reach the dereference.
  const Plain* plainA = a.template target<Plain>();
  const Plain* plainB = b.template target<Plain>();
  return plainA != nullptr && plainB != nullptr && *plainA == *plainB;
}

}  // namespace

bool GameModuleSameHandler(const std::function<void()>& a, const std::function<void()>& b) {
  return GameModuleSameHandlerOf(a, b);
}

bool GameModuleSameHandler(const std::function<void(bool)>& a, const std::function<void(bool)>& b) {
  return GameModuleSameHandlerOf(a, b);
}

bool GameModuleSameHandler(const std::function<void(int32_t, bool)>& a,
                           const std::function<void(int32_t, bool)>& b) {
  return GameModuleSameHandlerOf(a, b);
}

bool GameModuleSameHandler(const std::function<bool()>& a, const std::function<bool()>& b) {
  return GameModuleSameHandlerOf(a, b);
}

GameModuleMgr::~GameModuleMgr() {
  // Clears the pointer only if it is still this manager's: when A wakes, then B, destroying A must
  // leave B as the instance.
  if (instance == this) instance = nullptr;
}

void GameModuleMgr::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<GameModuleMgr, Platform::Engine::Behaviour>("GameModuleMgr",
                                                                "Game.GameModuleMgr");
}

void GameModuleMgr::Awake() {
  instance = this;
}

void GameModuleMgr::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameModuleMgr::SetModuleCreator(GameModuleTypeEnum type, ModuleCreator creator) {
  // Battle 1 becomes slot 0 and Map 2 slot 1. The arithmetic stays signed so that 0 gives -1 and
  // is rejected instead of wrapping to a huge index.
  const int32_t index = static_cast<int32_t>(type) - 1;
  if (index < 0 || index >= static_cast<int32_t>(GameModuleCreators().size()))
    throw CommonLang::ArgumentException(
        "Only the Battle and Map modules take a creator, not " +
        std::to_string(static_cast<int32_t>(type)) + ".");
  GameModuleCreators()[static_cast<size_t>(index)] = std::move(creator);
}

void GameModuleMgr::ClearModuleCreators() {
  for (ModuleCreator& creator : GameModuleCreators()) creator = nullptr;
}

void GameModuleMgr::AddGameModule(GameModuleTypeEnum type) {
  if (GetGameModule(type) != nullptr) return;
  std::shared_ptr<IGameModule> made;
  switch (type) {
    case GameModuleTypeEnum::Battle:
    case GameModuleTypeEnum::Map:
      if (const ModuleCreator& creator = GameModuleCreators()[static_cast<size_t>(type) - 1])
        made = creator();
      break;
    case GameModuleTypeEnum::Func:
      // The leading :: is needed because the member function of the same name hides the class
      // here.
      made = std::make_shared<::GameFuncModule>();
      break;
    case GameModuleTypeEnum::RedDot:
      made = std::make_shared<::GameRedDotModule>();
      break;
    default:
      break;
  }
  if (made == nullptr) return;
  // Listed before OnInit runs, so the module can be found through GetGameModule during its own
  // initialisation, and a nested request for the same type adds nothing.
  allModuls.emplace_back(type, made);
  made->OnInit();
}

void GameModuleMgr::AddGameModule(std::shared_ptr<IGameModule> gameModule) {
  if (gameModule == nullptr) return;
  const GameModuleTypeEnum type = gameModule->ModuleType();
  if (GetGameModule(type) != nullptr) return;
  allModuls.emplace_back(type, std::move(gameModule));
}

std::shared_ptr<IGameModule> GameModuleMgr::GetGameModule(GameModuleTypeEnum type) const {
  for (const auto& [held, module] : allModuls)
    if (held == type) return module;
  return nullptr;
}

IGameBattleEvents* GameModuleMgr::GameModuleBattle() const {
  // The temporary shared pointer dies at the end of this statement; the raw pointer stays valid
  // because allModuls still owns the module. A missing module passes through the cast as null.
  return dynamic_cast<IGameBattleEvents*>(GetGameModule(GameModuleTypeEnum::Battle).get());
}

std::shared_ptr<GameFuncModule> GameModuleMgr::GameFuncModule() const {
  return std::dynamic_pointer_cast<::GameFuncModule>(GetGameModule(GameModuleTypeEnum::Func));
}

std::shared_ptr<GameRedDotModule> GameModuleMgr::GameRedDotModule() const {
  return std::dynamic_pointer_cast<::GameRedDotModule>(GetGameModule(GameModuleTypeEnum::RedDot));
}

template <class Call>
void GameModuleMgr::Relay(Call call) {
  // A module added by another's call joins from the next relay.
  const ModuleList modules = allModuls;
  // Walking the copy matters: an AddGameModule inside a call may reallocate allModuls, which would
  // invalidate iterators into it.
  for (const auto& entry : modules) call(*entry.second);
}

void GameModuleMgr::ConfigLoadSuccess() {
  Relay([](IGameModule& module) { module.ConfigLoadSuccess(); });
}

void GameModuleMgr::OnEnterGameSuccess() {
  StartAllToOneselfQueue();
  Relay([](IGameModule& module) { module.OnEnterGameSuccess(); });
  // Runs a copy, so the hook may replace or clear HandlerOnEnterGame while it runs.
  if (const GameOnEnterSuccessHandler hook = HandlerOnEnterGame) hook();
}

void GameModuleMgr::OnStartOuterGame(bool toLogin) {
  Relay([toLogin](IGameModule& module) { module.OnStartOuterGame(toLogin); });
}

void GameModuleMgr::StartAllToOneselfQueue() {
  GameAllToOneselfManager::Instance()->Start();
}

void GameModuleMgr::StartBattle() {
  isInBattle = true;
  if (IGameBattleEvents* battle = GameModuleBattle()) battle->BattleStart();
}

void GameModuleMgr::LeaveBattle() {
  isInBattle = false;
  if (IGameBattleEvents* battle = GameModuleBattle()) battle->BattleExit();
}

void GameModuleMgr::ExitBattle() {
  LeaveBattle();
}

void GameModuleMgr::QuitBattle() {
  LeaveBattle();
}

void GameModuleMgr::OutBattle() {
  LeaveBattle();
}

// Shared by the six subscription methods, so removing a handler without a battle module throws
// just as adding one does.
IGameBattleEvents& GameModuleMgr::CheckedBattle() const {
  IGameBattleEvents* battle = GameModuleBattle();
  if (battle == nullptr)
    throw CommonLang::InvalidOperationException(
        "No battle module takes battle-event handlers yet.");
  return *battle;
}

void GameModuleMgr::AddOnBattleStartAction(IGameBattleEvents::BattleAction handler) {
  CheckedBattle().AddOnBattleStartAction(std::move(handler));
}

void GameModuleMgr::RemoveOnBattleStartAction(const IGameBattleEvents::BattleAction& handler) {
  CheckedBattle().RemoveOnBattleStartAction(handler);
}

void GameModuleMgr::AddOnBattleShowAction(IGameBattleEvents::BattleShowAction handler) {
  CheckedBattle().AddOnBattleShowAction(std::move(handler));
}

void GameModuleMgr::RemoveOnBattleShowAction(const IGameBattleEvents::BattleShowAction& handler) {
  CheckedBattle().RemoveOnBattleShowAction(handler);
}

void GameModuleMgr::AddOnBattleExitAction(IGameBattleEvents::BattleAction handler) {
  CheckedBattle().AddOnBattleExitAction(std::move(handler));
}

void GameModuleMgr::RemoveOnBattleExitAction(const IGameBattleEvents::BattleAction& handler) {
  CheckedBattle().RemoveOnBattleExitAction(handler);
}

Platform::Engine::RoutineHandle GameModuleMgr::StartModuleCoroutine(
    Platform::Engine::Routine routine) {
  return StartRoutine(std::move(routine), "GameModuleMgr");
}
