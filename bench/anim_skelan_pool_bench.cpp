// Skeletal pool churn: objects loaded and destroyed over four hero files
// through the skeletal pool (one counted resource per file, kept while
// used and through its grace) against direct creation, where each object
// loads its own resource through an asset loader, is made from its data
// and is destroyed with it. Both run in turn within each iteration on one
// runtime, stepped one frame after every 50 objects; `pool_ratio` is pool
// time over direct time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "anim/skeleton/game_skelan_res.h"
#include "anim/skeleton/skelan_pool.h"
#include "platform/assets/bundle_container.h"
#include "platform/skeleton/skeleton_animation.h"
#include "tolvane_paths.h"

#include "bench/support/anim_bench_world.h"
#include "bench/support/pool_churn.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkelChurnObjects = 1000;
constexpr int kSkelChurnPerFrame = 50;
constexpr float kSkelChurnFrame = 1.0f / 32;

std::string SkelChurnRead(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each hero folder as the pool reads it: hero_a and hero_b, and two more
// copies of them under their own names.
void SkelChurnHero(const bench::AnimBenchWorld& world, const std::string& from, const std::string& name) {
  const fs::path source = fs::path(TOLVANE_TESTDATA) / "anim/role" / from;
  const fs::path to = fs::path("Role") / name;
  world.Write(to / (name + ".skel.json"), SkelChurnRead(source / (from + ".skel.json")));
  std::string atlas = SkelChurnRead(source / (from + ".atlas.txt"));
  atlas.replace(atlas.find(from + ".png"), from.size() + 4, name + ".png");
  world.Write(to / (name + ".atlas.txt"), atlas);
  world.WriteBytes(to / (name + ".asset"), Platform::Assets::BundleBuilder().AddTexture(name, 8, 8).Build());
  world.WriteBytes(to / (name + "_Material.asset"),
                   Platform::Assets::BundleBuilder().AddMaterial(name + "_Material", "Spine/Skeleton").Build());
}

class SkelChurnWorld {
 public:
  SkelChurnWorld() {
    const std::pair<const char*, const char*> heroes[] = {
        {"hero_a", "hero_a"}, {"hero_b", "hero_b"}, {"hero_a", "hero_c"}, {"hero_b", "hero_d"}};
    for (const auto& [from, name] : heroes) {
      SkelChurnHero(world, from, name);
      names.emplace_back(name);
    }
    world.Start().AddComponent<SkelanPool>();
    world.runtime.Step(kSkelChurnFrame);
  }

  // Both return the objects that were not made.
  int PoolChurn() {
    int missing = 0;
    for (int i = 0; i < kSkelChurnObjects; ++i) {
      const SkelanPool::GameObject object = SkelanPool::LoadSkelan(names[i % names.size()], world.root, false);
      if (!object) ++missing;
      SkelanPool::DestroySkelanObject(object);
      if ((i + 1) % kSkelChurnPerFrame == 0) world.runtime.Step(kSkelChurnFrame);
    }
    return missing;
  }
  int DirectChurn() {
    int missing = 0;
    for (int i = 0; i < kSkelChurnObjects; ++i) {
      GameSkelanRes res(names[i % names.size()]);
      res.LoadRes(world.direct);
      const auto animation = res.skelanDataAsset != nullptr
                                 ? Platform::Skeleton::SkeletonAnimation::NewSkeletonAnimationGameObject(
                                       world.runtime, res.skelanDataAsset)
                                 : Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation>{};
      if (animation) {
        animation->GetTransform().SetParent(world.root.Get());
        world.runtime.Destroy(&animation->GetSceneObject());
      } else {
        ++missing;
      }
      res.Destroy(world.direct);
      if ((i + 1) % kSkelChurnPerFrame == 0) world.runtime.Step(kSkelChurnFrame);
    }
    return missing;
  }

  bench::AnimBenchWorld world{"anim_skelan_pool"};
  std::vector<std::string> names;
};

const int kSkelanChurnRegistered = bench::RegisterPoolChurn<SkelChurnWorld, kSkelChurnObjects>("BM_SkelanChurn");

}  // namespace

BENCHMARK_MAIN();
