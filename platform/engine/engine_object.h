#pragma once

// EngineObject: the root of what the engine owns (scene objects and their
// components), and Handle<T>, the weak reference by which client code
// keeps one.
//
// Every object gets a process-unique instance id when it is made; ids
// increase in creation order and are never reused, also across engines.
// The engine owns its objects. A Handle reads as absent (null) from the
// moment its object is destroyed, even while the engine still holds the
// object's memory (it lets go of it at the end of the frame), so client
// code never reaches a dangling pointer through one.
//
// Threading: main thread only, except GetInstanceID.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Engine {

class EngineObject : public std::enable_shared_from_this<EngineObject> {
 public:
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() = default;

  int32_t GetInstanceID() const noexcept { return mInstanceId; }
  virtual const std::string& GetName() const = 0;
  // Returns true once the object has been destroyed (by the end-of-frame
  // destroy, at once, or with its owner).
  bool IsDestroyed() const noexcept { return mDestroyed; }

 protected:
  EngineObject();

 private:
  friend class Behaviour;
  friend class Runtime;
  friend class RoutineScheduler;
  friend class SceneObject;
  friend class Transform;
  const int32_t mInstanceId;
  bool mDestroyed = false;
  bool mDestroying = false;  // its OnDisable/OnDestroy pass has begun
};

// Returns true iff `object` is present and not destroyed.
inline bool IsAlive(const EngineObject* object) noexcept {
  return object != nullptr && !object->IsDestroyed();
}

// A weak reference to an engine object. Get() is null when the handle is
// empty, or its object was destroyed or freed. Two handles are equal iff
// they name the same object (by instance id; empty handles are equal).
//
// Get() tests the weak reference without taking a reference (handles are
// read in every frame's hot loops) and answers the pointer kept when the
// handle was made; the pointer it returns is good for as long as the
// object is, as it always was.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}                 // NOLINT: reads like a null reference
  Handle(const std::shared_ptr<T>& object)  // NOLINT: every owner converts
      : mObject(object), mRaw(object.get()), mInstanceId(object ? object->GetInstanceID() : 0) {}
  template <class U>
  requires std::convertible_to<U*, T*> Handle(
      const Handle<U>& other)  // NOLINT: upcasts are implicit
      : mObject(other.mObject), mRaw(other.mRaw), mInstanceId(other.mInstanceId) {}

  // Returns the object, or null when it is absent.
  T* Get() const {
    if (mRaw == nullptr || mObject.expired()) return nullptr;
    return mRaw->IsDestroyed() ? nullptr : mRaw;
  }
  // Throws CommonLang::NullReferenceException when the object is absent.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  // The id of the object named, kept after it is destroyed; 0 when empty.
  int32_t InstanceId() const noexcept { return mInstanceId; }

  friend bool operator==(const Handle& a, const Handle& b) noexcept {
    return a.mInstanceId == b.mInstanceId;
  }

 private:
  template <class U>
  friend class Handle;
  template <class To, class From>
  friend Handle<To> HandleCast(const Handle<From>& from);

  T* Checked() const;

  std::weak_ptr<T> mObject;
  T* mRaw = nullptr;
  int32_t mInstanceId = 0;
};

// Throws CommonLang::NullReferenceException naming the object `id`.
[[noreturn]] void ThrowAbsentObject(int32_t id);

template <class T>
T* Handle<T>::Checked() const {
  T* object = Get();
  if (object == nullptr) ThrowAbsentObject(mInstanceId);
  return object;
}

// Returns the handle of `object`, empty for null.
// REQUIRES: `object` is owned by an engine (it was made by one).
template <class T>
Handle<T> HandleOf(T* object) {
  if (object == nullptr) return {};
  const EngineObject* base = object;
  std::shared_ptr<const EngineObject> owner = base->weak_from_this().lock();
  if (owner == nullptr) return {};
  return Handle<T>(std::shared_ptr<T>(std::const_pointer_cast<EngineObject>(owner), object));
}

// Returns the handle as a handle of T, empty when its object is not a T.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& from) {
  return Handle<To>(std::dynamic_pointer_cast<To>(from.mObject.lock()));
}

}  // namespace Platform::Engine
