#pragma once

// A normal battle view with its sound bound, an effect object on its
// "Units" node, the effect pool on a host object, the effect-type hook
// answering from `effectTypes`, and effect templates built in memory:
//   "F_anim"   sprite + animator (state "F_anim_Anim", 0.1 s), a child
//              sprite "Glow";
//   "F_single" sprite + animator, nothing under it;
//   "F_ps"     particle system (speed 2) with a child system (speed 0.5);
//   "F_psdir"  particle system, a timeline director (0.5 s) and an animator;
//   "F_line"   a line renderer;
//   "F_hit"    sprite + animator (what link ends show);
//   "F_bare"   an empty object.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle_flow/game_module_battle.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/effect_pool_components.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/tests/audio/audio_feature_fixture.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"

namespace EffectAnimTesting {

using Platform::Engine::ComponentDescription;
using Platform::Engine::Handle;
using Platform::Engine::ObjectDescription;
using Platform::Engine::SceneObject;

inline ComponentDescription Comp(std::string type, nlohmann::json params = nlohmann::json::object()) {
  ComponentDescription description;
  description.type = std::move(type);
  description.params = std::move(params);
  return description;
}

inline ObjectDescription Node(std::string name, std::vector<ComponentDescription> components,
                              std::vector<ObjectDescription> children = {}) {
  ObjectDescription node;
  node.name = std::move(name);
  node.components = std::move(components);
  node.children = std::move(children);
  return node;
}

inline ComponentDescription AnimatorWith(const std::string& state, float length) {
  return Comp("Animator", {{"states", nlohmann::json::array({{{"name", state}, {"length", length}}})}});
}

inline void Serve(const std::string& file, ObjectDescription root) {
  ResourceManager::SetCodeTemplate("Prefabs/Spell/" + file + "/" + file,
                                   std::make_shared<const ObjectDescription>(std::move(root)));
}

class EffectAnimWorld : public AudioFeatureTesting::ViewWorld {
 public:
  EffectAnimWorld() {
    auto& registry = runtime.Registry();
    Platform::Engine::RegisterEffectRenderComponents(registry);
    RegisterEffectPoolComponents(registry);
    RegisterRenderUnitComponents(registry);
    ClientBattleEffectPool::ResetForTests();
    pool = ClientBattleEffectPool::CreateOn(*runtime.CreateObject("Host"), view->assetLoader);
    view->TransUnits = Platform::Engine::HandleOf(&runtime.CreateObject("Units", &view->GetTransform())->GetTransform());
    view->effectObject = view->TransUnits->GetSceneObject().AddComponent<BattleEffectObject>();
    view->effectObject->SetBattleObject(view);
    GameModuleBattle::GetSpellEffectTypeFunc = [this](const CommonLang::Str& file) {
      const auto it = effectTypes.find(file.str());
      return it != effectTypes.end() ? it->second : -1;
    };
    Serve("F_anim", Node("F_anim", {Comp("SpriteRenderer"), AnimatorWith("F_anim_Anim", 0.1f)},
                         {Node("Glow", {Comp("SpriteRenderer")})}));
    Serve("F_single", Node("F_single", {Comp("SpriteRenderer"), AnimatorWith("F_single_Anim", 0.1f)}));
    Serve("F_ps", Node("F_ps", {Comp("ParticleSystemRenderer"), Comp("ParticleSystem", {{"simulationSpeed", 2}})},
                       {Node("Sparks", {Comp("ParticleSystemRenderer"),
                                        Comp("ParticleSystem", {{"simulationSpeed", 0.5}})})}));
    Serve("F_psdir", Node("F_psdir", {Comp("ParticleSystemRenderer"), Comp("ParticleSystem"),
                                      Comp("PlayableDirector", {{"timeline", nlohmann::json::array({"F_tl", 500u})}}),
                                      AnimatorWith("Timeline", 0.5f)}));
    Serve("F_line", Node("F_line", {Comp("LineRenderer")}));
    Serve("F_hit", Node("F_hit", {Comp("SpriteRenderer"), AnimatorWith("F_hit_Anim", 0.1f)}));
    Serve("F_bare", Node("F_bare", {}));
    effectTypes = {{"F_anim", 1}, {"F_single", 1}, {"F_ps", 2}, {"F_psdir", 2}, {"F_line", 3}, {"F_hit", 0},
                   {"F_bare", 0}};
    // Cached clips start at once.
    BattleAudioComp::allUsedAudioClip["Audio/Battle/whoosh"] = std::make_shared<Platform::Engine::AudioClip>("whoosh", 5.0f);
  }
  ~EffectAnimWorld() {
    GameModuleBattle::GetSpellEffectTypeFunc = nullptr;
    ClientBattleEffectPool::ResetForTests();
  }

  template <class T = SpellEffectAnimation>
  std::shared_ptr<T> Load(const std::string& file) {
    return std::dynamic_pointer_cast<T>(
        SpellEffectAnimation::LoadSpellAnimation(view->assetLoader, file, view->TransUnits.Get(), view));
  }
  // A bare formation render unit at `at`.
  NormalRenderUnit* MakeUnit(const Platform::Engine::Vector3& at) {
    const Handle<SceneObject> object = runtime.CreateObject("Unit", view->TransUnits.Get());
    object->GetTransform().SetPosition(at);
    return object->AddComponent<NormalRenderUnit>().Get();
  }
  // The view's sound source of `id`, or null.
  Platform::Engine::AudioSource* SourceOf(int32_t id) const {
    const auto it = audio->playingAudioSource.find(id);
    return it != audio->playingAudioSource.end() ? it->second.Get() : nullptr;
  }

  Handle<ClientBattleEffectPool> pool;
  std::map<std::string, int32_t> effectTypes;
};

}  // namespace EffectAnimTesting
