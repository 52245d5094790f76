#pragma once

// InstanceZoneObject: the base of everything that lives in a running zone
// (units, spells, items). It holds the object's identity in the zone, its
// position, height and facing, and the random source it draws from.
//
// The random source is the zone's as it is when the object is made; a
// later replacement of the zone's source does not reach existing objects.
// The zone outlives its objects (a raw back link).
// The object is in at most one area-of-interest group; neither owns the
// other, and an object destroyed while in a group leaves it silently.
// Threading: the object belongs to the thread that steps its zone.

#include <cstdint>

#include "base/lang/object.h"
#include "base/math/random.h"
#include "base/math/t_vector2.h"
#include "zone/instance/game_entity.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace CommonAI::Zone::Instance {

class ObjectAoiStatus;

class InstanceZoneObject : public GameEntity {
 public:
  InstanceZoneObject(InstanceZone& zone, bool is_static_block);
  InstanceZoneObject(const InstanceZoneObject&) = delete;
  InstanceZoneObject& operator=(const InstanceZoneObject&) = delete;
  ~InstanceZoneObject() override;

  // Whether the object is a fixed blocker.
  const bool IsStaticBlockable;

  // The zone-unique id; 0 until the object is added.
  uint32_t ID() const noexcept { return mID; }
  InstanceZone& Parent() const noexcept { return *mZone; }
  // The zone's catalogue.
  TemplateManager* Templates() const;
  // Whether the object is in the zone.
  bool IsInZone() const noexcept { return mAdded; }
  // False once the object was removed from the zone.
  bool Enable() const noexcept { return !mMarkRemoved; }
  const CommonLang::Ref<CommonLang::Random>& RandomN() const noexcept { return mParentRandom; }

  virtual float X() const { return mPos.x; }
  virtual float Y() const { return mPos.y; }
  // Radians from +x, not normalised.
  virtual float Direction() const { return mDirection; }
  // The radius of the body that stops movement; 0 unless a kind sets it.
  virtual float BodyBlockSize() const { return mBodyBlockSize; }
  // The radius of the body that attacks and spells hit; 0 unless set.
  virtual float BodyHitSize() const { return mBodyHitSize; }
  float Z() const noexcept { return mZ; }
  void Z(float value) noexcept { mZ = value; }

  // The area-of-interest group the object is in, or null.
  ObjectAoiStatus* AoiStatus() const noexcept { return mAoiStatus; }
  // Moves the object to group `aoi` (null for none): leaves the current
  // group (its leave event), then joins `aoi` (its enter event). Nothing
  // happens when `aoi` is the current group. When another member of `aoi`
  // has this object's id, the object ends in no group.
  void setAoiStatus(ObjectAoiStatus* aoi);

 protected:
  friend class ObjectAoiStatus;

  CommonLang::TVector2 mPos;
  InstanceZone* mZone;
  CommonLang::Ref<CommonLang::Random> mParentRandom;
  bool mAdded = false;
  uint32_t mID = 0;
  bool mMarkRemoved = false;
  ObjectAoiStatus* mAoiStatus = nullptr;
  float mDirection = 0.0f;
  float mZ = 0.0f;
  float mBodyBlockSize = 0.0f;
  float mBodyHitSize = 0.0f;
};

}  // namespace CommonAI::Zone::Instance
