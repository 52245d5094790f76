#pragma once

// Effect files for tests that show battle effects: each file is served as
// a code template at the pool's path, the script layer's effect-type hook
// answers its kind, and the effect pool is made on a host object. Files
// not served are unknown to the hook (-1): nothing is shown for them,
// unless serveAny is set: then the hook serves any file it is asked about
// (a line for names starting with "link", else an animator).

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle_flow/battle_main.h"
#include "battle_flow/game_module_battle.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/effect_pool_components.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"

namespace EffectTesting {

class EffectFiles {
 public:
  // The hook's answers.
  static constexpr int32_t kFrame = 1;
  static constexpr int32_t kParticels = 2;
  static constexpr int32_t kLine = 3;

  EffectFiles() = default;
  EffectFiles(const EffectFiles&) = delete;
  EffectFiles& operator=(const EffectFiles&) = delete;
  ~EffectFiles() {
    if (installed) Uninstall();
  }

  // Registers the pool's components and makes the pool on `host`.
  void Install(Platform::Engine::SceneObject& host, AssetLoader& loader) {
    Platform::Engine::ComponentRegistry& registry = host.GetRuntime().Registry();
    if (registry.Of<Platform::Engine::LineRenderer>() == nullptr)
      Platform::Engine::RegisterEffectRenderComponents(registry);
    RegisterEffectPoolComponents(registry);
    ClientBattleEffectPool::CreateOn(host, loader);
    installed = true;
    GameModuleBattle::GetSpellEffectTypeFunc = [this](const CommonLang::Str& fileName) {
      const std::string name = fileName.str();
      if (serveAny && !types.contains(name)) {
        if (name.rfind("link", 0) == 0)
          Line(name);
        else
          Animator(name);
      }
      const auto it = types.find(name);
      return it != types.end() ? it->second : -1;
    };
  }

  void Uninstall() {
    installed = false;
    for (const auto& [name, type] : types)
      ResourceManager::SetCodeTemplate(BaseBattleEffectRes::PrefabUrl(name), nullptr);
    types.clear();
    GameModuleBattle::GetSpellEffectTypeFunc = nullptr;
    BattleMain::CreateBattleEffectPool = nullptr;
    ClientBattleEffectPool::ResetForTests();
  }

  // An animator effect whose one state lasts `length` seconds.
  void Animator(const std::string& name, float length = 1) {
    Serve(name, kFrame,
          nlohmann::json::array({{{"type", "SpriteRenderer"}},
                                 {{"type", "Animator"},
                                  {"params",
                                   {{"states", nlohmann::json::array({{{"name", name + "_Anim"},
                                                                       {"length", length}}})}}}}}));
  }
  void Particels(const std::string& name) {
    Serve(name, kParticels,
          nlohmann::json::array(
              {{{"type", "ParticleSystem"}}, {{"type", "ParticleSystemRenderer"}}}));
  }
  void Line(const std::string& name) {
    Serve(name, kLine, nlohmann::json::array({{{"type", "LineRenderer"}}}));
  }

  std::map<std::string, int32_t> types;
  bool serveAny = false;

 private:
  bool installed = false;

  void Serve(const std::string& name, int32_t type, const nlohmann::json& components) {
    const nlohmann::json document = {{"name", name}, {"components", components}};
    ResourceManager::SetCodeTemplate(BaseBattleEffectRes::PrefabUrl(name),
                                     std::make_shared<const Platform::Engine::ObjectDescription>(
                                         Platform::Engine::ParseObjectTemplate(document.dump())));
    types[name] = type;
  }
};

}  // namespace EffectTesting
