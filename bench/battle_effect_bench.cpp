// A big-skill burst on the battle effect object: 300 effects shown at
// scene positions through the effect pool (two animator files, one
// particle file), then 100 view steps that make them live, count them
// down and remove the ones whose life ran out (lives of 1 to 100 steps,
// so about three leave per step, from anywhere in the live list). The
// clean-up of what is left is not timed. Items are effects.
//
//   EffectObject_Burst: one burst per iteration.
//   EffectObject_BurstPool, EffectObject_BurstDirect and
//   EffectObject_BurstPoolVsDirect: the burst with its clean-up timed,
//   against the yardstick, the same 300 objects spawned from the same
//   templates straight from the asset loader under one scene root, their
//   lives counted down over the same 100 steps and each destroyed as its
//   life runs out, the rest destroyed at the end; `pool_ratio` is the
//   burst's time over the yardstick's, both run in turn in one iteration.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/lang/object.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/game_module_battle.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/effect_pool_components.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/view_host_components.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/resource_manager.h"
#include "zone/data/launch_effect.h"

#include "bench/support/pool_churn.h"

namespace {

constexpr int kEffects = 300;
constexpr int kSteps = 100;
constexpr float kStep = 0.033f;

void Serve(const std::string& name, const nlohmann::json& components) {
  const nlohmann::json document = {{"name", name}, {"components", components}};
  ResourceManager::SetCodeTemplate(BaseBattleEffectRes::PrefabUrl(name),
                                   std::make_shared<const Platform::Engine::ObjectDescription>(
                                       Platform::Engine::ParseObjectTemplate(document.dump())));
}

class BurstWorld {
 public:
  BurstWorld() {
    ResourceManager::TEST_Reset();
    auto& registry = runtime.Registry();
    Platform::Skeleton::RegisterSkeletonComponents(registry);
    GameUtils::RegisterGameUtilsComponents(registry);
    RegisterViewHostComponents(registry);
    RegisterRenderUnitComponents(registry);
    if (registry.Of<Platform::Engine::LineRenderer>() == nullptr)
      Platform::Engine::RegisterEffectRenderComponents(registry);
    RegisterEffectPoolComponents(registry);
    for (const char* name : {"Burst_A", "Burst_B"}) {
      Serve(name, nlohmann::json::array(
                      {{{"type", "SpriteRenderer"}},
                       {{"type", "Animator"},
                        {"params",
                         {{"states", nlohmann::json::array({{{"name", std::string(name) + "_Anim"},
                                                             {"length", 1}}})}}}}}));
    }
    Serve("Burst_P", nlohmann::json::array(
                         {{{"type", "ParticleSystem"}}, {{"type", "ParticleSystemRenderer"}}}));
    GameModuleBattle::GetSpellEffectTypeFunc = [](const CommonLang::Str& fileName) {
      return fileName.str() == "Burst_P" ? 2 : 1;
    };
    ClientBattleEffectPool::CreateOn(*runtime.CreateObject("BattleHost"),
                                     BattleMain::assetLoader());
    const auto object =
        BattleMain::assetLoader().LoadGameObjectSync("Prefabs/Battle/MapBattleObject");
    view = object->AddComponent<NormalBattleObject>().Get();
    effects = view->effectObject.Get();
    runtime.Step(kStep);
    const char* files[] = {"Burst_A", "Burst_B", "Burst_P"};
    for (int i = 0; i < kEffects; ++i) {
      auto record = CommonLang::New<CommonAI::Zone::LaunchEffect>();
      record->Name = CommonLang::Str(files[i % 3]);
      record->LaunchEffectTarget = CommonAI::Zone::LaunchEffectTarget::Scene;
      record->LaunchEffectLayer = static_cast<CommonAI::Zone::LaunchEffectLayer>(i % 4);
      record->EffectTimeMS = 33 * (1 + (i * 37) % kSteps);
      records.push_back(record);
    }
  }
  ~BurstWorld() {
    GameModuleBattle::GetSpellEffectTypeFunc = nullptr;
    ClientBattleEffectPool::ResetForTests();
    ResourceManager::TEST_Reset();
  }
  BurstWorld(const BurstWorld&) = delete;
  BurstWorld& operator=(const BurstWorld&) = delete;

  // The burst with its clean-up; how many effects were not shown.
  int PoolChurn() {
    int missed = 0;
    for (int i = 0; i < kEffects; ++i)
      if (!effects->ShowEffect(records[i], static_cast<float>(i % 17), 0, view)) ++missed;
    for (int s = 0; s < kSteps; ++s) effects->UpdateEffects(kStep);
    effects->ClearAllEffect();
    runtime.Step(kStep);
    return missed;
  }

  // The yardstick: the same objects with their lives, no pool and no
  // effect object; how many did not spawn.
  int DirectChurn() {
    struct Live {
      Platform::Engine::Handle<Platform::Engine::SceneObject> object;
      int32_t steps;
    };
    std::vector<Live> live;
    live.reserve(kEffects);
    int missed = 0;
    for (int i = 0; i < kEffects; ++i) {
      auto object = BattleMain::assetLoader().LoadGameObjectSync(
          BaseBattleEffectRes::PrefabUrl(records[i]->Name.str()), directRoot);
      if (!object) {
        ++missed;
        continue;
      }
      object->GetTransform().SetPosition({static_cast<float>(i % 17), 0, 0});
      live.push_back({object, records[i]->EffectTimeMS / 33});
    }
    for (int s = 0; s < kSteps; ++s)
      for (size_t i = 0; i < live.size();) {
        if (--live[i].steps > 0) {
          ++i;
          continue;
        }
        runtime.Destroy(live[i].object.Get());
        live[i] = live.back();
        live.pop_back();
      }
    for (const Live& left : live) runtime.Destroy(left.object.Get());
    runtime.Step(kStep);
    return missed;
  }

  Platform::Engine::LogCapture log;
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::Transform> directRoot =
      Platform::Engine::HandleOf(&runtime.CreateObject("DirectEffects")->GetTransform());
  NormalBattleObject* view = nullptr;
  BattleEffectObject* effects = nullptr;
  std::vector<CommonLang::Ref<CommonAI::Zone::LaunchEffect>> records;
};

void EffectObject_Burst(benchmark::State& state) {
  BurstWorld world;
  int64_t shown = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEffects; ++i) {
      if (world.effects->ShowEffect(world.records[i], static_cast<float>(i % 17), 0, world.view))
        ++shown;
    }
    for (int s = 0; s < kSteps; ++s) world.effects->UpdateEffects(kStep);
    state.PauseTiming();
    world.effects->ClearAllEffect();
    world.runtime.Step(kStep);
    state.ResumeTiming();
  }
  if (shown != static_cast<int64_t>(state.iterations()) * kEffects)
    state.SkipWithError("an effect was not shown");
  state.SetItemsProcessed(shown);
}
BENCHMARK(EffectObject_Burst)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kBurstChurn = bench::RegisterPoolChurn<BurstWorld, kEffects>("EffectObject_Burst");

}  // namespace

BENCHMARK_MAIN();
