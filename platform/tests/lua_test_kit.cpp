/*
 * Describes the kit's three probe classes to the binding layer, naming the members scripts can
 * reach.
 */
#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua::Testing {

CL_TYPE(ScriptProbe, "Platform.Lua.Testing.ScriptProbe") {
  CL_FIELDS(t, Count, Force, Rate, Label, Partner);
  t.Property("Level", &ScriptProbe::GetLevel, &ScriptProbe::SetLevel);
  // Serial is given a getter only.
  t.Property("Serial", &ScriptProbe::GetSerial);
  t.Method("Add", &ScriptProbe::Add);
  // Both methods share the script name Add and differ in their argument count.
  t.Method("Add", &ScriptProbe::Add2);
  t.Method("Fail", &ScriptProbe::Fail);
  t.Method("NameOf", &ScriptProbe::NameOf);
  t.Method("Spawn", &ScriptProbe::Spawn);
}

CL_TYPE(ScriptProbeChild, "Platform.Lua.Testing.ScriptProbeChild", ScriptProbe) {
  t.Method("Twice", &ScriptProbeChild::Twice);
}

CL_TYPE(ScriptCallback, "Platform.Lua.Testing.ScriptCallback") {
  t.Method("Invoke", &ScriptCallback::Invoke);
}

}  // namespace Platform::Lua::Testing
