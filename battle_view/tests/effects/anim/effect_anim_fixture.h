#pragma once

// A normal battle view with its sound bound, an effect object on its
// "Units" node, the effect pool and the effect-type hook of the effect
// object's tests (EffectTesting::EffectFiles: `files.types` answers the
// hook), and effect templates built in memory:
//   "F_anim"   sprite + animator (state "F_anim_Anim", 0.1 s), a child
//              sprite "Glow";
//   "F_single" sprite + animator, nothing under it;
//   "F_ps"     particle system (speed 2) with a child system (speed 0.5);
//   "F_psdir"  particle system, a timeline director (0.5 s) and an animator;
//   "F_line"   a line renderer;
//   "F_hit"    sprite + animator (what link ends show).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle_view/battle_effect_object.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/tests/audio/audio_feature_fixture.h"
#include "battle_view/tests/effects/object/effect_files.h"
#include "platform/engine/audio_clip.h"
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

// Serves `root` as the effect file `file`, which the hook answers `type`.
inline void Serve(EffectTesting::EffectFiles& files, const std::string& file, int32_t type, ObjectDescription root) {
  ResourceManager::SetCodeTemplate(BaseBattleEffectRes::PrefabUrl(file),
                                   std::make_shared<const ObjectDescription>(std::move(root)));
  files.types[file] = type;
}

class EffectAnimWorld : public AudioFeatureTesting::ViewWorld {
 public:
  EffectAnimWorld() {
    RegisterRenderUnitComponents(runtime.Registry());
    files.Install(*runtime.CreateObject("Host"), view->assetLoader);
    pool = Platform::Engine::HandleOf(ClientBattleEffectPool::Instance());
    view->TransUnits = Platform::Engine::HandleOf(&runtime.CreateObject("Units", &view->GetTransform())->GetTransform());
    view->effectObject = view->TransUnits->GetSceneObject().AddComponent<BattleEffectObject>();
    view->effectObject->SetBattleObject(view);
    using Files = EffectTesting::EffectFiles;
    Serve(files, "F_anim", Files::kFrame,
          Node("F_anim", {Comp("SpriteRenderer"), AnimatorWith("F_anim_Anim", 0.1f)},
               {Node("Glow", {Comp("SpriteRenderer")})}));
    Serve(files, "F_single", Files::kFrame,
          Node("F_single", {Comp("SpriteRenderer"), AnimatorWith("F_single_Anim", 0.1f)}));
    Serve(files, "F_ps", Files::kParticels,
          Node("F_ps", {Comp("ParticleSystemRenderer"), Comp("ParticleSystem", {{"simulationSpeed", 2}})},
               {Node("Sparks", {Comp("ParticleSystemRenderer"), Comp("ParticleSystem", {{"simulationSpeed", 0.5}})})}));
    Serve(files, "F_psdir", Files::kParticels,
          Node("F_psdir", {Comp("ParticleSystemRenderer"), Comp("ParticleSystem"),
                           Comp("PlayableDirector", {{"timeline", nlohmann::json::array({"F_tl", 500u})}}),
                           AnimatorWith("Timeline", 0.5f)}));
    Serve(files, "F_line", Files::kLine, Node("F_line", {Comp("LineRenderer")}));
    Serve(files, "F_hit", 0, Node("F_hit", {Comp("SpriteRenderer"), AnimatorWith("F_hit_Anim", 0.1f)}));
    // Cached clips start at once.
    BattleAudioComp::allUsedAudioClip["Audio/Battle/whoosh"] = std::make_shared<Platform::Engine::AudioClip>("whoosh", 5.0f);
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

  EffectTesting::EffectFiles files;
  Handle<ClientBattleEffectPool> pool;
};

}  // namespace EffectAnimTesting
