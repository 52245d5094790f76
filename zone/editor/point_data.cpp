/*
 * Registers the way point type and streams it: the shared object fields, then the names of the
 * following points, then the abilities.
 */
#include "zone/editor/point_data.h"

#include "base/binding/desc_attributes.h"
#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"

namespace CommonAI::Zone::ZoneEditor {

CL_TYPE(PointData, "CommonAI.Zone.ZoneEditor.PointData", SceneObjectData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4302);
  CL_FIELDS(t, NextNames, Abilities);
  t.Member("NextNames").Attr<CommonLang::NotNullAttribute>();
}

void PointData::WriteExternal(IOutputStream& output) {
  SceneObjectData::WriteExternal(output);
  output.PutUTFList(NextNames);
  Zone::detail::PutRecordList(output, Abilities);
}

void PointData::ReadExternal(IInputStream& input) {
  SceneObjectData::ReadExternal(input);
  // The links are plain names here; reading does not resolve them to PointData objects or check
  // that such points exist.
  NextNames = input.GetUTFList();
  Abilities = Zone::detail::GetAnyRecordList<PointAbilityData>(input);
}

}  // namespace CommonAI::Zone::ZoneEditor
