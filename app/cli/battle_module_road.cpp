#include "app/cli/battle_module_road.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/cli/battle_run.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/game_module_battle_load.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "frame/game_module_mgr.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace tolvane {

namespace {

constexpr float kRoadFrame = 1.0f / 32;
constexpr int32_t kMaxLoadFrames = 4000;
// Runs go at their workers' pace; a battle of the bundled data takes well
// under a second.
constexpr auto kRunWait = std::chrono::seconds(120);

}  // namespace

std::filesystem::path BattleDataFolder(const std::string& data) {
  if (data.empty()) return std::filesystem::path(TOLVANE_TESTDATA) / "battle" / "game";
  std::error_code ec;
  if (!std::filesystem::is_directory(data, ec)) throw std::invalid_argument("no such --data folder, " + data);
  if (!std::filesystem::is_directory(std::filesystem::path(data) / "GameEditor" / "data", ec))
    throw std::invalid_argument("the --data folder holds no battle data (GameEditor/data), " + data);
  return data;
}

BattleModuleRoad::BattleModuleRoad(Platform::Engine::Runtime& runtime) : mRuntime(runtime) {
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Battle, [] { return std::make_shared<GameModuleBattle>(); });
  InstallGameModuleBattleLoad();
  mHost = std::make_unique<BattleMain>();
  mModules = runtime.CreateObject("GameModules");
  auto* mgr = mModules->AddComponent<GameModuleMgr>().Get();
  mgr->AddGameModule(GameModuleTypeEnum::Battle);  // starts the load
  mModule = GameModuleBattle::Instance();
  if (mModule == nullptr) throw std::runtime_error("the module manager made no battle module");
  while (!mModule->LoadSuccess) {
    if (++mLoadFrames > kMaxLoadFrames)
      throw std::runtime_error(fmt::format("the battle data did not load within {} frames", kMaxLoadFrames));
    Frame();
  }
  mgr->OnEnterGameSuccess();
}

BattleModuleRoad::~BattleModuleRoad() {
  mHost->StopAllRunningBattleReport();
  const auto end = std::chrono::steady_clock::now() + kRunWait;
  while (mHost->RunningBattleReportCount() > 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  mHost.reset();
  if (mModules) mRuntime.DestroyImmediate(mModules.Get());
  GameModuleMgr::ClearModuleCreators();
  // The load made the game's data manager, whose XML hook and resource
  // loader would otherwise go on serving every later template load in the
  // process from this battle data; its steps and lookups go with it, so a
  // later battle module of the process loads only what its own run gives.
  BattleEditorMgr::Release();
  GameModuleBattle::LoadSteps.clear();
  GameModuleBattle::LoadFinished = nullptr;
  GameModuleBattle::SkillTemplateLoader = nullptr;
  GameModuleBattle::UnitTemplateLoader = nullptr;
  GameModuleBattle::UnitSkillsLoader = nullptr;
  GameModuleBattle::DisposeAllLuaStates = nullptr;
}

void BattleModuleRoad::Frame() {
  mRuntime.Step(kRoadFrame);
  mHost->OnFrame();
  ++mFrames;
}

bool BattleModuleRoad::FramesUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kRunWait;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

namespace {

constexpr const char* kBmrGameBattlePath = "Prefabs/Battle/GameBattle";
// The battle host's scene for battles run headless: the map battles' root
// and no shown-battle root, so the scene brings no host of its own beside
// the road's. A command that shows battles installs the full scene over it.
constexpr const char* kBmrHeadlessGameBattle = R"({"name": "GameBattle", "children": [{"name": "MapRoot"}]})";

}  // namespace

BattleCommandScope::BattleCommandScope(const std::filesystem::path& folder)
    : mResources(folder),
      mSavedFactory(CommonAI::Zone::TemplateManager::InstalledFactory()),
      mSavedFactorySuccess(GameModuleBattle::SetFactorySuccess),
      mSavedDebugLog(HalvoCommon::DebugLog::Enable) {
  RegisterBattleTypes();
  ResourceManager::SetCodeTemplate(kBmrGameBattlePath, std::make_shared<const Platform::Engine::ObjectDescription>(
                                                           Platform::Engine::ParseObjectTemplate(kBmrHeadlessGameBattle)));
  // The game's zone factory, as the application frame installs it before
  // the modules load.
  CommonAI::Zone::TemplateManager::setFactory(
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
  GameModuleBattle::SetFactorySuccess = true;
  // The battles' own trace is not what these commands print.
  HalvoCommon::DebugLog::Enable = false;
}

// The factory goes back too: templates read after the command are read
// with the factory that was there before it, not the game's.
BattleCommandScope::~BattleCommandScope() {
  ResourceManager::SetCodeTemplate(kBmrGameBattlePath, nullptr);
  HalvoCommon::DebugLog::Enable = mSavedDebugLog;
  GameModuleBattle::SetFactorySuccess = mSavedFactorySuccess;
  CommonAI::Zone::TemplateManager::PutBackFactory(mSavedFactory);
}

std::vector<std::string> ErrorLines::Lines() const {
  std::vector<std::string> lines;
  for (const auto& entry : mLog.Entries())
    if (entry.type == Platform::Engine::LogType::Error || entry.type == Platform::Engine::LogType::Exception)
      lines.push_back(entry.text);
  return lines;
}

}  // namespace tolvane
