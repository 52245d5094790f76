#pragma once

// BattleCutscenesUI: the transition into a battle. Show freezes the
// camera's picture into a full-screen image (the camera's own render
// target when it has one, else a texture made for the capture and given
// back at once), blurs it radially (material "Materials/Custom/RadialBlur",
// float "_Level") and, from 0.25 s on, zooms it; when the zoom ends,
// about 0.85 s after Show, the cut-scene removes itself. One lives at a
// time; Instance makes a fresh one from "Prefabs/UI/CutscenesUI" after the
// last one went. Hide ends it early.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

class AssetLoader;

namespace Platform::Assets {
class Sprite;
class Texture;
}  // namespace Platform::Assets
namespace Platform::Engine {
class Camera;
class ComponentRegistry;
class Image;
class Material;
class RenderTexture;
}  // namespace Platform::Engine

class BattleCutscenesUI : public Platform::Engine::Behaviour {
 public:
  using Action = std::function<void()>;

  static constexpr const char* TemplatePath = "Prefabs/UI/CutscenesUI";
  static constexpr const char* MaterialPath = "Materials/Custom/RadialBlur";
  static constexpr const char* LevelName = "_Level";
  static constexpr float StartLevel = 5;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The one cut-scene, made on first use; null when it cannot be made.
  static BattleCutscenesUI* Instance();

  // REQUIRES: `callback` is set (it runs when the blur starts).
  void Show(Platform::Engine::Camera* camera, Action callback);
  void Hide();
  void PlayStep(int32_t step);
  void PlayStep_0();
  void PlayStep_1();

  static inline Platform::Engine::Handle<BattleCutscenesUI> instance;
  static void ResetForTests() { instance = {}; }

  Platform::Engine::Handle<Platform::Engine::Image> image;
  std::shared_ptr<Platform::Engine::Material> material;
  std::shared_ptr<Platform::Assets::Texture> texture;
  std::shared_ptr<Platform::Assets::Sprite> sprite;
  bool isShow = false;
  float keyTime[2] = {0.25f, 0.5f};
  float blurValue[2] = {0, 10};
  float scaleValue = 2;
  float blurTime = 0.3f;
  float scaleTime = 0.6f;
  int32_t keyStep = 0;
  float runTime = 0;
  Action callback;
  int32_t sizeW = 0;
  int32_t sizeH = 0;
  std::unique_ptr<AssetLoader> assetLoader;
  Platform::Engine::TweenHandle tweener1;  // the blur
  Platform::Engine::TweenHandle tweener2;  // the zoom

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
