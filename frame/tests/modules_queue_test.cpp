// The module manager and the pop-up queue together: entering the game
// (re)starts the queue, and once subscribed the queue pauses for every
// battle and resumes at each of its exits.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_module_mgr.h"
#include "platform/engine/runtime.h"

namespace {

class ModulesQueueBattle : public IGameModule, public IGameBattleEvents {
 public:
  GameModuleTypeEnum ModuleType() const override { return GameModuleTypeEnum::Battle; }
  void OnInit() override {}
  bool Enable() const override { return true; }
  void Enable(bool) override {}
  void OnDestroy() override {}
  void ConfigLoadSuccess() override {}
  void OnEnterGameSuccess() override {}
  void OnStartOuterGame(bool) override {}
  void BattleStart() override { started.Invoke(); }
  void BattleExit() override { exited.Invoke(); }
  void AddOnBattleStartAction(BattleAction handler) override { started.Add(std::move(handler)); }
  void RemoveOnBattleStartAction(const BattleAction& handler) override { started.Remove(handler); }
  void AddOnBattleShowAction(BattleShowAction) override {}
  void RemoveOnBattleShowAction(const BattleShowAction&) override {}
  void AddOnBattleExitAction(BattleAction handler) override { exited.Add(std::move(handler)); }
  void RemoveOnBattleExitAction(const BattleAction& handler) override { exited.Remove(handler); }

  GameBattleActionChain<> started;
  GameBattleActionChain<> exited;
};

TEST(ModulesQueueTest, EnteringStartsTheQueueAndBattlesPauseIt) {
  Platform::Engine::Runtime runtime;
  RegisterFrameComponents(runtime.Registry());
  auto root = runtime.CreateObject("GameRoot");
  root->AddComponent<CoroutineMgr>();
  GameModuleMgr* modules = root->AddComponent<GameModuleMgr>().Get();
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Battle, [] { return std::make_shared<ModulesQueueBattle>(); });
  modules->AddGameModule(GameModuleTypeEnum::Battle);

  const auto& queue = GameAllToOneselfManager::Instance();
  queue->Stop();
  queue->Pause();
  modules->OnEnterGameSuccess();
  EXPECT_TRUE(queue->IsRun());
  EXPECT_FALSE(queue->IsPause());

  queue->RegistClientLocalBattleListener();
  modules->StartBattle();
  EXPECT_TRUE(queue->IsPause());
  modules->QuitBattle();
  EXPECT_FALSE(queue->IsPause());
  modules->StartBattle();
  modules->OutBattle();
  EXPECT_FALSE(queue->IsPause());

  queue->Stop();
  GameModuleMgr::ClearModuleCreators();
}

}  // namespace
