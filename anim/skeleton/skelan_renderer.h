#pragma once

// SkelanRenderer: stages one hero in front of its own camera (background,
// bed, stand, tag and mask sprites, the hero's skeleton, effects over or
// behind it) and renders the camera into a 1080 x 1920 texture that a UI
// raw image shows. Its object comes with the children "Camera", "bg",
// "Stand", "bad", "tag", "lineBg" and "UnitLayer"; a missing one makes the
// operations on it do nothing.
//
// Reuse: up to 4 hero objects of earlier templates and 9 finished effects
// stay cached, newest taken first. The hero is advanced by a fixed step of
// 0.033 s about 30 times a second, and only while open.
//
// Scripts are the callers. A template without unit data or file name is
// raised as a NullReferenceException (a script error at the binding).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class AssetLoader;
class ClientSkelanComp;
class UnitAnimation;
namespace Platform::Engine {
class Camera;
class ComponentRegistry;
class RawImage;
class RenderTexture;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Skeleton {
class SkeletonAnimation;
}

// Where the stage's pieces go.
struct SkelanRendererParam {
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;

  // bgPos, standPos and unitPos take unitPos's x and y with z 0;
  // standScale is bgScale.
  SkelanRendererParam(float orthographicSize, Vector2 cameraPos, Vector3 unitScale, Vector3 bgScale,
                      Vector3 unitPos, Vector3 bedPos, Vector3 bedScale, Vector3 tagPos,
                      Vector3 tagScale);

  static const SkelanRendererParam Normal;

  float orthographicSize = 0;
  Vector2 cameraPos;
  Vector3 bgPos;
  Vector3 bgScale;
  Vector3 standPos;
  Vector3 standScale;
  Vector3 unitPos;
  Vector3 unitScale;
  Vector3 bedPos;
  Vector3 bedScale;
  Vector3 tagPos;
  Vector3 tagScale;
};

enum class SkelanRendererEffectLayerEnum : int32_t { LayerUnit = 0, LayerBG = 1 };

// Where an effect goes.
struct SkelanRendererEffectParam {
  using Vector3 = Platform::Engine::Vector3;

  SkelanRendererEffectParam(SkelanRendererEffectLayerEnum layer, AnimationTypeEnum type,
                            Vector3 postion, Vector3 scale, int32_t sortingOrder, bool loop)
      : layer(layer),
        type(type),
        postion(postion),
        scale(scale),
        sortingOrder(sortingOrder),
        loop(loop) {}

  static const SkelanRendererEffectParam Normal;

  SkelanRendererEffectLayerEnum layer = SkelanRendererEffectLayerEnum::LayerUnit;
  AnimationTypeEnum type = AnimationTypeEnum::Animator;
  Vector3 postion;
  Vector3 scale{1, 1, 1};
  int32_t sortingOrder = 0;
  bool loop = false;
};

class SkelanRenderer final : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using SkelanHandle = Platform::Engine::Handle<ClientSkelanComp>;
  using SkeletonHandle = Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation>;
  template <class T>
  using Handle = Platform::Engine::Handle<T>;

  static constexpr int32_t CacheSkelanCount = 5;
  static constexpr int32_t CacheEffectCount = 10;
  static constexpr float intervalTime = 0.033f;
  static constexpr float waitTime = 0.033f;
  static constexpr const char* SortingLayerName = "Default";
  static constexpr int32_t kTextureWidth = 1080;
  static constexpr int32_t kTextureHeight = 1920;
  static constexpr int32_t kHeroSortingOrder = 20;
  static inline float RendererX = 0;
  static inline float RendererY = 0;
  static inline SkelanRenderer* Instance = nullptr;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  SkelanRenderer();
  ~SkelanRenderer() override;

  void BindRawImage(const Handle<Platform::Engine::RawImage>& image);
  void OpenRenderer(const SkelanRendererParam& param);
  // `clearRes` is not read.
  void CloseRenderer(bool clearRes);

  // `offsetX` and `offsetY` are not read. Throws
  // CommonLang::NullReferenceException for a template without unit data
  // or file name, after the bed, background and previous hero were dealt
  // with.
  void ShowUnitSkelan(int32_t templateID, const std::string& bgPath, float offsetX, float offsetY,
                      const std::string& badPath);
  // Binds `skeleton` as the hero; throws CommonLang::NullReferenceException
  // for a missing or destroyed one. The offsets are not read.
  void SetSkeletonAnimation(const SkeletonHandle& skeleton, float offsetX, float offsetY);

  // Sprites: an empty path removes the sprite; the path shown does nothing.
  void LoadBG(const std::string& path);
  void LoadBad(const std::string& path);
  void ShowStand(const std::string& path);
  void LoadTagBg(const std::string& path, int32_t order);
  void ShowTagBg(const std::string& path, int32_t order) { LoadTagBg(path, order); }
  // Reloads even the path shown. Throws CommonLang::FormatException for a
  // colour text that is not six hex digits.
  void ShowMaskBg(const std::string& path, const std::string& color, int32_t order);

  void PlaySingleAct(const std::string& name, bool loop);
  void PlayMoreAct(const std::vector<std::string>& names, int32_t index);

  // Places the effect in world coordinates (offset by RendererX/Y).
  EffectCompHandle PlayEffect(const std::string& effectFile, const std::string& path,
                              const SkelanRendererEffectParam& param, int32_t layerNum,
                              int32_t orderNum);
  // Places the effect in its parent's coordinates and starts every
  // particle system under it.
  EffectCompHandle PlayEffect_Paticles(const std::string& effectFile, const std::string& path,
                                       const SkelanRendererEffectParam& param);
  void StopPlayEffect(const std::string& effectFile);
  void StopAllPlayEffect();
  // A played effect finished or was stopped: it waits, scaled to zero, for
  // reuse.
  void PlayFinish(const EffectCompHandle& effect);

  void Clear();

  // Takes the newest cached object of `fileName` out of the cache (with
  // every other entry of that name); null when none is alive.
  SkelanHandle FindInRemoveList(const std::string& fileName);
  EffectCompHandle FindCacheEffect(const std::string& fileName);

  bool IsDestroy = false;
  bool IsOpen = false;
  Handle<Platform::Engine::Camera> renderCamera;
  std::shared_ptr<Platform::Engine::RenderTexture> renderTexture;
  Handle<Platform::Engine::SpriteRenderer> bgRenderer;
  Handle<Platform::Engine::SpriteRenderer> standRenderer;
  Handle<Platform::Engine::SpriteRenderer> bedRenderer;
  Handle<Platform::Engine::SpriteRenderer> tagRenderer;
  Handle<Platform::Engine::SpriteRenderer> maskRenderer;
  Handle<Platform::Engine::Transform> skelanTrans;
  std::shared_ptr<UnitAnimation> unitAmimation;
  Handle<Platform::Engine::RawImage> rawImage;
  std::unique_ptr<AssetLoader> assetLoader;
  int32_t viewUnitTemplateId = 0;
  std::string viewBgPath;
  std::string viewBedPath;
  std::string viewTagPath;
  std::string viewStandPath;
  std::string viewMaskPath;
  std::vector<SkelanHandle> cacheUnitList;
  std::vector<EffectCompHandle> cacheEffectList;
  std::vector<EffectCompHandle> playingEffectList;
  Vector3 unitPos{1, 1, 1};
  Vector3 unitScale{1, 1, 1};

  // One fixed step of the hero, as the routine runs it.
  void StepHero();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Swaps the sprite of `renderer`; false when nothing changed.
  bool SwapSprite(Platform::Engine::SpriteRenderer* renderer, std::string& viewPath,
                  const std::string& path, bool reloadShown);
  void PlaceHero();
  // Resets the bound hero and caches its object.
  void CacheBoundHero();
  // Starts `effect` (taken from the cache or new) under `parent`.
  EffectCompHandle TakeEffect(const std::string& effectFile, const std::string& path,
                              const SkelanRendererEffectParam& param);

  // Counts the heroes asked of the pool; only the newest one binds.
  uint64_t mHeroRequest = 0;
};
