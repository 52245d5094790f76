/*
 * Draws one animated hero, with background, stand, bed, tag and mask sprites and effects, into a
 * render texture shown by a bound RawImage. Awake finds the child nodes and starts the routine
 * that steps the hero. OpenRenderer then lays out the scene and stores the hero's place, and
 * ShowUnitSkelan reuses or loads a hero. Replaced heroes and finished effects go to caches, to be
 * taken again by file name or handed back to their pools when a cache fills. Clear, also run on
 * closing, empties these caches and drops the image binding, so BindRawImage is needed again
 * before the next showing.
 */
#include "anim/skeleton/skelan_renderer.h"

#include <algorithm>
#include <utility>

#include "anim/effects/client_effect_res_pool.h"
#include "anim/skeleton/actor_res.h"
#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation.h"
#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/log_value_text.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "zone/data/unit_info.h"

using Platform::Engine::HandleOf;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// The arguments are positional: size 12, camera (0, 5), unit and background scale 1, unit position
// (1, 1, 1), then zeros for bed and tag. The constructor drops the unit's z, so unitPos ends as
// (1, 1, 0). Bed and tag get scale 0 and so have no visible size.
const SkelanRendererParam SkelanRendererParam::Normal(12, Vector2{0, 5}, Vector3{1, 1, 1},
                                                      Vector3{1, 1, 1}, Vector3{1, 1, 1},
                                                      Vector3{0, 0, 0}, Vector3{0, 0, 0},
                                                      Vector3{0, 0, 0}, Vector3{0, 0, 0});

const SkelanRendererEffectParam SkelanRendererEffectParam::Normal(
    SkelanRendererEffectLayerEnum::LayerUnit, AnimationTypeEnum::Animator, Vector3{0, 0, 0},
    Vector3{1, 1, 1}, 0, false);

// Background, stand and unit share the x and y of unitPos with z forced to 0, and the stand takes
// the background's scale. Inside the initializers the names mean the parameters, not the members,
// so the order of the members does not matter.
SkelanRendererParam::SkelanRendererParam(float orthographicSize, Vector2 cameraPos,
                                         Vector3 unitScale, Vector3 bgScale, Vector3 unitPos,
                                         Vector3 bedPos, Vector3 bedScale, Vector3 tagPos,
                                         Vector3 tagScale)
    : orthographicSize(orthographicSize),
      cameraPos(cameraPos),
      bgPos{unitPos.x, unitPos.y, 0},
      bgScale(bgScale),
      standPos{unitPos.x, unitPos.y, 0},
      standScale(bgScale),
      unitPos{unitPos.x, unitPos.y, 0},
      unitScale(unitScale),
      bedPos(bedPos),
      bedScale(bedScale),
      tagPos(tagPos),
      tagScale(tagScale) {}

namespace {

// A missing child or component gives an empty handle instead of an error; the users of these
// handles test them before each use, so a scene without, say, a tag node still works.
template <class T>
Platform::Engine::Handle<T> SkelanRendererChild(Platform::Engine::Transform& root,
                                                const char* name) {
  const Platform::Engine::Handle<Platform::Engine::Transform> child = root.Find(name);
  if (!child) return {};
  return child->GetSceneObject().GetComponent<T>();
}

void SkelanRendererLogCamera(const Vector2& cameraPos) {
  std::string line = " >>>> Hero Render CameraPos X: ";
  GameUtils::AppendLogValue(line, cameraPos.x);
  line += " >>>Y: ";
  GameUtils::AppendLogValue(line, cameraPos.y);
  Fun::OutputLog(1, line);
}

// Holds only a handle across the pause, so the renderer can go while this sleeps. It runs from
// Awake to destruction, also while the renderer is closed; StepHero decides whether a wake moves
// anything.
Platform::Engine::Routine SkelanRendererAnimate(Platform::Engine::Handle<SkelanRenderer> self) {
  const Platform::Engine::WaitSeconds pause(SkelanRenderer::waitTime);
  while (SkelanRenderer* renderer = self.Get()) {
    if (renderer->IsDestroy) break;
    renderer->StepHero();
    co_await pause;
  }
}

// Null when the effect, its component or its scene object is gone, so callers need one test for
// all three.
Platform::Engine::Transform* SkelanRendererTransformOf(const EffectCompHandle& effect) {
  IClientEffectComp* comp = effect.Get();
  if (comp == nullptr) return nullptr;
  Platform::Engine::SceneObject* object = comp->Object().Get();
  return object != nullptr ? &object->GetTransform() : nullptr;
}

// Takes the newest live entry named `fileName` out of `list`, dropping
// every entry of that name met on the way.
template <class H, class NameOf, class Dead>
H SkelanRendererTakeNewest(std::vector<H>& list, const std::string& fileName, NameOf nameOf,
                           Dead dead) {
  // Walking down from the end lets an entry be erased without shifting those still to be visited.
  // Dead entries go whatever their name, and are tested first because nameOf dereferences the
  // entry. With [A, dead, A, C] and A wanted, C is passed, the second A is taken, and [A, dead, C]
  // is left.
  for (size_t i = list.size(); i-- > 0;) {
    // A copy, because the erase below destroys the element that is returned.
    const H entry = list[i];
    if (dead(entry)) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (nameOf(entry) != fileName) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return entry;
  }
  return {};
}

// A handle can be empty, or still reach a component already marked destroyed; both count as dead.
bool SkelanRendererDeadHero(const SkelanRenderer::SkelanHandle& comp) {
  const ClientSkelanComp* c = comp.Get();
  return c == nullptr || c->IsDestroy();
}

bool SkelanRendererDeadEffect(const EffectCompHandle& effect) {
  const IClientEffectComp* c = effect.Get();
  return c == nullptr || c->IsDestroy();
}

// Gives the hero's scene object back to SkelanPool, which counts the resource's users. Dead heroes
// are skipped, so a cached handle may outlive its object.
void SkelanRendererHandBackHero(const SkelanRenderer::SkelanHandle& comp) {
  if (SkelanRendererDeadHero(comp)) return;
  SkelanPool::DestroySkelanObject(HandleOf(&comp->GetSceneObject()));
}

void SkelanRendererDestroyEffect(const EffectCompHandle& effect) {
  if (SkelanRendererDeadEffect(effect)) return;
  if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) pool->DestroyEffectComp(effect);
}

}  // namespace

SkelanRenderer::SkelanRenderer()
    : unitAmimation(std::make_shared<UnitAnimation>()),
      assetLoader(std::make_unique<AssetLoader>()) {}

// Instance is cleared only if it still points here, so a renderer that woke later keeps its
// registration.
SkelanRenderer::~SkelanRenderer() {
  if (Instance == this) Instance = nullptr;
}

void SkelanRenderer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Find("SkelanRenderer") == nullptr)
    registry.Register<SkelanRenderer, Platform::Engine::Behaviour>("SkelanRenderer",
                                                                   "SkelanRenderer");
}

void SkelanRenderer::Awake() {
  Instance = this;
  Platform::Engine::Transform& root = GetTransform();
  // The whole scene sits at RendererX, RendererY, which is why OpenRenderer and PlayEffect add the
  // same offset to the world positions they set.
  root.SetPosition({RendererX, RendererY, 0});
  renderCamera = SkelanRendererChild<Platform::Engine::Camera>(root, "Camera");
  bgRenderer = SkelanRendererChild<Platform::Engine::SpriteRenderer>(root, "bg");
  standRenderer = SkelanRendererChild<Platform::Engine::SpriteRenderer>(root, "Stand");
  // The node that holds the bed sprite is named "bad"; the name must match the scene for the
  // lookup to find it.
  bedRenderer = SkelanRendererChild<Platform::Engine::SpriteRenderer>(root, "bad");
  tagRenderer = SkelanRendererChild<Platform::Engine::SpriteRenderer>(root, "tag");
  maskRenderer = SkelanRendererChild<Platform::Engine::SpriteRenderer>(root, "lineBg");
  skelanTrans = root.Find("UnitLayer");
  unitAmimation->SetTimeScale(1);
  // One texture serves both ends: the camera draws into it here, and BindRawImage hands the same
  // one to the image.
  renderTexture =
      std::make_shared<Platform::Engine::RenderTexture>(kTextureWidth, kTextureHeight, 0);
  if (Platform::Engine::Camera* camera = renderCamera.Get())
    camera->SetTargetTexture(renderTexture);
  StartRoutine(SkelanRendererAnimate(HandleOf(this)), "SkelanRendererAnimate");
}

void SkelanRenderer::OnDestroy() {
  // Set before Clear so that the animation routine stops at its next wake even if the object
  // itself is still reachable then.
  IsDestroy = true;
  Clear();
  if (Instance == this) Instance = nullptr;
}

// Advances by the fixed intervalTime, not by the time that really passed, so the hero's speed
// depends on the ratio of intervalTime to the routine's waitTime. A closed renderer leaves its
// hero's pose as it is.
void SkelanRenderer::StepHero() {
  if (!IsOpen || !unitAmimation->IsValid()) return;
  if (ClientSkelanComp* comp = unitAmimation->SkelanComp()) comp->UpdateAnimation(intervalTime);
}

void SkelanRenderer::BindRawImage(const Handle<Platform::Engine::RawImage>& image) {
  rawImage = image;
  if (Platform::Engine::RawImage* raw = rawImage.Get()) raw->SetTexture(renderTexture);
}

void SkelanRenderer::OpenRenderer(const SkelanRendererParam& param) {
  IsOpen = true;
  Platform::Engine::Camera* camera = renderCamera.Get();
  if (camera != nullptr) camera->SetOrthographicSize(param.orthographicSize);
  Vector2 cameraPos = param.cameraPos;
  SkelanRendererLogCamera(cameraPos);
  {
    std::string line = " >>>> Hero Render RendererX X: ";
    GameUtils::AppendLogValue(line, RendererX);
    line += " >>>RendererY: ";
    GameUtils::AppendLogValue(line, RendererY);
    Fun::OutputLog(1, line);
  }
  // The camera position in the parameters is relative to the renderer's own origin. Normal's (0,
  // 5) becomes (RendererX, RendererY + 5) in the world, with z 0.
  cameraPos.x += RendererX;
  cameraPos.y += RendererY;
  SkelanRendererLogCamera(cameraPos);
  const Vector3 at{cameraPos.x, cameraPos.y, 0};
  if (camera != nullptr) camera->GetTransform().SetPosition(at);
  if (Platform::Engine::SpriteRenderer* bg = bgRenderer.Get()) {
    // The background follows the camera's world position so that it stays centred in the picture;
    // stand, bed and tag below are placed relative to their parent.
    bg->GetTransform().SetPosition(at);
    bg->GetTransform().SetLocalScale(param.bgScale);
  }
  if (Platform::Engine::SpriteRenderer* stand = standRenderer.Get()) {
    stand->GetTransform().SetLocalPosition(param.standPos);
    stand->GetTransform().SetLocalScale(param.standScale);
  }
  // Only stored here: PlaceHero applies them when a hero is bound or shown again, so a hero
  // already on stage does not move by this call.
  unitPos = param.unitPos;
  unitScale = param.unitScale;
  if (Platform::Engine::SpriteRenderer* bed = bedRenderer.Get()) {
    bed->GetTransform().SetLocalPosition(param.bedPos);
    bed->GetTransform().SetLocalScale(param.bedScale);
  }
  if (Platform::Engine::SpriteRenderer* tag = tagRenderer.Get()) {
    tag->GetTransform().SetLocalPosition(param.tagPos);
    tag->GetTransform().SetLocalScale(param.tagScale);
  }
  if (camera != nullptr) camera->SetEnabled(true);
}

// Clear also drops the image binding and the shown template, so reopening starts from an empty
// stage.
void SkelanRenderer::CloseRenderer(bool) {
  IsOpen = false;
  Clear();
  if (Platform::Engine::Camera* camera = renderCamera.Get()) camera->SetEnabled(false);
}

// --- sprites ---

bool SkelanRenderer::SwapSprite(Platform::Engine::SpriteRenderer* renderer, std::string& viewPath,
                                const std::string& path, bool reloadShown) {
  // An empty path means no sprite: the picture is taken off before its asset is released. The
  // result is false, as nothing was loaded, so callers leave colour and order alone.
  if (path.empty()) {
    if (renderer != nullptr) renderer->SetSprite({});
    if (!viewPath.empty()) assetLoader->DestroyObjectByPath(viewPath);
    viewPath.clear();
    return false;
  }
  // Without reloadShown a path already on show costs no load and reports false.
  if (!reloadShown && path == viewPath) return false;
  // viewPath takes the new path before the load, so it holds that path even when the load yields
  // no sprite. The old asset is released only after the renderer has its new sprite name.
  const std::string old = std::exchange(viewPath, path);
  const auto sprite = assetLoader->LoadSpritSync(path);
  if (renderer != nullptr)
    renderer->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  if (!old.empty()) assetLoader->DestroyObjectByPath(old);
  return true;
}

void SkelanRenderer::LoadBG(const std::string& path) {
  SwapSprite(bgRenderer.Get(), viewBgPath, path, false);
}

void SkelanRenderer::LoadBad(const std::string& path) {
  SwapSprite(bedRenderer.Get(), viewBedPath, path, false);
}

void SkelanRenderer::ShowStand(const std::string& path) {
  SwapSprite(standRenderer.Get(), viewStandPath, path, false);
}

void SkelanRenderer::LoadTagBg(const std::string& path, int32_t order) {
  Platform::Engine::SpriteRenderer* tag = tagRenderer.Get();
  // The order is set only along with a new sprite; asking again for the shown path with another
  // order changes nothing.
  if (SwapSprite(tag, viewTagPath, path, false) && tag != nullptr) tag->SetSortingOrder(order);
}

void SkelanRenderer::ShowMaskBg(const std::string& path, const std::string& color, int32_t order) {
  Platform::Engine::SpriteRenderer* mask = maskRenderer.Get();
  // Passing true reloads even the shown path, so a new colour or order takes effect for the same
  // mask picture.
  if (!SwapSprite(mask, viewMaskPath, path, true) || mask == nullptr) return;
  mask->SetColor(Fun::GetColor(color));
  mask->SetSortingOrder(order);
}

// --- the hero ---

void SkelanRenderer::PlaceHero() {
  // Uses the place and scale from the last OpenRenderer, which therefore has to come before the
  // hero is shown.
  if (Platform::Engine::Transform* transform = unitAmimation->Transform()) {
    transform->SetLocalPosition(unitPos);
    transform->SetLocalScale(unitScale);
  }
}

// Keeps the replaced hero for reuse instead of returning it at once. It is reset and parked at
// world (1, 1, 1) but stays bound until SetSkeletonAnimation binds its successor; PlaceHero gives
// it a proper place again when it is reused.
void SkelanRenderer::CacheBoundHero() {
  unitAmimation->Reset();
  if (Platform::Engine::Transform* transform = unitAmimation->Transform())
    transform->SetPosition({1, 1, 1});
  const SkelanHandle comp = HandleOf(unitAmimation->SkelanComp());
  // A hero still bound while its successor loads would be cached twice.
  if (!comp || std::find(cacheUnitList.begin(), cacheUnitList.end(), comp) != cacheUnitList.end())
    return;
  cacheUnitList.push_back(comp);
  // The oldest leaves as soon as the size reaches CacheSkelanCount, so one fewer than that stays
  // cached: a limit of 5 would keep 4.
  if (cacheUnitList.size() < static_cast<size_t>(CacheSkelanCount)) return;
  const SkelanHandle oldest = cacheUnitList.front();
  cacheUnitList.erase(cacheUnitList.begin());
  SkelanRendererHandBackHero(oldest);
}

void SkelanRenderer::ShowUnitSkelan(int32_t templateID, const std::string& bgPath, float, float,
                                    const std::string& badPath) {
  // Bed and background are applied before the template is compared, so they can change while the
  // hero stays the same.
  LoadBad(badPath);
  LoadBG(bgPath);
  // The same template starts no second load. If its hero is not bound yet, the pending request is
  // left to finish.
  if (templateID == viewUnitTemplateId) {
    if (unitAmimation->IsValid()) {
      unitAmimation->PlayIdle(nullptr, nullptr);
      PlaceHero();
    }
    return;
  }
  viewUnitTemplateId = templateID;
  if (unitAmimation->IsValid()) CacheBoundHero();
  const auto info = ActorRes::GetActorUnitInfo(templateID);
  if (info == nullptr)
    throw CommonLang::NullReferenceException("Not Has UnitInfo templateId = " +
                                             std::to_string(templateID));
  if (info->FileName.empty())
    throw CommonLang::NullReferenceException("unitInfo.FileName is Empty! templateId = " +
                                             std::to_string(templateID));
  const std::string fileName(info->FileName.view());
  if (const SkelanHandle cached = FindInRemoveList(fileName)) {
    // Counting up here too outdates a load still under way, which would otherwise replace the
    // cached hero just bound.
    ++mHeroRequest;
    SetSkeletonAnimation(HandleOf(cached->Animation().get()), 0, 0);
    return;
  }
  // Each request keeps its own number. If hero A is asked for as 5 and hero B as 6, A arriving
  // late compares 5 with 6 and is handed back, whichever of the two loads ends first.
  const uint64_t request = ++mHeroRequest;
  SkelanPool::LoadSkelanAsync(
      fileName, skelanTrans,
      [self = HandleOf(this), request](const SkelanPool::GameObject& object) {
        SkelanRenderer* renderer = self.Get();
        Platform::Engine::SceneObject* target = object.Get();
        if (target == nullptr) return;
        // A hero that arrives after a newer one was asked for (or the stage
        // was cleared) would be bound over the one shown and then be neither
        // cached nor handed back: it goes back to the pool instead.
        if (renderer == nullptr || renderer->mHeroRequest != request) {
          SkelanPool::DestroySkelanObject(object);
          return;
        }
        const SkelanHandle comp = target->GetComponent<ClientSkelanComp>();
        renderer->SetSkeletonAnimation(comp ? HandleOf(comp->Animation().get()) : SkeletonHandle(),
                                       0, 0);
      },
      false);
}

// The check comes before any change, so a throw leaves the previous binding as it was. Sorting,
// idle and placement follow the binding because they act on whatever skeleton is bound.
void SkelanRenderer::SetSkeletonAnimation(const SkeletonHandle& skeleton, float, float) {
  const Platform::Skeleton::SkeletonAnimation* animation = skeleton.Get();
  if (animation == nullptr || animation->IsSkeletonDestroyed())
    throw CommonLang::NullReferenceException("SkelanRenderer SetSkeletonAnimation: no skeleton");
  unitAmimation->SetSkeletonAnimation(skeleton);
  unitAmimation->SetOrderIndex(kHeroSortingOrder);
  unitAmimation->SetOrderLayer(SortingLayerName);
  unitAmimation->PlayIdle(nullptr, nullptr);
  PlaceHero();
}

// A hit leaves the cache, so the caller now holds the hero and a later overflow of the cache
// cannot hand it back while it is on show.
SkelanRenderer::SkelanHandle SkelanRenderer::FindInRemoveList(const std::string& fileName) {
  return SkelanRendererTakeNewest(
      cacheUnitList, fileName, [](const SkelanHandle& comp) { return comp->fileName; },
      SkelanRendererDeadHero);
}

EffectCompHandle SkelanRenderer::FindCacheEffect(const std::string& fileName) {
  return SkelanRendererTakeNewest(
      cacheEffectList, fileName,
      [](const EffectCompHandle& effect) {
        // The resource's name is preferred; the component's own name serves when no resource is
        // set.
        return effect->Res() != nullptr ? effect->Res()->FileName() : effect->FileName();
      },
      SkelanRendererDeadEffect);
}

void SkelanRenderer::PlaySingleAct(const std::string& name, bool loop) {
  if (unitAmimation->IsValid()) unitAmimation->PlaySignalAct(name, loop, nullptr, nullptr);
}

void SkelanRenderer::PlayMoreAct(const std::vector<std::string>& names, int32_t index) {
  if (unitAmimation->IsValid()) unitAmimation->PlayMoreAni(names, index);
}

// --- effects ---

EffectCompHandle SkelanRenderer::TakeEffect(const std::string& effectFile, const std::string& path,
                                            const SkelanRendererEffectParam& param) {
  // A cached effect of this file is preferred. It keeps the parent and finish callback it was made
  // with; path, type and layer matter only when a new one is made.
  EffectCompHandle effect = FindCacheEffect(effectFile);
  Handle<Platform::Engine::Transform> parent;
  if (param.layer == SkelanRendererEffectLayerEnum::LayerBG) {
    if (Platform::Engine::SpriteRenderer* bg = bgRenderer.Get())
      parent = HandleOf(&bg->GetTransform());
  } else if (param.layer == SkelanRendererEffectLayerEnum::LayerUnit) {
    parent = skelanTrans;
  }
  if (!effect) {
    ClientEffectResPool* pool = ClientEffectResPool::Shared();
    if (pool == nullptr) return {};
    effect = pool->PlayerEffectByLocalPath(effectFile, path, static_cast<int32_t>(param.type),
                                           parent, param.loop);
    IClientEffectComp* comp = effect.Get();
    if (comp == nullptr) return {};
    // Set once, at creation, and kept through reuse. The lambda holds a handle, so an effect that
    // ends after the renderer is gone does nothing here.
    comp->SetPlayFinished([self = HandleOf(this)](const EffectCompHandle& finished) {
      if (SkelanRenderer* renderer = self.Get()) renderer->PlayFinish(finished);
    });
  }
  // Applied to new and reused effects alike, since a cached one still has the order of its last
  // use.
  effect->SetSortingOrder(SortingLayerName, param.sortingOrder);
  return effect;
}

EffectCompHandle SkelanRenderer::PlayEffect(const std::string& effectFile, const std::string& path,
                                            const SkelanRendererEffectParam& param,
                                            int32_t layerNum, int32_t orderNum) {
  const EffectCompHandle effect = TakeEffect(effectFile, path, param);
  Platform::Engine::Transform* transform = SkelanRendererTransformOf(effect);
  // Without a scene object nothing is played or listed, and the caller gets the handle as it is,
  // possibly empty.
  if (transform == nullptr) return effect;
  // A world position, shifted by the renderer's origin: postion (2, 1, 0) ends at (RendererX + 2,
  // RendererY + 1, 0).
  transform->SetPosition(
      {param.postion.x + RendererX, param.postion.y + RendererY, param.postion.z});
  // Needed on every play, because PlayFinish shrinks a finished effect to scale 0.
  transform->SetLocalScale(param.scale);
  effect->Play(param.loop);
  playingEffectList.push_back(effect);
  Platform::Engine::SceneObject& object = transform->GetSceneObject();
  // Restarts the current state from time 0, so that a reused effect does not stay at the point
  // where it last stopped.
  if (const auto animator = object.GetComponent<Platform::Engine::Animator>())
    animator->Play(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0);
  if (const auto orderSet = object.GetComponent<ParticelsOrderSet>()) {
    // Values of 0 or less mean no override, and the order given by TakeEffect stays.
    if (layerNum > 0) orderSet->SetLayer(layerNum);
    if (orderNum > 0) orderSet->SetSortingOrder(orderNum);
  }
  return effect;
}

EffectCompHandle SkelanRenderer::PlayEffect_Paticles(const std::string& effectFile,
                                                     const std::string& path,
                                                     const SkelanRendererEffectParam& param) {
  const EffectCompHandle effect = TakeEffect(effectFile, path, param);
  Platform::Engine::Transform* transform = SkelanRendererTransformOf(effect);
  if (transform == nullptr) return effect;
  // Relative to the parent, unlike the world position in PlayEffect, so no renderer offset is
  // added.
  transform->SetLocalPosition(param.postion);
  transform->SetLocalScale(param.scale);
  effect->Play(param.loop);
  // The search covers nested systems, inactive ones included, so each is started by itself with
  // false rather than along with its children.
  for (const auto& system :
       transform->GetSceneObject().GetComponentsInChildren<Platform::Engine::ParticleSystem>(true))
    system->Play(false);
  playingEffectList.push_back(effect);
  return effect;
}

// Stops the newest playing effect of that file and no other; with two running, a second call is
// needed. It returns right after Stop because PlayFinish may have changed the list by then.
void SkelanRenderer::StopPlayEffect(const std::string& effectFile) {
  for (size_t i = playingEffectList.size(); i-- > 0;) {
    const EffectCompHandle effect = playingEffectList[i];
    IClientEffectComp* comp = effect.Get();
    if (comp == nullptr) continue;
    const auto res = comp->Res();
    if (res == nullptr || res->FileName() != effectFile) continue;
    comp->Stop();
    return;
  }
}

void SkelanRenderer::StopAllPlayEffect() {
  // Stopping hands each effect to PlayFinish, which edits the list.
  const std::vector<EffectCompHandle> playing = playingEffectList;
  // Each handle is looked up just before its turn, since finishing an earlier effect can push
  // another out of the cache and destroy it.
  for (size_t i = playing.size(); i-- > 0;)
    if (IClientEffectComp* comp = playing[i].Get()) comp->Stop();
}

void SkelanRenderer::PlayFinish(const EffectCompHandle& effect) {
  std::erase(playingEffectList, effect);
  // Scale 0 hides the effect while it waits in the cache, without destroying it.
  if (Platform::Engine::Transform* transform = SkelanRendererTransformOf(effect))
    transform->SetLocalScale({0, 0, 0});
  // An effect reported finished twice is listed once; two entries would let it be reused and
  // evicted at the same time.
  if (std::find(cacheEffectList.begin(), cacheEffectList.end(), effect) == cacheEffectList.end())
    cacheEffectList.push_back(effect);
  if (cacheEffectList.size() < static_cast<size_t>(CacheEffectCount)) return;
  const EffectCompHandle oldest = cacheEffectList.front();
  cacheEffectList.erase(cacheEffectList.begin());
  SkelanRendererDestroyEffect(oldest);
}

// --- clearing ---

void SkelanRenderer::Clear() {
  // Outdates hero loads under way: their objects go back to the pool on arrival instead of
  // appearing on a cleared stage.
  ++mHeroRequest;
  if (Platform::Engine::RawImage* raw = rawImage.Get()) raw->SetTexture(nullptr);
  rawImage = {};
  // Without this, showing the same template again would take the early return in ShowUnitSkelan
  // and no hero would be loaded.
  viewUnitTemplateId = 0;
  for (auto* piece : {&bgRenderer, &standRenderer, &bedRenderer, &tagRenderer, &maskRenderer})
    if (Platform::Engine::SpriteRenderer* renderer = piece->Get()) renderer->SetSprite({});
  for (auto* path : {&viewBgPath, &viewBedPath, &viewTagPath, &viewStandPath, &viewMaskPath}) {
    if (!path->empty()) assetLoader->DestroyObjectByPath(*path);
    path->clear();
  }
  if (unitAmimation->IsValid()) {
    unitAmimation->Reset();
    // Fetched before the unbinding below, which is the last point where the animation can still
    // name its component.
    const SkelanHandle bound = HandleOf(unitAmimation->SkelanComp());
    // Unbound, so the routine never steps an object the pool gave away.
    unitAmimation->ClearSkeletonAnimation();
    SkelanRendererHandBackHero(bound);
  }
  // The exchange empties the member before the walk, so code that edits the caches during a
  // hand-back does not touch the list being walked. The playing effects go before the cached ones,
  // so one that reached the cache meanwhile is still destroyed.
  for (const SkelanHandle& comp : std::exchange(cacheUnitList, {}))
    SkelanRendererHandBackHero(comp);
  for (const EffectCompHandle& effect : std::exchange(playingEffectList, {}))
    SkelanRendererDestroyEffect(effect);
  for (const EffectCompHandle& effect : std::exchange(cacheEffectList, {}))
    SkelanRendererDestroyEffect(effect);
  // Comes after the releases by path above. The loader object itself is kept, as the sprite
  // methods use it again after a reopening.
  assetLoader->Destroy();
}
