/*
 * Copies one formation slot, prints it as text and carries it to and from a stream. Every form of
 * cloning ends in CloneHalvoUnitView, so an object, a view and a whole list follow the same rule
 * about what is shared. WriteExternal and ReadExternal form a pair: no field names go to the
 * stream, so both must keep the same fields, order and widths.
 */
#include "battle_rules/scenes/halvo_unit_view.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_unit.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

CL_TYPE(HalvoUnitView, "HalvoCommon.HalvoUnitView", CommonLang::IExternalizable,
        CommonLang::ICloneable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0112);
  // These are the fields WriteExternal sends, in the same order. The unit link is absent here and
  // is exposed through its own accessors instead.
  CL_FIELDS(t, TemplateID, BigSkillID, Name, IconName, Prof, Type, Quality, IsBoss, Level, Index,
            StarLevel, BreakLevel, CurExp, MaxExp, Prop, DropItemScale, EnterFormateIndex);
  // The scene script links the battle unit it made for the slot.
  t.PropertyFn<CommonLang::Ref<HalvoUnit>>(
      "unit", [](const HalvoUnitView& v) { return v.unit; },
      [](HalvoUnitView& v, CommonLang::Ref<HalvoUnit> u) { v.unit = u; });
}

Ref<CommonLang::Object> HalvoUnitView::Clone() const {
  return CloneHalvoUnitView();
}

Ref<HalvoUnitView> HalvoUnitView::CloneHalvoUnitView() const {
  // The copy constructor shares both references with the source, so the next two lines must
  // follow: without them a change to the clone's attributes would show in the original, and the
  // clone would hold the original's battle unit.
  auto copy = New<HalvoUnitView>(*this);
  copy->unit.reset();
  copy->Prop = Prop != nullptr ? Prop->CloneHalvoActorProp() : nullptr;
  return copy;
}

Ref<UnitViewList> HalvoUnitView::CloneList(const Ref<UnitViewList>& list) {
  if (list == nullptr) return nullptr;
  auto copy = New<UnitViewList>(list->Count());
  // A null entry is added as null, so position i in the copy still matches position i in the
  // source.
  for (const auto& v : *list) copy->Add(v != nullptr ? v->CloneHalvoUnitView() : nullptr);
  return copy;
}

Str HalvoUnitView::ToUnitViewString() const {
  std::string out = std::string("Unit: ") + " id = " + std::to_string(TemplateID) +
                    " index = " + std::to_string(Index) + " level = " + std::to_string(Level) +
                    " quality = " + std::to_string(Quality) +
                    " starLv = " + std::to_string(StarLevel) + " skills = ";
  if (Prop != nullptr) out += Prop->ToPropString().view();
  return out + "\n";
}

Str HalvoUnitView::ToString() const {
  // No separators: index 1, template 9001, level 10, quality 3 and star level 2 give "190011032",
  // followed by the fingerprint when there are attributes.
  std::string out = std::to_string(Index) + std::to_string(TemplateID) + std::to_string(Level) +
                    std::to_string(Quality) + std::to_string(StarLevel);
  if (Prop != nullptr) out += Prop->ToMd5().view();
  return out;
}

void HalvoUnitView::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(TemplateID);
  output.PutS32(BigSkillID);
  output.PutUTF(Name);
  output.PutUTF(IconName);
  output.PutS32(Prof);
  output.PutS32(Type);
  output.PutS32(Quality);
  output.PutBool(IsBoss);
  output.PutS32(Level);
  output.PutS32(Index);
  output.PutS32(StarLevel);
  output.PutS32(BreakLevel);
  output.PutS32(CurExp);
  output.PutS32(MaxExp);
  output.PutExt(Prop);
  output.PutF32(DropItemScale);
  output.PutS32(EnterFormateIndex);
}

void HalvoUnitView::ReadExternal(CommonLang::IInputStream& input) {
  // Reads into a local view, so an exception from any getter leaves this object untouched until
  // the final assignment.
  HalvoUnitView read;
  read.TemplateID = input.GetS32();
  read.BigSkillID = input.GetS32();
  read.Name = input.GetUTF();
  read.IconName = input.GetUTF();
  read.Prof = input.GetS32();
  read.Type = input.GetS32();
  read.Quality = input.GetS32();
  read.IsBoss = input.GetBool();
  read.Level = input.GetS32();
  read.Index = input.GetS32();
  read.StarLevel = input.GetS32();
  read.BreakLevel = input.GetS32();
  read.CurExp = input.GetS32();
  read.MaxExp = input.GetS32();
  read.Prop = input.GetExt<HalvoActorProp>();
  read.DropItemScale = input.GetF32();
  read.EnterFormateIndex = input.GetS32();
  read.unit = unit;  // the link is not part of the record
  *this = read;
}

}  // namespace HalvoCommon
