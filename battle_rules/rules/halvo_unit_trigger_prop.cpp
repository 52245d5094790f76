/*
 * Registers the trigger extension record for reflection and gives it copying, a display text and a
 * binary form of two integers.
 */
#include "battle_rules/rules/halvo_unit_trigger_prop.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace HalvoCommon {

CL_TYPE(HalvoUnitTriggerProp, "HalvoCommon.HalvoUnitTriggerProp",
        CommonAI::Zone::IUnitTriggerProperties, CommonLang::ICloneable,
        CommonLang::IExternalizable) {
  // Id 0: the registry assigns one by the record's place among those
  // without a fixed id.
  t.Attr<CommonLang::MessageTypeAttribute>(0);
  CL_FIELDS(t, FromSkillID, FromBuffID);
}

CommonLang::Ref<CommonLang::Object> HalvoUnitTriggerProp::Clone() const {
  return CommonLang::New<HalvoUnitTriggerProp>(*this);
}

CommonLang::Str HalvoUnitTriggerProp::ToString() const {
  return "Halvo 单位触发器扩展属性";
}

// The order of the two values is the stream format: ReadExternal takes them back in the same
// order, so a new field has to be added to both methods at the same place.
void HalvoUnitTriggerProp::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(FromSkillID);
  output.PutS32(FromBuffID);
}

void HalvoUnitTriggerProp::ReadExternal(CommonLang::IInputStream& input) {
  FromSkillID = input.GetS32();
  FromBuffID = input.GetS32();
}

}  // namespace HalvoCommon
