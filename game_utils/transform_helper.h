#pragma once

// TransformHelper: small placement helpers over transforms, for native
// code and the scripts. Each setter comes in two forms: the extension form
// on a transform (scripts call it as the transform's own method,
// `transform:SetPosition(x, y, z)`), and the plain form on a transform
// handle that scripts and native code call through the class.
//
// Angles are in degrees unless a member says otherwise; Euler angles
// follow the engine (placement_math.h). World setters place the object
// under its parent as the parent stands now.
//
// Missing objects: the extension forms take a live transform and throw
// CommonLang::NullReferenceException for a destroyed one. The plain
// setters do nothing for a missing or destroyed transform;
// SameTransformPosition throws for one.
//
// Threading: main thread only, as the engine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/component.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"

class ClientGraphicsRaycaster;
class LangTextBase;
class ParticelsOrderSet;
namespace Platform::Engine {
class Camera;
class Canvas;
class CanvasGroup;
class Graphic;
class LayoutElement;
class Material;
class Selectable;
class Shader;
class SpriteRenderer;
class Tween;
}  // namespace Platform::Engine

class TransformHelper {
 public:
  // The placement setters of an object that places itself; the scripted
  // component implements them on its own transform with the extension
  // forms below. Members in slot order.
  class LuaTransform {
   public:
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void SetLocalPosition(float x, float y, float z) = 0;
    virtual void SetScale(float x, float y, float z) = 0;
    // Euler angles in degrees.
    virtual void SetRotation(float x, float y, float z) = 0;
    virtual void SetRotation(float x, float y, float z, float w) = 0;
    // Euler angles in degrees.
    virtual void SetLocalRotation(float x, float y, float z) = 0;
    virtual void SetLocalRotation(float x, float y, float z, float w) = 0;

   protected:
    ~LuaTransform() = default;
  };

  // What the helpers need of a scripted component (the frame's LuaScript
  // and its subclasses implement it): its script path, and binding a
  // script to it.
  class ScriptedComponent {
   public:
    virtual const std::string& ScriptPath() const = 0;
    // Initialises the component with `path`; returns its script table.
    virtual Platform::Lua::LuaRef BindScript(std::string_view path) = 0;

   protected:
    ~ScriptedComponent() = default;
  };

  using Transform = Platform::Engine::Transform;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;
  using SceneObject = Platform::Engine::SceneObject;
  using SceneObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Component = Platform::Engine::Component;
  using ComponentHandle = Platform::Engine::Handle<Platform::Engine::Component>;
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;
  using Quaternion = Platform::Engine::Quaternion;
  using TweenHandle = std::shared_ptr<Platform::Engine::Tween>;
  using MaterialList = std::vector<std::shared_ptr<Platform::Engine::Material>>;

  TransformHelper() = delete;

  // ---- Liveness: true when set and not destroyed.
  static bool GameObjectIsAlive(const SceneObjectHandle& gameObject) noexcept {
    return gameObject.Get() != nullptr;
  }
  static bool TransformIsAlive(const TransformHandle& transform) noexcept {
    return transform.Get() != nullptr;
  }
  // True when the component is missing or destroyed.
  static bool CheckComponentNull(const ComponentHandle& component) noexcept {
    return component.Get() == nullptr;
  }
  static bool CanvasIsAlive(
      const Platform::Engine::Handle<Platform::Engine::Canvas>& canvas) noexcept;

  // Extension forms.
  static void SetPosition(Transform& parent, float x, float y, float z);  // world
  static void SetLocalPosition(Transform& parent, float x, float y, float z);
  static void SetScale(Transform& parent, float x, float y, float z);  // local
  // World rotation of the Euler angles (x, y, z).
  static void SetRotation(Transform& parent, float x, float y, float z);
  // World rotation of the quaternion (x, y, z, w).
  static void SetRotation(Transform& parent, float x, float y, float z, float w);
  static void SetLocalRotation(Transform& parent, float x, float y, float z);
  static void SetLocalRotation(Transform& parent, float x, float y, float z, float w);
  // Local Euler angles (0, 0, `direction` in degrees); `direction` is in
  // radians, about the z axis.
  static void SetDirection(Transform& parent, float direction);

  // Plain forms.
  static void SetTransformPos(const TransformHandle& transform, float x, float y, float z);
  static void SetTransformLocalPos(const TransformHandle& transform, float x, float y, float z);
  static void SetTransformScale(const TransformHandle& transform, float x, float y, float z);
  // World rotation of the Euler angles (x, y, z), as SetRotation.
  static void SetTransformRotationAngle(const TransformHandle& transform, float x, float y,
                                        float z);
  // World Euler angles (x, y, z).
  static void SetTransformRotation(const TransformHandle& transform, float x, float y, float z);
  // Local Euler angles (x, y, z).
  static void SetTransformLocalRotation(const TransformHandle& transform, float x, float y,
                                        float z);
  static void SetTransformDirection(const TransformHandle& transform, float direction);
  // Local Euler angles (0, 0, `degree`).
  static void SetTransformDegree(const TransformHandle& transform, float degree);
  // Returns true iff the world position's x and y equal `x` and `y`
  // exactly; z is not compared.
  static bool SameTransformPosition(const TransformHandle& transform, float x, float y);
  // One smooth-damp step of the world position toward `to` over this
  // frame's delta time. The velocity is kept per transform (a transform's
  // first step starts from rest), so two transforms smoothed in one frame
  // do not mix their motion.
  static void SetTransformSmoothDamp(const TransformHandle& transform, float toX, float toY,
                                     float toZ, float smoothTime);

  // Local position zero, rotation identity, scale one; returns the object.
  static SceneObject& Reset(Transform& parent);
  static SceneObject& Reset(Transform& parent, const Vector3& position, const Quaternion& rotation,
                            const Vector3& scale);

  // ---- Children. Clones are named "(" + instance id + ")" + the
  // template's name, put under `parent` with their local values and Reset.
  static TransformHandle AddChild(Transform& parent, Transform& child);
  static TransformHandle AddChild(Transform& parent, Transform& child, bool active);
  // Keeps the first `count` children (cloning `child` for those missing),
  // then HideChild(parent, count); returns only the clones made.
  static std::vector<TransformHandle> AddChild(Transform& parent, Transform& child, int32_t count);
  // The same with the parent's last child as the template; nothing when
  // it has no child.
  static std::vector<TransformHandle> AddChild(Transform& parent, int32_t count);
  // Child i is active exactly when i < count.
  static void HideChild(Transform& parent, int32_t count);
  static Transform& SetParentAndReset(Transform& current, Transform& parent);
  // The direct child named `childName`, else depth first through the
  // children in order; empty when none.
  static TransformHandle RecursiveFindChild(Transform& parent, std::string_view childName);
  // Destroys the children at once.
  static void DeleteChildren(Transform& parent);
  // "Root/Panel/Button": the names from the root down.
  static std::string ToFileName(const Transform& parent);

  // ---- Components.
  // Scripted components on the descendants (or on the object and its
  // ancestors) whose script path contains `luaScript`, in search order.
  // T: LuaScript or a subclass (any type implementing ScriptedComponent).
  template <class T = Component>
  static std::vector<Platform::Engine::Handle<T>> GetLuaScriptsInChildren(
      const SceneObject& current, std::string_view luaScript, bool includeInactive);
  template <class T = Component>
  static std::vector<Platform::Engine::Handle<T>> GetLuaScriptsInParent(
      const SceneObject& current, std::string_view luaScript, bool includeInactive);
  // Components of the type named `classType` (registered short or full
  // name) on the active descendants; empty for an unknown name.
  static std::vector<ComponentHandle> GetComponentsInChildren(const SceneObject& gameObject,
                                                              std::string_view classType);
  static std::vector<ComponentHandle> TransformGetComponentsInChildren(
      const Transform& transform, std::string_view componentType);
  // The same with the type named inside the code module `assemblyName`
  // (the registered full name "<assemblyName>.<componentType>").
  static std::vector<ComponentHandle> TransformGetComponentsInChildrenLua(
      const Transform& transform, std::string_view assemblyName, std::string_view componentType);
  // The transform as a UI rectangle; null for null. Throws
  // CommonLang::InvalidCastException for a transform that is not one.
  static Platform::Engine::RectTransform* RectTransform(Transform* parent);
  static Platform::Engine::RectTransform* RectTransform(SceneObject* parent);
  // Adds a new component of the named type. Throws
  // CommonLang::ArgumentException for a name that names no type that can
  // be added.
  static ComponentHandle AddComponentToGameObject(SceneObject& gameObject,
                                                  std::string_view classType);
  // A new object named `name` with a new T.
  template <class T>
  static Platform::Engine::Handle<T> Create(std::string name);
  // Binds a script to the object (its scripted component, or a new one
  // of the registered type "LuaScript"); returns the script table.
  // Throws CommonLang::InvalidOperationException when no scripted
  // component type is registered.
  static Platform::Lua::LuaRef BindingLua(SceneObject& gameObject, std::string_view luaScriptPath);
  // The camera on the object or on its nearest ancestor that has one;
  // empty when none has.
  static Platform::Engine::Handle<Platform::Engine::Camera> GetTransformCamera(
      Transform& transform);
  // The object's canvas (added when missing) with its own sorting switched
  // on; with `useRaycaseter`, also a ClientGraphicsRaycaster when the
  // object has none.
  static Platform::Engine::Handle<Platform::Engine::Canvas> AddCanvasToGameObject(
      SceneObject& gameObject, bool useRaycaseter);
  // The object's component of the kind, added when it has none.
  static Platform::Engine::Handle<Platform::Engine::SpriteRenderer> AddSpriteRendererToGameObject(
      SceneObject& gameObject);
  static Platform::Engine::Handle<Platform::Engine::LayoutElement> AddLayoutElementToGameObject(
      SceneObject& gameObject);
  static Platform::Engine::Handle<Platform::Engine::CanvasGroup> AddCanvasGroupToGameObject(
      SceneObject& gameObject);
  static Platform::Engine::Handle<ParticelsOrderSet> AddParticelsOrderSetToGameObject(
      SceneObject& gameObject);

  // ---- Rendering. "Renderers" are those on the descendants, inactive
  // ones included; their materials are their own instances (reading them
  // makes the copies, see Renderer).
  // Each material's queue becomes 3000 + `renderQueue` + (old queue % 100,
  // the remainder with the old queue's sign): 2450 gives 3060 for 10.
  static void SetRenderQueue(Transform& parent, int32_t renderQueue);
  // Sets the alpha of the colour `propertyName` of the materials that have
  // it; red, green and blue stay.
  static void SetColorAlphaProperty(Transform& parent, std::string_view propertyName, float alpha);
  static void SetSortingOrder(Transform& parent, int32_t sortingOrder);
  static void SetShader(Transform& parent, std::shared_ptr<const Platform::Engine::Shader> shader);
  // Gives every UI graphic of the descendants (inactive ones included, in
  // search order) `mat`; returns what each drew with before, in that order.
  static MaterialList SetMaterial(Transform& parent,
                                  std::shared_ptr<Platform::Engine::Material> mat);
  // Gives the same graphics, in the same order, the materials `mats`
  // holds (as SetMaterial returned them); null `mats`: each its default.
  // Throws CommonLang::ArgumentException, changing nothing, when `mats`
  // holds fewer entries than there are graphics.
  static void ReSetMaterial(Transform& parent, const MaterialList* mats);
  // Applies the content-size fitters on the active descendants, then those
  // on the object and its ancestors; each horizontal, then vertical.
  static void ResetLayout(Transform& parent);

  // ---- Tweens. Each is tied to its target, so it dies with the object.
  static TweenHandle TransformDoScale(Transform& transform, const Vector3& scale, float time);
  static TweenHandle TransformDoScaleZ(Transform& transform, float endValue, float time);
  static TweenHandle TransformDOLocalMoveZ(Transform& transform, float endValue, float time);
  // Puts the local position at `fromPos` now, then tweens it to `toPos`.
  static TweenHandle TransformDoLocalMove(Transform& transform, const Vector3& fromPos,
                                          const Vector3& toPos, float time);
  static TweenHandle DoTransformLocalMove(Transform& transform, float tx, float ty, float tz,
                                          float time);
  static TweenHandle DoTransformLocalMoveX(Transform& transform, float tx, float time);
  static TweenHandle DoTransformLocalMoveY(Transform& transform, float tx, float time);
  static TweenHandle CanvasGroupDoFade(Platform::Engine::CanvasGroup& canvasGroup, float endValue,
                                       float time);
  // `loopType`: 0 restart, 1 back and forth, 2 incremental; another value
  // throws CommonLang::ArgumentException. Throws
  // CommonLang::ArgumentNullException for a null tween (so do the next two).
  static void SetTweenerLoop(const TweenHandle& tweener, int32_t loopCount, int32_t loopType);
  static bool TweenerIsPlaying(const TweenHandle& tweener);
  // Jumps the tween to its end (its callback runs), then it is over.
  static void KillTweener(const TweenHandle& tweener);
  // There and back (loop count 2, back and forth): null when the transform
  // is missing or destroyed. The local move is endless with `isLoop`.
  static TweenHandle TransformDoYoyoMove(const TransformHandle& transform, float x, float y,
                                         float z, float time);
  static TweenHandle TransformDoYoyoLocalMove(const TransformHandle& transform, float x, float y,
                                              float z, float time, bool isLoop);
  // Local scale there and back `playCount` times (0 counts as once; a
  // negative count is endless), eased out quadratically.
  static TweenHandle TransformDoYoyoScale(const TransformHandle& transform, float x, float y,
                                          float z, float time, int32_t playCount);
  // Once there and back; `finishCallback` (may be empty) runs when it
  // completes. Nothing for a missing or destroyed transform.
  static void TransformDoYoyoScale(const TransformHandle& transform, float x, float y, float z,
                                   float time, std::function<void()> finishCallback);

  // ---- Selectable and graphic switches: kept for the scripts that call
  // them; they change nothing.
  static void SetDisable(Platform::Engine::Selectable& parent, bool disable, float time);
  static void SetDisable(Platform::Engine::Graphic& parent, bool disable);
  static void ShowOutline(Platform::Engine::Graphic& parent, bool show);
  // A routine that, once a frame, advances `enumerator` (true: it has a
  // further step) and, at the first further step, sets the control's
  // interactable switch to `disable` and ends; ends at once without an
  // enumerator. Nothing starts it.
  static Platform::Engine::Routine IESetDisable(
      Platform::Engine::Handle<Platform::Engine::Selectable> parent, bool disable,
      std::function<bool()> enumerator);

  // ---- Layers: the object and all its descendants.
  static void SetLayer(Transform& parent, int32_t layer);
  static void SetTransformLayer(Transform& transform, int32_t layer) { SetLayer(transform, layer); }
  static void SetChildrenLayer(Transform& parent, int32_t layer) { SetLayer(parent, layer); }
  // Nothing for a missing or destroyed transform.
  static void SetTransformChildLayer(const TransformHandle& transform, int32_t layer);

  // ---- UI rectangles.
  static void SetRectTransformAnchoredPos(Platform::Engine::RectTransform& rectTrans, float x, float y);
  static void SetRectTransformAnchoredPos3D(Platform::Engine::RectTransform& rectTrans, float x, float y, float z);
  static void SetRectTransformPivot(Platform::Engine::RectTransform& rectTrans, float x, float y);
  static void SetRectTransformSizeDelta(Platform::Engine::RectTransform& rectTrans, float x, float y);
  static void SetRectTransformAnchorMin(Platform::Engine::RectTransform& rectTrans, float x, float y);
  static void SetRectTransformAnchorMax(Platform::Engine::RectTransform& rectTrans, float x, float y);
  static void SetRectTransformOffsetMin(Platform::Engine::RectTransform& rectTrans, float x, float y);
  static void SetRectTransformOffsetMax(Platform::Engine::RectTransform& rectTrans, float x, float y);
  // Edges and centre of a rectangle whose pivot stands at `transPos`.
  static float GetRectTransPosLx(float pivotX, float sizeDeltaX, float transPosX) noexcept {
    return transPosX - pivotX * sizeDeltaX;
  }
  static float GetRectTransPosCx(float pivotX, float sizeDeltaX, float transPosX) noexcept {
    return (0.5f - pivotX) * sizeDeltaX + transPosX;
  }
  static float GetRectTransPosRx(float pivotX, float sizeDeltaX, float transPosX) noexcept {
    return (1 - pivotX) * sizeDeltaX + transPosX;
  }
  static float GetRectTransPosBy(float pivotY, float sizeDeltaY, float transPosY) noexcept {
    return transPosY - pivotY * sizeDeltaY;
  }
  static float GetRectTransPosCy(float pivotY, float sizeDeltaY, float transPosY) noexcept {
    return (0.5f - pivotY) * sizeDeltaY + transPosY;
  }
  static float GetRectTransPosTy(float pivotY, float sizeDeltaY, float transPosY) noexcept {
    return (1 - pivotY) * sizeDeltaY + transPosY;
  }

  // ---- Vectors.
  static Vector2 ToXY(const Vector3& vector3_0) noexcept { return {vector3_0.x, vector3_0.y}; }
  // atan2(y, x) in degrees, truncated toward zero: -180 to 180.
  static int16_t ToAngle(const Vector2& vector) noexcept;
  // z reduced modulo 360 (sign kept), then lifted by 360 (the remainder
  // is always below 360); true when that lies between `min` and `max`
  // (either order, ends included).
  static bool IsZInRange(const Vector3& vector, float min, float max) noexcept;

  // ---- Labels: the margins (left, top, right, bottom) of a label;
  // nothing without one.
  static void SetLangTextMargin(LangTextBase* langText, float x, float y, float z, float w);

 private:
  static Transform& Clone(Transform& parent, Transform& child);
  // Appends the object's scripted components of type T whose path holds
  // `luaScript`, in component order.
  template <class T>
  static void CollectLuaScripts(const SceneObject& object, std::string_view luaScript,
                                std::vector<Platform::Engine::Handle<T>>& found);
};

// Vector helpers for scripts.
class VectorTools {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;

  VectorTools() = delete;

  // True when the squared length of a - b is below 1e-10.
  static bool EqualsVector3(const Vector3& a, const Vector3& b) noexcept;
  static bool EqualsVector2(const Vector2& a, const Vector2& b) noexcept;
  static std::vector<Vector3> Vector3Array(int32_t length);
  static float Distance(float x1, float y1, float x2, float y2) noexcept;
  // Degrees (0 to 180) between trans2's up direction and the direction
  // from trans2 to trans1; 0 when either is of zero length.
  static float GetAngle(const Platform::Engine::Transform& trans1,
                        const Platform::Engine::Transform& trans2) noexcept;
};

template <class T>
void TransformHelper::CollectLuaScripts(const SceneObject& object, std::string_view luaScript,
                                        std::vector<Platform::Engine::Handle<T>>& found) {
  for (Platform::Engine::Handle<Component>& c : object.GetComponents<Component>()) {
    auto* scripted = dynamic_cast<ScriptedComponent*>(c.Get());
    if (scripted == nullptr || scripted->ScriptPath().find(luaScript) == std::string::npos)
      continue;
    if (auto typed = Platform::Engine::HandleCast<T>(c)) found.push_back(std::move(typed));
  }
}

template <class T>
std::vector<Platform::Engine::Handle<T>> TransformHelper::GetLuaScriptsInChildren(
    const SceneObject& current, std::string_view luaScript, bool includeInactive) {
  std::vector<Platform::Engine::Handle<T>> found;
  for (Platform::Engine::Handle<Transform>& t :
       current.GetComponentsInChildren<Transform>(includeInactive))
    CollectLuaScripts(t->GetSceneObject(), luaScript, found);
  return found;
}

template <class T>
std::vector<Platform::Engine::Handle<T>> TransformHelper::GetLuaScriptsInParent(
    const SceneObject& current, std::string_view luaScript, bool includeInactive) {
  std::vector<Platform::Engine::Handle<T>> found;
  for (const Transform* t = &current.GetTransform(); t != nullptr; t = t->GetParent().Get())
    if (includeInactive || t->GetSceneObject().ActiveInHierarchy())
      CollectLuaScripts(t->GetSceneObject(), luaScript, found);
  return found;
}

template <class T>
Platform::Engine::Handle<T> TransformHelper::Create(std::string name) {
  Platform::Engine::Runtime* engine = Platform::Engine::Runtime::Current();
  if (engine == nullptr) throw CommonLang::InvalidOperationException("No engine is running.");
  return engine->CreateObject(std::move(name))->template AddComponent<T>();
}
