/*
 * Registers the empty item extension block under its message type and supplies its copy and its
 * text.
 */
#include "battle_rules/rules/halvo_item_prop.h"

#include "base/binding/message_type_attribute.h"

namespace HalvoCommon {

CL_TYPE(HalvoItemProp, "HalvoCommon.HalvoItemProp", CommonAI::Zone::IItemProperties,
        CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0004);
}

// There are no fields to copy, so a fresh object is already a full clone.
CommonLang::Ref<CommonLang::Object> HalvoItemProp::Clone() const {
  return CommonLang::New<HalvoItemProp>();
}

CommonLang::Str HalvoItemProp::ToString() const {
  return "Zid 道具扩展属性";
}

}  // namespace HalvoCommon
