/*
 * Registers the area record for reflection, gives its radius and moves it to and from the binary
 * stream. The calls pass no field names, so ReadExternal has to repeat the order and widths of
 * WriteExternal exactly.
 */
#include "zone/editor/area_data.h"

#include <algorithm>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone::ZoneEditor {

CL_TYPE(AreaData, "CommonAI.Zone.ZoneEditor.AreaData", SceneObjectData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4306);
  CL_FIELDS(t, Force, DisplayName, W, H, Abilities);
  // The field is named by a string, so renaming DisplayName means changing this too.
  t.Member("DisplayName").Attr<LocalizationTextAttribute>();
}

// W 10 and H 4 give 5, which falls short of the corners.
float AreaData::Radius() const {
  return std::max(W, H) / 2;
}

void AreaData::WriteExternal(IOutputStream& output) {
  SceneObjectData::WriteExternal(output);
  output.PutU8(Force);
  output.PutUTF(DisplayName);
  output.PutF32(W);
  output.PutF32(H);
  Zone::detail::PutRecordList(output, Abilities);
}

void AreaData::ReadExternal(IInputStream& input) {
  SceneObjectData::ReadExternal(input);
  Force = input.GetU8();
  DisplayName = input.GetUTF();
  W = input.GetF32();
  H = input.GetF32();
  Abilities = Zone::detail::GetAnyRecordList<AreaAbilityData>(input);
}

}  // namespace CommonAI::Zone::ZoneEditor
