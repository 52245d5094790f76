/*
 * Holds the settings for picking a target and answers which group the chosen way of picking
 * belongs to. The predicates sort TarType into overlapping groups, apart from one that looks at
 * ScenePosType. A record that nests a selection can get it from CreateNested, which prefers the
 * installed game factory, and fill it through ReadExternal.
 */
#include "battle_rules/rules/halvo_target_select_prop.h"

#include <memory>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "zone/data/template_manager.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

CL_TYPE(HalvoTargetSelectProp, "HalvoCommon.HalvoTargetSelectProp",
        CommonAI::Zone::ITargetProperties, CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0009);
  CL_FIELDS(t, TarCamp, TarType, CanRepeated, ScenePosX, ScenePosY, Radio, fromFormateIndex,
            BindUnitId, AbsolutelyFormateUnit, OnlyHeroFormateOrder, ScenePosType,
            ScenePosSelectFormateIndex, CheckBuffUnitHas, CheckBuffTemplateId);
}

// FormationIndexFromIndex is not in this group, though it also works from a slot;
// IsFromFormateIndex answers for it.
bool HalvoTargetSelectProp::IsFromFormateOrder() const noexcept {
  return TarType == TargetType::FormationIndexAsc || TarType == TargetType::FormationIndexDes ||
         TarType == TargetType::FormationIndexRandom;
}

bool HalvoTargetSelectProp::IsScenePos() const noexcept {
  return TarType == TargetType::ScenePos || IsFromFormateOrder();
}

// Not the same set as IsScenePos: FormationIndexAsc passes there and fails here,
// FormationIndexFromIndex the other way round, while ScenePos and FormationIndexRandom pass both.
bool HalvoTargetSelectProp::IsTypeScenePos() const noexcept {
  return TarType == TargetType::ScenePos || TarType == TargetType::FormationIndexFromIndex ||
         TarType == TargetType::FormationIndexRandom || IsUnitMoveType();
}

bool HalvoTargetSelectProp::IsUnitMoveType() const noexcept {
  return TarType == TargetType::RandomScenePos || TarType == TargetType::RandomBorderSide;
}

// Looks at ScenePosType alone, so the answer can be true even when TarType asks for no scene
// position.
bool HalvoTargetSelectProp::IsTypeScenePosFormateIndex() const noexcept {
  return ScenePosType == HalvoCommon::ScenePosType::OurFormateIndex ||
         ScenePosType == HalvoCommon::ScenePosType::EnemyFormateIndex;
}

Ref<CommonLang::Object> HalvoTargetSelectProp::Clone() const {
  return CloneHalvoTargetSelectProp();
}

// The fields are plain values, so changing the clone leaves the source as it was.
Ref<HalvoTargetSelectProp> HalvoTargetSelectProp::CloneHalvoTargetSelectProp() const {
  return New<HalvoTargetSelectProp>(*this);
}

CommonLang::Str HalvoTargetSelectProp::ToString() const {
  return "Halvo目标选择";
}

void HalvoTargetSelectProp::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutU8(static_cast<uint8_t>(TarCamp));
  output.PutU8(static_cast<uint8_t>(TarType));
  output.PutBool(CanRepeated);
  output.PutF32(ScenePosX);
  output.PutF32(ScenePosY);
  output.PutF32(Radio);
  output.PutS32(fromFormateIndex);
  output.PutU32(BindUnitId);
  output.PutBool(AbsolutelyFormateUnit);
  output.PutBool(OnlyHeroFormateOrder);
  output.PutU8(static_cast<uint8_t>(ScenePosType));
  output.PutS32(ScenePosSelectFormateIndex);
  output.PutS32(CheckBuffTemplateId);
  output.PutBool(CheckBuffUnitHas);
}

// Nothing in the stream names a field, so a change to the order or a width in WriteExternal has to
// be made here too.
void HalvoTargetSelectProp::ReadExternal(CommonLang::IInputStream& input) {
  TarCamp = static_cast<CommonAI::Zone::SkillTemplate::CastTarget>(input.GetU8());
  TarType = static_cast<TargetType>(input.GetU8());
  CanRepeated = input.GetBool();
  ScenePosX = input.GetF32();
  ScenePosY = input.GetF32();
  Radio = input.GetF32();
  fromFormateIndex = input.GetS32();
  BindUnitId = input.GetU32();
  AbsolutelyFormateUnit = input.GetBool();
  OnlyHeroFormateOrder = input.GetBool();
  ScenePosType = static_cast<HalvoCommon::ScenePosType>(input.GetU8());
  ScenePosSelectFormateIndex = input.GetS32();
  CheckBuffTemplateId = input.GetS32();
  CheckBuffUnitHas = input.GetBool();
}

Ref<HalvoTargetSelectProp> HalvoTargetSelectProp::CreateNested() {
  auto& factory = CommonAI::Zone::TemplateManager::Factory();
  // Another factory's selection could be of some other type, so just the game's factory is asked;
  // a null or foreign result also falls through to the plain record.
  if (dynamic_cast<HalvoZoneFactory*>(&factory) != nullptr) {
    if (auto made = std::dynamic_pointer_cast<HalvoTargetSelectProp>(factory.CreateTargetProterties()))
      return made;
  }
  return New<HalvoTargetSelectProp>();
}

}  // namespace HalvoCommon
