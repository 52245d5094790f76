// What scripts reach of a UIBase: its fields and hooks, the removal step,
// the hook runners, the delayed call and the loading helpers (not
// InvokeSelf). The loader itself ("AssetLoader") is added by the resource
// layer, which knows its type.

#include <string>

#include "frame/ports/ui_base.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"

// Builds the binder on the first call and returns the same object on later ones. It is const, so
// every registration has to happen inside the lambda below.
const Platform::Lua::ClassBinder<UIBase>& UIBaseClassBinder() {
  // The lambda runs when control first reaches this line. If a registration throws, the static
  // stays uninitialised and the next call builds the binder again from the start.
  static const Platform::Lua::ClassBinder<UIBase> binder = [] {
    using B = UIBase;
    Platform::Lua::ClassBinder<UIBase> b("UIBase");
    // The plain members are bound by pointer, so a script writes the very hooks that native code
    // runs, while IsDestroy goes through its getter and setter. LoadGameObject and
    // LoadGameObjectASync are each registered twice under one name; the two forms differ in
    // parameter count and lead to the C++ overloads with and without a parent.
    b.Base(Platform::Lua::EngineBehaviourBinder())
        .Field("uiKey", &B::uiKey)
        .Field("UseMask", &B::UseMask)
        .Field("Visible", &B::Visible)
        .Field("NeedUpdate", &B::NeedUpdate)
        .Field("OnUpdate", &B::OnUpdate)
        .Field("OnReload", &B::OnReload)
        .Field("OnDispose", &B::OnDispose)
        .Field("OnAnimationOver", &B::OnAnimationOver)
        .Field("OnStartReload", &B::OnStartReload)
        .Field("OnStartShow", &B::OnStartShow)
        .Field("OnPreload", &B::OnPreload)
        .Field("OnEnable", &B::OnEnable)
        .Field("invokeNextFrameFunc", &B::invokeNextFrameFunc)
        .Property(
            "IsDestroy", [](const B& s) { return s.IsDestroy(); }, [](B& s, bool v) { s.SetIsDestroy(v); })
        .Method("OnRemoved", [](B& s) { s.OnRemoved(); })
        .Method("UpdateSelf", [](B& s) { s.UpdateSelf(); })
        .Method("StartReload", [](B& s) { s.StartReload(); })
        .Method("ReloadSelf", [](B& s) { s.ReloadSelf(); })
        .Method("Preloaded", [](B& s) { s.Preloaded(); })
        .Method("Dispose", [](B& s) { s.Dispose(); })
        .Method("SetEnable", [](B& s) { s.SetEnable(); })
        .Method("InvokeNextFrame", [](B& s, B::Action func) { s.InvokeNextFrame(std::move(func)); }, {"func"})
        .Method("LoadGameObject", [](B& s, const std::string& path) { return s.LoadGameObject(path); }, {"path"})
        .Method("LoadGameObject",
                [](B& s, const std::string& path, const B::Parent& parent) { return s.LoadGameObject(path, parent); },
                {"path", "parent"})
        .Method("LoadGameObjectASync",
                [](B& s, const std::string& path, UIAssetLoaderPort::GameObjectCallback callback) {
                  // The callback is this lambda's own parameter, so it can be moved on. The path
                  // travels as a view of a string that is only sure to live until this call
                  // returns.
                  s.LoadGameObjectASync(path, std::move(callback));
                },
                {"path", "callback"})
        .Method("LoadGameObjectASync",
                [](B& s, const std::string& path, const B::Parent& parent,
                   UIAssetLoaderPort::GameObjectCallback callback) {
                  s.LoadGameObjectASync(path, parent, std::move(callback));
                },
                {"path", "parent", "callback"})
        .Method("DestroyGameObject",
                [](B& s, const B::GameObject& obj, GameUtils::DespawnType type) { s.DestroyGameObject(obj, type); },
                {"obj", "despawnType"})
        .Method("LoadSprite", [](B& s, const std::string& path) { return s.LoadSprite(path); }, {"path"})
        .Method("LoadSpriteAsync",
                [](B& s, const std::string& path, UIAssetLoaderPort::SpriteCallback callback) {
                  // The path goes on as the script wrote it; the sprite-key rule is applied behind
                  // this call. "Image/coin" is a resource path, while "image/coin" counts as a
                  // short key because the match is case-sensitive.
                  s.LoadSpriteAsync(path, std::move(callback));
                },
                {"path", "callback"})
        .Method("LoadSpriteSync", [](B& s, const std::string& path) { return s.LoadSpriteSync(path); }, {"path"})
        .Method("LoadSpriteLocalPath", [](B& s, const std::string& path) { return s.LoadSpriteLocalPath(path); },
                {"path"})
        .Method("LoadSprites", [](B& s, const std::string& path) { return s.LoadSprites(path); }, {"path"});
    return b;
  }();
  // The reference stays valid until static objects are destroyed at program exit.
  return binder;
}
