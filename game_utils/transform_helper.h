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

#include "platform/engine/transform.h"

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

  using Transform = Platform::Engine::Transform;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;

  TransformHelper() = delete;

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
};
