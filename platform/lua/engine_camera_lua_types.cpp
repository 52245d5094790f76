/*
 * Binds the engine's camera, input, physics queries, rectangles, layout components and scroll
 * view, with the small value types they exchange, as script classes. Each binder function builds a
 * ClassBinder under its script-side name, chains the members onto it and returns it by value.
 * Classes that offer only static members or constants are bound over empty structs, while
 * component classes start from a base binder. RegisterEngineCameraLuaTypes hands the binder
 * functions themselves to the registry, which is the one way out of the unnamed namespace they
 * live in. A scroll view's change event is bound as a class of its own, reached through the scroll
 * view's onValueChanged property.
 */
#include "platform/lua/engine_camera_lua_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/layout.h"
#include "platform/engine/physics.h"
#include "platform/engine/placement.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/scroll_rect.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {

namespace {

using Engine::Vector2;
using Engine::Vector3;

ClassBinder<Vector2> CameraVector2Binder() {
  ClassBinder<Vector2> b("Vector2");
  // New has two forms, one taking both coordinates and one taking nothing. Equals answers with
  // Vector2's own operator==, so scripts and native code agree on which vectors are equal.
  b.Static("New",
           [](float x, float y) {
             return Vector2{x, y};
           },
           {"x", "y"})
      .Static("New", [] { return Vector2{}; })
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .Method("Equals", [](const Vector2& self, const Vector2& other) { return self == other; },
              {"other"});
  return b;
}

ClassBinder<Engine::Rect> CameraRectBinder() {
  using Engine::Rect;
  ClassBinder<Rect> b("Rect");
  // xMax, yMax and center come from Rect's member functions and are bound with no setter; a script
  // moves or resizes a rectangle through x, y, width and height.
  b.Static("New",
           [](float x, float y, float w, float h) {
             return Rect{x, y, w, h};
           },
           {"x", "y", "width", "height"})
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height)
      .Property("xMax", &Rect::xMax)
      .Property("yMax", &Rect::yMax)
      .Property("center", &Rect::center)
      .Method("Contains", &Rect::Contains, {"point"});
  return b;
}

ClassBinder<Engine::Ray> CameraRayBinder() {
  using Engine::Ray;
  ClassBinder<Ray> b("Ray");
  // The direction is stored as the script gives it, with no normalising in this binding. Origin
  // and direction are Vector3 values, a type that gets no binder among those registered here.
  b.Static("New",
           [](const Vector3& origin, const Vector3& direction) {
             return Ray{origin, direction};
           },
           {"origin", "direction"})
      .Field("origin", &Ray::origin)
      .Field("direction", &Ray::direction)
      .Method("GetPoint", &Ray::GetPoint, {"distance"});
  return b;
}

ClassBinder<Engine::RaycastHit> CameraRaycastHitBinder() {
  using Engine::RaycastHit;
  ClassBinder<RaycastHit> b("RaycastHit");
  // A hit is a result for scripts to read, so there is no New and no property has a setter. Each
  // lambda's deduced return type drops references, so a getter returns a copy of the member and
  // not a reference into the hit.
  b.Property("point", [](const RaycastHit& h) { return h.point; })
      .Property("normal", [](const RaycastHit& h) { return h.normal; })
      .Property("distance", [](const RaycastHit& h) { return h.distance; })
      .Property("collider", [](const RaycastHit& h) { return h.collider; });
  return b;
}

ClassBinder<Engine::Collider> CameraColliderBinder() {
  using Engine::Collider;
  ClassBinder<Collider> b("Collider");
  // The base is the component binder and not the behaviour binder that Camera uses, and `enabled`
  // is bound here through the collider's own accessors.
  b.Base(EngineComponentBinder()).Property("enabled", &Collider::IsEnabled, &Collider::SetEnabled);
  return b;
}

ClassBinder<Engine::Camera> CameraCameraBinder() {
  using Engine::Camera;
  ClassBinder<Camera> b("Camera");
  // `main` calls Camera::Main() from its getter, so the binding itself holds no camera and cannot
  // go stale when the main camera changes. pixelWidth, pixelHeight and aspect are bound without
  // setters, whereas rect and pixelRect can be assigned. The conversion methods are bound directly
  // to the camera's members, so a script needs a camera object to call them; RectUtility has a
  // static WorldToScreenPoint that takes the camera as an argument.
  b.Base(EngineBehaviourBinder())
      .StaticProperty("main", [] { return Camera::Main(); })
      .Property("orthographic", &Camera::IsOrthographic, &Camera::SetOrthographic)
      .Property("orthographicSize", &Camera::GetOrthographicSize, &Camera::SetOrthographicSize)
      .Property("fieldOfView", &Camera::GetFieldOfView, &Camera::SetFieldOfView)
      .Property("nearClipPlane", &Camera::GetNearClipPlane, &Camera::SetNearClipPlane)
      .Property("farClipPlane", &Camera::GetFarClipPlane, &Camera::SetFarClipPlane)
      .Property("rect", &Camera::GetRect, &Camera::SetRect)
      .Property("pixelRect", &Camera::GetPixelRect, &Camera::SetPixelRect)
      .Property("pixelWidth", &Camera::PixelWidth)
      .Property("pixelHeight", &Camera::PixelHeight)
      .Property("aspect", &Camera::Aspect)
      .Property("cullingMask", &Camera::GetCullingMask, &Camera::SetCullingMask)
      .Property("depth", &Camera::GetDepth, &Camera::SetDepth)
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint, {"position"})
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint, {"position"})
      .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint, {"position"})
      .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint, {"position"})
      .Method("ScreenPointToRay", &Camera::ScreenPointToRay, {"position"});
  return b;
}

// An empty type that gives ClassBinder something to bind the script class Physics to. All entries
// of that class are static, so no object of this type is needed.
struct CameraPhysicsFacade {};

ClassBinder<CameraPhysicsFacade> CameraPhysicsBinder() {
  using Engine::Physics;
  using Engine::Ray;
  ClassBinder<CameraPhysicsFacade> b("Physics");
  // A function pointer carries no default arguments, so each shorter form of Raycast is a lambda
  // of its own. A call with a ray and 50 reaches Physics::Raycast(ray, 50.0f) and leaves the layer
  // mask to the engine; only the three-argument form sets it.
  b.Static("Raycast", [](const Ray& ray) { return Physics::Raycast(ray); }, {"ray"})
      .Static("Raycast",
              [](const Ray& ray, float maxDistance) { return Physics::Raycast(ray, maxDistance); },
              {"ray", "maxDistance"})
      .Static("Raycast",
              [](const Ray& ray, float maxDistance, int32_t layerMask) {
                return Physics::Raycast(ray, maxDistance, layerMask);
              },
              {"ray", "maxDistance", "layerMask"})
      .Static("RaycastAll",
              [](const Ray& ray, float maxDistance, int32_t layerMask) {
                // RaycastAll is bound in this one form, so unlike with Raycast a script has to
                // supply the distance and the layer mask itself.
                return Physics::RaycastAll(ray, maxDistance, layerMask);
              },
              {"ray", "maxDistance", "layerMask"});
  return b;
}

ClassBinder<Engine::Touch> CameraTouchBinder() {
  using Engine::Touch;
  ClassBinder<Touch> b("Touch");
  // Touches are handed out by Input's GetTouch, so no New is bound. Scripts compare `phase` with
  // the constants of the TouchPhase class below.
  b.Field("fingerId", &Touch::fingerId)
      .Field("position", &Touch::position)
      .Field("deltaPosition", &Touch::deltaPosition)
      .Field("phase", &Touch::phase);
  return b;
}

// Carries the script class TouchPhase, which consists of constants only; the real enum stays
// Engine::TouchPhase.
struct CameraTouchPhaseNames {};

ClassBinder<CameraTouchPhaseNames> CameraTouchPhaseBinder() {
  using Engine::TouchPhase;
  ClassBinder<CameraTouchPhaseNames> b("TouchPhase");
  // The enumerators are passed and not their numbers, so a change of values in the engine's enum
  // carries over without an edit here. A new enumerator does need its own line.
  b.Constant("Began", TouchPhase::Began)
      .Constant("Moved", TouchPhase::Moved)
      .Constant("Stationary", TouchPhase::Stationary)
      .Constant("Ended", TouchPhase::Ended)
      .Constant("Canceled", TouchPhase::Canceled);
  return b;
}

// Stands in for Engine::KeyCode as the bound class, in the same way as the touch phase names.
struct CameraKeyCodeNames {};

ClassBinder<CameraKeyCodeNames> CameraKeyCodeBinder() {
  using Engine::KeyCode;
  ClassBinder<CameraKeyCodeNames> b("KeyCode");
  // This is a chosen subset: of the letters only A and Z are bound, and of the function keys only
  // F1. A key that is not listed has no name in scripts, so a script that wants another one needs
  // a Constant added here first.
  b.Constant("Backspace", KeyCode::Backspace)
      .Constant("Tab", KeyCode::Tab)
      .Constant("Return", KeyCode::Return)
      .Constant("Pause", KeyCode::Pause)
      .Constant("Escape", KeyCode::Escape)
      .Constant("Space", KeyCode::Space)
      .Constant("BackQuote", KeyCode::BackQuote)
      .Constant("A", KeyCode::A)
      .Constant("Z", KeyCode::Z)
      .Constant("F1", KeyCode::F1);
  return b;
}

// Tag for the script class Input, whose members are all static.
struct CameraInputFacade {};

ClassBinder<CameraInputFacade> CameraInputBinder() {
  using Engine::Input;
  using Engine::KeyCode;
  ClassBinder<CameraInputFacade> b("Input");
  // State that needs no argument is a static property, and a query about one touch, button or key
  // is a static function. multiTouchEnabled is the one property here with a setter. The key
  // queries are bound straight to functions of Engine::Input, so their argument is whatever key
  // type those declare; scripts pass a KeyCode constant.
  b.StaticProperty("touchCount", &Input::TouchCount)
      .StaticProperty("touchSupported", &Input::TouchSupported)
      .StaticProperty("mousePosition", &Input::MousePosition)
      .StaticProperty("multiTouchEnabled", &Input::MultiTouchEnabled, &Input::SetMultiTouchEnabled)
      .Static("GetTouch", &Input::GetTouch, {"index"})
      .Static("GetMouseButton", &Input::GetMouseButton, {"button"})
      .Static("GetMouseButtonDown", &Input::GetMouseButtonDown, {"button"})
      .Static("GetMouseButtonUp", &Input::GetMouseButtonUp, {"button"})
      .Static("GetKey", &Input::GetKey, {"key"})
      .Static("GetKeyDown", &Input::GetKeyDown, {"key"})
      .Static("GetKeyUp", &Input::GetKeyUp, {"key"});
  return b;
}

struct CameraApplicationFacade {};

ClassBinder<CameraApplicationFacade> CameraApplicationBinder() {
  ClassBinder<CameraApplicationFacade> b("Application");
  // The getter is bound as a function and not as a Constant, so the answer is not fixed at the
  // time the binder is built.
  b.StaticProperty("isEditor", &Engine::Application::IsEditor);
  return b;
}

// Only the rectangle's own members: Transform's would come through a base
// declaration, and the Transform binder is not reachable from this file.
// A RectTransform still passes wherever a Transform is expected (engine
// objects are matched by their C++ type).
ClassBinder<Engine::RectTransform> CameraRectTransformBinder() {
  using Engine::RectTransform;
  ClassBinder<RectTransform> b("RectTransform");
  // The Axis names are declared on the class itself and serve as the first argument of
  // SetSizeWithCurrentAnchors. `rect` has no setter; scripts change the rectangle through the
  // anchors, offsets, sizeDelta or that method.
  b.Base(EngineTransformBinder())
      .Enum<RectTransform::Axis>("Axis", {{"Horizontal", RectTransform::Axis::Horizontal},
                                       {"Vertical", RectTransform::Axis::Vertical}})
      .Property("anchorMin", &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::GetPivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchoredPosition", &RectTransform::GetAnchoredPosition,
                &RectTransform::SetAnchoredPosition)
      .Property("anchoredPosition3D", &RectTransform::GetAnchoredPosition3D,
                &RectTransform::SetAnchoredPosition3D)
      .Property("offsetMin", &RectTransform::GetOffsetMin, &RectTransform::SetOffsetMin)
      .Property("offsetMax", &RectTransform::GetOffsetMax, &RectTransform::SetOffsetMax)
      .Property("rect", &RectTransform::GetRect)
      .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors,
              {"axis", "size"});
  return b;
}

struct CameraRectUtilityFacade {};

ClassBinder<CameraRectUtilityFacade> CameraRectUtilityBinder() {
  using Engine::Camera;
  using Engine::RectTransform;
  using Engine::RectUtility;
  ClassBinder<CameraRectUtilityFacade> b("RectUtility");
  // Mind the argument order: the camera comes last in the two functions that take a rectangle, but
  // first in WorldToScreenPoint. The camera is a pointer and is passed on unchanged, so a null one
  // reaches RectUtility as null; the rectangle is a reference and has to be a real object.
  b.Static("ScreenPointToLocalPointInRectangle",
           [](const RectTransform& rect, const Vector2& screenPoint, const Camera* camera) {
             return RectUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
           },
           {"rect", "screenPoint", "camera"})
      .Static("WorldToScreenPoint",
              [](const Camera* camera, const Vector3& world) {
                return RectUtility::WorldToScreenPoint(camera, world);
              },
              {"camera", "worldPoint"})
      .Static("RectangleContainsScreenPoint",
              [](const RectTransform& rect, const Vector2& screenPoint, const Camera* camera) {
                return RectUtility::RectangleContainsScreenPoint(rect, screenPoint, camera);
              },
              {"rect", "screenPoint", "camera"});
  return b;
}

ClassBinder<Engine::LayoutElement> CameraLayoutElementBinder() {
  using Engine::LayoutElement;
  ClassBinder<LayoutElement> b("LayoutElement");
  // Every property has both a getter and a setter, because these are the wishes a script states to
  // the layout and not results it reads back. The minimum, preferred and flexible sizes are
  // separate for each axis, so changing a width leaves the matching height as it was.
  b.Base(EngineBehaviourBinder())
      .Property("minWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth)
      .Property("minHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight)
      .Property("preferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth)
      .Property("preferredHeight", &LayoutElement::PreferredHeight,
                &LayoutElement::SetPreferredHeight)
      .Property("flexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth)
      .Property("flexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight)
      .Property("layoutPriority", &LayoutElement::LayoutPriority, &LayoutElement::SetLayoutPriority)
      .Property("ignoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout);
  return b;
}

ClassBinder<Engine::ContentSizeFitter> CameraContentSizeFitterBinder() {
  using Engine::ContentSizeFitter;
  using FitMode = ContentSizeFitter::FitMode;
  ClassBinder<ContentSizeFitter> b("ContentSizeFitter");
  // The two axes are handled apart: each has its own FitMode property and its own SetLayout
  // method. A script that wants both axes laid out by hand has to call both methods. The FitMode
  // names are declared on the class, so a script takes the value for horizontalFit or verticalFit
  // from there.
  b.Base(EngineBehaviourBinder())
      .Enum<FitMode>("FitMode", {{"Unconstrained", FitMode::Unconstrained},
                              {"MinSize", FitMode::MinSize},
                              {"PreferredSize", FitMode::PreferredSize}})
      .Property("horizontalFit", &ContentSizeFitter::GetHorizontalFit,
                &ContentSizeFitter::SetHorizontalFit)
      .Property("verticalFit", &ContentSizeFitter::GetVerticalFit,
                &ContentSizeFitter::SetVerticalFit)
      .Method("SetLayoutHorizontal", &ContentSizeFitter::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &ContentSizeFitter::SetLayoutVertical);
  return b;
}

// The scroll view's value-changed event as scripts reach it; it names
// its scroll view weakly, so it fails cleanly once that is destroyed.
struct CameraScrollEvent {
  // The event's only state. The listeners live in the scroll view's own event, so copies of this
  // struct with the same owner all act on one list.
  Engine::Handle<Engine::ScrollRect> owner;
};

ClassBinder<CameraScrollEvent> CameraScrollEventBinder() {
  ClassBinder<CameraScrollEvent> b("ScrollRectEvent");
  // AddListener returns the native event's result, which a script has to keep, since
  // RemoveListener takes a token and not the function. Two std::function objects cannot be
  // compared with each other, so passing the same script function again could not identify the
  // listener. RemoveAllListeners acts on the scroll view's event as a whole and not just on what
  // the calling script added.
  b.Method("AddListener",
           [](const CameraScrollEvent& e, std::function<void(Vector2)> listener) {
             // The function is moved into the adapter lambda, so the event keeps it for as long as
             // the listener is registered. The adapter takes the position by reference from the
             // event and passes the script function a copy, which the script may keep after the
             // call.
             return e.owner->OnValueChanged().AddListener(
                 [listener = std::move(listener)](const Vector2& position) { listener(position); });
           },
           {"call"})
      .Method("RemoveListener",
              [](const CameraScrollEvent& e, int64_t token) {
                // The token goes to the event of this object's owner, so it has to come from an
                // AddListener call on the same scroll view.
                return e.owner->OnValueChanged().RemoveListener(token);
              },
              {"token"})
      .Method("RemoveAllListeners",
              [](const CameraScrollEvent& e) { e.owner->OnValueChanged().RemoveAllListeners(); });
  return b;
}

ClassBinder<Engine::ScrollRect> CameraScrollRectBinder() {
  using Engine::RectTransform;
  using Engine::ScrollRect;
  ClassBinder<ScrollRect> b("ScrollRect");
  // content and viewport go through lambdas whose setters take a pointer, so a null RectTransform
  // is passed on to the scroll view as it is. Each read of onValueChanged makes a fresh
  // CameraScrollEvent around a handle to this scroll view. A listener added through one read can
  // therefore be removed through the next, as long as the script kept the token; the event objects
  // themselves need not be kept.
  b.Base(EngineBehaviourBinder())
      .Property(
          "content", [](ScrollRect& s) { return s.GetContent(); },
          [](ScrollRect& s, RectTransform* content) { s.SetContent(content); })
      .Property(
          "viewport", [](ScrollRect& s) { return s.GetViewport(); },
          [](ScrollRect& s, RectTransform* viewport) { s.SetViewport(viewport); })
      .Property("horizontal", &ScrollRect::IsHorizontal, &ScrollRect::SetHorizontal)
      .Property("vertical", &ScrollRect::IsVertical, &ScrollRect::SetVertical)
      .Property("normalizedPosition", &ScrollRect::GetNormalizedPosition,
                &ScrollRect::SetNormalizedPosition)
      .Property("horizontalNormalizedPosition", &ScrollRect::GetHorizontalNormalizedPosition,
                &ScrollRect::SetHorizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &ScrollRect::GetVerticalNormalizedPosition,
                &ScrollRect::SetVerticalNormalizedPosition)
      .Property("velocity", &ScrollRect::GetVelocity, &ScrollRect::SetVelocity)
      .Property("onValueChanged",
                [](ScrollRect& s) { return CameraScrollEvent{Engine::HandleOf(&s)}; })
      .Method("StopMovement", &ScrollRect::StopMovement)
      .Method("ScrollBy", &ScrollRect::ScrollBy, {"delta"});
  return b;
}

}  // namespace

// Passes the binder functions and not finished binders. The first argument is a readable label;
// the name scripts use comes from the binder's constructor, so "engine: 2D vector" is the class
// Vector2. The binder functions are local to this file, so a class added above stays out of reach
// of scripts until it gets a line here.
void RegisterEngineCameraLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("engine: 2D vector", "", &CameraVector2Binder);
  registry.AddBinder("engine: rectangle", "", &CameraRectBinder);
  registry.AddBinder("engine: 3D ray", "", &CameraRayBinder);
  registry.AddBinder("engine: ray-cast hit", "", &CameraRaycastHitBinder);
  registry.AddBinder("engine: collider", "", &CameraColliderBinder);
  registry.AddBinder("engine: camera", "", &CameraCameraBinder);
  registry.AddBinder("engine: physics queries", "", &CameraPhysicsBinder);
  registry.AddBinder("engine: touch", "", &CameraTouchBinder);
  registry.AddBinder("engine: touch phase", "", &CameraTouchPhaseBinder);
  registry.AddBinder("engine: key code", "", &CameraKeyCodeBinder);
  registry.AddBinder("engine: input", "", &CameraInputBinder);
  registry.AddBinder("engine: application", "", &CameraApplicationBinder);
  registry.AddBinder("engine: UI rectangle transform", "", &CameraRectTransformBinder);
  registry.AddBinder("engine: rect utility", "", &CameraRectUtilityBinder);
  registry.AddBinder("engine: layout element", "", &CameraLayoutElementBinder);
  registry.AddBinder("engine: content size fitter", "", &CameraContentSizeFitterBinder);
  // The event class needs its own entry although scripts only get its objects from a scroll view:
  // CameraScrollEvent is a separate C++ type, and its methods are described by this binder and not
  // by the scroll view's.
  registry.AddBinder("engine: scroll view event", "", &CameraScrollEventBinder);
  registry.AddBinder("engine: scroll view", "", &CameraScrollRectBinder);
}

}  // namespace Platform::Lua
