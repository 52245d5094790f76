#pragma once

// BaseDE: the common part of the display wrappers. A wrapper follows one
// mirrored zone object and answers where and how the battle view draws it:
// position, Euler angles, rotation, scale and the side it faces. It is a
// plain object (no engine component) that exactly one render object owns.
//
// The wrapper keeps its zone object after the object has left the mirror,
// so its answers then show the object's last state.
//
// A wrapper must be held by a Ref (CommonLang::New), because the handlers
// it subscribes to its zone object find it through a weak link: a wrapper
// that is gone is never called, even by a raise already under way.
//
// Threading: the thread that steps the battle.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "platform/engine/placement.h"
#include "zone_client/layer/zone_object.h"

class BaseDE : public CommonLang::Object {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Quaternion = Platform::Engine::Quaternion;

  ~BaseDE() override = default;
  BaseDE(const BaseDE&) = delete;
  BaseDE& operator=(const BaseDE&) = delete;

  // Stores the zone object (null allowed).
  virtual void Init(const CommonLang::Ref<CommonAIClient::ZoneObject>& object);
  // (X, Y, 20 - zone Y), kept in `position`; zero without a zone object.
  virtual Vector3 Position();
  // (0, zone direction in degrees + 90, 0).
  virtual Vector3 Rotate() const;
  // The rotation of the Euler angles Rotate.
  virtual Quaternion Rotation() const;
  virtual Vector3 Scale() const { return {1, 1, 1}; }
  // (1 - AspectScale) * 15 + zone X * AspectScale; 0 without a zone object.
  virtual float X() const;
  // The zone object's height; 0 without a zone object.
  virtual float Y() const;
  virtual float Z() const;
  virtual float EulerX() const { return 0; }
  virtual float EulerY() const { return Rotate().y; }
  virtual float EulerZ() const { return 0; }

  // 0 faces right, 1 faces left, from the zone direction (see FaceToOf).
  int32_t FaceTo() const;
  // The facing of the zone object's neutral direction: for a unit 1 iff its
  // force is non-zero; for a spell the answer of the object that sent it,
  // followed through spells until a unit is met; 0 otherwise.
  static int32_t GetDirectionZeroFace(const CommonAIClient::ZoneObject* object);
  // The facing rule itself: 0 inside [-1.57, 1.57], 1 at or beyond +-1.58;
  // in the band between, a unit faces left iff its force is non-zero and a
  // spell iff the direction lies outside [-pi/2, pi/2].
  static int32_t FaceToOf(const CommonAIClient::ZoneObject* object, float direction);

  // Raises OnSyncPosAction when set (a throw is logged, not raised).
  void OnSyncPos();

  const CommonLang::Ref<CommonAIClient::ZoneObject>& zoneObject() const noexcept { return mZoneObject; }

  float AspectScale = 0;
  Vector3 position;
  Vector3 rotate;  // reserved
  float angle = 0;  // reserved
  std::function<void()> OnSyncPosAction;

 protected:
  BaseDE() = default;

  // The zone object's direction in radians; 0 without one.
  float ZoneDirection() const;

  CommonLang::Ref<CommonAIClient::ZoneObject> mZoneObject;
};
