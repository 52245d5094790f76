#pragma once

// InstanceSpell: the zone object of one spell (a projectile, an area, an
// aura, a chain link). It keeps its template, the launch record that made
// it, the unit that owns its attacks, the object it was sent from, and the
// chain bookkeeping shared by every spell of one chain.
//
// The launcher and the sender are back links into the same zone.
// Threading: the spell belongs to the thread that steps its zone.

#include <cstdint>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "zone/instance/instance_zone_object.h"

namespace CommonAI::Zone {
class SpellTemplate;
class LaunchSpell;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

// SpellChainLevelInfo: one chain of spells (a spell jumping from target to
// target): the current link's spell id, the jumps left, and every unit the
// chain has hit, by object id.
class SpellChainLevelInfo : public CommonLang::Object {
 public:
  SpellChainLevelInfo(int32_t spellID, int32_t chainLevel);

  // The jumps left; may be below 0.
  int32_t Level() const noexcept { return mChainLevel; }
  // The unit hit last; null before the first hit.
  const CommonLang::Ref<InstanceUnit>& LastTarget() const noexcept { return mLastTarget; }

  // Records a hit on `unit` under its object id (replacing an entry of the
  // same id) and makes it the last target.
  // REQUIRES: `unit` is held by a Ref.
  void AddTarget(InstanceUnit& unit);
  // Whether the chain has hit a unit of `unit`'s object id.
  bool ContainsTarget(const InstanceUnit& unit) const;
  // Asks whether the chain may launch spell `spellID`: the same spell as
  // the current link answers whether jumps were left and uses one up (the
  // count may go below 0); another spell becomes the current link and is
  // allowed.
  bool TryLaunch(int32_t spellID);

 private:
  int32_t mSpellID;
  int32_t mChainLevel;
  CommonLang::Ref<CommonLang::HashMap<uint32_t, CommonLang::Ref<InstanceUnit>>> mChainList;
  CommonLang::Ref<InstanceUnit> mLastTarget;
};

class InstanceSpell : public InstanceZoneObject {
 public:
  InstanceSpell(InstanceZone& zone, CommonLang::Ref<SpellTemplate> data,
                CommonLang::Ref<LaunchSpell> launch, InstanceUnit* launcher,
                InstanceZoneObject* sender);
  ~InstanceSpell() override = default;

  const CommonLang::Ref<SpellTemplate>& Info() const noexcept { return mInfo; }
  const CommonLang::Ref<LaunchSpell>& LaunchData() const noexcept { return mLaunchData; }
  InstanceUnit* Launcher() const noexcept { return mLauncherUnit; }
  InstanceZoneObject* Sender() const noexcept { return mSender; }
  // The chain this spell belongs to; null outside a chain.
  const CommonLang::Ref<SpellChainLevelInfo>& ChainInfo() const noexcept { return mChainInfo; }
  void setChainInfo(CommonLang::Ref<SpellChainLevelInfo> chain) { mChainInfo = std::move(chain); }

  // What the kind answers until its template's rules land: it collides
  // with nothing, has no body or weight, is seen by clients and
  // synchronises its position; no snapshot.
  bool IntersectMap() const override { return false; }
  bool IntersectObj() const override { return false; }
  bool Moveable() const override { return false; }
  float BodyBlockSize() const override { return 0.0f; }
  float BodyHitSize() const override { return 0.0f; }
  float BodyHeight() const override { return 0.0f; }
  bool ClientVisible() const override { return true; }
  float Weight() const override { return 0.0f; }
  bool SyncPos() const override { return true; }
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool) override { return nullptr; }
  using InstanceZoneObject::onAdded;
  using InstanceZoneObject::onRemoved;
  using InstanceZoneObject::onUpdate;

 protected:
  // The kind's hooks do nothing yet.
  void onUpdate() override {}
  void onAdded() override {}
  void onRemoved() override {}

  CommonLang::Ref<SpellTemplate> mInfo;
  CommonLang::Ref<LaunchSpell> mLaunchData;
  InstanceUnit* mLauncherUnit;
  InstanceZoneObject* mSender;
  CommonLang::Ref<SpellChainLevelInfo> mChainInfo;
};

}  // namespace CommonAI::Zone::Instance
