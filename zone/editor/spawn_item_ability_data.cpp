/*
 * Registers the item spawner and its candidate entries, builds their labels and streams them. The
 * spawner writes its candidates as a record list, which brings in SpawnItem's own methods, then
 * hands the wave settings to a shared helper and ends with the effect and direction.
 */
#include "zone/editor/spawn_item_ability_data.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/item_template.h"
#include "zone/data/record_io_internal.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/spawn_wave_internal.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::IExternalizable;

CL_TYPE(SpawnItemAbilityData::SpawnItem, "CommonAI.Zone.ZoneEditor.SpawnItemAbilityData+SpawnItem",
        IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4407);
  CL_FIELDS(t, ItemTemplateID, Percent);
  t.Member("ItemTemplateID").Attr<TemplateIDAttribute>(&ItemTemplate::StaticType());
}

CL_TYPE(SpawnItemAbilityData, "CommonAI.Zone.ZoneEditor.SpawnItemAbilityData", RegionAbilityData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4406);
  CL_FIELDS(t, ItemTemplates, StartTimeDelayMS, IntervalMS, OnceCount, TotalLimit, AliveLimit,
            WithoutAlive, Force, UnitTag, UnitName, SpawnEffect, StartDirection);
}

Str SpawnItemAbilityData::SpawnItem::ToString() const {
  return Str(std::to_string(ItemTemplateID));
}

void SpawnItemAbilityData::SpawnItem::WriteExternal(IOutputStream& output) {
  output.PutS32(ItemTemplateID);
  output.PutF32(Percent);
}

void SpawnItemAbilityData::SpawnItem::ReadExternal(IInputStream& input) {
  ItemTemplateID = input.GetS32();
  Percent = input.GetF32();
}

Str SpawnItemAbilityData::ToString() const {
  // This counts list entries, not distinct ids: three entries give "物品刷新点: 3种类型" even if two name
  // the same item. A null list counts as 0.
  const int32_t kinds = ItemTemplates != nullptr ? ItemTemplates->Count() : 0;
  return Str("物品刷新点: " + std::to_string(kinds) + "种类型");
}

void SpawnItemAbilityData::WriteExternal(IOutputStream& output) {
  AbilityData::WriteExternal(output);
  Zone::detail::PutRecordList(output, ItemTemplates);
  // The helper takes the whole record and covers the fields from the start delay to the names, so
  // a change to its layout also affects the unit spawner, which calls it too.
  detail::PutSpawnWave(output, *this);
  output.PutExt(SpawnEffect);
  output.PutF32(StartDirection);
}

void SpawnItemAbilityData::ReadExternal(IInputStream& input) {
  AbilityData::ReadExternal(input);
  // Candidates are read as SpawnItem directly, since the list holds one fixed class, unlike the
  // ability lists.
  ItemTemplates = Zone::detail::GetRecordList<SpawnItem>(input);
  detail::GetSpawnWave(input, *this);
  SpawnEffect = input.GetExt<LaunchEffect>();
  StartDirection = input.GetF32();
}

}  // namespace CommonAI::Zone::ZoneEditor
