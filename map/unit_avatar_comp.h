#pragma once

// UnitAvatarComp: how a unit looks: its unit config id, the skin that id
// maps to (through the config hooks), and the status its view plays.
// The skin hooks must be installed before a non-zero id is written.

#include <cstdint>

#include "base/lang/str.h"
#include "map/unit_comp.h"
#include "map/unit_status_enum.h"

class UnitAvatarComp : public UnitComp {
 public:
  explicit UnitAvatarComp(BaseMapUnit& mapUnit) noexcept : UnitComp(mapUnit) { needUpdate = false; }

  void Init() override {}

  UnitStatusEnum PlayStatus() const noexcept { return playStatus; }
  void SetPlayStatus(UnitStatusEnum value) noexcept { playStatus = value; }
  int32_t UnitCid() const noexcept { return unitCid; }
  // 0 is refused with the notice "SetUnitCid = 0"; the current id changes
  // nothing; another id also takes its skin id and skin name.
  void SetUnitCid(int32_t value);
  int32_t UnitSkinCid() const noexcept { return unitSkinCid; }
  const CommonLang::Str& AvatarFileName() const noexcept { return unitSkinName; }
  const CommonLang::Str& SkinName() const noexcept { return skinName; }
  void SetSkinName(CommonLang::Str value) { skinName = std::move(value); }

 private:
  UnitStatusEnum playStatus = UnitStatusEnum::Idle;
  int32_t unitCid = 0;
  int32_t unitSkinCid = 0;
  CommonLang::Str unitSkinName;
  CommonLang::Str skinName;
};
