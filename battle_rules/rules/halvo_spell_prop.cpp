/*
 * Gives a spell template its two effect offsets: registers them as reflected fields under a
 * message type id, copies them by value on Clone and streams them as plain 32-bit floats.
 */
#include "battle_rules/rules/halvo_spell_prop.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace HalvoCommon {

CL_TYPE(HalvoSpellProp, "HalvoCommon.HalvoSpellProp", CommonAI::Zone::ISpellProperties,
        CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0006);
  CL_FIELDS(t, HeightOffset, WidthOffset);
}

CommonLang::Ref<CommonLang::Object> HalvoSpellProp::Clone() const {
  return CommonLang::New<HalvoSpellProp>(*this);
}

CommonLang::Str HalvoSpellProp::ToString() const {
  return "Zid 法术扩展属性";
}

void HalvoSpellProp::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutF32(HeightOffset);
  output.PutF32(WidthOffset);
}

// Reads in the order WriteExternal writes, height first; swapping one side alone would exchange
// the offsets unnoticed.
void HalvoSpellProp::ReadExternal(CommonLang::IInputStream& input) {
  HeightOffset = input.GetF32();
  WidthOffset = input.GetF32();
}

}  // namespace HalvoCommon
