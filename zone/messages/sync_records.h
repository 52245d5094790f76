#pragma once

// What a client needs to know about a zone object when it first sees it:
// the object snapshots (SyncUnitInfo, SyncItemInfo, SyncSpellInfo on
// SyncObjectInfo) and
// the small value records of buff, skill and item states and zone variables
// (ClientStruct).
//
// A snapshot leads with one flag byte, which says whether positions are in
// the compact form and which optional fields follow; WriteExternal derives
// the flags of the optional fields from the fields themselves before
// writing, ReadExternal reads the byte first and follows it. A zone object
// keeps one snapshot for its whole life and refreshes it before handing it
// out, so a snapshot in an event is shared with its object.
//
// Threading: plain values, one thread at a time.

#include <cstdint>

#include "base/binding/dyn.h"
#include "base/binding/type_builder.h"
#include "base/containers/hash_map.h"
#include "base/io/externalizable.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/bit_set.h"
#include "zone/messages/unit_events.h"

namespace CommonAI::Zone {

using CommonLang::Dyn;
using CommonLang::IExternalizable;
using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Ref;
using CommonLang::Str;

// Value records that travel without type id inside counted arrays.
class ClientStruct {
 public:
  ClientStruct() = delete;

  struct UnitBuffStatus {
    CL_REFLECT_STATIC(UnitBuffStatus)
    int32_t BuffTemplateID = 0;
    uint32_t SenderID = 0;
    bool IsEquip = false;
    int32_t TotalTime = 0;
    int32_t PassTime = 0;
    uint8_t OverlayLevel = 0;

    // S32, VU32, Bool, VS32, VS32, U8.
    void WriteExternal(IOutputStream& output) const;
    void ReadExternal(IInputStream& input);
  };

  struct UnitSkillStatus {
    CL_REFLECT_STATIC(UnitSkillStatus)
    int32_t SkillTemplateID = 0;
    int32_t PassTime = 0;

    // S32, VS32.
    void WriteExternal(IOutputStream& output) const;
    void ReadExternal(IInputStream& input);
  };

  struct UnitItemStatus {
    CL_REFLECT_STATIC(UnitItemStatus)
    int32_t ItemTemplateID = 0;
    int32_t Count = 0;

    // S32, VS32.
    void WriteExternal(IOutputStream& output) const;
    void ReadExternal(IInputStream& input);
  };

  class ZoneEnvironmentVar : public CommonLang::Object, public IExternalizable {
    CL_REFLECT(ZoneEnvironmentVar)
    Str Key;
    bool SyncToClient = false;
    // A typed value: a number, a text, a record, or none.
    Dyn Value;

    // UTF key, Bool, then the value with its type tag.
    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };
};

// The battle rules' display data of a unit snapshot.
class IUnitVisibleData : public IExternalizable {
  CL_REFLECT_STATIC(IUnitVisibleData)
};

// The part every snapshot shares. Each kind writes its flag byte, then this
// common part (WriteExternal here), then its own fields, and maps the four
// flag properties onto its own bits.
class SyncObjectInfo : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(SyncObjectInfo)
  uint32_t ObjectID = 0;
  int32_t TemplateID = 0;
  float x = 0.0f;
  float y = 0.0f;
  float direction = 0.0f;
  // The battle rules' extra data; owned.
  Ref<IExternalizable> ExtData;

  // ObjectID VU32, TemplateID S32, position and direction in the form
  // IsHalf says, then ExtData as a tagged record iff HasExtData.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

  virtual bool IsHalf() const = 0;
  virtual void IsHalf(bool value) = 0;
  virtual bool HasExtData() const = 0;
  virtual void HasExtData(bool value) = 0;

 protected:
  SyncObjectInfo() = default;
};

class SyncUnitInfo : public SyncObjectInfo {
  CL_REFLECT(SyncUnitInfo)
  // Start with an empty field record and an empty skill map.
  SyncUnitInfo();
  explicit SyncUnitInfo(bool is_half);

  // Bits: 0 IsHalf, 1 HasExtData, 2 HasName, 3 HasPlayerUUID, 4 HasAlias,
  // 5 IsTouchObj, 6 IsTouchMap, 7 IsStaticBlockable. The last three say
  // how the unit collides and travel only in this byte.
  CommonLang::BitSet8 mask;
  uint8_t Force = 0;
  int32_t Level = 0;
  Str Name;
  Str Alias;
  // The owning player's id.
  Str PlayerUUID;
  // The current UnitActionStatus and its sub-state.
  uint8_t status = 0;
  uint8_t sub_status = 0;
  // The synchronised fields (HP, MP, speed ...); owned.
  Ref<UnitFieldChangedEvent> fields;
  // Running buffs; may be null.
  Ref<CommonLang::Array<ClientStruct::UnitBuffStatus>> CurrentBuffStatus;
  // May be null.
  Ref<IUnitVisibleData> VisibleInfo;
  // Skill id to level; memory only, never written.
  Ref<CommonLang::HashMap<int32_t, int32_t>> allSkills;

  bool IsHalf() const override { return mask.Get(kHalf); }
  void IsHalf(bool value) override { mask.Set(kHalf, value); }
  bool HasExtData() const override { return mask.Get(kExtData); }
  void HasExtData(bool value) override { mask.Set(kExtData, value); }
  bool HasName() const { return mask.Get(kName); }
  void HasName(bool value) { mask.Set(kName, value); }
  bool HasPlayerUUID() const { return mask.Get(kPlayerUUID); }
  void HasPlayerUUID(bool value) { mask.Set(kPlayerUUID, value); }
  bool HasAlias() const { return mask.Get(kAlias); }
  void HasAlias(bool value) { mask.Set(kAlias, value); }
  bool IsTouchObj() const { return mask.Get(kTouchObj); }
  void IsTouchObj(bool value) { mask.Set(kTouchObj, value); }
  bool IsTouchMap() const { return mask.Get(kTouchMap); }
  void IsTouchMap(bool value) { mask.Set(kTouchMap, value); }
  bool IsStaticBlockable() const { return mask.Get(kStaticBlockable); }
  void IsStaticBlockable(bool value) { mask.Set(kStaticBlockable, value); }

  // Adds `skillId` at `skillLv` unless the map has it already.
  void AddSkill(int32_t skillId, int32_t skillLv);

  // Sets the name, player id, alias and extension flags from the fields,
  // then writes mask, the common part, Force U8, Level VS32, Name,
  // PlayerUUID and Alias as UTF under their bits, VisibleInfo as a tagged
  // record, CurrentBuffStatus as a counted array, status U8, sub_status U8
  // and the field record's body.
  void WriteExternal(IOutputStream& output) override;
  // Keeps VisibleInfo only when the record read is an IUnitVisibleData.
  void ReadExternal(IInputStream& input) override;

 private:
  static constexpr int kHalf = 0;
  static constexpr int kExtData = 1;
  static constexpr int kName = 2;
  static constexpr int kPlayerUUID = 3;
  static constexpr int kAlias = 4;
  static constexpr int kTouchObj = 5;
  static constexpr int kTouchMap = 6;
  static constexpr int kStaticBlockable = 7;
};

class SyncItemInfo : public SyncObjectInfo {
  CL_REFLECT(SyncItemInfo)
  SyncItemInfo() = default;
  explicit SyncItemInfo(bool is_half) { mask.Set(kHalf, is_half); }

  // Bits: 0 IsHalf, 1 HasName, 3 HasAlias, 4 HasExtData.
  CommonLang::BitSet8 mask;
  uint8_t Force = 0;
  int32_t ItemTotalTimeMS = 0;
  int32_t ItemExpireTimeMS = 0;
  Str Name;
  Str Alias;

  bool IsHalf() const override { return mask.Get(kHalf); }
  void IsHalf(bool value) override { mask.Set(kHalf, value); }
  bool HasName() const { return mask.Get(kName); }
  void HasName(bool value) { mask.Set(kName, value); }
  bool HasAlias() const { return mask.Get(kAlias); }
  void HasAlias(bool value) { mask.Set(kAlias, value); }
  bool HasExtData() const override { return mask.Get(kExtData); }
  void HasExtData(bool value) override { mask.Set(kExtData, value); }

  // Sets the name, alias and extension flags from the fields, then writes
  // mask, the common part, Force U8, ItemExpireTimeMS VS32, ItemTotalTimeMS
  // VS32 (expiry first), and Name and Alias as UTF under their bits.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 private:
  static constexpr int kHalf = 0;
  static constexpr int kName = 1;
  static constexpr int kAlias = 3;
  static constexpr int kExtData = 4;
};

// The speed has a bit of its own (5), so that a changed speed crosses a
// stream without extension data; the rest of the form is unchanged.
class SyncSpellInfo : public SyncObjectInfo {
  CL_REFLECT(SyncSpellInfo)
  SyncSpellInfo() = default;
  explicit SyncSpellInfo(bool is_half) { mask.Set(kHalf, is_half); }

  // Bits: 0 IsHalf, 4 HasExtData, 5 HasSpeed.
  CommonLang::BitSet8 mask;
  uint8_t Force = 0;
  float CurSpeed = 0.0f;

  bool IsHalf() const override { return mask.Get(kHalf); }
  void IsHalf(bool value) override { mask.Set(kHalf, value); }
  bool HasExtData() const override { return mask.Get(kExtData); }
  void HasExtData(bool value) override { mask.Set(kExtData, value); }
  bool HasSpeed() const { return mask.Get(kSpeed); }
  void HasSpeed(bool value) { mask.Set(kSpeed, value); }

  // Sets the extension flag from ExtData, then writes mask, the common
  // part, Force U8 and CurSpeed F32 iff HasSpeed.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 private:
  static constexpr int kHalf = 0;
  static constexpr int kExtData = 4;
  static constexpr int kSpeed = 5;
};

}  // namespace CommonAI::Zone
