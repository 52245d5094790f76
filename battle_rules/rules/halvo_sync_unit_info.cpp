/*
 * Registers a unit's visible record for reflection and messaging, and streams its slot, kind flags
 * and growth values as one flat sequence with no field tags.
 */
#include "battle_rules/rules/halvo_sync_unit_info.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace HalvoCommon {

CL_TYPE(HalvoSyncUnitInfo, "HalvoCommon.HalvoSyncUnitInfo", CommonAI::Zone::IUnitVisibleData,
        CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xC0004);
  CL_FIELDS(t, index, IsSummon, IsPet, IsTrigger, Level, Quality, StarLevel);
}

void HalvoSyncUnitInfo::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(index);
  output.PutBool(IsSummon);
  output.PutBool(IsPet);
  output.PutBool(IsTrigger);
  output.PutVS32(Level);
  output.PutVS32(Quality);
  output.PutVS32(StarLevel);
}

// Each read must mirror its write in place and width: taking the fixed 32-bit index as a var-int
// would shift the flags and levels after it.
void HalvoSyncUnitInfo::ReadExternal(CommonLang::IInputStream& input) {
  index = input.GetS32();
  IsSummon = input.GetBool();
  IsPet = input.GetBool();
  IsTrigger = input.GetBool();
  Level = input.GetVS32();
  Quality = input.GetVS32();
  StarLevel = input.GetVS32();
}

}  // namespace HalvoCommon
