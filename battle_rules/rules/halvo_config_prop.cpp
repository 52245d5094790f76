/*
 * Registers the fields of the battle constants for reflection and gives each new object its own
 * dodge tables.
 */
#include "battle_rules/rules/halvo_config_prop.h"

namespace HalvoCommon {

CL_TYPE(HalvoConfigProp, "HalvoCommon.HalvoConfigProp", CommonAI::Zone::ICommonConfig) {
  CL_FIELDS(t, Version, IsUseLua, MinDamRate, MaxDamRate, BaseCritEffect, MinCritEffect,
            MaxCritEffect, MinCurerEffect, MaxCurerEffect, MinCuredEffect, MaxCuredEffect,
            MinBuffTimeEffect, MaxBuffTimeEffect, MinBlockPer, MaxOffsetX, MaxOffsetY, MinDis,
            KillAddMP, GotoNextSpeed, DodgeSide, DodgeRate);
}

// Three bounds split the range into four intervals, so DodgeRate holds one more entry than
// DodgeSide; change the two together.
HalvoConfigProp::HalvoConfigProp()
    : DodgeSide(CommonLang::New<CommonLang::Array<int32_t>>(
          std::initializer_list<int32_t>{200000, 500000, 1500000})),
      DodgeRate(CommonLang::New<CommonLang::Array<int32_t>>(
          std::initializer_list<int32_t>{200, 100, 10, 5})) {}

}  // namespace HalvoCommon
