/*
 * Holds one unit's battle results and turns them into text or stream data. Init sets the identity
 * and starting health; the remaining health and the statistic records are filled in separately.
 * There are two stream forms: the full one, which ReadExternal reads back, and a short one of six
 * numbers. The statistic records may be null, which the text and short forms turn into empty text
 * or zero.
 */
#include "battle_rules/scenes/halvo_unit_report.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace HalvoCommon {

using CommonLang::Ref;
using CommonLang::Str;

CL_TYPE(HalvoUnitReport, "HalvoCommon.HalvoUnitReport", CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0320);
  CL_FIELDS(t, index, templateID, initHP, maxHP, remainHP, Cure, AttackDamage, HittedDamage,
            MPRecover, WordReportList);
}

namespace {

template <class T>
std::string TextOf(const Ref<T>& record) {
  return record != nullptr ? std::string(record->ToString().view()) : std::string();
}

template <class T>
int64_t TotalOf(const Ref<T>& record) {
  return record != nullptr ? record->total : 0;
}

}  // namespace

void HalvoUnitReport::Init(int32_t templateID_, int32_t index_, int64_t initHP_, int64_t maxHP_) {
  templateID = templateID_;
  index = index_;
  initHP = initHP_;
  maxHP = maxHP_;
}

void HalvoUnitReport::SimpleOutput(CommonLang::IOutputStream& output) const {
  output.PutS32(index);
  output.PutS32(templateID);
  output.PutS64(remainHP);
  // A missing record is written as 0, so the values that follow keep their place.
  output.PutS64(TotalOf(AttackDamage));
  output.PutS64(TotalOf(HittedDamage));
  output.PutS64(TotalOf(Cure));
}

// Covers just these five numbers: reports that differ only in damage or cure give the same string.
// Changing a label or a space changes any digest taken from it.
Str HalvoUnitReport::ToMd5String() const {
  return Str(" index = " + std::to_string(index) + " templateID = " + std::to_string(templateID) +
             " initHP = " + std::to_string(initHP) + " maxHP = " + std::to_string(maxHP) +
             " remainHP = " + std::to_string(remainHP));
}

Str HalvoUnitReport::ToString() const {
  // With no Cure record, " cure = " is followed directly by " AttackDamage = ".
  return Str(std::string(ToMd5String().view()) + " cure = " + TextOf(Cure) +
             " AttackDamage = " + TextOf(AttackDamage) + " HittedDamage = " + TextOf(HittedDamage));
}

void HalvoUnitReport::WriteExternal(CommonLang::IOutputStream& output) {
  // ReadExternal takes the values in exactly this order, so a field added or moved here needs the
  // same change there.
  output.PutS32(index);
  output.PutS32(templateID);
  output.PutS64(initHP);
  output.PutS64(maxHP);
  output.PutS64(remainHP);
  output.PutExt(Cure);
  output.PutExt(AttackDamage);
  output.PutExt(HittedDamage);
  output.PutExt(MPRecover);
  output.PutList(WordReportList, [&](const Ref<WordReport>& w) { output.PutExt(w); });
}

void HalvoUnitReport::ReadExternal(CommonLang::IInputStream& input) {
  index = input.GetS32();
  templateID = input.GetS32();
  initHP = input.GetS64();
  maxHP = input.GetS64();
  remainHP = input.GetS64();
  Cure = input.GetExt<StatisticCure>();
  // Both damage records have the same type, so swapping these two reads would still compile and
  // would exchange damage dealt and damage taken.
  AttackDamage = input.GetExt<StatisticDamage>();
  HittedDamage = input.GetExt<StatisticDamage>();
  MPRecover = input.GetExt<StatisticMPRecover>();
  WordReportList = input.GetList<Ref<WordReport>>([&] { return input.GetExt<WordReport>(); });
}

}  // namespace HalvoCommon
