// The engine's object model and services as scripts reach them: the base
// object's statics, the scripted-behaviour base, built-in resources, the
// scene manager with its loads and events, asynchronous operations, web
// requests and the wait of some seconds.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/assets/asset.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/render/material.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scripted_behaviour.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_listener.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/lua/platform_lua_types.h"
#include "platform/web/web_request.h"

namespace Platform::Lua {

namespace {

using Engine::EngineObject;
using Engine::Handle;
using Engine::Runtime;
using Engine::SceneObject;

// An asset a load found, pushed to scripts as its own kind (a text asset,
// a texture, a material) so they see that kind's members.
struct ServiceLoadedAsset {
  // Null stands for "nothing found" and becomes nil in the script.
  std::shared_ptr<Assets::Asset> asset;
};

}  // namespace

// Lets a binder lambda return ServiceLoadedAsset and have the concrete kind chosen at run time,
// which a lambda's single static return type could not express. The specialisation belongs in the
// namespace of Marshal, hence the break between the two unnamed namespaces, and it must come
// before the Load binding that uses it.
template <>
struct Marshal<ServiceLoadedAsset> {
  static void Push(lua_State* L, const ServiceLoadedAsset& value) {
    const std::shared_ptr<Assets::Asset>& asset = value.asset;
    // Must precede the switch, which calls Kind through the pointer.
    if (asset == nullptr) {
      lua_pushnil(L);
      return;
    }
    // The casts below are static, so they trust Kind: an asset that reports Text has to be a
    // TextAsset. The pointer casts share ownership with the original, so the asset lives as long
    // as the script holds it.
    switch (asset->Kind()) {
      case Assets::AssetKind::Text:
        Lua::Push(L, std::static_pointer_cast<Assets::TextAsset>(asset));
        return;
      case Assets::AssetKind::Texture:
        Lua::Push(L, std::static_pointer_cast<Assets::Texture>(asset));
        return;
      case Assets::AssetKind::Material:
        // Pushes the material held by the asset, not the asset around it, so scripts get the
        // object with members such as SetColor and GetFloat.
        Lua::Push(L, std::static_pointer_cast<Assets::MaterialAsset>(asset)->GetMaterial());
        return;
      default:
        // Kinds without a case of their own are pushed as the general Asset. A new kind therefore
        // still loads, but shows its own members only once it has a case here.
        Lua::Push(L, asset);
    }
  }
};

namespace {

// Looks up the running engine at each call, so binders can be built before a runtime exists and
// follow a later one. Calls made with no runtime end in an exception, not a null dereference. Do
// not keep the returned reference beyond the call.
Runtime& ServiceRuntime() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) throw CommonLang::InvalidOperationException("No engine runtime is running.");
  return *runtime;
}

// Maps what a script passes to the scene object behind it: a scene object is itself, a component
// gives the object it sits on. Null and other kinds give null, since dynamic_cast on a null
// pointer yields null, so the caller has to check.
SceneObject* ServiceObjectOf(EngineObject* object) {
  if (auto* scene = dynamic_cast<SceneObject*>(object)) return scene;
  if (auto* component = dynamic_cast<Engine::Component*>(object)) return &component->GetSceneObject();
  return nullptr;
}

// Turns a type name from a script into the registered component type. An unknown name throws,
// which keeps a misspelling apart from a known type that merely has no instances: the latter gives
// an empty result.
const Engine::ComponentType& ServiceComponentType(const std::string& typeName) {
  const Engine::ComponentType* type = ServiceRuntime().Registry().Find(typeName);
  if (type == nullptr) throw CommonLang::ArgumentException("No component type is named '" + typeName + "'.", "type");
  return *type;
}

// The instance members are read-only, and ToString returns the same text as "name". The statics
// fetch the runtime at the time of the call; Destroy and DestroyImmediate pass the pointer on as
// received and leave null to the runtime.
ClassBinder<EngineObject> ServiceObjectBinder() {
  ClassBinder<EngineObject> b("Object");
  b.Property("name", [](const EngineObject& o) { return o.GetName(); })
      .Method("GetInstanceID", &EngineObject::GetInstanceID)
      .Method("ToString", [](const EngineObject& o) { return o.GetName(); })
      .Static("Destroy", [](EngineObject* o) { ServiceRuntime().Destroy(o); }, {"obj"})
      .Static("DestroyImmediate", [](EngineObject* o) { ServiceRuntime().DestroyImmediate(o); }, {"obj"})
      .Static("Instantiate",
              [](const SceneObject& original) { return ServiceRuntime().Instantiate(original); }, {"original"})
      .Static("Instantiate",
              [](const SceneObject& original, Engine::Transform* parent) {
                // The two Instantiate forms differ by argument count. Both take a SceneObject, not
                // the general EngineObject that Destroy accepts.
                return ServiceRuntime().Instantiate(original, parent);
              },
              {"original", "parent"})
      .Static("DontDestroyOnLoad",
              [](EngineObject* o) {
                // Persistence is set on the scene object as a whole, so passing one component
                // keeps its object and not just that component. A target with no scene object is
                // ignored without an error.
                if (SceneObject* object = ServiceObjectOf(o)) object->SetPersistent(true);
              },
              {"target"})
      .Static("FindObjectOfType",
              [](const std::string& typeName) -> Handle<Engine::Component> {
                // Collects all matches even though one is returned, so this costs as much as
                // FindObjectsOfType; scripts should not call it in tight loops.
                std::vector<Handle<Engine::Component>> found =
                    ServiceRuntime().FindObjectsOfType(ServiceComponentType(typeName));
                // front on an empty vector is undefined behaviour, so no match gives an empty
                // handle instead. With several matches the script gets whichever the runtime lists
                // first.
                return found.empty() ? Handle<Engine::Component>() : found.front();
              },
              {"type"})
      .Static("FindObjectsOfType",
              [](const std::string& typeName) {
                return ServiceRuntime().FindObjectsOfType(ServiceComponentType(typeName));
              },
              {"type"});
  return b;
}

// Binds the engine's ScriptedBehaviour under the name scripts use, MonoBehaviour, on top of the
// behaviour members.
ClassBinder<Engine::ScriptedBehaviour> ServiceMonoBehaviourBinder() {
  using Engine::ScriptedBehaviour;
  ClassBinder<ScriptedBehaviour> b("MonoBehaviour");
  // Invoke takes a method's name and a delay, and CancelInvoke and IsInvoking come with and
  // without a name, so the argument count picks the engine overload. The static print needs no
  // instance and writes to the engine log at info level.
  b.Base(EngineBehaviourBinder())
      .Method("Invoke", [](ScriptedBehaviour& s, std::string name, float delay) { s.Invoke(std::move(name), delay); },
              {"methodName", "time"})
      .Method("CancelInvoke", [](ScriptedBehaviour& s) { s.CancelInvoke(); })
      .Method("CancelInvoke", [](ScriptedBehaviour& s, const std::string& name) { s.CancelInvoke(name); },
              {"methodName"})
      .Method("IsInvoking", [](const ScriptedBehaviour& s) { return s.IsInvoking(); })
      .Method("IsInvoking", [](const ScriptedBehaviour& s, const std::string& name) { return s.IsInvoking(name); },
              {"methodName"})
      .Property("useGUILayout", &ScriptedBehaviour::GetUseGUILayout, &ScriptedBehaviour::SetUseGUILayout)
      .Static("print", [](const std::string& message) { Engine::EngineLog::Info(message); }, {"message"});
  return b;
}

// Tag type, since Resources has only statics.
struct ServiceResourcesFacade {};

// The source is a callable that yields the built-in resources, and it may be empty.
ClassBinder<ServiceResourcesFacade> ServiceResourcesBinder(const BuiltinResourcesSource& source) {
  using Assets::BuiltinResources;
  // Captures the source by copy because the parameter is a reference and the bound functions
  // outlive this call. An empty source counts as having no resources; calling an empty
  // std::function would throw.
  const auto builtins = [source]() -> std::shared_ptr<BuiltinResources> { return source ? source() : nullptr; };
  ClassBinder<ServiceResourcesFacade> b("Resources");
  b.Static("Load",
           [builtins](const std::string& path) {
             // Asked at each Load, not once at binding, so resources that become available later
             // are found.
             const std::shared_ptr<BuiltinResources> from = builtins();
             // No source, no resources and a load that returns null all end the same way: an empty
             // ServiceLoadedAsset, which reaches the script as nil.
             return ServiceLoadedAsset{from != nullptr ? from->Load(path) : nullptr};
           },
           {"path"})
      .Static("UnloadUnusedAssets", [] { BuiltinResources::UnloadUnusedAssets(); });
  return b;
}

// Inherits the exception of ServiceRuntime when no engine is running, so the scene functions below
// need no check of their own.
Engine::SceneManager& ServiceScenes() { return ServiceRuntime().Service<Engine::SceneManager>(); }

// Scripts get a read-only view of a loaded scene. Validity depends on the name alone: a scene
// without one is invalid whatever its build index says.
ClassBinder<Engine::LoadedScene> ServiceSceneBinder() {
  using Engine::LoadedScene;
  ClassBinder<LoadedScene> b("Scene");
  b.Property("name", [](const LoadedScene& s) { return s.name; })
      .Property("buildIndex", [](const LoadedScene& s) { return s.buildIndex; })
      .Method("IsValid", [](const LoadedScene& s) { return !s.name.empty(); });
  return b;
}

// The scene manager's two events as scripts reach them; they find the
// running engine's scene manager at each use. The manager outlives script
// states, so a listener of a closed state stays silent.
struct ServiceSceneLoadedEvent {};
struct ServiceActiveSceneChangedEvent {};

// The event object holds no data and the lambdas ignore it; the work goes to the scene manager of
// the moment. Listeners are taken as a LuaRef and wrapped by ScriptListener, not as the
// std::function that EngineUiEventBinder uses.
ClassBinder<ServiceSceneLoadedEvent> ServiceSceneLoadedEventBinder() {
  using Engine::LoadedScene;
  using Engine::LoadSceneMode;
  ClassBinder<ServiceSceneLoadedEvent> b("SceneLoadedEvent");
  b.Method("AddListener",
           [](const ServiceSceneLoadedEvent&, const LuaRef& fn) {
             // The template arguments are what the listener is called with, here the scene and the
             // mode it was loaded in, and must fit the event's signature. The text tells which
             // event the listener belongs to.
             ServiceScenes().SceneLoaded().AddListener(
                 ScriptListener<const LoadedScene&, LoadSceneMode>(fn, "'SceneManager.sceneLoaded' listener"));
           },
           {"call"})
      .Method("RemoveAllListeners",
              [](const ServiceSceneLoadedEvent&) { ServiceScenes().SceneLoaded().RemoveAllListeners(); });
  return b;
}

// Same scheme as the scene loaded event, but the listener receives two scenes. It is a separate
// tag type because a binder is tied to one C++ type, and the two events need different calls
// behind AddListener.
ClassBinder<ServiceActiveSceneChangedEvent> ServiceActiveSceneChangedEventBinder() {
  using Engine::LoadedScene;
  ClassBinder<ServiceActiveSceneChangedEvent> b("ActiveSceneChangedEvent");
  b.Method("AddListener",
           [](const ServiceActiveSceneChangedEvent&, const LuaRef& fn) {
             ServiceScenes().ActiveSceneChanged().AddListener(ScriptListener<const LoadedScene&, const LoadedScene&>(
                 fn, "'SceneManager.activeSceneChanged' listener"));
           },
           {"call"})
      .Method("RemoveAllListeners",
              [](const ServiceActiveSceneChangedEvent&) { ServiceScenes().ActiveSceneChanged().RemoveAllListeners(); });
  return b;
}

// Tag type for the static-only SceneManager table.
struct ServiceSceneManagerFacade {};

ClassBinder<ServiceSceneManagerFacade> ServiceSceneManagerBinder() {
  using Engine::LoadSceneMode;
  ClassBinder<ServiceSceneManagerFacade> b("SceneManager");
  // LoadScene gives the script nothing back, while LoadSceneAsync returns the operation to watch.
  // Reading sceneLoaded or activeSceneChanged makes a fresh tag and needs no runtime; only adding
  // or removing listeners does. The LoadSceneMode names match the second argument of a sceneLoaded
  // listener.
  b.Static("LoadScene", [](const std::string& name) { ServiceScenes().LoadScene(name); }, {"sceneName"})
      .Static("LoadSceneAsync", [](const std::string& name) { return ServiceScenes().LoadSceneAsync(name); },
              {"sceneName"})
      .Static("GetActiveScene", [] { return ServiceScenes().GetActiveScene(); })
      .StaticProperty("sceneCountInBuildSettings", [] { return ServiceScenes().SceneCount(); })
      .StaticProperty("sceneLoaded", [] { return ServiceSceneLoadedEvent{}; })
      .StaticProperty("activeSceneChanged", [] { return ServiceActiveSceneChangedEvent{}; })
      .Enum<LoadSceneMode>("LoadSceneMode",
                           {{"Single", LoadSceneMode::Single}, {"Additive", LoadSceneMode::Additive}});
  return b;
}

// Scripts read isDone and progress, and may set allowSceneActivation and priority.
ClassBinder<Engine::AsyncOperation> ServiceAsyncOperationBinder() {
  using Engine::AsyncOperation;
  ClassBinder<AsyncOperation> b("AsyncOperation");
  // The completed event shares ownership with its operation, so a script that keeps only the event
  // still keeps the operation alive. As with the controls, the operation must be held by a
  // shared_ptr.
  b.Property("isDone", &AsyncOperation::IsDone)
      .Property("progress", &AsyncOperation::GetProgress)
      .Property("allowSceneActivation", &AsyncOperation::GetAllowSceneActivation,
                &AsyncOperation::SetAllowSceneActivation)
      .Property("priority", &AsyncOperation::GetPriority, &AsyncOperation::SetPriority)
      .Property("completed", [](AsyncOperation& op) { return EngineEventOf(op, op.Completed()); });
  return b;
}

// Results can be tested through "result" and the nested Result names or through two flags derived
// from it. ConnectionError sets isNetworkError, ProtocolError sets isHttpError, and InProgress and
// Success leave both false, so false flags alone do not mean the request has finished; check
// isDone as well.
ClassBinder<Web::WebRequest> ServiceWebRequestBinder() {
  using Web::WebRequest;
  using Result = WebRequest::Result;
  ClassBinder<WebRequest> b("WebRequest");
  // Get and Post each have a form with a timeout and one without. The short forms call the shorter
  // WebRequest overloads, so any default timeout is decided there and not repeated here.
  b.Static("Get", [](const std::string& url) { return WebRequest::Get(url); }, {"uri"})
      .Static("Get", [](const std::string& url, float timeout) { return WebRequest::Get(url, timeout); },
              {"uri", "timeout"})
      .Static("Post", [](const std::string& url, std::string body) { return WebRequest::Post(url, std::move(body)); },
              {"uri", "postData"})
      .Static("Post",
              [](const std::string& url, std::string body, float timeout) {
                // The body is a copy owned by this call and is moved into the request, so a large
                // one is not copied again.
                return WebRequest::Post(url, std::move(body), timeout);
              },
              {"uri", "postData", "timeout"})
      .Enum<Result>("Result", {{"InProgress", Result::InProgress},
                               {"Success", Result::Success},
                               {"ConnectionError", Result::ConnectionError},
                               {"ProtocolError", Result::ProtocolError}})
      .Method("Poll", &WebRequest::Poll)
      .Method("Dispose", &WebRequest::Dispose)
      .Property("isDone", &WebRequest::IsDone)
      .Property("result", &WebRequest::GetResult)
      .Property("isNetworkError", [](const WebRequest& r) { return r.GetResult() == Result::ConnectionError; })
      .Property("isHttpError", [](const WebRequest& r) { return r.GetResult() == Result::ProtocolError; })
      .Property("responseCode", &WebRequest::ResponseCode)
      .Property("error", [](const WebRequest& r) { return r.Error(); })
      .Property("text", [](const WebRequest& r) { return r.Downloaded(); })
      .Property("downloadProgress", &WebRequest::DownloadProgress)
      .Property("url", [](const WebRequest& r) { return r.Url(); });
  return b;
}

// Scripts create the wait with New and can read its length but not change it. The number is passed
// on without a check here.
ClassBinder<Engine::WaitSeconds> ServiceWaitBinder() {
  using Engine::WaitSeconds;
  ClassBinder<WaitSeconds> b("WaitForSeconds");
  b.Static("New", [](float seconds) { return WaitSeconds(seconds); }, {"seconds"})
      .Property("seconds", &WaitSeconds::Seconds);
  return b;
}

}  // namespace

// Takes the resources source by value so that it can be moved into the closure below and live as
// long as the registry keeps that closure.
void RegisterEngineServiceLuaTypes(LuaTypeRegistry& registry, BuiltinResourcesSource builtins) {
  registry.AddBinder("engine: base object", "", &ServiceObjectBinder);
  registry.AddBinder("engine: scripted-behaviour base", "", &ServiceMonoBehaviourBinder);
  // The one binder that needs outside data, hence the capturing lambda. It passes its source by
  // const reference and ServiceResourcesBinder copies it, so the closure stays usable if the
  // binder is built again.
  registry.AddBinder("engine: built-in resources", "",
                     [builtins = std::move(builtins)] { return ServiceResourcesBinder(builtins); });
  registry.AddBinder("engine: scene manager", "", &ServiceSceneManagerBinder);
  // This type and the next two are nested, so scripts see them as SceneManager.Scene and so on,
  // leaving the global names free.
  registry.AddBinder("engine: scene", "SceneManager", &ServiceSceneBinder);
  registry.AddBinder("engine: scene loaded event", "SceneManager", &ServiceSceneLoadedEventBinder);
  registry.AddBinder("engine: active scene changed event", "SceneManager", &ServiceActiveSceneChangedEventBinder);
  registry.AddBinder("engine: asynchronous operation", "", &ServiceAsyncOperationBinder);
  // Reuses the template of the UI controls' events; completion carries no arguments, so there are
  // no parameter names.
  registry.AddBinder("engine: asynchronous operation event", "AsyncOperation", [] {
    return EngineUiEventBinder<Engine::AsyncOperationEvent>("AsyncOperationEvent", {});
  });
  registry.AddBinder("engine: web request", "", &ServiceWebRequestBinder);
  registry.AddBinder("engine: wait of some seconds", "", &ServiceWaitBinder);
}

}  // namespace Platform::Lua
