/*
 * Exposes the scene block to reflection, copies it and moves it through a binary stream. The
 * stream carries bare values with no names, count or version, so WriteExternal and ReadExternal
 * must keep the same fields in the same order.
 */
#include "battle_rules/rules/halvo_scene_prop.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

CL_TYPE(HalvoSceneProp, "HalvoCommon.HalvoSceneProp", CommonAI::Zone::ISceneProperties,
        CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0008);
  CL_FIELDS(t, sceneName, randomSeed, UnitWaitToGuardMS, LuaFileName, MapFileName,
            SummonIsValidUnit, KillUnitAddMP, OpenTouchDrag, ShowBorderSideEffect,
            OpenBigSkillFeature);
}

Ref<CommonLang::Object> HalvoSceneProp::Clone() const {
  return CloneHalvoSceneProp();
}

// Goes through the implicit copy constructor, which is enough while the fields are strings and
// plain values; a Ref field added later would be shared by both copies.
Ref<HalvoSceneProp> HalvoSceneProp::CloneHalvoSceneProp() const {
  return New<HalvoSceneProp>(*this);
}

CommonLang::Str HalvoSceneProp::ToString() const {
  return "Halvo 场景扩展属性";
}

void HalvoSceneProp::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutUTF(sceneName);
  output.PutS32(randomSeed);
  output.PutS32(KillUnitAddMP);
  output.PutS32(UnitWaitToGuardMS);
  output.PutUTF(LuaFileName);
  output.PutUTF(MapFileName);
  output.PutBool(SummonIsValidUnit);
  output.PutBool(OpenTouchDrag);
  output.PutBool(ShowBorderSideEffect);
  output.PutBool(OpenBigSkillFeature);
}

// Swapping two neighbours of one type, such as randomSeed and KillUnitAddMP, would still read
// without error but exchange their values.
void HalvoSceneProp::ReadExternal(CommonLang::IInputStream& input) {
  sceneName = input.GetUTF();
  randomSeed = input.GetS32();
  KillUnitAddMP = input.GetS32();
  UnitWaitToGuardMS = input.GetS32();
  LuaFileName = input.GetUTF();
  MapFileName = input.GetUTF();
  SummonIsValidUnit = input.GetBool();
  OpenTouchDrag = input.GetBool();
  ShowBorderSideEffect = input.GetBool();
  OpenBigSkillFeature = input.GetBool();
}

}  // namespace HalvoCommon
