/*
 * Plays a short timed transition on an object of the UI manager's top layer, then removes that
 * object. Instance loads it, Awake readies the material and measures the fitted screen, and Show
 * resets the clock and starts the blur. Update then counts frame time until the zoom is due, and
 * the zoom's completion calls Hide. Hide requests the destruction, and OnDestroy stops both tweens
 * before the material and its loader go.
 */
#include "battle_flow/screens/battle_cutscenes_ui.h"

#include <algorithm>
#include <string>

#include "base/lang/numeric.h"
#include "platform/assets/asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "ui/manager/ui_manager.h"

using Platform::Engine::Handle;

void BattleCutscenesUI::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleCutscenesUI, Platform::Engine::Behaviour>("BattleCutscenesUI",
                                                                   "Game.Battle.BattleCutscenesUI");
}

BattleCutscenesUI* BattleCutscenesUI::Instance() {
  if (instance) return instance.Get();
  UIManager* manager = UIManager::Instance();
  if (manager == nullptr || manager->GetAssetLoader() == nullptr) return nullptr;
  Handle<Platform::Engine::Transform> top = manager->TopLayer();
  Handle<Platform::Engine::SceneObject> object = manager->GetAssetLoader()->LoadGameObjectSync(TemplatePath, top);
  if (!object) return nullptr;
  // The scale of 1 matters later: the zoom starts from the image's current scale, and in the code
  // template the image sits on this same object.
  object->GetTransform().SetLocalPosition({0, 0, 10});
  object->GetTransform().SetLocalScale({1, 1, 1});
  instance = object->GetComponent<BattleCutscenesUI>();
  return instance.Get();
}

void BattleCutscenesUI::Awake() {
  image = GetSceneObject().GetComponent<Platform::Engine::Image>();
  assetLoader = std::make_unique<AssetLoader>();
  if (auto asset = assetLoader->LoadSync<Platform::Assets::MaterialAsset>(MaterialPath)) material = asset->GetMaterial();
  if (material != nullptr) {
    if (image) image->SetMaterial(material);
    material->SetFloat(LevelName, blurValue[0]);
  }
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform());
  if (rect == nullptr) return;
  if (UIManager* manager = UIManager::Instance()) manager->ScreenFitter(rect);
  // Read after ScreenFitter has run, so this is the fitted size. Fractions are cut: a width of
  // 1080.9 gives sizeW 1080.
  const Platform::Engine::Rect fitted = rect->GetRect();
  sizeW = CommonLang::TruncToS32(fitted.width);
  sizeH = CommonLang::TruncToS32(fitted.height);
}

void BattleCutscenesUI::Show(Platform::Engine::Camera* camera, Action showCallback) {
  callback = std::move(showCallback);
  std::shared_ptr<Platform::Engine::RenderTexture> made;
  if (camera != nullptr && camera->GetTargetTexture() == nullptr) {
    // The capture needs a target of its own; the camera draws into it once.
    made = std::make_shared<Platform::Engine::RenderTexture>(std::max(sizeW, 1), std::max(sizeH, 1), 16);
    camera->SetTargetTexture(made);
  }
  // Both sizes are still 0 if Awake found no rect transform. The clamp precedes the cast because a
  // negative value would wrap, -1 becoming 4294967295.
  const uint32_t w = static_cast<uint32_t>(std::max(sizeW, 0));
  const uint32_t h = static_cast<uint32_t>(std::max(sizeH, 0));
  texture = std::make_shared<Platform::Assets::Texture>("BattleCutscenes", w, h, Platform::Assets::TextureFormat::RGB24,
                                                        false);
  texture->Apply();
  sprite = std::make_shared<Platform::Assets::Sprite>("BattleCutscenes", texture);
  if (image) {
    image->SetSprite(sprite->GetName());
    image->SetNativeSize();
  }
  runTime = 0;
  isShow = true;
  // `made` is set only under the camera test above, so the camera is non-null here. A camera that
  // came with its own target keeps it.
  if (made != nullptr) camera->SetTargetTexture(nullptr);
  GetSceneObject().SetActive(true);
  PlayStep_0();
}

void BattleCutscenesUI::PlayStep_0() {
  if (material != nullptr) {
    // Set before the tween is made, so the blur starts from 5 and not from the 0 that Awake wrote.
    // It reaches 10 after 0.3 s, with InQuint holding the change back: halfway, at 0.15 s, the
    // level is 5 + 5 * 0.5^5, about 5.16.
    material->SetFloat(LevelName, StartLevel);
    // The lambdas hold a shared reference of their own, so the material stays valid for the tween
    // even once the member is reset.
    std::shared_ptr<Platform::Engine::Material> m = material;
    tweener1 = Platform::Engine::Tweens::To([m] { return m->GetFloat(LevelName); },
                                            [m](float v) { m->SetFloat(LevelName, v); }, blurValue[1], blurTime);
    tweener1->SetEase(Platform::Engine::Ease::InQuint).SetTarget(Platform::Engine::HandleOf(&GetSceneObject()));
  }
  if (callback) callback();
}

void BattleCutscenesUI::Update() {
  if (!isShow) return;
  if (auto* runtime = Platform::Engine::Runtime::Current()) runTime += runtime->DeltaTime();
  // The keyStep test keeps the index inside the two-entry array. At most one step starts per
  // frame: if the first frame lasts 0.6 s, step 1 starts in it and step 2 waits for the next.
  if (keyStep < 2 && runTime >= keyTime[keyStep]) {
    keyStep += 1;
    PlayStep(keyStep);
  }
}

void BattleCutscenesUI::PlayStep(int32_t step) {
  // Step 0 is played by Show directly, and step 2, reached at 0.5 s, has no action.
  if (step == 1) PlayStep_1();
}

void BattleCutscenesUI::PlayStep_1() {
  if (!image) return;
  Handle<Platform::Engine::Transform> t = Platform::Engine::HandleOf(&image->GetTransform());
  Handle<BattleCutscenesUI> self = Platform::Engine::HandleOf(this);
  const Platform::Engine::Vector3 end{scaleValue, scaleValue, scaleValue};
  tweener2 = Platform::Engine::Tweens::To([t] { return t ? t->GetLocalScale() : Platform::Engine::Vector3{1, 1, 1}; },
                                          [t](Platform::Engine::Vector3 v) {
                                            if (t) t->SetLocalScale(v);
                                          },
                                          end, scaleTime);
  tweener2->SetEase(Platform::Engine::Ease::Linear)
      .SetTarget(Platform::Engine::HandleOf(&GetSceneObject()))
      .OnComplete([self] {
        if (self) self->Hide();
      });
}

void BattleCutscenesUI::Hide() {
  isShow = false;
  runTime = 0;
  callback = nullptr;
  GetSceneObject().SetActive(false);
  if (texture != nullptr) {
    if (image) image->SetSprite("");
    texture.reset();
    sprite.reset();
  }
  // Cleared ahead of the destroy request, so a later Instance call loads a new object instead of
  // returning this one.
  if (instance.Get() == this) instance = {};
  UIManager* manager = UIManager::Existing();
  Handle<Platform::Engine::SceneObject> object = Platform::Engine::HandleOf(&GetSceneObject());
  if (manager != nullptr && manager->GetAssetLoader() != nullptr)
    manager->GetAssetLoader()->DestroyGameObject(object, GameUtils::DespawnType::Destroy);
  else if (auto* runtime = Platform::Engine::Runtime::Current())
    runtime->Destroy(object.Get());
}

void BattleCutscenesUI::OnDestroy() {
  if (tweener1) tweener1->Kill();
  if (tweener2) tweener2->Kill();
  // The image may carry another material by now; it is cleared only if it still shows this one.
  if (image && material != nullptr && image->GetMaterial() == material) image->SetMaterial(nullptr);
  material.reset();
  if (assetLoader != nullptr) assetLoader->Destroy();
  assetLoader.reset();
  if (instance.Get() == this) instance = {};
}
