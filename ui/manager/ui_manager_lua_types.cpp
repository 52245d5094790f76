/*
 * Exposes UIManager, its listener and fly-task types and the FunctionTagertEnum values to Lua, and
 * registers the related engine components. RegisterUiManagerLuaTypes is the entry point: it gives
 * the registry one builder function per class, and UIManagerLuaBinder in turn lets five helpers
 * add their groups of members to one binder. Optional trailing arguments are made by registering
 * the same name several times with different parameter lists. The quoted names are what scripts
 * use, so changing one breaks scripts even though the C++ still compiles.
 */
#include "ui/manager/ui_manager_lua_types.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/config_params.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/float_base.h"
#include "ui/panels/float_reward_text.h"
#include "ui/panels/resources_item_base.h"

namespace {

using Platform::Engine::RectTransform;
using Platform::Engine::Transform;
using Platform::Lua::ClassBinder;
using M = UIManager;
using Strings = std::vector<std::string>;

// Scripts can construct a listener, fill in its two callbacks and pass it to
// RegistFuncUIStateListener. Either callback may stay empty, because TellOpened and CloseFinish
// test it before calling. The types of both callbacks are also registered as hooks in
// RegisterUiManagerLuaTypes; a new callback type here should be added there as well.
ClassBinder<FuncUIStateListener> UIManagerLuaListenerBinder() {
  ClassBinder<FuncUIStateListener> b("FuncUIStateListener");
  b.Constructor<>()
      .Field("funcTarget", &FuncUIStateListener::funcTarget)
      .Field("onFuncUIOpened", &FuncUIStateListener::onFuncUIOpened)
      .Field("onFuncUIClosed", &FuncUIStateListener::onFuncUIClosed);
  return b;
}

// Leaves one new table on top of the Lua stack, mapping each name to its enum value.
void UIManagerLuaPushTargets(lua_State* L) {
  using E = FunctionTagertEnum;
  // Scripts see just the values listed here, under exactly these names; a new enumerator stays
  // unknown to them until it gets a row.
  const std::pair<const char*, E> targets[] = {{"FTag_Home", E::FTag_Home},
                                               {"FTag_System", E::FTag_System},
                                               {"FTag_PersonStage", E::FTag_PersonStage},
                                               {"FTag_WorldStage", E::FTag_WorldStage}};
  // The 4 reserves room for the named entries and matches the rows above. It is a size hint to
  // Lua, so a stale number costs a rehash and loses no entry.
  lua_createtable(L, 0, 4);
  for (const auto& [name, value] : targets) {
    Platform::Lua::Push(L, value);
    // With the value just pushed on top, the table sits at -2. lua_setfield stores the value and
    // pops it, so each round ends with the table on top again and the stack does not grow over the
    // loop.
    lua_setfield(L, -2, name);
  }
}

// One of the two open paths, with its trailing arguments optional.
using UIManagerLuaShowFn = void (UIManager::*)(const std::string&, bool, M::FormCallback, M::Action);

// Registers one open path under `name` with one to four arguments. A member pointer carries no
// default arguments, so each overload spells out what it leaves out: no mask and empty callbacks,
// which the show code tests before calling. For example, a call with a key and true becomes
// show(key, true, {}, {}). The pointer is captured by value, as the lambdas outlive this function.
void UIManagerLuaShow(ClassBinder<UIManager>& b, const std::string& name, UIManagerLuaShowFn show) {
  b.Method(name, [show](M& m, const std::string& key) { (m.*show)(key, false, {}, {}); }, {"formKey"})
      .Method(name, [show](M& m, const std::string& key, bool useMask) { (m.*show)(key, useMask, {}, {}); },
              {"formKey", "useMask"})
      .Method(name,
              [show](M& m, const std::string& key, bool useMask, M::FormCallback callback) {
                (m.*show)(key, useMask, std::move(callback), {});
              },
              {"formKey", "useMask", "callback"})
      .Method(name,
              [show](M& m, const std::string& key, bool useMask, M::FormCallback callback, M::Action animFinish) {
                (m.*show)(key, useMask, std::move(callback), std::move(animFinish));
              },
              {"formKey", "useMask", "callback", "animFinishCallback"});
}

// The forms: opening, closing, masks, the open list and the queries.
void UIManagerLuaForms(ClassBinder<UIManager>& b) {
  // Both open paths share one signature, so the same helper binds them and their argument lists
  // cannot drift apart. A parameter added to just one of them no longer fits UIManagerLuaShowFn
  // and fails to compile.
  UIManagerLuaShow(b, "ShowForm", &M::ShowForm);
  UIManagerLuaShow(b, "ShowFormASync", &M::ShowFormASync);
  // The short overloads let the C++ default arguments fill in the rest. The long one passes
  // config, form and layer through, and CloseForm looks up by itself those that arrive null or
  // empty. Each overload returns CloseForm's result, so a script can tell that no such form was
  // found. CloseUI works the same way: its overload without a list passes null, which excludes
  // nothing.
  b.Method("CloseForm", [](M& m, const std::string& key) { return m.CloseForm(key); }, {"formKey"})
      .Method("CloseForm", [](M& m, const std::string& key, bool useCache) { return m.CloseForm(key, useCache); },
              {"formKey", "useCache"})
      .Method("CloseForm",
              [](M& m, const std::string& key, bool useCache, M::ConfigParam param, M::GameObject form,
                 Transform* layer) { return m.CloseForm(key, useCache, std::move(param), std::move(form), layer); },
              {"formKey", "useCache", "uiResourcesParam", "formObject", "layer"})
      .Method("CloseFormInParent",
              [](M& m, Transform* parent, const std::string& key, bool useCache) {
                // There is no shorter overload, so scripts must choose: true moves the form to the
                // cache root, false destroys it.
                m.CloseFormInParent(parent, key, useCache);
              },
              {"parentTrans", "formKey", "useCache"})
      .Method("CloseAllUI", [](M& m, const Strings& exclude, bool reset) { m.CloseAllUI(exclude, reset); },
              {"excludeUIs", "resetMainBottom"})
      .Method("CloseAllUIByExcludeMainUI", [](M& m, bool reset) { m.CloseAllUIByExcludeMainUI(reset); },
              {"resetMainBottom"})
      .Method("CloseAllOpenUI", [](M& m, const Strings& keys) { m.CloseAllOpenUI(keys); }, {"allOpenUI"})
      .Method("CloseUI", [](M& m, int32_t layer, const Strings& exclude) { m.CloseUI(layer, &exclude); },
              {"layerType", "excludeUIList"})
      .Method("CloseUI", [](M& m, int32_t layer) { m.CloseUI(layer, nullptr); }, {"layerType"})
      .Method("SetMask", [](M& m, Transform* layer, bool isClose) { m.SetMask(layer, isClose); },
              {"layer", "isClose"})
      .Method("CloseMask", [](M& m, Transform* layer) { m.CloseMask(layer); }, {"layer"})
      .Method("AppendUIBase", [](M& m, UIBase* form) { m.AppendUIBase(form); }, {"uiBase"})
      .Method("RemoveUIBase", [](M& m, UIBase* form) { m.RemoveUIBase(form); }, {"uiBase"})
      .Method("GetForm", [](const M& m, const std::string& key) { return m.GetForm(key); }, {"formKey"})
      .Method("FindForm", [](const M& m, const std::string& key, Transform* parent) { return m.FindForm(key, parent); },
              {"formKey", "parent"})
      .Method("CheckUIOpen", [](const M& m, const std::string& key) { return m.CheckUIOpen(key); }, {"uiKey"})
      .Method("CheckUIOpen",
              [](const M& m, const std::string& key, const Transform* layer) { return m.CheckUIOpen(key, layer); },
              {"uiKey", "layer"})
      .Method("CheckUIOnlyOpen", [](const M& m, const std::string& key) { return m.CheckUIOnlyOpen(key); },
              {"uiKey"})
      .Method("CheckStageUIOpen", [](const M& m, const std::string& key) { return m.CheckStageUIOpen(key); },
              {"fromKey"})
      .Property("OnpenOnelyMainUI", [](M& m) { return m.OnpenOnelyMainUI(); })
      .Method("CheckIsMainUI", [](M& m) { m.CheckIsMainUI(); })
      .Method("IsInCacheNode", [](const M& m, const Transform* t) { return m.IsInCacheNode(t); }, {"transform"});
}

// The hooks, reload and the flags kept for others.
void UIManagerLuaHooks(ClassBinder<UIManager>& b) {
  // LuaScript is in effect write-only: setting it hands the table to SetLuaScript, while reading
  // it yields an empty reference. UnregisterDelegate is a template in C++, and since Lua cannot
  // name a template argument, the lambda fixes it to the home map handler, the same type that
  // RegisterDelegate accepts here. MainUIKey is a property backed by a function, so it is asked
  // for on access and not copied at registration.
  b.Property(
       "LuaScript", [](const M&) { return Platform::Lua::LuaRef(); },
       [](M& m, const Platform::Lua::LuaRef& table) { m.SetLuaScript(table); })
      .Method("ListenerHandlerCloseForm",
              [](M& m, M::HandlerListenerCloseForm handler) { m.ListenerHandlerCloseForm(std::move(handler)); },
              {"handler"})
      .Method("AppendShowFormMainAnimationDelegate",
              [](M& m, M::ShowFormMainAnimationHandleDelegate handle) {
                // The delegate arrives by value and is moved on, so the manager receives it
                // without another copy.
                m.AppendShowFormMainAnimationDelegate(std::move(handle));
              },
              {"handle"})
      .Method("RemoveShowFormMainAnimationDelegate",
              [](M& m, const M::ShowFormMainAnimationHandleDelegate& handle) {
                // The handle is all that identifies the entry to remove, so a script should keep
                // the one it appended and pass that back.
                m.RemoveShowFormMainAnimationDelegate(handle);
              },
              {"handle"})
      .Method("RegisterDelegate",
              [](M& m, M::ShowFormFinishHomeMapHandleDelegate handler) { m.RegisterDelegate(std::move(handler)); },
              {"t"})
      .Method("UnregisterDelegate", [](M& m) { m.UnregisterDelegate<M::ShowFormFinishHomeMapHandleDelegate>(); })
      .Method("UnregisterAllDelegate", [](M& m) { m.UnregisterAllDelegate(); })
      .Method("RegistFuncUIStateListener",
              [](M& m, std::shared_ptr<FuncUIStateListener> listener) {
                // Ownership is shared: the pointer is moved into the manager's call, and the
                // listener lives for as long as either side holds it.
                m.RegistFuncUIStateListener(std::move(listener));
              },
              {"listener"})
      .Method("StartReload", [](M& m) { m.StartReload(); })
      .Method("ReloadSuccess", [](M& m) { m.ReloadSuccess(); })
      .Method("Recover", [](M& m) { m.Recover(); })
      .Method("Dispose", [](M& m) { m.Dispose(); })
      .Field("IsGuideShow", &M::IsGuideShow)
      .Field("PauseUpdate", &M::PauseUpdate)
      .Field("CurrentTime", &M::CurrentTime)
      .Property("MainPanelVisible", &M::MainPanelVisible)
      .Property("IsHideAllUI", &M::IsHideAllUI)
      .StaticField("OnOpening", &M::OnOpening)
      .StaticField("Layer", &M::Layer)
      .StaticField("OnOnlyMainUICheckTask", &M::OnOnlyMainUICheckTask)
      .StaticProperty("MainUIKey", [] { return M::MainUIKey(); });
}

// The scene nodes, the screen figures and fitting.
void UIManagerLuaScreen(ClassBinder<UIManager>& b) {
  // Properties given a single getter can be read but have no setter here. The static figures are
  // bound by address and not by value, so recomputing them needs no new binding. Is4_3 and the
  // CalculateScale functions are static in C++ but bound with an unused instance parameter, so
  // scripts reach them through a manager object and not through the class. The Adapt fields come
  // from UIManagerPort and are offered under UIManager too.
  b.Property("UIRoot", &M::UIRoot)
      .Property("UICacheRoot", &M::UICacheRoot)
      .Property("PrefabCacheRoot", &M::PrefabCacheRoot)
      .Property("UICamera", &M::UICamera)
      .Property("BottomLayer", &M::BottomLayer)
      .Property("MiddleLayer", &M::MiddleLayer)
      .Property("TopLayer", &M::TopLayer)
      .Property("AssetLoader", &M::GetAssetLoader)
      .Property("MainUICanvas", &M::MainUICanvas)
      .Property("CGLayer", &M::CGLayer)
      .Property("CGMark", &M::CGMark)
      .Property("ScreenW", &M::ScreenW)
      .Property("ScreenH", &M::ScreenH)
      .Property("ScreenRate", &M::ScreenRate)
      .Property("CameraViewRect", &M::CameraViewRect)
      .Property("IsTablet", &M::IsTablet)
      .Property("ScreenSize", [](M& m) { return m.ScreenSize(); })
      .Property("Is4_3", [](const M&) { return M::Is4_3(); })
      .StaticField("CanvasSize", &M::CanvasSize)
      .StaticField("CanvasSizeW", &M::CanvasSizeW)
      .StaticField("CanvasSizeH", &M::CanvasSizeH)
      .StaticField("CanvasSizeHW", &M::CanvasSizeHW)
      .StaticField("CanvasSizeHH", &M::CanvasSizeHH)
      .StaticField("ScreenHW", &M::ScreenHW)
      .StaticField("ScreenHH", &M::ScreenHH)
      .StaticField("scaleW", &M::scaleW)
      .StaticField("scaleH", &M::scaleH)
      .StaticField("UIOffsetY", &M::UIOffsetY)
      .StaticField("AdaptAnchorMin", &UIManagerPort::AdaptAnchorMin)
      .StaticField("AdaptAnchorMax", &UIManagerPort::AdaptAnchorMax)
      .StaticField("AdaptOffsetTop", &UIManagerPort::AdaptOffsetTop)
      .StaticField("AdaptOffsetBottom", &UIManagerPort::AdaptOffsetBottom)
      .Method("FitTablet", [](M& m, Platform::Engine::Camera* camera) { m.FitTablet(camera); }, {"camera"})
      .Method("ShowTabletUI", [](M& m) { m.ShowTabletUI(); })
      .Method("InitializeLayerTrans", [](M& m) { m.InitializeLayerTrans(); })
      .Method("InitializeScreenProperties", [](M& m) { m.InitializeScreenProperties(); })
      .Method("InitializeScreenNotchSize", [](M& m) { m.InitializeScreenNotchSize(); })
      .Method("ChangePanelSize", [](M& m, RectTransform* panel, bool isCG) { m.ChangePanelSize(panel, isCG); },
              {"panel", "isCGlayer"})
      .Method("ScreenFitter", [](M& m, RectTransform* rect) { m.ScreenFitter(rect); }, {"rectTrans"})
      .Method("GetPanelChangeScale", [](M& m) { return m.GetPanelChangeScale(); })
      .Method("GetPanelChangeScale_Min", [](M& m) { return m.GetPanelChangeScale_Min(); })
      .Method("GetPanelChangeScale_Notch", [](M& m) { return m.GetPanelChangeScale_Notch(); })
      .Method("CalculateScale", [](const M&, M::Vector2 size) { return M::CalculateScale(size); }, {"changeSize"})
      .Method("CalculateScale", [](const M&, M::Vector2 size, float aspect) { return M::CalculateScale(size, aspect); },
              {"changeSize", "aspectRatio"})
      .Method("CalculateScale_Min",
              [](const M&, M::Vector2 size, float aspect) { return M::CalculateScale_Min(size, aspect); },
              {"changeSize", "aspectRatio"})
      .Method("HasNotchScreen", [](const M& m) { return m.HasNotchScreen(); })
      .Method("GetNotchSize", [](const M& m) { return m.GetNotchSize(); })
      .Method("GetSafeArea", [](const M& m) {
        const Platform::Engine::ScreenRect area = m.GetSafeArea();
        // Converts the screen type to the Rect returned to scripts, as position and size and not
        // as two corners: an area at x 0, y 90 that is 1080 wide and 2100 high becomes {0, 90,
        // 1080, 2100}.
        return Platform::Engine::Rect{area.x, area.y, area.width, area.height};
      });
}

// Preload, the pooled objects, hiding and the cut-scene backdrop.
void UIManagerLuaPreload(ClassBinder<UIManager>& b) {
  // Thin forwards that add no checks and no ordering of their own, so whatever the manager's
  // methods require holds for scripts as well. Object handles and callbacks taken by value are
  // moved on. The strings in braces name the parameters and must stay in the same order as those
  // of the lambda, leaving out the manager itself.
  b.Method("AppendPreloadUITag", [](M& m, const std::string& tag) { m.AppendPreloadUITag(tag); }, {"tag"})
      .Method("StartPreload", [](M& m) { m.StartPreload(); })
      .Method("OnPreloadUI", [](M& m, const std::string& tag, M::GameObject obj) { m.OnPreloadUI(tag, std::move(obj)); },
              {"tag", "obj"})
      .Method("HasPreloadTag", [](const M& m, const std::string& tag) { return m.HasPreloadTag(tag); }, {"tag"})
      .Method("GetPreloadUI", [](const M& m, const std::string& tag) { return m.GetPreloadUI(tag); }, {"tag"})
      .Method("GetPooledObject", [](const M& m, const std::string& key) { return m.GetPooledObject(key); },
              {"formKey"})
      .Method("HideAllUI", [](M& m) { m.HideAllUI(); })
      .Method("ShowAllUI", [](M& m) { m.ShowAllUI(); })
      .Method("HideUI", [](M& m, const std::string& key) { m.HideUI(key); }, {"uiKey"})
      .Method("ShowUI", [](M& m, const std::string& key) { m.ShowUI(key); }, {"uiKey"})
      .Method("HideAllUILayer", [](M& m) { m.HideAllUILayer(); })
      .Method("ResumeAllUILayer", [](M& m) { m.ResumeAllUILayer(); })
      .Method("ShowCGBack",
              [](M& m, float fadeTime, M::Action callback, float maskEndValue) {
                // The callback is the middle argument here, but the last one in HideCGBack. With a
                // single overload, maskEndValue cannot be left out.
                m.ShowCGBack(fadeTime, std::move(callback), maskEndValue);
              },
              {"fadeTime", "callback", "maskEndValue"})
      .Method("HideCGBack", [](M& m, float fadeTime, M::Action callback) { m.HideCGBack(fadeTime, std::move(callback)); },
              {"fadeTime", "callback"})
      .Method("CloseCGBack", [](M& m) { m.CloseCGBack(); });
}

// Fly-to-UI, touch feedback, floats and renderers.
ClassBinder<UIManager::BeiSaiErFlyToTask> UIManagerLuaFlyTaskBinder() {
  using T = UIManager::BeiSaiErFlyToTask;
  // Unlike the listener, this type has no constructor bound, so scripts cannot create a task and
  // work on those that C++ hands them.
  ClassBinder<T> b("BeiSaiErFlyToTask");
  // The four fields are bound directly to the task's members. Update passes its result back to the
  // script, while SetVisible and Stop return nothing.
  b.Field("inMainPanel", &T::inMainPanel)
      .Field("index", &T::index)
      .Field("tempIndex", &T::tempIndex)
      .Field("playTime", &T::playTime)
      .Method("SetVisible", [](T& t, bool visible) { t.SetVisible(visible); }, {"visible"})
      .Method("Stop", [](T& t) { t.Stop(); })
      .Method("Update", [](T& t) { return t.Update(); });
  return b;
}

void UIManagerLuaShared(ClassBinder<UIManager>& b) {
  using L = M::LayerEnum;
  using V = M::Vector3;
  using Camera = Platform::Engine::Camera;
  // ShowFloat and ShowFloatRewardText are bound as statics, called on the class without an
  // instance; the other functions here need a manager object. WorldToUIPosByPos takes either a
  // vector and a camera or x, y and a camera, so the two overloads differ in argument count.
  // LoginBgPath has a getter and a setter, whereas loginRenderObj can only be read through its
  // binding.
  b.Method("FlyToUINode",
           [](M& m, Transform* t, Camera* camera, Transform* ui, float flyTime, L layer, bool useScale, V scaleEnd,
              M::Action finish) { m.FlyToUINode(t, camera, ui, flyTime, layer, useScale, scaleEnd, std::move(finish)); },
           {"transform", "transCamera", "uiTransform", "flyTime", "layerEnum", "useScale", "scaleEnd", "finishAction"})
      .Method("FlyToUINodeUseBeiSaiEr",
              [](M& m, Transform* t, Camera* camera, Transform* ui, float flyTime, L layer, M::Action finish,
                 float scale, bool inMainPanel) {
                // Differs from FlyToUINode in two ways that are easy to mix up in scripts: it
                // returns a result, and finishAction comes before the scale and inMainPanel and
                // not at the end.
                return m.FlyToUINodeUseBeiSaiEr(t, camera, ui, flyTime, layer, std::move(finish), scale, inMainPanel);
              },
              {"transform", "transCamera", "uiTransform", "flyTime", "layerEnum", "finishAction", "Scale",
               "inMainPanel"})
      .Method("SetToUIParent", [](M& m, Transform* t, L layer) { m.SetToUIParent(t, layer); },
              {"transform", "layerEnum"})
      .Method("WorldToUIPos", [](M& m, Transform* t, Camera* camera) { return m.WorldToUIPos(t, camera); },
              {"wordTrans", "transCamera"})
      .Method("WorldToUIPosByPos", [](M& m, V pos, Camera* camera) { return m.WorldToUIPosByPos(pos, camera); },
              {"pos", "camera"})
      .Method("WorldToUIPosByPos",
              [](M& m, float x, float y, Camera* camera) { return m.WorldToUIPosByPos(x, y, camera); },
              {"x", "y", "camera"})
      .Method("GetUILocalPosByScreenPos", [](M& m, V pos) { return m.GetUILocalPosByScreenPos(pos); }, {"screenPos"})
      .Method("GetUILocalPosByWorldPos", [](M& m, V pos) { return m.GetUILocalPosByWorldPos(pos); }, {"worldPos"})
      .Method("GetUILocalPosByScreen", [](M& m, Transform* t) { return m.GetUILocalPosByScreen(t); }, {"transform"})
      .Method("GetUIScreenPoint", [](M& m, V pos) { return m.GetUIScreenPoint(pos); }, {"uiPos"})
      .Method("LoadUIClickEffect", [](M& m, V point) { m.LoadUIClickEffect(point); }, {"screenPoint"})
      .Static("ShowFloat", [](const std::string& name, M::FloatCallback callback) { M::ShowFloat(name, std::move(callback)); },
              {"name", "callback"})
      .Static("ShowFloatRewardText", [](const std::string& name) { return M::ShowFloatRewardText(name); }, {"name"})
      .Method("LoadFloatText", [](M& m, M::FloatCallback callback) { m.LoadFloatText(callback); }, {"callback"})
      .Method("EnsureFloatTemplateLoaded",
              [](M& m, const std::string& name, M::Action onLoaded) { m.EnsureFloatTemplateLoaded(name, std::move(onLoaded)); },
              {"name", "onLoaded"})
      .Method("InitLoginRenderer",
              [](M& m, const std::string& tag, M::LoginRenderCallback callback) {
                // The callback is moved on and must not be used in this lambda afterwards; the tag
                // is what RemoveLoginRender later takes.
                m.InitLoginRenderer(tag, std::move(callback));
              },
              {"tag", "callback"})
      .Method("RemoveLoginRender", [](M& m, const std::string& tag) { m.RemoveLoginRender(tag); }, {"tag"})
      .Method("InitBattleEmbattleRenderer", [](M& m, M::Action finish) { m.InitBattleEmbattleRenderer(std::move(finish)); },
              {"finishCallback"})
      .Method("ShowBattleEmbattleRenderer", [](M& m) { m.ShowBattleEmbattleRenderer(); })
      .Method("HideBattleEmbattleRenderer", [](M& m) { m.HideBattleEmbattleRenderer(); })
      .Method("InitPrayerAltarRenderer", [](M& m) { m.InitPrayerAltarRenderer(); })
      .Method("GameLogoPath", [](M& m) { return m.GameLogoPath(); })
      .Method("ConfigLoadSuccess", [](M& m) { m.ConfigLoadSuccess(); })
      .Property(
          "LoginBgPath", [](const M& m) { return m.LoginBgPath(); },
          [](M& m, const std::string& path) { m.SetLoginBgPath(path); })
      .Property("loginRenderObj", &M::LoginRenderObj)
      .Field("baseInfoParent", &M::baseInfoParent)
      .Field("baseBottomTrans", &M::baseBottomTrans)
      .StaticField("OnConfigLoadSuccess", &M::OnConfigLoadSuccess)
      .StaticField("LoginRenderBindRawImg", &M::LoginRenderBindRawImg);
}

// Builds the complete UIManager class for Lua. The registry receives this function and not a
// finished binder, so nothing is built until it is called, and each call starts from a fresh
// binder.
ClassBinder<UIManager> UIManagerLuaBinder() {
  using L = M::LayerEnum;
  ClassBinder<UIManager> b("UIManager");
  // The base binder brings in what the engine behaviour offers to scripts. Instance goes through a
  // function, so each access asks for the current manager and does not keep the one that existed
  // at registration.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return UIManager::Instance(); })
      .Enum<L>("LayerEnum", {{"Bottom", L::Bottom}, {"Middle", L::Middle}, {"Top", L::Top}});
  // Each helper extends the same binder by reference. The grouping serves the reader; to Lua all
  // members belong to one class, so a name reused in another group lands on the same class and not
  // in a separate space.
  UIManagerLuaForms(b);
  UIManagerLuaHooks(b);
  UIManagerLuaScreen(b);
  UIManagerLuaPreload(b);
  UIManagerLuaShared(b);
  return b;
}

// The manager's class-wide hooks that a replaced script state set go with it.
void UIManagerLuaForgetScriptHooks() {
  // These hooks are static and outlive a Lua state. A script function left in one of them would
  // still point into the replaced state, and the next call would reach a state that is gone.
  Platform::Lua::ForgetScriptHook(M::OnConfigLoadSuccess);
  Platform::Lua::ForgetScriptHook(M::LoginRenderBindRawImg);
}

}  // namespace

// Registers the classes, the enum table and the hook types with the given registry. The dotted
// names are registry names; the class name a script sees is the one given to the binder, so
// "Game.UI.UIManager" is built by a binder called "UIManager".
void RegisterUiManagerLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so calling this function again, for instance with
  // another registry, does not add the clear callback twice. The token is never read, hence the
  // attribute.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&UIManagerLuaForgetScriptHooks);
  registry.AddBinder("Game.UI.UIManager", &UIManagerLuaBinder);
  registry.AddBinder("Game.UI.FuncUIStateListener", &UIManagerLuaListenerBinder);
  registry.AddBinder("Game.UI.UIManager::BeiSaiErFlyToTask", &UIManagerLuaFlyTaskBinder);
  // An enum has no class binder, so it is put into the target as a plain table made by
  // UIManagerLuaPushTargets.
  registry.Add("Game.UI.FunctionTagertEnum", [](Platform::Lua::LuaTypeTarget& target) {
    target.Put("FunctionTagertEnum", &UIManagerLuaPushTargets);
  });
  // These are the delegate types behind the members bound above: the listener's two callbacks, the
  // main animation handle that scripts append and remove, and the login render hook. Each is
  // registered by its C++ type along with a name, so a changed delegate signature is picked up
  // here through the type, but a renamed one also needs its string updated.
  registry.AddHook<FuncUIStateListener::OnFuncUIOpenedHandler>("Game.UI.FuncUIStateListener::OnFuncUIOpenedHandler");
  registry.AddHook<FuncUIStateListener::OnFuncUIClosedHandler>("Game.UI.FuncUIStateListener::OnFuncUIClosedHandler");
  registry.AddHook<UIManager::ShowFormMainAnimationHandleDelegate>(
      "Game.UI.UIManager::ShowFormMainAnimationHandleDelegate");
  registry.AddHook<UIManager::DelegateLoginRenderBindRawImg>("Game.UI.UIManager::DelegateLoginRenderBindRawImg");
}

// Separate from the Lua registration and taking a different registry: this one makes the component
// types known to the engine. ResourcesItemBase is registered here together with the manager, so
// dropping this call affects both.
void RegisterUiManagerComponents(Platform::Engine::ComponentRegistry& registry) {
  UIManager::RegisterType(registry);
  ResourcesItemBase::RegisterType(registry);
}
