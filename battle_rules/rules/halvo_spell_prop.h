#pragma once

// HalvoSpellProp: the game's extension block of a spell template: the
// offsets of its effect, in metres.

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"

namespace HalvoCommon {

class HalvoSpellProp : public CommonLang::Object, public CommonAI::Zone::ISpellProperties {
  CL_REFLECT(HalvoSpellProp)
  HalvoSpellProp() = default;

  float HeightOffset = 0;
  float WidthOffset = 0;

  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
