/*
 * Builds, copies and serializes the game block that an attack carries in its Properties.
 * CreateAttackSource wraps a new block in an attack for a given skill, and Of goes the other way,
 * recovering the block from an attack source. The stream holds bare values without field tags, so
 * WriteExternal and ReadExternal have to change together.
 */
#include "battle_rules/rules/halvo_attack_prop.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/attack_prop.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/formula/attack_source.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

CL_TYPE(HalvoAttackProp, "HalvoCommon.HalvoAttackProp", CommonAI::Zone::IAttackProperties,
        CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0002);
  CL_FIELDS(t, FromSkill, FuncName, IsDamage, AttackType, IsDotDam);
}

const HalvoAttackProp* HalvoAttackProp::Of(const CommonAI::Zone::Formula::AttackSource* source) {
  if (source == nullptr || source->Attack == nullptr) return nullptr;
  // The cast yields null both for an attack without properties and for properties of another kind,
  // so one null test covers both.
  return dynamic_cast<const HalvoAttackProp*>(source->Attack->Properties.get());
}

// FuncName "Hit" with FromSkill 1001 gives "Hit_1001". An empty FuncName would give "_1001", a
// case that IsNoLua reports.
Str HalvoAttackProp::RealFunName() const {
  std::string name(FuncName.view());
  name += '_';
  name += std::to_string(FromSkill);
  return name;
}

Ref<CommonAI::Zone::Formula::AttackSource> HalvoAttackProp::CreateAttackSource(
    CommonAI::Zone::TemplateManager& templates, int32_t skillId, bool isDamage,
    HalvoAttackType attackType, int32_t attackMark) {
  const auto skill = templates.getSkill(skillId);
  if (skill == nullptr) return nullptr;
  // FuncName keeps its empty default, so IsNoLua holds for the new block whatever the skill id.
  auto prop = New<HalvoAttackProp>();
  prop->FromSkill = skillId;
  prop->AttackType = attackType;
  prop->IsDamage = isDamage;
  prop->IsDotDam = true;
  auto attack = New<CommonAI::Zone::AttackProp>();
  attack->Properties = prop;
  attack->Attack = attackMark;
  return CommonAI::Zone::Formula::AttackSource::Get(skill->CloneSkillTemplate(), attack);
}

Ref<CommonLang::Object> HalvoAttackProp::Clone() const {
  return CloneHalvoAttackProp();
}

Ref<HalvoAttackProp> HalvoAttackProp::CloneHalvoAttackProp() const {
  return New<HalvoAttackProp>(*this);
}

Str HalvoAttackProp::ToString() const {
  return "Halvo 攻击扩展属性";
}

void HalvoAttackProp::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(FromSkill);
  output.PutUTF(FuncName);
  output.PutBool(IsDamage);
  output.PutU8(static_cast<uint8_t>(AttackType));
  output.PutBool(IsDotDam);
}

// Reads in the exact order of WriteExternal. AttackType travels as one byte, so its values must
// stay within 0 to 255.
void HalvoAttackProp::ReadExternal(CommonLang::IInputStream& input) {
  FromSkill = input.GetS32();
  FuncName = input.GetUTF();
  IsDamage = input.GetBool();
  AttackType = static_cast<HalvoAttackType>(input.GetU8());
  IsDotDam = input.GetBool();
}

}  // namespace HalvoCommon
