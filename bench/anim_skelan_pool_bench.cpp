// Skeletal pool churn: objects loaded and destroyed over four hero files
// through the skeletal pool (one counted resource per file, kept while
// used and through its grace) against direct creation, where each object
// loads its own resource through an asset loader, is made from its data
// and is destroyed with it. Both run in turn within each iteration on one
// runtime, stepped one frame after every 50 objects; `pool_ratio` is pool
// time over direct time.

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
#include "anim/skeleton/game_skelan_res.h"
#include "anim/skeleton/skelan_pool.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

namespace fs = std::filesystem;
namespace Engine = Platform::Engine;
using Clock = std::chrono::steady_clock;

constexpr int kSkelChurnObjects = 1000;
constexpr int kSkelChurnPerFrame = 50;
constexpr float kSkelChurnFrame = 1.0f / 32;

std::string SkelChurnRead(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void SkelChurnWrite(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each hero folder as the pool reads it: hero_a and hero_b, and two more
// copies of them under their own names.
void SkelChurnHero(const fs::path& root, const std::string& from, const std::string& name) {
  const fs::path source = fs::path(TOLVANE_TESTDATA) / "anim/role" / from;
  const fs::path to = root / "Role" / name;
  fs::create_directories(to);
  SkelChurnWrite(to / (name + ".skel.json"), SkelChurnRead(source / (from + ".skel.json")));
  std::string atlas = SkelChurnRead(source / (from + ".atlas.txt"));
  atlas.replace(atlas.find(from + ".png"), from.size() + 4, name + ".png");
  SkelChurnWrite(to / (name + ".atlas.txt"), atlas);
  const auto texture = Platform::Assets::BundleBuilder().AddTexture(name, 8, 8).Build();
  SkelChurnWrite(to / (name + ".asset"), std::string(texture.begin(), texture.end()));
  const auto material = Platform::Assets::BundleBuilder().AddMaterial(name + "_Material", "Spine/Skeleton").Build();
  SkelChurnWrite(to / (name + "_Material.asset"), std::string(material.begin(), material.end()));
}

class SkelChurnWorld {
 public:
  SkelChurnWorld() : mFolder(fs::temp_directory_path() / ("anim_skelan_pool_" + std::to_string(getpid()))) {
    const std::pair<const char*, const char*> heroes[] = {
        {"hero_a", "hero_a"}, {"hero_b", "hero_b"}, {"hero_a", "hero_c"}, {"hero_b", "hero_d"}};
    for (const auto& [from, name] : heroes) {
      SkelChurnHero(mFolder, from, name);
      names.emplace_back(name);
    }
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder);
    GameUsedResComp::ResetForTests();
    auto& registry = runtime.Registry();
    GameUsedResComp::RegisterType(registry);
    RegisterAnimComponents(registry);
    const auto resMain = runtime.CreateObject("ResMain");
    resMain->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
    resMain->AddComponent<SkelanPool>();
    root = Engine::HandleOf(&runtime.CreateObject("Root")->GetTransform());
    runtime.Step(kSkelChurnFrame);
  }
  ~SkelChurnWorld() {
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
    std::error_code ec;
    fs::remove_all(mFolder, ec);
  }

  // Both return the objects that were not made.
  int PoolChurn() {
    int missing = 0;
    for (int i = 0; i < kSkelChurnObjects; ++i) {
      const SkelanPool::GameObject object = SkelanPool::LoadSkelan(names[i % names.size()], root, false);
      if (!object) ++missing;
      SkelanPool::DestroySkelanObject(object);
      if ((i + 1) % kSkelChurnPerFrame == 0) runtime.Step(kSkelChurnFrame);
    }
    return missing;
  }
  int DirectChurn() {
    int missing = 0;
    for (int i = 0; i < kSkelChurnObjects; ++i) {
      GameSkelanRes res(names[i % names.size()]);
      res.LoadRes(direct);
      const auto animation = res.skelanDataAsset != nullptr
                                 ? Platform::Skeleton::SkeletonAnimation::NewSkeletonAnimationGameObject(
                                       runtime, res.skelanDataAsset)
                                 : Engine::Handle<Platform::Skeleton::SkeletonAnimation>{};
      if (animation) {
        animation->GetTransform().SetParent(root.Get());
        runtime.Destroy(&animation->GetSceneObject());
      } else {
        ++missing;
      }
      res.Destroy(direct);
      if ((i + 1) % kSkelChurnPerFrame == 0) runtime.Step(kSkelChurnFrame);
    }
    return missing;
  }

  std::vector<std::string> names;
  Engine::LogCapture log;
  Engine::Runtime runtime;
  AssetLoader direct;
  Engine::Handle<Engine::Transform> root;

 private:
  fs::path mFolder;
};

void BM_SkelanChurnPool(benchmark::State& state) {
  SkelChurnWorld world;
  world.PoolChurn();  // warm: every file's resource loaded once
  for (auto _ : state)
    if (world.PoolChurn() != 0) state.SkipWithError("an object was not made");
  state.SetItemsProcessed(state.iterations() * kSkelChurnObjects);
}

void BM_SkelanChurnDirect(benchmark::State& state) {
  SkelChurnWorld world;
  world.DirectChurn();
  for (auto _ : state)
    if (world.DirectChurn() != 0) state.SkipWithError("an object was not made");
  state.SetItemsProcessed(state.iterations() * kSkelChurnObjects);
}

// Both in turn within each iteration, so load on the machine hits both.
void BM_SkelanChurnPoolVsDirect(benchmark::State& state) {
  SkelChurnWorld world;
  world.PoolChurn();
  world.DirectChurn();
  Clock::duration pooled{}, direct{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const int a = world.PoolChurn();
    const auto t1 = Clock::now();
    const int b = world.DirectChurn();
    const auto t2 = Clock::now();
    if (a + b != 0) state.SkipWithError("an object was not made");
    pooled += t1 - t0;
    direct += t2 - t1;
  }
  state.counters["pool_ratio"] =
      direct.count() == 0 ? 0.0 : static_cast<double>(pooled.count()) / static_cast<double>(direct.count());
  state.SetItemsProcessed(state.iterations() * kSkelChurnObjects * 2);
}

}  // namespace

BENCHMARK(BM_SkelanChurnPool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkelanChurnDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkelanChurnPoolVsDirect)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
