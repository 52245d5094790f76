/*
 * Places, clones, finds and re-layers scene transforms, and offers small vector comparisons and
 * angle calculations. Most methods taking a reference pass it through HelperLive, which raises an
 * error for a destroyed transform, while the setters taking a handle mostly do nothing when it is
 * empty. Copies are made in Clone, which ends in Reset; the AddChild forms build on it, and those
 * with a count finish in HideChild. The only state kept between calls is the table of smoothing
 * velocities behind SetTransformSmoothDamp.
 */
#include "game_utils/transform_helper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/lang/exceptions.h"
#include "platform/engine/placement_math.h"

namespace {

using Platform::Engine::Quaternion;
using Platform::Engine::Vector3;

// Hands back the same reference, so a setter can be chained on the check. Being a template, it
// keeps the argument's own type, which leaves the setters of a UI rectangle reachable without a
// cast. Destroyed is an engine state: the C++ object must still exist for the question to be
// asked.
template <class T>
T& HelperLive(T& transform) {
  if (transform.IsDestroyed()) Platform::Engine::ThrowAbsentObject(transform.GetInstanceID());
  return transform;
}

}  // namespace

void TransformHelper::SetPosition(Transform& parent, float x, float y, float z) {
  HelperLive(parent).SetPosition(Vector3{x, y, z});
}

void TransformHelper::SetLocalPosition(Transform& parent, float x, float y, float z) {
  HelperLive(parent).SetLocalPosition(Vector3{x, y, z});
}

void TransformHelper::SetScale(Transform& parent, float x, float y, float z) {
  HelperLive(parent).SetLocalScale(Vector3{x, y, z});
}

void TransformHelper::SetRotation(Transform& parent, float x, float y, float z) {
  // Degrees to radians with the engine's factor, for the radian builder:
  // the same rotation as the local form's.
  const Vector3 radians{x * Platform::Engine::kDegToRad, y * Platform::Engine::kDegToRad,
                        z * Platform::Engine::kDegToRad};
  HelperLive(parent).SetRotation(Platform::Engine::QuaternionFromEulerRadians(radians));
}

// The fourth number changes the meaning of the other three: these are quaternion components, not
// angles, and they are passed on without being normalised here.
void TransformHelper::SetRotation(Transform& parent, float x, float y, float z, float w) {
  HelperLive(parent).SetRotation(Quaternion{x, y, z, w});
}

void TransformHelper::SetLocalRotation(Transform& parent, float x, float y, float z) {
  HelperLive(parent).SetLocalEulerAngles(Vector3{x, y, z});
}

void TransformHelper::SetLocalRotation(Transform& parent, float x, float y, float z, float w) {
  HelperLive(parent).SetLocalRotation(Quaternion{x, y, z, w});
}

// The direction is in radians about the z axis: 1.5708 becomes about 90 degrees. The local x and y
// angles are overwritten with 0, so any tilt the transform had is lost.
void TransformHelper::SetDirection(Transform& parent, float direction) {
  HelperLive(parent).SetLocalEulerAngles(Vector3{0, 0, direction * Platform::Engine::kRadToDeg});
}

// The handle forms from here on test the handle first, so a call that arrives after the target was
// destroyed is ignored, where the reference form would throw.
void TransformHelper::SetTransformPos(const TransformHandle& transform, float x, float y,
                                      float z) {
  if (Transform* t = transform.Get()) SetPosition(*t, x, y, z);
}

void TransformHelper::SetTransformLocalPos(const TransformHandle& transform, float x, float y,
                                           float z) {
  if (Transform* t = transform.Get()) SetLocalPosition(*t, x, y, z);
}

void TransformHelper::SetTransformScale(const TransformHandle& transform, float x, float y,
                                        float z) {
  if (Transform* t = transform.Get()) SetScale(*t, x, y, z);
}

// Takes degrees in world space, like SetTransformRotation, but reaches the engine through the
// radian builder in SetRotation instead of the Euler setter.
void TransformHelper::SetTransformRotationAngle(const TransformHandle& transform, float x,
                                                float y, float z) {
  if (Transform* t = transform.Get()) SetRotation(*t, x, y, z);
}

void TransformHelper::SetTransformRotation(const TransformHandle& transform, float x, float y,
                                           float z) {
  if (Transform* t = transform.Get()) t->SetEulerAngles(Vector3{x, y, z});
}

void TransformHelper::SetTransformLocalRotation(const TransformHandle& transform, float x,
                                                float y, float z) {
  if (Transform* t = transform.Get()) SetLocalRotation(*t, x, y, z);
}

void TransformHelper::SetTransformDirection(const TransformHandle& transform, float direction) {
  if (Transform* t = transform.Get()) SetDirection(*t, direction);
}

// The counterpart of SetTransformDirection in degrees: 90 here gives the rotation that about
// 1.5708 gives there.
void TransformHelper::SetTransformDegree(const TransformHandle& transform, float degree) {
  if (Transform* t = transform.Get()) t->SetLocalEulerAngles(Vector3{0, 0, degree});
}

// Compares the world position exactly, without tolerance, and ignores z. A position that has been
// through parent-relative arithmetic can miss by a rounding error; VectorTools::EqualsVector2 is
// the tolerant comparison.
bool TransformHelper::SameTransformPosition(const TransformHandle& transform, float x, float y) {
  const Vector3 position = transform->GetPosition();
  return position.x == x && position.y == y;
}

namespace {

// Smoothing velocities by transform; entries of destroyed transforms are
// swept whenever the table has doubled since the last sweep.
struct HelperSmoothing {
  // Keyed by instance id. The handle is stored beside the velocity so that an entry can be
  // recognised as dead without the caller's help.
  std::unordered_map<int32_t, std::pair<TransformHelper::TransformHandle, Vector3>> velocities;
  size_t sweepAt = 64;
};

// Built on first use and kept until the program ends. Nothing locks it, so its users must stay on
// one thread.
HelperSmoothing& HelperSmoothingTable() {
  static HelperSmoothing table;
  return table;
}

// Returns a reference into the table, which the caller updates in place. Growth of the map does
// not move its entries, but a sweep removes those of destroyed transforms, so the reference should
// not be kept beyond the current step.
Vector3& HelperVelocityOf(const TransformHelper::TransformHandle& transform) {
  HelperSmoothing& table = HelperSmoothingTable();
  if (table.velocities.size() >= table.sweepAt) {
    std::erase_if(table.velocities, [](const auto& e) { return e.second.first.Get() == nullptr; });
    // The next limit is twice what survived, and at least 64, which keeps the cost of sweeping
    // small per added entry. If 10 of 64 entries are dead, 54 remain and the next sweep waits for
    // 108.
    table.sweepAt = std::max<size_t>(64, table.velocities.size() * 2);
  }
  auto [it, made] = table.velocities.try_emplace(transform.InstanceId(), transform, Vector3{});
  // An existing entry keeps its velocity, which is what makes the motion continuous. If its
  // transform is gone, the id now belongs to another one, which must start from rest and not
  // inherit the old speed.
  if (!made && it->second.first.Get() == nullptr) it->second = {transform, Vector3{}};
  return it->second.second;
}

// Asks the transform's own Find first, then searches each child's subtree in child order,
// finishing one before starting the next. If Find misses at the top, a match at A/C/X is returned
// before one at B/X when A comes first, although it lies deeper. The output is written only on
// success.
bool HelperFindInScope(const Platform::Engine::Transform& parent, std::string_view name,
                       TransformHelper::TransformHandle& found) {
  if (auto direct = parent.Find(name)) {
    found = direct;
    return true;
  }
  for (int32_t i = 0; i < parent.ChildCount(); ++i)
    if (HelperFindInScope(*parent.GetChild(i), name, found)) return true;
  return false;
}

// Sets the object itself, then its descendants; the recursion goes as deep as the hierarchy does.
void HelperSetLayer(Platform::Engine::Transform& transform, int32_t layer) {
  transform.GetSceneObject().SetLayer(layer);
  for (int32_t i = 0; i < transform.ChildCount(); ++i) HelperSetLayer(*transform.GetChild(i), layer);
}

}  // namespace

// Moves the world position one step towards the target. Each call advances by a full frame's time,
// so it should run once per frame and transform; a second call in the same frame would speed the
// motion up. The velocity survives a change of target, so the path bends instead of restarting.
void TransformHelper::SetTransformSmoothDamp(const TransformHandle& transform, float toX, float toY,
                                             float toZ, float smoothTime) {
  // Checked before the table is touched, so a destroyed transform gets no velocity entry.
  Transform& t = HelperLive(*transform);
  Vector3& velocity = HelperVelocityOf(transform);
  // Without a runtime there is no frame time, and the step is taken with 0.
  const float dt =
      Platform::Engine::Runtime::Current() ? Platform::Engine::Runtime::Current()->DeltaTime() : 0;
  // The velocity goes in and comes back updated for the next frame. The infinite limit leaves the
  // speed uncapped.
  t.SetPosition(Platform::Engine::SmoothDamp(t.GetPosition(), Vector3{toX, toY, toZ}, velocity,
                                             smoothTime, std::numeric_limits<float>::infinity(),
                                             dt));
}

// The scale is spelled out as ones because a zero scale would collapse the object to a point.
TransformHelper::SceneObject& TransformHelper::Reset(Transform& parent) {
  return Reset(parent, Vector3{}, Quaternion{}, Vector3{1, 1, 1});
}

// All three values are relative to the parent, so a caller that also changes the parent must do
// that first, as Clone and SetParentAndReset do.
TransformHelper::SceneObject& TransformHelper::Reset(Transform& parent, const Vector3& position,
                                                     const Quaternion& rotation,
                                                     const Vector3& scale) {
  Transform& t = HelperLive(parent);
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  t.SetLocalScale(scale);
  return t.GetSceneObject();
}

// Both transforms are checked before anything is instantiated, so a destroyed argument leaves no
// stray copy in the scene.
TransformHelper::Transform& TransformHelper::Clone(Transform& parent, Transform& child) {
  HelperLive(parent);
  SceneObject& model = HelperLive(child).GetSceneObject();
  const SceneObjectHandle copy = model.GetRuntime().Instantiate(model, nullptr);
  // The copy's own id makes its name distinct: a copy of "Row" with id 512 is called "(512)Row".
  // The rest comes from the model, replacing whatever name the copy was created with.
  copy->SetName("(" + std::to_string(copy->GetInstanceID()) + ")" + model.GetName());
  copy->GetTransform().SetParent(&parent);
  // Must follow SetParent: the values are local, and they put the copy at its new parent's origin
  // with unit scale, whatever placement the model had.
  Reset(copy->GetTransform());
  return copy->GetTransform();
}

TransformHelper::TransformHandle TransformHelper::AddChild(Transform& parent, Transform& child) {
  return Platform::Engine::HandleOf(&Clone(parent, child));
}

TransformHelper::TransformHandle TransformHelper::AddChild(Transform& parent, Transform& child,
                                                           bool active) {
  Transform& clone = Clone(parent, child);
  clone.GetSceneObject().SetActive(active);
  return Platform::Engine::HandleOf(&clone);
}

// Tops the parent up to the wanted number of children and reuses those already there. With 2
// children and a count of 5, indices 0 and 1 are skipped and 3 clones are made; only those 3 are
// returned, though all 5 end up active. With 4 children and a count of 1, nothing is made and the
// last 3 are switched off. A count of 0 or less hides every child.
std::vector<TransformHelper::TransformHandle> TransformHelper::AddChild(Transform& parent,
                                                                        Transform& child,
                                                                        int32_t count) {
  std::vector<TransformHandle> made;
  // The child count is read again in each round because each clone raises it by one.
  for (int32_t i = 0; i < count; ++i)
    if (HelperLive(parent).ChildCount() <= i) made.push_back(Platform::Engine::HandleOf(&Clone(parent, child)));
  HideChild(parent, count);
  return made;
}

// Uses the last existing child as the model. A parent without children has nothing to copy, so the
// result is empty whatever the count.
std::vector<TransformHelper::TransformHandle> TransformHelper::AddChild(Transform& parent,
                                                                        int32_t count) {
  const int32_t children = HelperLive(parent).ChildCount();
  if (children == 0) return {};
  const TransformHandle last = parent.GetChild(children - 1);
  return AddChild(parent, *last, count);
}

// Switches children on as well as off: with 5 children and a count of 3, indices 0 to 2 become
// active and 3 and 4 inactive. This is how AddChild with a count brings back children hidden by an
// earlier, smaller count.
void TransformHelper::HideChild(Transform& parent, int32_t count) {
  for (int32_t i = 0; i < HelperLive(parent).ChildCount(); ++i)
    parent.GetChild(i)->GetSceneObject().SetActive(i < count);
}

// The world placement is not kept: after the reset the transform sits at the new parent's origin
// with unit scale.
TransformHelper::Transform& TransformHelper::SetParentAndReset(Transform& current,
                                                               Transform& parent) {
  HelperLive(current).SetParent(&HelperLive(parent));
  Reset(current);
  return current;
}

// An empty handle means that nothing matched, so the result needs a test before use.
TransformHelper::TransformHandle TransformHelper::RecursiveFindChild(Transform& parent,
                                                                     std::string_view childName) {
  TransformHandle found;
  HelperFindInScope(HelperLive(parent), childName, found);
  return found;
}

// Always takes child 0, since the remaining children move down after each removal. The destruction
// has to be immediate: a deferred one would leave the child count unchanged and the loop would not
// end.
void TransformHelper::DeleteChildren(Transform& parent) {
  while (HelperLive(parent).ChildCount() > 0) {
    SceneObject& child = parent.GetChild(0)->GetSceneObject();
    child.GetRuntime().DestroyImmediate(&child);
  }
}

std::string TransformHelper::ToFileName(const Transform& parent) {
  if (parent.IsDestroyed()) Platform::Engine::ThrowAbsentObject(parent.GetInstanceID());
  std::string path = parent.GetSceneObject().GetName();
  // Climbs to the root and puts each ancestor's name in front, so "Icon" in "Row" in "Panel" gives
  // "Panel/Row/Icon". A transform without a parent gives its bare name.
  for (TransformHandle up = parent.GetParent(); up; up = up->GetParent())
    path = up->GetSceneObject().GetName() + "/" + path;
  return path;
}

std::vector<TransformHelper::ComponentHandle> TransformHelper::GetComponentsInChildren(
    const SceneObject& gameObject, std::string_view classType) {
  if (gameObject.IsDestroyed()) Platform::Engine::ThrowAbsentObject(gameObject.GetInstanceID());
  return gameObject.GetComponentsInChildren(classType);
}

std::vector<TransformHelper::ComponentHandle> TransformHelper::TransformGetComponentsInChildren(
    const Transform& transform, std::string_view componentType) {
  return GetComponentsInChildren(transform.GetSceneObject(), componentType);
}

// Looks the type up by full name, with the first text as its prefix: "Game.UI" and "Badge" search
// for "Game.UI.Badge". An unknown name gives an empty list, not an error.
std::vector<TransformHelper::ComponentHandle> TransformHelper::TransformGetComponentsInChildrenLua(
    const Transform& transform, std::string_view assemblyName, std::string_view componentType) {
  const SceneObject& object = transform.GetSceneObject();
  const Platform::Engine::ComponentType* type = object.GetRuntime().Registry().FindFullName(
      std::string(assemblyName) + "." + std::string(componentType));
  if (type == nullptr) return {};
  return object.GetComponentsInChildren(*type);
}

// Null passes through as null, while a transform of another type throws, so a null result always
// means a null argument.
Platform::Engine::RectTransform* TransformHelper::RectTransform(Transform* parent) {
  if (parent == nullptr) return nullptr;
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(parent);
  if (rect == nullptr) throw CommonLang::InvalidCastException("The transform is not a UI rectangle.");
  return rect;
}

// The null test has to come first here, because the transform is reached through the object.
Platform::Engine::RectTransform* TransformHelper::RectTransform(SceneObject* parent) {
  return parent == nullptr ? nullptr : RectTransform(&parent->GetTransform());
}

// Turns an empty result into an exception that quotes the type name, so callers need not test the
// returned handle.
TransformHelper::ComponentHandle TransformHelper::AddComponentToGameObject(
    SceneObject& gameObject, std::string_view classType) {
  ComponentHandle added = gameObject.AddComponent(classType);
  if (!added)
    throw CommonLang::ArgumentException("No component type \"" + std::string(classType) +
                                            "\" can be added.",
                                        "classType");
  return added;
}

// Binds to the first scripted component the object already has and adds one only when there is
// none, so repeated calls do not pile up components.
Platform::Lua::LuaRef TransformHelper::BindingLua(SceneObject& gameObject,
                                                  std::string_view luaScriptPath) {
  ScriptedComponent* scripted = nullptr;
  // The pointer is assigned inside the condition: it holds the match after a break and is null
  // when the loop runs out.
  for (ComponentHandle& c : gameObject.GetComponents<Component>())
    if ((scripted = dynamic_cast<ScriptedComponent*>(c.Get())) != nullptr) break;
  if (scripted == nullptr) {
    const ComponentHandle added = gameObject.AddComponent(std::string_view("LuaScript"));
    scripted = dynamic_cast<ScriptedComponent*>(added.Get());
    // The cast gives null both when nothing was added and when the added component is not a
    // scripted one, so this test covers both cases.
    if (scripted == nullptr)
      throw CommonLang::InvalidOperationException("No scripted component type is registered.");
  }
  return scripted->BindScript(luaScriptPath);
}

void TransformHelper::SetLayer(Transform& parent, int32_t layer) {
  HelperSetLayer(HelperLive(parent), layer);
}

// Ignores an empty handle, where SetLayer throws for a destroyed transform.
void TransformHelper::SetTransformChildLayer(const TransformHandle& transform, int32_t layer) {
  if (Transform* t = transform.Get()) HelperSetLayer(*t, layer);
}

void TransformHelper::SetRectTransformAnchoredPos(Platform::Engine::RectTransform& rectTrans,
                                                  float x, float y) {
  HelperLive(rectTrans).SetAnchoredPosition({x, y});
}

void TransformHelper::SetRectTransformAnchoredPos3D(Platform::Engine::RectTransform& rectTrans,
                                                    float x, float y, float z) {
  HelperLive(rectTrans).SetAnchoredPosition3D({x, y, z});
}

void TransformHelper::SetRectTransformPivot(Platform::Engine::RectTransform& rectTrans, float x,
                                            float y) {
  HelperLive(rectTrans).SetPivot({x, y});
}

void TransformHelper::SetRectTransformSizeDelta(Platform::Engine::RectTransform& rectTrans,
                                                float x, float y) {
  HelperLive(rectTrans).SetSizeDelta({x, y});
}

void TransformHelper::SetRectTransformAnchorMin(Platform::Engine::RectTransform& rectTrans,
                                                float x, float y) {
  HelperLive(rectTrans).SetAnchorMin({x, y});
}

void TransformHelper::SetRectTransformAnchorMax(Platform::Engine::RectTransform& rectTrans,
                                                float x, float y) {
  HelperLive(rectTrans).SetAnchorMax({x, y});
}

void TransformHelper::SetRectTransformOffsetMin(Platform::Engine::RectTransform& rectTrans,
                                                float x, float y) {
  HelperLive(rectTrans).SetOffsetMin({x, y});
}

void TransformHelper::SetRectTransformOffsetMax(Platform::Engine::RectTransform& rectTrans,
                                                float x, float y) {
  HelperLive(rectTrans).SetOffsetMax({x, y});
}

// Degrees from the positive x axis, counter-clockwise positive, cut toward zero: (2, -1) is about
// -26.57 and gives -26. The range of -180 to 180 fits the 16-bit result, and the zero vector gives
// 0.
int16_t TransformHelper::ToAngle(const Vector2& vector) noexcept {
  const double degrees = std::atan2(static_cast<double>(vector.y), static_cast<double>(vector.x)) *
                         180.0 / 3.14159265358979323846;
  return static_cast<int16_t>(degrees);
}

bool TransformHelper::IsZInRange(const Vector3& vector, float min, float max) noexcept {
  // The remainder is always below 360, so it is always lifted once: a
  // negative angle lands in (0, 360), a positive one in [360, 720).
  float z = std::fmod(vector.z, 360.0f);
  if (z < 360.0f) z += 360.0f;
  // The bounds may come in either order, and both ends count. They are compared with the lifted
  // angle: -30 is tested as 330, and 30 as 390.
  return z >= std::min(min, max) && z <= std::max(min, max);
}

// Compares the squared distance, which saves the root; the limit corresponds to a distance of
// about 0.00001. A gap of 0.000005 on one axis squares to 2.5e-11 and counts as equal, one of
// 0.00002 squares to 4e-10 and does not. Such equality does not chain: a near b and b near c does
// not make a near c.
bool VectorTools::EqualsVector3(const Vector3& a, const Vector3& b) noexcept {
  const Vector3 d = a - b;
  return Platform::Engine::Dot(d, d) < 9.9999994e-11f;
}

bool VectorTools::EqualsVector2(const Vector2& a, const Vector2& b) noexcept {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy < 9.9999994e-11f;
}

std::vector<Platform::Engine::Vector3> VectorTools::Vector3Array(int32_t length) {
  // Tested before the cast, which would turn a negative length into an enormous unsigned one. A
  // length of 0 gives an empty array.
  if (length < 0) throw CommonLang::ArgumentOutOfRangeException("length");
  return std::vector<Vector3>(static_cast<size_t>(length));
}

float VectorTools::Distance(float x1, float y1, float x2, float y2) noexcept {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

// The unsigned angle, 0 to 180 degrees, between the second transform's up axis and the line from
// it to the first. With the second unrotated, a first transform straight above gives 0, one level
// with it 90 and one straight below 180; left and right are not told apart.
float VectorTools::GetAngle(const Platform::Engine::Transform& trans1,
                            const Platform::Engine::Transform& trans2) noexcept {
  const Vector3 up = trans2.GetRotation() * Vector3{0, 1, 0};
  const Vector3 to = trans1.GetPosition() - trans2.GetPosition();
  const double root = std::sqrt(static_cast<double>(Platform::Engine::Dot(up, up)) *
                                static_cast<double>(Platform::Engine::Dot(to, to)));
  // Transforms at the same position have no direction between them; returning 0 avoids a division
  // by zero.
  if (root < 1e-15) return 0;
  // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
  // return not-a-number.
  const double cosine = std::clamp(static_cast<double>(Platform::Engine::Dot(up, to)) / root, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}
