/*
 * Registers the unit spawner and its candidate entries, builds their labels and streams them.
 * Candidates come in two lists, one of full entries with level and chance and one of bare template
 * ids, and both are written. The wave settings pass through the helper shared with the item
 * spawner; the path, direction, effect and formation fields follow it.
 */
#include "zone/editor/spawn_unit_ability_data.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/point_data.h"
#include "zone/editor/spawn_wave_internal.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::IExternalizable;

CL_TYPE(SpawnUnitAbilityData::SpawnUnit, "CommonAI.Zone.ZoneEditor.SpawnUnitAbilityData+SpawnUnit",
        IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4403);
  CL_FIELDS(t, UnitTemplateID, UnitLevel, Percent);
  t.Member("UnitTemplateID").Attr<TemplateIDAttribute>(&UnitInfo::StaticType());
  t.Member("UnitLevel").Attr<TemplateLevelAttribute>();
}

CL_TYPE(SpawnUnitAbilityData, "CommonAI.Zone.ZoneEditor.SpawnUnitAbilityData", RegionAbilityData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4402);
  // This order is not the binary order: ResetOnWithoutAlive stands in the middle here but is
  // written last, and UnitLevel comes after both lists in either form. Moving a name here does not
  // move it in the stream.
  CL_FIELDS(t, UnitTemplates, UnitTemplatesID, UnitLevel, StartTimeDelayMS, IntervalMS, OnceCount,
            TotalLimit, AliveLimit, WithoutAlive, Force, UnitTag, UnitName, ResetOnWithoutAlive,
            StartPointName, StartPathHoldMinTimeMS, StartPathHoldMaxTimeMS, StartDirection,
            SpawnEffect, TFormation);
  t.Member("UnitTemplatesID").Attr<TemplatesIDAttribute>(&UnitInfo::StaticType());
  t.Member("UnitLevel").Attr<TemplateLevelAttribute>();
  // StartPointName refers to a way point by name, so the attribute carries the PointData type, not
  // a template type.
  t.Member("StartPointName").Attr<SceneObjectIDAttribute>(&PointData::StaticType());
}

Str SpawnUnitAbilityData::SpawnUnit::ToString() const {
  return Str(std::to_string(UnitTemplateID));
}

void SpawnUnitAbilityData::SpawnUnit::WriteExternal(IOutputStream& output) {
  output.PutS32(UnitTemplateID);
  output.PutS32(UnitLevel);
  output.PutF32(Percent);
}

void SpawnUnitAbilityData::SpawnUnit::ReadExternal(IInputStream& input) {
  UnitTemplateID = input.GetS32();
  UnitLevel = input.GetS32();
  Percent = input.GetF32();
}

Str SpawnUnitAbilityData::ToString() const {
  // Both lists are added up without comparing ids: two bare ids and three entries give 5, and a
  // unit named in both counts twice. A null list adds 0.
  const int32_t kinds = (UnitTemplatesID != nullptr ? UnitTemplatesID->Count() : 0) +
                        (UnitTemplates != nullptr ? UnitTemplates->Count() : 0);
  return Str("怪物刷新点: " + std::to_string(kinds) + "种类型");
}

void SpawnUnitAbilityData::WriteExternal(IOutputStream& output) {
  AbilityData::WriteExternal(output);
  Zone::detail::PutRecordList(output, UnitTemplates);
  // The ids are plain numbers, not records, so each goes out as a bare s32 with no type id in
  // front. The reader's lambda must match this.
  output.PutList(UnitTemplatesID, [&output](const int32_t& id) { output.PutS32(id); });
  output.PutS32(UnitLevel);
  detail::PutSpawnWave(output, *this);
  output.PutUTF(StartPointName);
  output.PutS32(StartPathHoldMinTimeMS);
  output.PutS32(StartPathHoldMaxTimeMS);
  output.PutF32(StartDirection);
  output.PutExt(SpawnEffect);
  output.PutExt(TFormation);
  output.PutBool(ResetOnWithoutAlive);
}

void SpawnUnitAbilityData::ReadExternal(IInputStream& input) {
  AbilityData::ReadExternal(input);
  UnitTemplates = Zone::detail::GetRecordList<SpawnUnit>(input);
  UnitTemplatesID = input.GetList<int32_t>([&input] { return input.GetS32(); });
  UnitLevel = input.GetS32();
  // The wave block sits between UnitLevel and StartPointName, and the helper must consume just
  // what PutSpawnWave wrote, or every later field would be misread.
  detail::GetSpawnWave(input, *this);
  StartPointName = input.GetUTF();
  StartPathHoldMinTimeMS = input.GetS32();
  StartPathHoldMaxTimeMS = input.GetS32();
  StartDirection = input.GetF32();
  SpawnEffect = input.GetExt<LaunchEffect>();
  TFormation = input.GetExt<TeamFormation>();
  // The flag is the last value in the record, so it has to be read after both nested records,
  // SpawnEffect and TFormation.
  ResetOnWithoutAlive = input.GetBool();
}

}  // namespace CommonAI::Zone::ZoneEditor
