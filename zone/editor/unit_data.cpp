/*
 * Registers the placed unit with the type system and streams it in binary form. The
 * SceneObjectData part comes first, then the unit's own fields, with the ability list last. Values
 * are identified by position alone, so both methods must keep the same order.
 */
#include "zone/editor/unit_data.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/point_data.h"

namespace CommonAI::Zone::ZoneEditor {

CL_TYPE(UnitData, "CommonAI.Zone.ZoneEditor.UnitData", SceneObjectData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4304);
  CL_FIELDS(t, UnitTemplateID, UnitLevel, Force, Direction, Scale, UnitTag, StartPointName,
            Abilities);
  t.Member("UnitTemplateID").Attr<TemplateIDAttribute>(&UnitInfo::StaticType());
  t.Member("UnitLevel").Attr<TemplateLevelAttribute>();
  // The start point must name a PointData object, a narrower choice than scene objects in general.
  t.Member("StartPointName").Attr<SceneObjectIDAttribute>(&PointData::StaticType());
}

void UnitData::WriteExternal(IOutputStream& output) {
  SceneObjectData::WriteExternal(output);
  output.PutS32(UnitTemplateID);
  output.PutS32(UnitLevel);
  output.PutU8(Force);
  output.PutF32(Direction);
  output.PutF32(Scale);
  output.PutUTF(UnitTag);
  output.PutUTF(StartPointName);
  Zone::detail::PutRecordList(output, Abilities);
}

void UnitData::ReadExternal(IInputStream& input) {
  SceneObjectData::ReadExternal(input);
  UnitTemplateID = input.GetS32();
  UnitLevel = input.GetS32();
  Force = input.GetU8();
  Direction = input.GetF32();
  Scale = input.GetF32();
  UnitTag = input.GetUTF();
  StartPointName = input.GetUTF();
  // Replaces the list the object was created with, so abilities added before the read do not
  // remain.
  Abilities = Zone::detail::GetAnyRecordList<UnitAbilityData>(input);
}

}  // namespace CommonAI::Zone::ZoneEditor
