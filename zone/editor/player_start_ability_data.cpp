/*
 * Describes the player start record to reflection, builds its label and streams it. The base part
 * comes first, then three s32 values in the same order on both sides.
 */
#include "zone/editor/player_start_ability_data.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone::ZoneEditor {

CL_TYPE(PlayerStartAbilityData, "CommonAI.Zone.ZoneEditor.PlayerStartAbilityData",
        RegionAbilityData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4401);
  CL_FIELDS(t, START_Force, TestActorTemplateID, TestActorLevel);
  t.Member("TestActorTemplateID").Attr<TemplateIDAttribute>(&UnitInfo::StaticType());
  t.Member("TestActorLevel").Attr<TemplateLevelAttribute>();
}

Str PlayerStartAbilityData::ToString() const {
  // A START_Force of 2 gives "玩家出生点: 2".
  return Str("玩家出生点: " + std::to_string(START_Force));
}

void PlayerStartAbilityData::WriteExternal(IOutputStream& output) {
  // This goes straight to AbilityData, as ReadExternal does; if the two named different bases, the
  // reader could take START_Force from the wrong offset.
  AbilityData::WriteExternal(output);
  output.PutS32(START_Force);
  output.PutS32(TestActorTemplateID);
  output.PutS32(TestActorLevel);
}

void PlayerStartAbilityData::ReadExternal(IInputStream& input) {
  AbilityData::ReadExternal(input);
  START_Force = input.GetS32();
  TestActorTemplateID = input.GetS32();
  TestActorLevel = input.GetS32();
}

}  // namespace CommonAI::Zone::ZoneEditor
