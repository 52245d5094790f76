/*
 * Registers the region type and its shape enum, computes the region's extent and streams its
 * fields after those of the base class.
 */
#include "zone/editor/region_data.h"

#include <algorithm>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"

namespace CommonAI::Zone::ZoneEditor {

CL_ENUM(RegionData::Shape, "CommonAI.Zone.ZoneEditor.RegionData+Shape", RECTANGLE, ROUND) {}

CL_TYPE(RegionData, "CommonAI.Zone.ZoneEditor.RegionData", SceneObjectData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4301);
  CL_FIELDS(t, RegionType, W, H, Abilities);
  t.Property("IsRound", &RegionData::IsRound);
}

// With W = 10 and H = 30, a round region gives 5 and ignores H, while a rectangle gives 15. That
// is half the longer side, so a circle of this radius does not reach a rectangle's corners.
float RegionData::Radius() const {
  return IsRound() ? W / 2 : std::max(W, H) / 2;
}

void RegionData::WriteExternal(IOutputStream& output) {
  SceneObjectData::WriteExternal(output);
  output.PutS32(static_cast<int32_t>(RegionType));
  output.PutF32(W);
  output.PutF32(H);
  Zone::detail::PutRecordList(output, Abilities);
}

void RegionData::ReadExternal(IInputStream& input) {
  SceneObjectData::ReadExternal(input);
  // Any number is kept, as the data wrote it; only ROUND counts as round.
  RegionType = static_cast<Shape>(input.GetS32());
  W = input.GetF32();
  H = input.GetF32();
  Abilities = Zone::detail::GetAnyRecordList<RegionAbilityData>(input);
}

}  // namespace CommonAI::Zone::ZoneEditor
