#pragma once

// HalvoItemProp: the game's extension block of an item template; the game
// keeps nothing there, and its binary form is empty.

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"

namespace HalvoCommon {

class HalvoItemProp : public CommonLang::Object, public CommonAI::Zone::IItemProperties {
  CL_REFLECT(HalvoItemProp)
  HalvoItemProp() = default;

  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream&) override {}
  void ReadExternal(CommonLang::IInputStream&) override {}
};

}  // namespace HalvoCommon
