#pragma once

// UIBase: the component at the root of every form and of many smaller UI
// pieces; LuaScript derives from it. It holds what the form manager writes
// and reads (uiKey, UseMask, NeedUpdate), eight hooks the script layer
// sets, its own asset loader with the loading helpers over it, and one
// delayed action.
//
// Loader: made by the creation step or by the first load, whichever comes
// first, from the installed UIAssetLoaderPort factory; the removal step
// releases what it loaded and drops it, so a later load makes a new one.
//
// Creation step (the engine's Awake, or UICreate from a subclass):
// LifecycleComp::OnCreate, then the loader. Removal step (OnDestroy, or
// UIRemove): the loader released and dropped, LifecycleComp::OnRemoved
// (IsDestroy set, then Dispose, which runs OnDispose), the eight hooks
// cleared, then ClearScriptHooks for what subclasses hold.
// invokeNextFrameFunc survives the removal step.
//
// Sprite keys: a path containing "Image/" or "UIAtlas" (case-sensitive) is
// a resource path and is used as it is; any other is a short key mapped
// through the resource boot's sprite-path hook.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frame/ports/ui_asset_loader_port.h"
#include "game_utils/lifecycle_comp.h"

namespace Platform::Lua {
template <class T>
class ClassBinder;
}

class UIBase : public LifecycleComp {
 public:
  using Action = std::function<void()>;
  using GameObject = UIAssetLoaderPort::GameObject;
  using Parent = UIAssetLoaderPort::Parent;
  using SpritePtr = UIAssetLoaderPort::SpritePtr;
  using SpriteArray = UIAssetLoaderPort::SpriteArray;
  using OnPreloadHandler = std::function<void(GameObject)>;

  // Seconds InvokeNextFrame waits.
  static constexpr float kInvokeDelay = 0.033f;

  UIBase() = default;
  ~UIBase() override;

  // The form's key; the form manager writes its UI name on every show.
  std::string uiKey;
  // Whether the layer's dimming mask goes under this form.
  bool UseMask = false;
  bool Visible = true;
  // While set, the form manager's passes call UpdateSelf.
  bool NeedUpdate = false;

  // The script-set hooks; an unset hook does nothing. OnStartShow is only
  // the script layer's: native code never runs it.
  Action OnUpdate;
  Action OnReload;
  Action OnDispose;
  Action OnAnimationOver;
  Action OnStartReload;
  Action OnStartShow;
  OnPreloadHandler OnPreload;
  Action OnEnable;  // run by SetEnable; the engine's OnEnable callback is another thing
  // The action waiting for InvokeSelf.
  Action invokeNextFrameFunc;

  // --- hook runners ---
  // Runs OnUpdate; nothing once IsDestroy is set or the object is gone.
  void UpdateSelf();
  // Run OnStartReload / OnReload / OnPreload (with the object); nothing
  // once IsDestroy is set.
  void StartReload();
  void ReloadSelf();
  void Preloaded();
  // Runs OnDispose, destroyed or not.
  void Dispose() override;
  // Runs OnEnable, destroyed or not.
  void SetEnable();

  // --- delayed call ---
  // Stores `func`; when it is set, InvokeSelf runs kInvokeDelay seconds
  // later (a timer tied to this component). A second call before then
  // replaces the stored action, so the first timer runs the newer one and
  // the second finds nothing. An empty `func` only clears the stored one.
  void InvokeNextFrame(Action func);
  // Runs the stored action, if any, and clears it.
  void InvokeSelf();

  // --- loading (each makes the loader first when there is none) ---
  // The resource layer's loader behind this component's; null when none
  // is connected.
  std::shared_ptr<::AssetLoader> GetAssetLoader();
  // The loader as the frame sees it.
  UIAssetLoaderPort& LoaderPort();
  GameObject LoadGameObject(std::string_view path);
  GameObject LoadGameObject(std::string_view path, const Parent& parent);
  // An unset callback is skipped.
  void LoadGameObjectASync(std::string_view path, UIAssetLoaderPort::GameObjectCallback callback);
  void LoadGameObjectASync(std::string_view path, const Parent& parent,
                           UIAssetLoaderPort::GameObjectCallback callback);
  // Destroys `obj` whatever `despawnType` says.
  void DestroyGameObject(const GameObject& obj, GameUtils::DespawnType despawnType);
  // The sprite of `path` after the sprite-key rule; none for an empty path
  // or an empty mapped path.
  SpritePtr LoadSprite(std::string_view path);
  // The same, asynchronously; the mapped path goes on unchecked, and the
  // loader calls back only when it found a sprite.
  void LoadSpriteAsync(std::string_view path, UIAssetLoaderPort::SpriteCallback callback);
  // `path` unmapped.
  SpritePtr LoadSpriteSync(std::string_view path);
  SpritePtr LoadSpriteLocalPath(std::string_view path);
  std::optional<SpriteArray> LoadSprites(std::string_view path);

  // Returns true iff `path` is a resource path rather than a short key.
  static bool IsSpriteResourcePath(std::string_view path);

  // The removal step (see the top comment); scripts may run it too.
  void OnRemoved() override;

 protected:
  // The creation step.
  void OnCreate() override;
  void UICreate() { OnCreate(); }
  void UIRemove() { OnRemoved(); }
  // Drops the callbacks a subclass holds for scripts; none here.
  virtual void ClearScriptHooks() {}

  void Awake() override { UICreate(); }
  void OnDestroy() override { UIRemove(); }

 private:
  // The mapped path of a short key, `path` itself for a resource path.
  std::string SpritePathOf(std::string_view path);

  std::unique_ptr<UIAssetLoaderPort> assetLoader;
};

// What scripts reach of a UIBase, for the bindings of its subclasses.
const Platform::Lua::ClassBinder<UIBase>& UIBaseClassBinder();
