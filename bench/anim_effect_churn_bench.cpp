// Effect churn: 10,000 plays and destroys over 100 effect files through
// the effect pool (a pooled resource per file, its component, the destroy
// queue the pool's routine drains) against spawning and destroying the
// same templates directly through an asset loader. Both run in turn
// within each iteration on one runtime, stepped 0.1 s after every 100
// plays so the pool's routine drains its queue; `pool_ratio` is pool time
// over direct time (target ≤ 1.5).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "platform/assets/bundle_container.h"
#include "tolvane_paths.h"

#include "bench/support/anim_bench_world.h"
#include "bench/support/pool_churn.h"

namespace {

namespace fs = std::filesystem;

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
  ChurnWorld() {
    for (int i = 0; i < kChurnFiles; ++i) {
      const std::string name = "Fx_Churn" + std::to_string(i);
      names.push_back(name);
      world.WriteBytes(fs::path(kChurnPath) / (name + ".asset"),
                       Platform::Assets::BundleBuilder().AddTemplate(name, ChurnTemplate(name)).Build());
    }
    world.Start();
    pool = ClientEffectResPool::CreateEffectResPool(*world.runtime.CreateObject("EffectPool")).Get();
    pool->SetResPath("Prefabs/Effect/");
    ClientEffectResPool::SetShared(pool);
    world.runtime.Step(kChurnStep);
  }
  ~ChurnWorld() {
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
  }

  // Returns the plays that made nothing.
  int PoolChurn() {
    int missing = 0;
    for (int i = 0; i < kChurnPlays; ++i) {
      const EffectCompHandle comp = pool->PlayerEffectByLocalPath(
          names[i % kChurnFiles], kChurnPath, static_cast<int32_t>(AnimationTypeEnum::Particels), world.root, false);
      if (!comp) ++missing;
      pool->DestroyEffectComp(comp);
      if ((i + 1) % kChurnPlaysPerStep == 0) world.runtime.Step(kChurnStep);
    }
    return missing;
  }
  int DirectChurn() {
    int missing = 0;
    for (int i = 0; i < kChurnPlays; ++i) {
      const auto obj =
          world.direct.LoadGameObjectSync(std::string(kChurnPath) + "/" + names[i % kChurnFiles], world.root);
      if (!obj) ++missing;
      world.direct.DestroyGameObject(obj, DespawnType::Destroy);
      if ((i + 1) % kChurnPlaysPerStep == 0) world.runtime.Step(kChurnStep);
    }
    return missing;
  }

  bench::AnimBenchWorld world{"anim_effect_churn"};
  std::vector<std::string> names;
  ClientEffectResPool* pool = nullptr;
};

const int kEffectChurnRegistered = bench::RegisterPoolChurn<ChurnWorld, kChurnPlays>("BM_EffectChurn");

}  // namespace

BENCHMARK_MAIN();
