/*
 * Describes two record types to the reflection layer and gives each its binary form. A unit's
 * writer passes its skills to the stream as nested objects. Each reader must take fields in the
 * order and with the types its writer put them, as the methods write no field names that could
 * realign a mismatch.
 */
#include "app/demo/demo_records.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace tolvane::demo {

CL_TYPE(DemoSkill, "Tolvane.Demo.DemoSkill", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x7002);
  CL_FIELDS(t, ID, Name, CoolDownMS, Damage);
}

CL_TYPE(DemoUnit, "Tolvane.Demo.DemoUnit", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x7001);
  CL_FIELDS(t, ID, Name, MoveSpeedSEC, Tags, Skills);
}

void DemoSkill::WriteExternal(IOutputStream& output) {
  output.PutS32(ID);
  output.PutUTF(Name);
  output.PutS32(CoolDownMS);
  output.PutF32(Damage);
}

void DemoSkill::ReadExternal(IInputStream& input) {
  ID = input.GetS32();
  Name = input.GetUTF();
  CoolDownMS = input.GetS32();
  Damage = input.GetF32();
}

void DemoUnit::WriteExternal(IOutputStream& output) {
  output.PutS32(ID);
  output.PutUTF(Name);
  output.PutF32(MoveSpeedSEC);
  output.PutUTFList(Tags);
  // The lambda writes one element, and GetListAny in ReadExternal is its counterpart, so change
  // both together.
  output.PutList(Skills, [&](const Ref<DemoSkill>& skill) { output.PutExt(skill); });
}

void DemoUnit::ReadExternal(IInputStream& input) {
  ID = input.GetS32();
  Name = input.GetUTF();
  MoveSpeedSEC = input.GetF32();
  Tags = input.GetUTFList();
  Skills = input.GetListAny<DemoSkill>();
}

void RegisterDemoTypes(TypeRegistry& registry) { registry.AddModule("Tolvane.Demo").Add<DemoSkill, DemoUnit>(); }

}  // namespace tolvane::demo
