#pragma once

// The effect pool tests' world: a runtime with the pool's components, the
// shared-resource registry, the battle host on its own object (whose start
// makes the pool) and a parent node on the shown battles' layer. Effect
// files are served as code templates at "Prefabs/Spell/<F>/<F>".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "anim/effects/animator_effect_comp.h"
#include "battle_flow/battle_main.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/effect_pool_components.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"

namespace EffectPoolTesting {

// Takes the controller away from the animator beside it when it wakes: an
// effect whose animator has no controller.
class DropController final : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<DropController, Platform::Engine::Behaviour>("DropController", "Test.DropController");
  }

 protected:
  void Awake() override {
    if (auto animator = GetSceneObject().GetComponent<Platform::Engine::Animator>()) animator->SetController(nullptr);
  }
};

class EffectPoolWorld : public ::testing::Test {
 protected:
  using EffectComp = ClientBattleEffectPool::EffectComp;
  static constexpr int32_t kParentLayer = 9;

  void SetUp() override {
    ResourceManager::TEST_Reset();
    auto& registry = runtime.Registry();
    if (registry.Of<Platform::Engine::LineRenderer>() == nullptr)
      Platform::Engine::RegisterEffectRenderComponents(registry);
    registry.RegisterOnce<GameUsedResComp>();
    registry.RegisterOnce<BattleMainComp>();
    registry.RegisterOnce<DropController>();
    RegisterEffectPoolComponents(registry);
    used = runtime.CreateObject("GameUsedRes")->AddComponent<GameUsedResComp>();
    parent = runtime.CreateObject("Units");
    parent->SetLayer(kParentLayer);
    hostObject = runtime.CreateObject("BattleRoot");
    hostObject->AddComponent<BattleMainComp>();
    Step();  // the host's start makes the pool
    pool = ClientBattleEffectPool::Instance();
    ASSERT_NE(pool, nullptr);
  }

  void TearDown() override {
    for (const std::string& name : served) ResourceManager::SetCodeTemplate(BaseBattleEffectRes::PrefabUrl(name), nullptr);
    BattleMain::CreateBattleEffectPool = nullptr;
    AnimatorEffectComp::SpriteTexture = nullptr;
    ClientBattleEffectPool::ResetForTests();
    GameUsedResComp::ResetForTests();
    ResourceManager::TEST_Reset();
  }

  // Serves effect file `name` as the object whose components `components`
  // describes (the template's "components" list).
  void Serve(const std::string& name, const nlohmann::json& components) {
    const nlohmann::json document = {{"name", name}, {"components", components}};
    ResourceManager::SetCodeTemplate(BaseBattleEffectRes::PrefabUrl(name),
                                     std::make_shared<const Platform::Engine::ObjectDescription>(
                                         Platform::Engine::ParseObjectTemplate(document.dump())));
    served.push_back(name);
  }
  // An animator effect with one state "<name>_Anim".
  void ServeAnimator(const std::string& name) {
    Serve(name, nlohmann::json::array(
                    {{{"type", "SpriteRenderer"}},
                     {{"type", "Animator"},
                      {"params", {{"states", nlohmann::json::array({{{"name", name + "_Anim"}, {"length", 1}}})}}}}}));
  }
  // A line effect drawn with material "<name>_Mat" on texture "<name>_Tex".
  void ServeLine(const std::string& name) {
    const nlohmann::json material = {{"name", name + "_Mat"}, {"texture", {name + "_Tex", 4, 4}}};
    Serve(name, nlohmann::json::array({{{"type", "LineRenderer"}, {"params", {{"materials", {material}}}}}}));
  }

  EffectComp Load(const std::string& name, EffectAnimationTypeEnum type = EffectAnimationTypeEnum::Animator) {
    return pool->LoadEffectObject(name, type, &parent->GetTransform());
  }
  // The entry of `name` wherever the pool keeps it; null for none.
  BaseBattleEffectRes* Entry(const std::string& name) const {
    if (const auto* loaded = pool->allLoadedRes.Find(name)) return loaded->get();
    if (const auto* cached = pool->allCachedRes.Find(name)) return cached->get();
    return nullptr;
  }
  bool IsCached(const std::string& name) const { return pool->allCachedRes.ContainsKey(name); }
  bool IsLoaded(const std::string& name) const { return pool->allLoadedRes.ContainsKey(name); }
  // Users GameUsedResComp records for the material / texture `name`; 0
  // without a record.
  int32_t MaterialUsers(const std::string& name) const {
    const auto* found = used->AllUsedMaterialRes().Find(name);
    return found != nullptr ? (*found)->refCount : 0;
  }
  int32_t TextureUsers(const std::string& name) const {
    const auto* found = used->AllUsedTextureRes().Find(name);
    return found != nullptr ? (*found)->refCount : 0;
  }

  // One frame of `dt` seconds (binary-exact amounts keep the clock exact).
  void Step(float dt = 1.0f / 32) { runtime.Step(dt); }
  float Now() const { return runtime.Time(); }

  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<GameUsedResComp> used;
  Platform::Engine::Handle<Platform::Engine::SceneObject> parent;
  Platform::Engine::Handle<Platform::Engine::SceneObject> hostObject;
  ClientBattleEffectPool* pool = nullptr;
  std::vector<std::string> served;
};

}  // namespace EffectPoolTesting
