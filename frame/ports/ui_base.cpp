/*
 * Gives a UI component its own asset loader, a set of optional hooks and a delayed call. The
 * loader is made in OnCreate, or by LoaderPort if a load comes first, and OnRemoved gives back
 * what it loaded. The hook runners skip an unset hook, and all but Dispose and SetEnable also stop
 * once IsDestroy is true.
 */
#include "frame/ports/ui_base.h"

#include <utility>

#include "platform/engine/tween.h"

UIBase::~UIBase() = default;

void UIBase::OnCreate() {
  LifecycleComp::OnCreate();
  // Keeps a loader that an earlier load already made; replacing it would drop the owner of those
  // assets.
  if (assetLoader == nullptr) assetLoader = UIAssetLoaderPort::Make();
}

// The hooks stay set while the base's OnRemoved runs; clearing them afterwards releases whatever
// they captured.
void UIBase::OnRemoved() {
  if (assetLoader != nullptr) {
    assetLoader->Destroy();
    assetLoader.reset();
  }
  LifecycleComp::OnRemoved();
  OnUpdate = nullptr;
  OnReload = nullptr;
  OnDispose = nullptr;
  OnAnimationOver = nullptr;
  OnStartReload = nullptr;
  OnStartShow = nullptr;
  OnPreload = nullptr;
  OnEnable = nullptr;
  ClearScriptHooks();
}

// --- hook runners ---

void UIBase::UpdateSelf() {
  if (IsDestroy() || IsDestroyed()) return;
  if (OnUpdate) OnUpdate();
}

void UIBase::StartReload() {
  if (IsDestroy()) return;
  if (OnStartReload) OnStartReload();
}

void UIBase::ReloadSelf() {
  if (IsDestroy()) return;
  if (OnReload) OnReload();
}

void UIBase::Preloaded() {
  if (IsDestroy()) return;
  // The hook still runs when the component is already destroyed, but with an empty handle, so
  // GetSceneObject is not called then.
  if (OnPreload) OnPreload(IsDestroyed() ? GameObject() : Platform::Engine::HandleOf(&GetSceneObject()));
}

void UIBase::Dispose() {
  if (OnDispose) OnDispose();
}

void UIBase::SetEnable() {
  if (OnEnable) OnEnable();
}

// --- delayed call ---

void UIBase::InvokeNextFrame(Action func) {
  // There is one slot: a second call before the first fires replaces its action. The earlier tween
  // then runs the newer action and the later tween finds nothing. Passing null cancels a pending
  // action.
  invokeNextFrameFunc = std::move(func);
  if (!invokeNextFrameFunc) return;
  // A silent tween is the engine's delayed call here: it keeps running on
  // an inactive object and dies with the component.
  const Platform::Engine::Handle<UIBase> self = Platform::Engine::HandleOf(this);
  Platform::Engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, kInvokeDelay)
      ->SetEase(Platform::Engine::Ease::Linear)
      .SetTarget(self)
      .OnComplete([self] {
        // The handle is resolved again here, so a component that is gone by then is skipped.
        if (UIBase* base = self.Get()) base->InvokeSelf();
      });
}

void UIBase::InvokeSelf() {
  // The slot is emptied before the call so that the action can schedule another one through
  // InvokeNextFrame without having it wiped on return.
  Action func = std::move(invokeNextFrameFunc);
  invokeNextFrameFunc = nullptr;
  if (func) func();
}

// --- loading ---

UIAssetLoaderPort& UIBase::LoaderPort() {
  if (assetLoader == nullptr) assetLoader = UIAssetLoaderPort::Make();
  return *assetLoader;
}

std::shared_ptr<::AssetLoader> UIBase::GetAssetLoader() {
  return LoaderPort().GetAssetLoader();
}

UIBase::GameObject UIBase::LoadGameObject(std::string_view path) {
  return LoaderPort().LoadGameObjectSync(path);
}

UIBase::GameObject UIBase::LoadGameObject(std::string_view path, const Parent& parent) {
  return LoaderPort().LoadGameObjectSync(path, parent);
}

void UIBase::LoadGameObjectASync(std::string_view path, UIAssetLoaderPort::GameObjectCallback callback) {
  // The wrapper lets callers pass a null callback: the load still runs and its result is simply
  // not reported.
  LoaderPort().LoadGameObjectASync(path, [callback = std::move(callback)](GameObject obj) {
    if (callback) callback(std::move(obj));
  });
}

void UIBase::LoadGameObjectASync(std::string_view path, const Parent& parent,
                                 UIAssetLoaderPort::GameObjectCallback callback) {
  LoaderPort().LoadGameObjectASync(path, parent, [callback = std::move(callback)](GameObject obj) {
    if (callback) callback(std::move(obj));
  });
}

void UIBase::DestroyGameObject(const GameObject& obj, GameUtils::DespawnType despawnType) {
  LoaderPort().DestroyGameObject(obj, despawnType);
}

// Matches anywhere in the path and minds case: "A/Image/b" and "UIAtlas_c" pass, while "Images/b"
// fails for lack of the slash right after "Image".
bool UIBase::IsSpriteResourcePath(std::string_view path) {
  return path.find("Image/") != std::string_view::npos || path.find("UIAtlas") != std::string_view::npos;
}

std::string UIBase::SpritePathOf(std::string_view path) {
  if (IsSpriteResourcePath(path)) return std::string(path);
  return LoaderPort().GetSpritePath(std::string(path));
}

UIBase::SpritePtr UIBase::LoadSprite(std::string_view path) {
  if (path.empty()) return nullptr;
  const std::string mapped = SpritePathOf(path);
  // Empty when no sprite-path hook could map the key.
  if (mapped.empty()) return nullptr;
  return LoaderPort().LoadSpritSync(mapped);
}

void UIBase::LoadSpriteAsync(std::string_view path, UIAssetLoaderPort::SpriteCallback callback) {
  const std::string mapped = SpritePathOf(path);
  // Needs no empty check: the port calls nothing back for an empty path.
  LoaderPort().LoadSpriteAsync(mapped, std::move(callback));
}

// Unlike LoadSprite, hands the path on unmapped, so a short art key is not resolved here.
UIBase::SpritePtr UIBase::LoadSpriteSync(std::string_view path) {
  return LoaderPort().LoadSpritSync(path);
}

UIBase::SpritePtr UIBase::LoadSpriteLocalPath(std::string_view path) {
  return LoaderPort().LoadSpriteLocalPath(path);
}

std::optional<UIBase::SpriteArray> UIBase::LoadSprites(std::string_view path) {
  return LoaderPort().LoadAtlasSprites(path);
}
