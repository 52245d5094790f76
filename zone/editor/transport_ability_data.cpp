/*
 * Describes two region transports to the type system, gives each a one-line label and moves their
 * fields to and from the binary stream. Each write has a matching read that takes the values in
 * the same order after the AbilityData part. The stream holds no field names, so a field added or
 * moved on one side must change on the other too.
 */
#include "zone/editor/transport_ability_data.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/scene_object_data.h"

namespace CommonAI::Zone::ZoneEditor {

CL_TYPE(UnitTransportAbilityData, "CommonAI.Zone.ZoneEditor.UnitTransportAbilityData",
        RegionAbilityData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4404);
  CL_FIELDS(t, NextPosition, AcceptUnitType, AcceptUnitTypeForAll, AcceptForce, AcceptForceForAll,
            TransportEffect);
  // Marks the string as the name of a scene object; any kind derived from SceneObjectData fits the
  // type given here.
  t.Member("NextPosition").Attr<SceneObjectIDAttribute>(&SceneObjectData::StaticType());
}

CL_TYPE(SceneTransportAbilityData, "CommonAI.Zone.ZoneEditor.SceneTransportAbilityData",
        RegionAbilityData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4405);
  CL_FIELDS(t, NextSceneID, NextScenePosition, TransportEffect);
  // Ties the number to SceneData templates. NextScenePosition gets no such mark.
  t.Member("NextSceneID").Attr<TemplateIDAttribute>(&SceneData::StaticType());
}

Str UnitTransportAbilityData::ToString() const {
  return Str("传送到->") + NextPosition;
}

void UnitTransportAbilityData::WriteExternal(IOutputStream& output) {
  AbilityData::WriteExternal(output);
  output.PutUTF(NextPosition);
  // The unit type travels as one byte, so its values must stay within 0 to 255 to survive the
  // round trip.
  output.PutU8(static_cast<uint8_t>(AcceptUnitType));
  output.PutBool(AcceptUnitTypeForAll);
  output.PutU8(AcceptForce);
  output.PutBool(AcceptForceForAll);
  output.PutExt(TransportEffect);
}

void UnitTransportAbilityData::ReadExternal(IInputStream& input) {
  AbilityData::ReadExternal(input);
  NextPosition = input.GetUTF();
  // A byte that names no unit type is kept as read.
  AcceptUnitType = static_cast<UnitInfo::UnitType>(input.GetU8());
  AcceptUnitTypeForAll = input.GetBool();
  AcceptForce = input.GetU8();
  AcceptForceForAll = input.GetBool();
  TransportEffect = input.GetExt<LaunchEffect>();
}

Str SceneTransportAbilityData::ToString() const {
  // Scene 7 with position "A" reads "传送到->场景:7位置:A".
  return Str("传送到->场景:" + std::to_string(NextSceneID) + "位置:") + NextScenePosition;
}

void SceneTransportAbilityData::WriteExternal(IOutputStream& output) {
  AbilityData::WriteExternal(output);
  output.PutS32(NextSceneID);
  output.PutUTF(NextScenePosition);
  output.PutExt(TransportEffect);
}

void SceneTransportAbilityData::ReadExternal(IInputStream& input) {
  // The base part must be read first, since it stands before NextSceneID in the stream.
  AbilityData::ReadExternal(input);
  NextSceneID = input.GetS32();
  NextScenePosition = input.GetUTF();
  TransportEffect = input.GetExt<LaunchEffect>();
}

}  // namespace CommonAI::Zone::ZoneEditor
