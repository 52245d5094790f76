// Effect churn: 10,000 plays and destroys over 100 effect files through
// the effect pool (a pooled resource per file, its component, the destroy
// queue the pool's routine drains) against spawning and destroying the
// same templates directly through an asset loader. Both run in turn
// within each iteration on one runtime, stepped 0.1 s after every 100
// plays so the pool's routine drains its queue; `pool_ratio` is pool time
// over direct time (target ≤ 1.5).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "anim/anim_components.h"
#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

namespace fs = std::filesystem;
namespace Engine = Platform::Engine;
using Clock = std::chrono::steady_clock;

constexpr int kChurnFiles = 100;
constexpr int kChurnPlays = 10000;
constexpr int kChurnPlaysPerStep = 100;
constexpr float kChurnStep = ClientEffectResPool::waitSecond;
constexpr const char* kChurnPath = "Prefabs/Effect/Fx";

std::string ChurnTemplate(const std::string& name) {
  std::ifstream in(fs::path(TOLVANE_TESTDATA) / "anim/effects/Fx_Once.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string json = text.str();
  const std::string from = "\"Fx_Once\"";
  json.replace(json.find(from), from.size(), "\"" + name + "\"");
  return json;
}

class ChurnWorld {
 public:
  ChurnWorld() : mFolder(fs::temp_directory_path() / ("anim_effect_churn_" + std::to_string(getpid()))) {
    fs::create_directories(mFolder / kChurnPath);
    for (int i = 0; i < kChurnFiles; ++i) {
      const std::string name = "Fx_Churn" + std::to_string(i);
      names.push_back(name);
      const auto bytes = Platform::Assets::BundleBuilder().AddTemplate(name, ChurnTemplate(name)).Build();
      std::ofstream out(mFolder / kChurnPath / (name + ".asset"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder);
    GameUsedResComp::ResetForTests();
    auto& registry = runtime.Registry();
    GameUsedResComp::RegisterType(registry);
    RegisterAnimComponents(registry);
    const auto resMain = runtime.CreateObject("ResMain");
    resMain->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
    pool = ClientEffectResPool::CreateEffectResPool(*runtime.CreateObject("EffectPool")).Get();
    pool->SetResPath("Prefabs/Effect/");
    ClientEffectResPool::SetShared(pool);
    root = Engine::HandleOf(&runtime.CreateObject("Root")->GetTransform());
    runtime.Step(kChurnStep);
  }
  ~ChurnWorld() {
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
    std::error_code ec;
    fs::remove_all(mFolder, ec);
  }

  // Returns the plays that made nothing.
  int PoolChurn() {
    int missing = 0;
    for (int i = 0; i < kChurnPlays; ++i) {
      const EffectCompHandle comp = pool->PlayerEffectByLocalPath(
          names[i % kChurnFiles], kChurnPath, static_cast<int32_t>(AnimationTypeEnum::Particels), root, false);
      if (!comp) ++missing;
      pool->DestroyEffectComp(comp);
      if ((i + 1) % kChurnPlaysPerStep == 0) runtime.Step(kChurnStep);
    }
    return missing;
  }
  int DirectChurn() {
    int missing = 0;
    for (int i = 0; i < kChurnPlays; ++i) {
      const auto obj = direct.LoadGameObjectSync(std::string(kChurnPath) + "/" + names[i % kChurnFiles], root);
      if (!obj) ++missing;
      direct.DestroyGameObject(obj, DespawnType::Destroy);
      if ((i + 1) % kChurnPlaysPerStep == 0) runtime.Step(kChurnStep);
    }
    return missing;
  }

  std::vector<std::string> names;
  Engine::LogCapture log;
  Engine::Runtime runtime;
  ClientEffectResPool* pool = nullptr;
  AssetLoader direct;
  Engine::Handle<Engine::Transform> root;

 private:
  fs::path mFolder;
};

void BM_EffectChurnPool(benchmark::State& state) {
  ChurnWorld world;
  world.PoolChurn();  // warm: every file's resource loaded once
  for (auto _ : state)
    if (world.PoolChurn() != 0) state.SkipWithError("a play made nothing");
  state.SetItemsProcessed(state.iterations() * kChurnPlays);
}

void BM_EffectChurnDirect(benchmark::State& state) {
  ChurnWorld world;
  world.DirectChurn();
  for (auto _ : state)
    if (world.DirectChurn() != 0) state.SkipWithError("a spawn made nothing");
  state.SetItemsProcessed(state.iterations() * kChurnPlays);
}

// Both in turn within each iteration, so load on the machine hits both.
void BM_EffectChurnPoolVsDirect(benchmark::State& state) {
  ChurnWorld world;
  world.PoolChurn();
  world.DirectChurn();
  Clock::duration pooled{}, direct{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const int a = world.PoolChurn();
    const auto t1 = Clock::now();
    const int b = world.DirectChurn();
    const auto t2 = Clock::now();
    if (a + b != 0) state.SkipWithError("a play made nothing");
    pooled += t1 - t0;
    direct += t2 - t1;
  }
  state.counters["pool_ratio"] =
      direct.count() == 0 ? 0.0 : static_cast<double>(pooled.count()) / static_cast<double>(direct.count());
  state.SetItemsProcessed(state.iterations() * kChurnPlays * 2);
}

}  // namespace

BENCHMARK(BM_EffectChurnPool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectChurnDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectChurnPoolVsDirect)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
