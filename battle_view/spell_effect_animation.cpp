#include "battle_view/spell_effect_animation.h"

#include <utility>

#include "platform/engine/render/animator.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "battle_flow/battle_view_port.h"

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

std::shared_ptr<SpellEffectAnimation> SpellEffectAnimation::LoadSpellAnimation(AssetLoader& loader,
                                                                               const std::string& name,
                                                                               Platform::Engine::Transform* parent,
                                                                               IBattleView* battleObject) {
  const GameObject instance = BattleMain::LoadSpell(loader, name, parent);
  if (!instance) return nullptr;
  auto animation = std::make_shared<SpellEffectAnimatorAnimation>(name, battleObject, instance);
  animation->SetAnimation(instance->GetComponentInChildren<Platform::Engine::SpriteRenderer>(true),
                          instance->GetComponentInChildren<Platform::Engine::Animator>(true));
  return animation;
}

SpellEffectAnimation::SpellEffectAnimation(std::string name, IBattleView* battleObject, GameObject instance)
    : battleObject(battleObject), name(std::move(name)), instance(std::move(instance)) {}

SpellEffectAnimation::~SpellEffectAnimation() = default;

void SpellEffectAnimation::SetSortingOrder(int32_t order) {
  sortingOrder = order;
  SceneObject* object = instance.Get();
  if (object == nullptr) return;
  for (const auto& renderer : object->GetComponentsInChildren<Platform::Engine::Renderer>(true)) {
    if (renderer) renderer->SetSortingOrder(order);
  }
}

void SpellEffectAnimation::Play(bool loop, Callback finished) {
  isLoop = loop;
  onFinished = std::move(finished);
  elapsed = 0;
  playing = true;
  if (SceneObject* object = instance.Get()) object->SetActive(true);
}

void SpellEffectAnimation::Update() {
  if (!playing || isLoop || AnimationLifeTime <= 0) return;
  elapsed += IBattleView::IntervalTime;
  if (elapsed < AnimationLifeTime) return;
  playing = false;
  // The callback may hand this animation back to a pool; run it last.
  Callback done = std::move(onFinished);
  onFinished = nullptr;
  if (done) done();
}

void SpellEffectAnimation::Destroy() {
  playing = false;
  onFinished = nullptr;
  if (SceneObject* object = instance.Get()) object->GetRuntime().Destroy(object);
  instance = nullptr;
}

SpellEffectAnimatorAnimation::SpellEffectAnimatorAnimation(std::string name, IBattleView* battleObject,
                                                           GameObject instance)
    : SpellEffectAnimation(std::move(name), battleObject, std::move(instance)) {
  kind = SpellEffectKind::Animator;
}

void SpellEffectAnimatorAnimation::SetAnimation(const Handle<Platform::Engine::SpriteRenderer>& renderer,
                                                const Handle<Platform::Engine::Animator>& anim) {
  spriteRenderer = renderer;
  animator = anim;
}

float SpellEffectAnimatorAnimation::StateLength() const {
  const Platform::Engine::Animator* anim = animator.Get();
  return anim != nullptr ? anim->GetCurrentAnimatorStateInfo(0).length : 0;
}

void SpellEffectAnimatorAnimation::Reset() {
  playing = false;
  onFinished = nullptr;
  elapsed = 0;
}
