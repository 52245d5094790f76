#pragma once

// HalvoUnitTriggerProp: the game's extension block of a unit trigger: the
// skill or buff it comes from. It has no fixed type id; the registry
// numbers it with the other records that have none.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"

namespace HalvoCommon {

class HalvoUnitTriggerProp : public CommonLang::Object,
                             public CommonAI::Zone::IUnitTriggerProperties {
  CL_REFLECT(HalvoUnitTriggerProp)
  HalvoUnitTriggerProp() = default;

  int32_t FromSkillID = 0;
  int32_t FromBuffID = 0;

  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
