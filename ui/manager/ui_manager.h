#pragma once

// UIManager: the one component that owns the game's UI. Forms (screens,
// panels, dialogs) open and close by key on three stacked layers, Bottom,
// Middle and Top, children of the manager's object "UIRoot"; each layer has
// one child "Mask" that dims what lies under its top form. A form's config
// record (ConfigTools::GetUIResourceConfigParam) gives its layer, template,
// mask opacity, animations and fitting.
//
// Forms: a shown form becomes the last child of its layer; it is reused
// when it is in its layer, kept under the cache root "UICacheNode" or
// preloaded, else its template is loaded. Its UIBase gets uiKey and
// UseMask and joins the open list, which changes only through pending
// insertions and removals applied by the keyed routine "UIManagerUpdate"
// (saved) at once and then every 0.25 s; a pass keeps insertion order and
// updates the forms whose NeedUpdate is set. Opening and closing tell the
// function-UI listeners, the script functions "OnOpenUI" / "OnCloseUI"
// (with the UI name), the main-animation handlers, the close-form listener
// and the home-map handler; each is skipped when absent.
//
// Names: a form's object is named after its template; comparisons drop a
// trailing "(Clone)" except where a member says otherwise. "Active" means
// the object's own active flag.
//
// Screen: the UI is designed at 1080 x 1920. A screen less than 1.77 times
// as high as wide is a tablet: the UI camera draws a centred 1080 x 1920
// frame with side bars. The figures are measured once (creation; start or
// the first ScreenFitter) and published through the statics below and
// UIManagerPort, until the manager goes (the defaults then).
//
// Failures are logged and the caller carries on: a key without a record, a
// template that cannot be loaded, a missing layer or object does nothing
// more.
//
// Threading: main thread only; everything runs in engine callbacks,
// routines, tweens and the loader's completions.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_utils/ports/ui_manager_port.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/routine.h"
#include "platform/engine/screen.h"
#include "platform/lua/lua_delegate.h"
#include "ui/manager/func_ui_state_listener.h"

class AssetLoader;
class FloatBase;
class FloatRewardText;
class UIBase;
struct UIResourceConfigParam;

namespace Platform::Engine {
class Camera;
class Canvas;
class ComponentRegistry;
class Image;
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Lua {
class LuaRef;
}
namespace Platform::Assets {
class Sprite;
}
namespace Tools::Pool {
class ParticleEffect;
}

class UIManager : public Platform::Engine::Behaviour {
 public:
  enum class LayerEnum : int32_t { Bottom = 0, Middle = 1, Top = 2 };

  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;
  using RectHandle = Platform::Engine::Handle<Platform::Engine::RectTransform>;
  using Vector2 = Platform::Engine::Vector2;
  using Action = std::function<void()>;
  using FormCallback = std::function<void(GameObject formObject)>;
  using ConfigParam = std::shared_ptr<UIResourceConfigParam>;
  using HandlerListenerCloseForm = std::function<void(const std::string& tag)>;
  using ShowFormMainAnimationHandleDelegate =
      std::function<void(int32_t mainAroundEffect, bool isPlayOrReset, Action animFinishCallback)>;
  using ShowFormFinishHomeMapHandleDelegate = std::function<void()>;
  using HandlerOnOnlyMainUICheckTask = std::function<void()>;
  // A script function of the manager's script, called with a UI name.
  using LuaUIFunc = std::function<void(std::string uiName)>;

  static constexpr float kDesignWidth = 1080;
  static constexpr float kDesignHeight = 1920;
  static constexpr float kAspectThreshold = 1.77f;
  static constexpr float kUpdateInterval = 0.25f;
  static constexpr float kDefaultMaskAlpha = 0.8509804f;
  static constexpr std::string_view kUpdateKey = "UIManagerUpdate";
  static constexpr std::string_view kEventTag = "UIManager";

  // The main UIs: forms that may stay open over the main screen.
  static const std::vector<std::string>& MainUIKey();
  static bool IsMainUIKey(std::string_view name);

  // --- statics the script layer reads (and may write) ---
  static inline bool OnOpening = false;
  static inline int32_t Layer = 5;  // the engine layer of UI objects
  static inline HandlerOnOnlyMainUICheckTask OnOnlyMainUICheckTask;
  static inline Vector2 CanvasSize{0, 0};
  static inline float CanvasSizeW = 0;
  static inline float CanvasSizeH = 0;
  static inline float CanvasSizeHW = 0;
  static inline float CanvasSizeHH = 0;
  static inline float ScreenHW = 0;
  static inline float ScreenHH = 0;
  static inline float scaleW = 0;
  static inline float scaleH = 0;
  static inline float UIOffsetY = 20;
  // The safe area as UIAdaptScreenSafeArea reads it (UIManagerPort holds
  // the values).
  static inline Vector2& AdaptAnchorMin = UIManagerPort::AdaptAnchorMin;
  static inline Vector2& AdaptAnchorMax = UIManagerPort::AdaptAnchorMax;
  static inline float& AdaptOffsetTop = UIManagerPort::AdaptOffsetTop;
  static inline float& AdaptOffsetBottom = UIManagerPort::AdaptOffsetBottom;

  // Registers the component as "UIManager" ("Game.UI.UIManager").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The stored instance; else the scene's UIManager; else a new object
  // "UIManager" with one (which then has no scene hierarchy). Null without
  // a running engine.
  static UIManager* Instance();
  // The stored instance, else the scene's; null when there is none (this
  // one makes none).
  static UIManager* Existing();
  // Test only: forgets the instance and puts every static back.
  static void TEST_Reset();

  UIManager();
  ~UIManager() override;

  // --- opening ---
  // Opens or re-shows the form of `formKey`; `callback` gets its object,
  // `animFinishCallback` runs when its open animation ends. The show-finish
  // runs at once for a reused form, on arrival for a loaded one; it calls
  // `callback` before "OnOpenUI".
  void ShowForm(const std::string& formKey, bool useMask = false, FormCallback callback = {},
                Action animFinishCallback = {});
  // The same, spread over frames by the keyed routine "LoadUI_" + formKey
  // when the template must be loaded (a second call while it runs does
  // nothing); that path calls "OnOpenUI" before `callback`. A template that
  // fails to load ends the routine and frees its key.
  void ShowFormASync(const std::string& formKey, bool useMask = false, FormCallback callback = {},
                     Action animFinishCallback = {});

  // --- closing ---
  // Closes the form; true when one was found. Without `uiResourcesParam`
  // the record of `formKey`, without `layer` the record's layer, without
  // `formObject` the layer's first child named `formKey`. `useCache` keeps
  // the object (inactive under the cache root, still listed).
  bool CloseForm(const std::string& formKey, bool useCache = false, ConfigParam uiResourcesParam = nullptr,
                 GameObject formObject = {}, Platform::Engine::Transform* layer = nullptr);
  // Closes a form living under `parentTrans`: no animation, mask, listener
  // or hook.
  void CloseFormInParent(Platform::Engine::Transform* parentTrans, const std::string& formKey, bool useCache = false);
  // Closes the forms of the Top, Middle and Bottom layers but `excludeUIs`,
  // sends the shared bars home and raises "ShowCurrentMap".
  void CloseAllUI(const std::vector<std::string>& excludeUIs, bool resetMainBottom);
  void CloseAllUIByExcludeMainUI(bool resetMainBottom);
  void CloseAllOpenUI(const std::vector<std::string>& allOpenUI);
  // Closes every form of the layer (last child first) that has a record and
  // is not named in `excludeUIList` (null: none excluded).
  void CloseUI(int32_t layerType, const std::vector<std::string>* excludeUIList);

  // --- masks ---
  // Puts the layer's mask directly under its top active form (shown iff
  // that form's UseMask, with the form's opacity); with no such form on the
  // top layer, re-places the middle layer's mask. `isClose` is not read.
  void SetMask(Platform::Engine::Transform* layer, bool isClose = false);
  void CloseMask(Platform::Engine::Transform* layer);

  // --- open list ---
  void AppendUIBase(UIBase* uiBase);
  void RemoveUIBase(UIBase* uiBase);
  // The transform of the first listed (then pending) live form whose uiKey
  // is `formKey`; empty for none.
  TransformHandle GetForm(const std::string& formKey) const;
  // The first child of `parent` whose UIBase has that uiKey.
  TransformHandle FindForm(const std::string& formKey, Platform::Engine::Transform* parent) const;
  const std::vector<Platform::Engine::Handle<UIBase>>& AllUI() const noexcept { return allUI; }
  const std::vector<Platform::Engine::Handle<UIBase>>& InsertList() const noexcept { return insertList; }
  const std::vector<Platform::Engine::Handle<UIBase>>& RemoveList() const noexcept { return removeList; }

  // --- queries ---
  bool CheckUIOpen(const std::string& uiKey) const;
  // True when an active child of `layer` has a name that begins with
  // `uiKey` ("(Clone)" included in the name).
  bool CheckUIOpen(const std::string& uiKey, const Platform::Engine::Transform* layer) const;
  bool CheckUIOnlyOpen(const std::string& uiKey) const;
  bool CheckStageUIOpen(const std::string& fromKey) const;
  // Runs the main-UI check and returns its result.
  bool OnpenOnelyMainUI();
  // Sets the main-UI result: true unless a listed live, active form outside
  // the cache root is no main UI.
  void CheckIsMainUI();
  bool IsInCacheNode(const Platform::Engine::Transform* transform) const;

  // --- hooks ---
  // Takes the functions "OnOpenUI" and "OnCloseUI" of a script table (an
  // empty reference or a missing function clears them).
  void SetLuaScript(const Platform::Lua::LuaRef& table);
  void SetLuaScriptFuncs(LuaUIFunc onOpen, LuaUIFunc onClose);
  void ListenerHandlerCloseForm(HandlerListenerCloseForm handler) { closeFormHandler = std::move(handler); }
  void AppendShowFormMainAnimationDelegate(ShowFormMainAnimationHandleDelegate handle);
  // Removes the last handler added for the same script function (or the
  // same plain function pointer).
  void RemoveShowFormMainAnimationDelegate(const ShowFormMainAnimationHandleDelegate& handle);
  // Stores `t` as the home-map handler when it is one; other values are
  // ignored.
  template <class T>
  void RegisterDelegate(T t) {
    if constexpr (std::is_same_v<T, ShowFormFinishHomeMapHandleDelegate>) onShowFormFinishHomeMapHandle = std::move(t);
  }
  template <class T>
  void UnregisterDelegate() {
    if constexpr (std::is_same_v<T, ShowFormFinishHomeMapHandleDelegate>) onShowFormFinishHomeMapHandle = nullptr;
  }
  void UnregisterAllDelegate();
  // Stores `listener` under its target, replacing any.
  void RegistFuncUIStateListener(std::shared_ptr<FuncUIStateListener> listener);
  std::size_t ShowFormMainAnimationHandlerCount() const noexcept { return onShowFormMainAnimationHandle.Count(); }

  // --- screen (ui_manager_screen.cpp) ---
  void FitTablet(Platform::Engine::Camera* camera);
  void ShowTabletUI();
  void InitializeLayerTrans();
  void InitializeScreenProperties();
  void InitializeScreenNotchSize();
  // Fits a 1080 x 1920 panel (any other is left alone) to the screen.
  void ChangePanelSize(Platform::Engine::RectTransform* panel, bool isCGlayer);
  // Scales the rect uniformly to cover the canvas.
  void ScreenFitter(Platform::Engine::RectTransform* rectTrans);
  float GetPanelChangeScale();
  float GetPanelChangeScale_Min();
  float GetPanelChangeScale_Notch();
  static float CalculateScale(Vector2 changeSize);
  static float CalculateScale(Vector2 changeSize, float aspectRatio);
  static float CalculateScale_Min(Vector2 changeSize, float aspectRatio);
  Vector2 ScreenSize();
  bool HasNotchScreen() const;
  Vector2 GetNotchSize() const;
  Platform::Engine::ScreenRect GetSafeArea() const;
  static bool Is4_3();

  // --- reload ---
  void StartReload();
  void ReloadSuccess();
  void Recover() {}
  // Closes every form (the main bottom bar sent home too).
  void Dispose();

  // --- preload, pooled objects, hiding, cut-scene backdrop
  //     (ui_manager_preload.cpp) ---
  void AppendPreloadUITag(const std::string& tag) { allPreloadUITag.push_back(tag); }
  void StartPreload();
  void OnPreloadUI(const std::string& tag, GameObject obj);
  bool HasPreloadTag(const std::string& tag) const;
  GameObject GetPreloadUI(const std::string& tag) const;
  GameObject GetPooledObject(const std::string& formKey) const;
  void HideAllUI();
  void ShowAllUI();
  void HideUI(const std::string& uiKey);
  void ShowUI(const std::string& uiKey);
  void HideAllUILayer();
  void ResumeAllUILayer();
  void ShowCGBack(float fadeTime, Action callback, float maskEndValue);
  void HideCGBack(float fadeTime, Action callback);
  void CloseCGBack();

  // --- fly-to-UI, touch feedback, floats and renderers ---
  // (ui_manager_fly.cpp, ui_manager_touch.cpp, ui_manager_floats.cpp,
  // ui_manager_renderers.cpp)
  using Vector3 = Platform::Engine::Vector3;
  using FloatCallback = std::function<void(FloatBase* floatBase)>;
  using LoginRenderCallback = std::function<void(TransformHandle renderer)>;
  using handlerOnConfigLoadSuccess = std::function<void()>;
  using DelegateLoginRenderBindRawImg = std::function<void(Platform::Engine::Handle<Platform::Engine::Image> rawImg)>;

  // Seconds per step of a curved flight.
  static constexpr float kFlyStepSeconds = 0.033f;
  // A touch that moves further than this many pixels from its press is a
  // drag.
  static constexpr float kDragDistance = 10;
  static constexpr std::string_view kFloatRoot = "Prefabs/UI/Floats/";

  // One object flying along a curved route, one step per 0.033 s of
  // frame time. Stepped by the manager's per-frame callback.
  class BeiSaiErFlyToTask {
   public:
    TransformHandle transform;
    // The route's local positions; null once finished or stopped.
    CommonLang::Ref<CommonLang::Array<Vector3>> routes;
    Action finishAction;
    bool inMainPanel = false;
    int32_t index = 0;      // the last step applied
    int32_t tempIndex = 0;  // the last step computed
    float playTime = 0;

    void SetVisible(bool visible);
    // Drops the route: the next update finishes without the finish action.
    void Stop() { routes = nullptr; }
    // Advances by the frame's time; true once the task is finished.
    bool Update();
  };
  using FlyTask = std::shared_ptr<BeiSaiErFlyToTask>;

  // Moves `transform` into the layer and tweens it to `uiTransform`'s
  // point over `flyTime` s; its scale goes to `scaleEnd` over two thirds
  // of that time whatever `useScale` says.
  void FlyToUINode(Platform::Engine::Transform* transform, Platform::Engine::Camera* transCamera,
                   Platform::Engine::Transform* uiTransform, float flyTime, LayerEnum layerEnum, bool useScale,
                   Vector3 scaleEnd, Action finishAction);
  // The same along a curve; null without an object or target, or for a
  // flight too short for a route (the object is then deactivated).
  FlyTask FlyToUINodeUseBeiSaiEr(Platform::Engine::Transform* transform, Platform::Engine::Camera* transCamera,
                                 Platform::Engine::Transform* uiTransform, float flyTime, LayerEnum layerEnum,
                                 Action finishAction, float Scale, bool inMainPanel);
  // Makes `transform` a child of the layer, its world placement kept, and
  // gives its subtree the manager's engine layer.
  void SetToUIParent(Platform::Engine::Transform* transform, LayerEnum layerEnum);
  const std::vector<FlyTask>& BeiSaiErFlyToTasks() const noexcept { return beiSaiErFlyToTasks; }

  // Conversions; z of each result is 0.
  Vector3 WorldToUIPos(Platform::Engine::Transform* wordTrans, Platform::Engine::Camera* transCamera);
  Vector3 WorldToUIPosByPos(Vector3 pos, Platform::Engine::Camera* camera);
  Vector3 WorldToUIPosByPos(float x, float y, Platform::Engine::Camera* camera);
  Vector3 GetUILocalPosByScreenPos(Vector3 screenPos);
  Vector3 GetUILocalPosByWorldPos(Vector3 worldPos);
  Vector3 GetUILocalPosByScreen(Platform::Engine::Transform* transform);
  Vector3 GetUIScreenPoint(Vector3 uiPos);

  // Touches: "OnMouseDown" on a press, "OnMouseUp" on a release, a click
  // effect at each press; a touch that moves past kDragDistance makes a
  // drag, during which no press is taken.
  void UpdateTouches();
  // Plays the constant table's ClickScreenVFX effect at the screen point
  // (nothing until the config tables are ready).
  void LoadUIClickEffect(Vector3 screenPoint);
  bool IsDragging() const noexcept { return isDragging; }
  Vector3 LastPressPosition() const noexcept { return lastPressPosition; }

  // Runs `callback` with a float of kind `name` once the last one of that
  // kind no longer holds, then plays it and pools it again.
  static void ShowFloat(const std::string& name, FloatCallback callback);
  // A new reward-line panel from the template `name`; null on failure.
  static FloatRewardText* ShowFloatRewardText(const std::string& name);
  // Makes a "FloatText" float at once; no callback on failure.
  void LoadFloatText(const FloatCallback& callback);
  // Loads the template of a kind once; `onLoaded` at once when it is
  // loaded or loading, else on arrival. A template that fails to load
  // forgets its loading mark and ends the routines waiting for it.
  void EnsureFloatTemplateLoaded(const std::string& name, Action onLoaded);
  // The template of a kind; empty while loading or unknown.
  GameObject FloatTemplate(const std::string& name) const;
  bool IsFloatKindKnown(const std::string& name) const { return floatTemplate.contains(name); }
  Platform::Engine::Handle<FloatBase> FloatCurrent(const std::string& name) const;
  const std::vector<Platform::Engine::Handle<FloatBase>>& FloatPool(const std::string& name);

  // Renderers. The login renderer lives while one tag holds it.
  void InitLoginRenderer(const std::string& tag, LoginRenderCallback callback);
  void RemoveLoginRender(const std::string& tag);
  GameObject LoginRenderObj() const { return loginRenderObj; }
  const std::vector<std::string>& UseRenderUITag() const noexcept { return useRenderUITag; }
  void InitBattleEmbattleRenderer(Action finishCallback);
  void ShowBattleEmbattleRenderer();
  void HideBattleEmbattleRenderer();
  GameObject BattleEmbattleRendererObj() const { return battleEmbattleRendererObj; }
  Platform::Engine::Handle<Platform::Engine::Component> BattleEmbattleRenderer() const {
    return battleEmbattleRenderer;
  }
  void InitPrayerAltarRenderer();
  std::shared_ptr<Platform::Assets::Sprite> GameLogoPath();
  // The resource boot's call once every config table is loaded.
  void ConfigLoadSuccess();
  const std::string& LoginBgPath() const noexcept { return loginBgPath; }
  void SetLoginBgPath(std::string path) { loginBgPath = std::move(path); }

  // Empties the fly tasks (their objects destroyed) and drops the click
  // effect; part of Dispose.
  void DisposeFlyAndClick();

  static inline handlerOnConfigLoadSuccess OnConfigLoadSuccess;
  static inline DelegateLoginRenderBindRawImg LoginRenderBindRawImg;
  // Where the player-info bar and the main bottom bar return.
  TransformHandle baseInfoParent;
  TransformHandle baseBottomTrans;

 protected:
  void Update() override;

 private:
  friend Platform::Engine::Routine UIManagerFloatRoutine(Platform::Engine::Handle<UIManager> self, std::string name,
                                                         FloatCallback callback, int32_t failuresAtStart);
  std::vector<FlyTask> beiSaiErFlyToTasks;
  bool isDragging = false;
  Vector3 lastPressPosition{0, 0, 0};
  Platform::Engine::Handle<Tools::Pool::ParticleEffect> clickUIEffect;
  std::map<std::string, GameObject> floatTemplate;  // an empty object: loading
  std::map<std::string, int32_t> floatLoadFailures;  // failed loads per kind, ends waiting routines
  std::map<std::string, Platform::Engine::Handle<FloatBase>> floatCurrent;
  std::map<std::string, std::vector<Platform::Engine::Handle<FloatBase>>> floatPool;
  GameObject loginRenderObj;
  std::vector<std::string> useRenderUITag;
  GameObject battleEmbattleRendererObj;
  Platform::Engine::Handle<Platform::Engine::Component> battleEmbattleRenderer;
  std::string loginBgPath = "Image/LoginImg/Login_Bg_Medium Shot2";

 public:

  // --- state ---
  TransformHandle UIRoot() const { return uiRoot; }
  TransformHandle UICacheRoot() const { return uiCacheRoot; }
  TransformHandle PrefabCacheRoot() const { return prefabCacheRoot; }
  Platform::Engine::Handle<Platform::Engine::Camera> UICamera() const { return uiCamera; }
  RectHandle BottomLayer() const { return layerTrans[0]; }
  RectHandle MiddleLayer() const { return layerTrans[1]; }
  RectHandle TopLayer() const { return layerTrans[2]; }
  // The layer of a config's UIType; empty outside 0 to 2.
  Platform::Engine::RectTransform* LayerOf(int32_t uiType) const;
  const std::shared_ptr<::AssetLoader>& GetAssetLoader() const { return assetLoader; }
  float ScreenW() const noexcept { return screenW; }
  float ScreenH() const noexcept { return screenH; }
  float ScreenRate() const noexcept { return screenRate; }
  float CameraRectWidthRate() const noexcept { return cameraRectWidthRate; }
  Platform::Engine::Rect CameraViewRect() const noexcept { return cameraViewRect; }
  bool IsTablet() const noexcept { return isTablet; }
  bool IsHideAllUI() const noexcept { return isHideAllUI; }
  // The main panel is shown, or the tutorial shows.
  bool MainPanelVisible() const;
  Platform::Engine::Handle<Platform::Engine::Canvas> MainUICanvas() const { return mainUICanvas; }
  TransformHandle CGLayer() const { return cgLayer; }
  Platform::Engine::Handle<Platform::Engine::Image> CGMark() const { return cgMark; }

  bool IsGuideShow = false;
  // Stops the forms' periodic update during a reload.
  bool PauseUpdate = false;
  // Server time in milliseconds, sampled by each pass.
  int64_t CurrentTime = 0;
  LuaUIFunc LuaFuncOnOpen;
  LuaUIFunc LuaFuncOnClose;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 public:
  // --- going to the main UI ---
  // Closes every form but the main UIs, shows the main panel and has the
  // map module show the current map; once it reports the home or the stage
  // map, turns the map camera on and runs that map's function goto with
  // `callback`. Other maps do nothing more.
  static void ToMainUI(Action callback);

 private:
  struct ShowRequest;

  // ui_manager.cpp
  void UpdatePass();
  friend Platform::Engine::Routine UIManagerUpdateRoutine(Platform::Engine::Handle<UIManager> self);
  // Starts `routine` under `key` on the keyed-routine host (unkeyed on
  // this component when there is none); StopKey releases the key.
  void StartKeyed(const std::string& key, Platform::Engine::Routine routine, bool save);
  static void StopKey(const std::string& key);
  void RunScreenBinding();

  // ui_manager_forms.cpp
  // The steps both open paths share: the record (none: logged when
  // `logMissing`), the main-UI flag, the layer, and a reused form, whose
  // show-finish runs at once. Returns the request when the template must
  // be loaded, else null.
  std::shared_ptr<ShowRequest> BeginShow(const std::string& formKey, bool useMask, FormCallback callback,
                                         Action animFinishCallback, bool logMissing);
  GameObject FindReusableForm(const std::string& formKey, const UIResourceConfigParam& param,
                              Platform::Engine::Transform& layer);
  // Show-finish steps 1 to 4 (set-up) and the rest, shared by both paths.
  bool PrepareShownForm(const ShowRequest& request);
  void AdaptShownForm(const ShowRequest& request);
  void ShowFinish(const ShowRequest& request);
  void PlayOpenAnimation(const ShowRequest& request, bool setScaleAtEnd);
  void TellOpened(const ShowRequest& request, bool callbackFirst);
  bool PrepareStagedForm(const ShowRequest& request);
  friend Platform::Engine::Routine UIManagerStagedShowRoutine(Platform::Engine::Handle<UIManager> self,
                                                              std::shared_ptr<ShowRequest> request);
  friend Platform::Engine::Routine UIManagerLoadUIRoutine(Platform::Engine::Handle<UIManager> self,
                                                          std::shared_ptr<ShowRequest> request, std::string key);
  void CloseFinish(const std::string& formKey, GameObject obj, bool useCache, Platform::Engine::Transform* layer,
                   const ConfigParam& param);
  void CloseFinal(const std::string& formKey, GameObject obj, bool useCache, TransformHandle layer,
                  const ConfigParam& param);

  // ui_manager_masks.cpp
  TransformHandle MaskOf(Platform::Engine::Transform& layer);

  // ui_manager_preload.cpp
  friend Platform::Engine::Routine UIManagerPreloadRoutine(Platform::Engine::Handle<UIManager> self);
  void SetLayerChildrenActive(bool active);

  static inline Platform::Engine::Handle<UIManager> instance;

  std::array<RectHandle, 3> layerTrans;
  TransformHandle uiRoot;
  TransformHandle uiCacheRoot;
  TransformHandle prefabCacheRoot;
  Platform::Engine::Handle<Platform::Engine::Camera> uiCamera;
  std::shared_ptr<::AssetLoader> assetLoader;
  std::vector<Platform::Engine::Handle<UIBase>> allUI;
  std::vector<Platform::Engine::Handle<UIBase>> insertList;
  std::vector<Platform::Engine::Handle<UIBase>> removeList;
  std::vector<Platform::Engine::Handle<UIBase>> allUISet;  // scratch of a pass, insertion order
  std::map<int32_t, TransformHandle> cachedMasks;          // layer instance id -> its "Mask"
  bool openOnlyMainUI = false;
  std::map<std::string, GameObject> allPreloadUI;
  bool isHideAllUI = false;

  HandlerListenerCloseForm closeFormHandler;
  Platform::Lua::NativeEvent<int32_t, bool, Action> onShowFormMainAnimationHandle;
  ShowFormFinishHomeMapHandleDelegate onShowFormFinishHomeMapHandle;
  std::map<int32_t, std::shared_ptr<FuncUIStateListener>> allFuncUIStateListeners;

  float screenW = 0;
  float screenH = 0;
  float cameraRectWidthRate = 0;
  float screenRate = 0;
  Platform::Engine::Rect cameraViewRect{0, 0, 1, 1};
  bool isTablet = false;
  Vector2 screenSizeDelta{0, 0};
  std::optional<Vector2> cachedScreenSizeDelta;
  Platform::Engine::Handle<Platform::Engine::Canvas> mainUICanvas;
  TransformHandle cgLayer;
  Platform::Engine::Handle<Platform::Engine::Image> cgMark;
  TransformHandle tabletTrans;
  RectHandle tabletRect_left;
  RectHandle tabletRect_right;
  RectHandle imageRect_left;
  RectHandle imageRect_right;
  Platform::Engine::Handle<Platform::Engine::Image> tabletImg_left;
  Platform::Engine::Handle<Platform::Engine::Image> tabletImg_right;

  std::deque<std::string> allPreloadUITag;
  std::vector<GameObject> pooledObjects;  // nothing adds to it
};
