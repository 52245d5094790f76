/*
 * Builds, measures, copies and streams skill templates. Construction asks the installed factory
 * for the extension block, so the factory has to be in place before a template is made, and that
 * includes the one a clone starts from. The timing methods work from the cool-down or from the
 * action queue and change nothing. The clone and the two stream methods each name their fields by
 * hand, so a field added to the type has to be added to each of them as well as to the reflected
 * list.
 */
#include "zone/data/skill_template.h"

#include <algorithm>
#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/ext/c_utils.h"
#include "base/lang/numeric.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone {

using CommonLang::CUtils;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_ENUM(SkillTemplate::CastTarget, "CommonAI.Zone.SkillTemplate+CastTarget", Enemy, Alias, Self,
        PetForMaster, EveryOne, NA, AlliesExcludeSelf, AlliesIncludeSelf, EveryOneExcludeSelf,
        SceneValidArea) {}

CL_ENUM(SkillTemplate::SelectRange, "CommonAI.Zone.SkillTemplate+SelectRange", NA, Round, Line,
        Rect, Fan) {}

CL_TYPE(SkillTemplate, "CommonAI.Zone.SkillTemplate", ITemplateData, CommonLang::ICloneable,
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4003);
  // This list is wider than the binary form: IconName, IsManuallyCancelable and CostHP are
  // reflected here but do not pass through WriteExternal.
  CL_FIELDS(t, ID, Name, CoolDownMS, FirstCoolDown, FirstCoolDownPercent, IconName, ActionQueue,
            IsCoolDownWithAction, IsCounter, ActionPriority, ActionSpeedRate, BodyScale,
            IsManuallyCancelable, IsSingleAction, SingleActionCoolDownMS, AttackRange, AttackAngle,
            AttackMustBeInRange, AttackKeepRange, IsDresserSkill, IsLaunchBody, ChantTimeMS,
            ExpectTarget, IsSelectRange, SelectRangeType, SelectRangeSize, CostHP, CostMP,
            Properties);
  t.Member("Name").Attr<ZoneEditor::LocalizationTextAttribute>();
  // Getter and setter share the name EditorPath, so the casts are needed to pick one overload
  // each. The path is registered as a property because its field is private.
  t.Property("EditorPath", static_cast<Str (SkillTemplate::*)() const>(&SkillTemplate::EditorPath),
             static_cast<void (SkillTemplate::*)(const Str&)>(&SkillTemplate::EditorPath))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::Mark);
}

// The queue starts as an empty list, not null. It can still become null later, through assignment
// or through a stream that carries a none list, which is why the queue methods test for it.
SkillTemplate::SkillTemplate()
    : ActionQueue(New<List<Ref<UnitActionData>>>()),
      Properties(TemplateManager::Factory().CreateSkillProperties()) {}

SkillTemplate::SkillTemplate(int32_t id) : SkillTemplate() {
  ID = id;
}

// A null queue or a null entry counts as no match. The result is the queue's own action and not a
// copy, so changing it changes this template.
Ref<UnitActionData> SkillTemplate::GetActionByName(const Str& name) const {
  if (ActionQueue == nullptr) return nullptr;
  for (const auto& action : *ActionQueue)
    if (action != nullptr && action->ActionName == name) return action;
  return nullptr;
}

// With CoolDownMS 30 and a rate of 0.25 the share is 0.75, the product 22.5 and the result 22. A
// rate of 1 or more gives 0, since the share is held at zero or above; a negative rate lengthens
// the time, so -0.5 turns 1000 into 1500.
int32_t SkillTemplate::ToUnitSkillTotalTime(float fastCastRate) const {
  const float share = std::max(0.0f, 1.0f - fastCastRate);
  const float total = static_cast<float>(CoolDownMS) * share;
  return CommonLang::TruncToS32(total);
}

// Null entries add nothing and a null queue gives 0. WrapAdd stands in for a plain +, whose
// overflow would be undefined for signed integers.
int32_t SkillTemplate::ActionQueueTimeMS() const {
  int32_t sum = 0;
  if (ActionQueue == nullptr) return sum;
  for (const auto& action : *ActionQueue)
    if (action != nullptr) sum = CommonLang::WrapAdd(sum, action->TotalTimeMS);
  return sum;
}

// A null entry becomes 0 instead of being dropped, so index i of the array still belongs to action
// i of the queue. Times of 300, none and 200 give 300, 0, 200, while ActionQueueTimeMS gives 500.
// A null queue yields an empty array.
Ref<Array<int32_t>> SkillTemplate::ActionQueueTimeArray() const {
  const int32_t count = ActionQueue != nullptr ? ActionQueue->Count() : 0;
  auto times = New<Array<int32_t>>(count);
  for (int32_t i = 0; i < count; ++i) {
    const auto& action = (*ActionQueue)[i];
    (*times)[i] = action != nullptr ? action->TotalTimeMS : 0;
  }
  return times;
}

// The constructor has already made an empty queue and a factory block for the copy; both are
// replaced further down. A field missed here would silently keep its default in the copy.
Ref<SkillTemplate> SkillTemplate::CloneSkillTemplate() const {
  auto ret = New<SkillTemplate>();
  ret->ID = ID;
  ret->Name = Name;
  ret->CoolDownMS = CoolDownMS;
  ret->FirstCoolDown = FirstCoolDown;
  ret->FirstCoolDownPercent = FirstCoolDownPercent;
  ret->IconName = IconName;
  ret->ActionQueue = UnitActionData::CloneList(ActionQueue);
  ret->IsCoolDownWithAction = IsCoolDownWithAction;
  ret->IsCounter = IsCounter;
  ret->ActionPriority = ActionPriority;
  ret->ActionSpeedRate = ActionSpeedRate;
  ret->BodyScale = BodyScale;
  ret->IsManuallyCancelable = IsManuallyCancelable;
  ret->IsSingleAction = IsSingleAction;
  ret->SingleActionCoolDownMS = SingleActionCoolDownMS;
  ret->AttackRange = AttackRange;
  ret->AttackAngle = AttackAngle;
  ret->AttackMustBeInRange = AttackMustBeInRange;
  ret->AttackKeepRange = AttackKeepRange;
  ret->IsDresserSkill = IsDresserSkill;
  ret->IsLaunchBody = IsLaunchBody;
  ret->ChantTimeMS = ChantTimeMS;
  ret->ExpectTarget = ExpectTarget;
  ret->IsSelectRange = IsSelectRange;
  ret->SelectRangeType = SelectRangeType;
  ret->SelectRangeSize = SelectRangeSize;
  ret->CostHP = CostHP;
  ret->CostMP = CostMP;
  // The copy gets a cloned block in place of the one its constructor took from the factory, so the
  // settings held in this template's block carry over.
  ret->Properties = CUtils::TryClone(Properties);
  ret->mEditorPath = mEditorPath;
  return ret;
}

Str SkillTemplate::ToString() const {
  return Str(Name.str() + "(" + std::to_string(ID) + ")");
}

// Values go out with no field names, so their order is the format. It differs from the declaration
// order in the header, and a change here needs the same change in ReadExternal.
void SkillTemplate::WriteExternal(IOutputStream& output) {
  output.PutS32(ID);
  output.PutUTF(Name);
  detail::PutRecordList(output, ActionQueue);
  output.PutBool(IsSingleAction);
  output.PutS32(SingleActionCoolDownMS);
  output.PutBool(IsCoolDownWithAction);
  output.PutBool(IsCounter);
  output.PutS32(ActionPriority);
  output.PutS32(CoolDownMS);
  output.PutBool(FirstCoolDown);
  output.PutF32(FirstCoolDownPercent);
  output.PutF32(ActionSpeedRate);
  output.PutF32(BodyScale);
  output.PutF32(AttackRange);
  output.PutF32(AttackAngle);
  output.PutBool(AttackMustBeInRange);
  output.PutF32(AttackKeepRange);
  output.PutBool(IsDresserSkill);
  output.PutBool(IsLaunchBody);
  output.PutS32(ChantTimeMS);
  output.PutBool(IsSelectRange);
  detail::PutByteEnum(output, SelectRangeType);
  output.PutF32(SelectRangeSize);
  output.PutS32(CostMP);
  detail::PutByteEnum(output, ExpectTarget);
  output.PutExt(Properties);
}

// Fields are assigned as they are read, so if the stream fails part way the template is left with
// a mix of new and earlier values.
void SkillTemplate::ReadExternal(IInputStream& input) {
  ID = input.GetS32();
  Name = input.GetUTF();
  // Entries that were written as none stay in the list as null.
  ActionQueue = detail::GetRecordList<UnitActionData>(input);
  IsSingleAction = input.GetBool();
  SingleActionCoolDownMS = input.GetS32();
  IsCoolDownWithAction = input.GetBool();
  IsCounter = input.GetBool();
  ActionPriority = input.GetS32();
  CoolDownMS = input.GetS32();
  FirstCoolDown = input.GetBool();
  FirstCoolDownPercent = input.GetF32();
  ActionSpeedRate = input.GetF32();
  BodyScale = input.GetF32();
  AttackRange = input.GetF32();
  AttackAngle = input.GetF32();
  AttackMustBeInRange = input.GetBool();
  AttackKeepRange = input.GetF32();
  IsDresserSkill = input.GetBool();
  IsLaunchBody = input.GetBool();
  ChantTimeMS = input.GetS32();
  IsSelectRange = input.GetBool();
  SelectRangeType = detail::GetByteEnum<SelectRange>(input);
  SelectRangeSize = input.GetF32();
  CostMP = input.GetS32();
  ExpectTarget = detail::GetByteEnum<CastTarget>(input);
  // The block already held is passed in, and whatever comes back takes its place.
  Properties = input.GetExt(Properties);
}

}  // namespace CommonAI::Zone
