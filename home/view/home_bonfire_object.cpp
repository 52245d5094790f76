/*
 * Puts a tappable bonfire on one cell of the home map and swaps its visible fire between an idle
 * effect and a lit one. CreateObject copies a lazily built model, and SetBonfireData must follow,
 * because it enables the sprite and sets the cell, id and radius that taps and the static light
 * rely on. ShowLightBonfire then retires the old fire and hands over to AlightBonfire, which grows
 * the new one, registers its light and schedules the rewards. Effects are borrowed from the host,
 * so hiding one parks it under the host's UI node rather than destroying it. Tween callbacks hold
 * handles and do nothing once their object is gone.
 */
#include "home/view/home_bonfire_object.h"

#include <utility>

#include "account/reward_data.h"
#include "anim/effects/map_effect_object.h"
#include "config/config_tools.h"
#include "home/view/home_prop_host.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"

namespace {

// The model's slot is a function-local static handed out by reference, so CreateModuleObject can
// fill it and CreateObject can test it before copying.
Platform::Engine::Handle<Platform::Engine::SceneObject>& ModuleSlot() {
  static Platform::Engine::Handle<Platform::Engine::SceneObject> model;
  return model;
}

}  // namespace

// The base component is registered first because the registration names it as parent. The Find
// check makes a repeated call harmless.
void HomeBonfireObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  GameUtils::EnsureLifecycleCompRegistered(registry);
  if (registry.Find("HomeBonfireObject") == nullptr)
    registry.Register<HomeBonfireObject, LifecycleComp>("HomeBonfireObject", "Game.Map.Home.HomeBonfireObject");
}

HomeBonfireObject::ObjectHandle HomeBonfireObject::ItemObject() const { return Platform::Engine::HandleOf(&GetSceneObject()); }

HomeBonfireObject::ObjectHandle HomeBonfireObject::ModuleObject() { return ModuleSlot(); }

// Without a host or a running engine the slot stays as it was, so a later CreateObject tries
// again.
void HomeBonfireObject::CreateModuleObject(IHomePropHost* host) {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (host == nullptr || runtime == nullptr) return;
  const ObjectHandle model = runtime->CreateObject("HomeBonfireObject", host->SortingNode());
  model->SetLayer(host->ViewLayer());
  const auto sprite = model->AddComponent<Platform::Engine::SpriteRenderer>();
  // The model must not draw anything itself. Its copies start with the sprite off too, until
  // SetBonfireData turns it on.
  sprite->SetEnabled(false);
  if (auto material = host->BaseMapMaterial()) sprite->SetSharedMaterial(std::move(material));
  sprite->SetSortingLayerName(MapEffectObject::kSortingLayer);
  model->AddComponent<HomeBonfireObject>();
  ModuleSlot() = model;
}

// The model is built on the first call, or again when its handle no longer resolves. The host is
// stored on the copy and never on the model, so the model carries no view pointer into later
// copies.
HomeBonfireObject* HomeBonfireObject::CreateObject(IHomePropHost* host, Platform::Engine::Transform* parent) {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (host == nullptr || runtime == nullptr) return nullptr;
  if (!ModuleSlot()) CreateModuleObject(host);
  if (!ModuleSlot()) return nullptr;
  const ObjectHandle copy = runtime->Instantiate(*ModuleSlot(), parent);
  HomeBonfireObject* bonfire = copy ? copy->GetComponent<HomeBonfireObject>().Get() : nullptr;
  if (bonfire == nullptr) return nullptr;
  bonfire->homeMapObject = host;
  // The layer is taken again from the present host, since the model may have been made for an
  // earlier one.
  copy->SetLayer(host->ViewLayer());
  return bonfire;
}

void HomeBonfireObject::OnCreate() {
  LifecycleComp::OnCreate();
  spRenderer = GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
}

Platform::Engine::SpriteRenderer* HomeBonfireObject::SpRender() const { return spRenderer.Get(); }

// May be called again to move the bonfire: the vertex area is fetched once and kept until
// OnRemoved hands it back, while the cell and sorting values are rewritten. Without a grid, column
// and row fall back to 0.
void HomeBonfireObject::SetBonfireData(int64_t bonfireId, int32_t location, float lightRadio) {
  choiceMapItemId = bonfireId;
  mapLocation = location;
  radio = lightRadio;
  const std::shared_ptr<const MapBasicData> grid = homeMapObject != nullptr ? homeMapObject->BasicData() : nullptr;
  if (vertexArea == nullptr && grid != nullptr) vertexArea = ViewVertexArea::Get(grid);
  if (!spRenderer) spRenderer = GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  if (Platform::Engine::SpriteRenderer* sprite = spRenderer.Get()) {
    sprite->SetEnabled(true);
    sprite->SetSortingOrder(kSortingOrder);
  }
  // Both corners of the tap range get the same cell. A location at column 12, row 7 gives a range
  // from (12, 7) to (12, 7), so IsInChoiceRange accepts that cell alone.
  rbGridIndex = location;
  rbGridCol = grid != nullptr ? grid->Col(location) : 0;
  rbGridRow = grid != nullptr ? grid->Row(location) : 0;
  pivotGridCol = rbGridCol;
  pivotGridRow = rbGridRow;
}

bool HomeBonfireObject::IsInChoiceRange(float mapPosX, float mapPosY) {
  const std::shared_ptr<const MapBasicData> grid = homeMapObject != nullptr ? homeMapObject->BasicData() : nullptr;
  if (grid == nullptr) return false;
  tempGrid = grid->Grid(mapPosX, mapPosY);
  return tempGrid.x >= pivotGridCol && tempGrid.x <= rbGridCol && tempGrid.y >= pivotGridRow &&
         tempGrid.y <= rbGridRow;
}

// The local values are read before the parent changes and written back after it, so the effect
// keeps its own offset and scale under the bonfire however reparenting treats them.
void HomeBonfireObject::Adopt(IClientEffectComp& effect) {
  Platform::Engine::Transform& trans = effect.GetTransform();
  const Vector3 localPos = trans.GetLocalPosition();
  const Vector3 localScale = trans.GetLocalScale();
  trans.SetParent(&GetTransform());
  trans.SetLocalPosition(localPos);
  trans.SetLocalScale(localScale);
}

// The effect is requested once and reused while its handle lives. Its position and unit scale
// replace the values Adopt has just kept, and rendering is switched on last, when the effect is in
// place.
void HomeBonfireObject::ShowDefaultBonfire() {
  if (homeMapObject == nullptr) return;
  if (!defaultEffectComp) {
    IClientEffectComp* made = homeMapObject->CreateDefaultBonfireEffectComp(homeMapObject->UINode());
    if (made == nullptr) return;
    defaultEffectComp = made->Self();
  }
  IClientEffectComp* effect = defaultEffectComp.Get();
  Adopt(*effect);
  effect->GetTransform().SetLocalPosition(DefaultEffectLocalPos);
  effect->GetTransform().SetLocalScale({1, 1, 1});
  effect->GetSceneObject().SetLayer(GetSceneObject().GetLayer());
  effect->EnableRender(true);
}

// A `lastLampType` of 0 retires the idle fire first. If a lit fire is still alive it shrinks to
// nothing in 0.2 s and its replacement is lit on completion; otherwise the new fire starts at
// once. AlightBonfire reads `lampType` when it runs, so LampType has to be set beforehand.
void HomeBonfireObject::ShowLightBonfire(int32_t lastLampType, Rewards rewards) {
  if (lastLampType == 0) {
    HideDefaultEffectComp();
    defaultEffectComp = {};
  }
  IClientEffectComp* lit = lightEffectComp.Get();
  if (lit != nullptr && !lit->IsDestroy()) {
    Platform::Engine::Transform* trans = &lit->GetTransform();
    // The tween can outlast the effect or the bonfire, so its callbacks capture handles and check
    // them instead of holding raw pointers.
    const auto transHandle = Platform::Engine::HandleOf(trans);
    const auto self = Platform::Engine::HandleOf(this);
    scaleTween = Platform::Engine::Tweens::To(
        [transHandle] { return transHandle ? transHandle->GetLocalScale() : Vector3{}; },
        [transHandle](Vector3 s) {
          if (transHandle) transHandle->SetLocalScale(s);
        },
        Vector3{0, 0, 0}, kShrinkTime);
    scaleTween->SetTarget(transHandle).OnComplete([self, rewards = std::move(rewards)] {
      HomeBonfireObject* bonfire = self.Get();
      if (bonfire == nullptr) return;
      // Hiding comes before the handle is cleared, because HideLightEffectComp finds the effect
      // through that handle.
      bonfire->HideLightEffectComp();
      bonfire->lightEffectComp = {};
      bonfire->AlightBonfire(true, rewards);
    });
    return;
  }
  lightEffectComp = {};
  AlightBonfire(true, std::move(rewards));
}

// With `useTween` the fire grows from zero scale over `lightFireTime` and the rewards are
// scheduled; without it the fire appears at full size, the light is added at once and `rewards` is
// not used.
void HomeBonfireObject::AlightBonfire(bool useTween, Rewards rewards) {
  if (homeMapObject == nullptr) return;
  IClientEffectComp* lit = homeMapObject->CreateBonfireEffectComp(lampType, homeMapObject->UINode());
  if (lit == nullptr) return;
  lightEffectComp = lit->Self();
  Adopt(*lit);
  const Platform::Engine::SpriteRenderer* sprite = spRenderer.Get();
  // The fire is drawn one step above the bonfire's sprite. With the sprite at 320, or with no
  // sprite at all, the fire gets 321.
  lit->SetSortingOrder(sprite != nullptr ? sprite->GetSortingLayerName() : std::string(MapEffectObject::kSortingLayer),
                       (sprite != nullptr ? sprite->GetSortingOrder() : kSortingOrder) + 1);
  Platform::Engine::Transform& trans = lit->GetTransform();
  trans.SetLocalPosition(FireEffectLocalPos);
  if (useTween) {
    trans.SetLocalScale({0, 0, 0});
    const auto transHandle = Platform::Engine::HandleOf(&trans);
    const auto self = Platform::Engine::HandleOf(this);
    // Runs on every tween update and once more at the end. It passes the current position, radius
    // and lamp type, so changes made while the fire grows reach the light.
    const auto relight = [self] {
      if (HomeBonfireObject* bonfire = self.Get()) bonfire->AddLightToRenderer();
    };
    scaleTween = Platform::Engine::Tweens::To(
        [transHandle] { return transHandle ? transHandle->GetLocalScale() : Vector3{}; },
        [transHandle](Vector3 s) {
          if (transHandle) transHandle->SetLocalScale(s);
        },
        FireEffectLocalScale, lightFireTime);
    scaleTween->SetTarget(transHandle).OnUpdate(relight).OnComplete(relight);
    // The wait is counted from the start of the growth, not its end. The callback shares ownership
    // of the list, so the rewards stay alive until they fly.
    if (rewards != nullptr) {
      rewardTween = UIAnimationTools::OnTweenToDelayed(rewardWaitTime, [self, rewards] {
        if (HomeBonfireObject* bonfire = self.Get()) bonfire->FlyRewards(rewards);
      });
    }
  } else {
    trans.SetLocalScale(FireEffectLocalScale);
    AddLightToRenderer();
  }
  lit->EnableRender(true);
}

// `rewards` must not be null; AlightBonfire checks that before scheduling. Without a UI manager
// the rewards start from the origin, and null entries or amounts of zero or less are skipped.
void HomeBonfireObject::FlyRewards(const Rewards& rewards) {
  Vector3 start{};
  if (UIManager* ui = UIManager::Existing())
    start = ui->WorldToUIPos(&GetTransform(), homeMapObject != nullptr ? homeMapObject->MapCamera() : nullptr);
  start.z = 0;
  for (const std::shared_ptr<RewardData>& reward : *rewards) {
    if (reward == nullptr || reward->Num <= 0) continue;
    ConfigTools::ShowRewardFly(start, reward->ID, reward->Num, {}, true, nullptr, true, true);
  }
}

// The light is keyed by the bonfire's id, the same key ReleaseEffects removes it by. A zero
// radius, lamp type 0 or a host without its renderer adds none.
void HomeBonfireObject::AddLightToRenderer() {
  if (radio <= 0 || lampType == 0 || homeMapObject == nullptr || !homeMapObject->HasHomeRenderer()) return;
  homeMapObject->AddOrUpdateStaticLight(choiceMapItemId, pos.x, pos.y, radio, lampType);
}

// A live effect stops drawing and goes back under the UI node; an empty or destroyed one is passed
// to DestroyEffectComp instead. The handle of a live effect is left set, so callers clear it
// themselves.
void HomeBonfireObject::HideDefaultEffectComp() {
  IClientEffectComp* effect = defaultEffectComp.Get();
  if (effect == nullptr || effect->IsDestroy()) {
    if (homeMapObject != nullptr) homeMapObject->DestroyEffectComp(defaultEffectComp);
    return;
  }
  effect->EnableRender(false);
  if (homeMapObject != nullptr) effect->GetTransform().SetParent(homeMapObject->UINode());
}

void HomeBonfireObject::HideLightEffectComp() {
  IClientEffectComp* effect = lightEffectComp.Get();
  if (effect == nullptr || effect->IsDestroy()) {
    if (homeMapObject != nullptr) homeMapObject->DestroyEffectComp(lightEffectComp);
    return;
  }
  effect->EnableRender(false);
  if (homeMapObject != nullptr) effect->GetTransform().SetParent(homeMapObject->UINode());
}

// Reached from both Dispose and OnRemoved, so it may run twice. The host is asked to act only
// while it is alive and has its renderer, but the handles are dropped either way.
void HomeBonfireObject::ReleaseEffects() {
  if (homeMapObject != nullptr && !homeMapObject->IsHostDestroyed() && homeMapObject->HasHomeRenderer()) {
    homeMapObject->RemoveStaticLight(choiceMapItemId);
    HideDefaultEffectComp();
    HideLightEffectComp();
  }
  defaultEffectComp = {};
  lightEffectComp = {};
}

void HomeBonfireObject::Dispose() {
  ReleaseEffects();
  isInViewArea = false;
}

// The destroy flag goes up first so that IsDestroy answers true during teardown. The exchange
// leaves `vertexArea` null, so it is returned once. Tweens are killed before the effects are
// released, so no growth or shrink carries on over them.
void HomeBonfireObject::OnRemoved() {
  LifecycleComp::SetIsDestroy(true);
  if (vertexArea != nullptr) ViewVertexArea::Put(std::exchange(vertexArea, nullptr));
  if (scaleTween) scaleTween->Kill();
  if (rewardTween) rewardTween->Kill();
  ReleaseEffects();
}
