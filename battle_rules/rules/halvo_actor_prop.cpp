/*
 * Carries a unit's combat attributes and its skills, and turns them into a binary stream, a digest
 * text and independent copies. Skills live in two parallel structures: SkillList says which ids
 * the unit has, and SkillLevel pairs ids with levels. AddSkill fills both, and GetSkillLv and
 * GetNormalSkill then read from them. WriteExternal and ReadExternal carry no field tags, so they
 * work only while both go through the same fields in the same order and widths. Cloning runs in
 * two steps, a constructor for plain values and then CloneHalvoActorProp for the lists and the
 * binding effect.
 */
#include "battle_rules/rules/halvo_actor_prop.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/ext/c_md5.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

CL_ENUM(RaceEnum, "HalvoCommon.RaceEnum", RaceWater, RaceFire, RaceWind, RaceGround, RaceLight,
        RaceDark) {}
CL_ENUM(ProfEnum, "HalvoCommon.ProfEnum", ProfTank, ProfSoldier, ProfPastor, ProfMage,
        ProfRange) {}

CL_TYPE(SkillLevel, "HalvoCommon.SkillLevel", CommonLang::IExternalizable) {
  CL_FIELDS(t, skillID, skillLv);
}

// Registers the type and its fields by name for reflection. This field list is separate from the
// stream layout in WriteExternal and from the clone constructor, so a new field has to be
// considered in each of them.
CL_TYPE(HalvoActorProp, "HalvoCommon.HalvoActorProp", CommonAI::Zone::IUnitProperties,
        CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0001);
  CL_FIELDS(t, Lv, Quality, StarLv, Race, Prof, InitHP, MaxHP, InitSP, MaxSP, HPRec, SPRec,
            SPRecRate, HpRate, Atk, AtkRate, Def, DefRate, CriRate, ResCriRate, CriMultRate,
            CriMultRedRate, HitRate, DodgeRate, APDamRedRate, ADDamRedRate, APDamUpRate,
            ADDamUpRate, SuckBloodRate, InsightRate, TenacityRate, CureUpRate, BeCureUpRate,
            SPGetRate, BackDamRate, RedDamRate, FinalDamageRate, AttackSpeedRate, MoveRate,
            ActSpaceRate, CDMS, HpPerDamUpRate, MpPerDamUpRate, IgnoreTargetDefRate,
            ReduceSpeedRate, PromoteSpeedRate, SkillList, SkillLevel, SkillQueue, DesNameWR,
            StageHP, StageSP, BindingEffect, StrongRate);
}

// Static storage: each delegate is one slot shared by all instances, not a per-unit setting.
HalvoActorProp::DelegateGetActorProp HalvoActorProp::GetActorProp;
HalvoActorProp::DelegateGetSummonerSkillLv HalvoActorProp::GetSummonerSkillLv;

// --- SkillLevel ---

Str SkillLevel::ToString() const {
  return "ID:" + std::to_string(skillID) + " Lv:" + std::to_string(skillLv);
}

// The id goes first, then the level, four bytes' worth of value each. ReadExternal relies on
// exactly this order; swapping one side alone would exchange ids and levels without any error.
void SkillLevel::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(skillID);
  output.PutS32(skillLv);
}

void SkillLevel::ReadExternal(CommonLang::IInputStream& input) {
  skillID = input.GetS32();
  skillLv = input.GetS32();
}

// --- HalvoActorProp ---

HalvoActorProp::HalvoActorProp()
    : SkillList(New<IntList>()), SkillLevel(New<SkillLevelList>()), SkillQueue(New<IntList>()) {}

// Copies plain values only. The three lists and BindingEffect are left out because they need
// objects of their own, which CloneHalvoActorProp assigns right after calling this. A copy made
// through this constructor alone is therefore incomplete.
HalvoActorProp::HalvoActorProp(const HalvoActorProp& source, CloneKey)
    : CommonLang::Object(source),
      CommonAI::Zone::IUnitProperties(source),
      Lv(source.Lv),
      Quality(source.Quality),
      StarLv(source.StarLv),
      Race(source.Race),
      Prof(source.Prof),
      InitHP(source.InitHP),
      MaxHP(source.MaxHP),
      InitSP(source.InitSP),
      MaxSP(source.MaxSP),
      HPRec(source.HPRec),
      SPRec(source.SPRec),
      SPRecRate(source.SPRecRate),
      HpRate(source.HpRate),
      Atk(source.Atk),
      AtkRate(source.AtkRate),
      Def(source.Def),
      DefRate(source.DefRate),
      CriRate(source.CriRate),
      ResCriRate(source.ResCriRate),
      CriMultRate(source.CriMultRate),
      CriMultRedRate(source.CriMultRedRate),
      HitRate(source.HitRate),
      DodgeRate(source.DodgeRate),
      APDamRedRate(source.APDamRedRate),
      ADDamRedRate(source.ADDamRedRate),
      APDamUpRate(source.APDamUpRate),
      ADDamUpRate(source.ADDamUpRate),
      SuckBloodRate(source.SuckBloodRate),
      InsightRate(source.InsightRate),
      TenacityRate(source.TenacityRate),
      CureUpRate(source.CureUpRate),
      BeCureUpRate(source.BeCureUpRate),
      SPGetRate(source.SPGetRate),
      BackDamRate(source.BackDamRate),
      RedDamRate(source.RedDamRate),
      AttackSpeedRate(source.AttackSpeedRate),
      MoveRate(source.MoveRate),
      ActSpaceRate(source.ActSpaceRate),
      CDMS(source.CDMS),
      HpPerDamUpRate(source.HpPerDamUpRate),
      MpPerDamUpRate(source.MpPerDamUpRate),
      IgnoreTargetDefRate(source.IgnoreTargetDefRate),
      DesNameWR(source.DesNameWR),
      StageHP(source.StageHP),
      StageSP(source.StageSP),
      StrongRate(source.StrongRate) {}

// The type name is qualified because inside this class plain SkillLevel means the list field,
// which hides the type.
Ref<HalvoCommon::SkillLevel> HalvoActorProp::CreateSkillLevel() {
  return New<HalvoCommon::SkillLevel>();
}

// The first level given for an id wins. AddSkill(7, 3) followed by AddSkill(7, 5) returns early
// the second time, so GetSkillLv(7) still gives 3. To change a level, edit the existing entry
// instead.
void HalvoActorProp::AddSkill(int32_t skillId, int32_t level) {
  if (SkillList == nullptr) SkillList = New<IntList>();
  if (SkillList->Contains(skillId)) return;
  SkillList->Add(skillId);
  AddSkillLevel(skillId, level);
}

// Appends without looking for duplicates and does not touch SkillList. Called alone for an id that
// SkillList lacks, it adds an entry that GetSkillLv will not report.
void HalvoActorProp::AddSkillLevel(int32_t skillId, int32_t level) {
  if (SkillLevel == nullptr) SkillLevel = New<SkillLevelList>();
  SkillLevel->Add(New<HalvoCommon::SkillLevel>(skillId, level));
}

// Gives -1 for a skill the unit does not have, so callers must tell that apart from a real level.
// SkillList is the gate: an id must be in it before its level entry is looked up. With repeated
// entries the first one counts.
int32_t HalvoActorProp::GetSkillLv(int32_t skillId) const {
  if (SkillList == nullptr || !SkillList->Contains(skillId) || SkillLevel == nullptr) return -1;
  for (const auto& e : *SkillLevel)
    if (e != nullptr && e->skillID == skillId) return e->skillLv;
  return -1;
}

// Returns the first id in list order whose template properties are a HalvoSkillProp of type
// NormalSkill, or -1 when there is none. The search stops at that match, so an unknown id throws
// only if it stands before it.
int32_t HalvoActorProp::GetNormalSkill(CommonAI::Zone::TemplateManager& templates) const {
  if (SkillList == nullptr) return -1;
  for (const int32_t id : *SkillList) {
    const auto skill = templates.getSkill(id);
    // Every listed id must name a skill template.
    if (skill == nullptr)
      throw CommonLang::NullReferenceException("HalvoActorProp.GetNormalSkill: no skill template " +
                                               std::to_string(id));
    const auto* prop = dynamic_cast<const HalvoSkillProp*>(skill->Properties.get());
    if (prop != nullptr && prop->SkillType == HalvoSkillType::NormalSkill) return id;
  }
  return -1;
}

// Joins the entries in list order as id-level pairs: skill 7 at level 3 and skill 9 at level 1
// give "7-3,9-1". No entries, or no list, give an empty text.
Str HalvoActorProp::ToPropString() const {
  std::string out;
  if (SkillLevel != nullptr)
    for (const auto& e : *SkillLevel) {
      if (!out.empty()) out += ',';
      out += std::to_string(e->skillID) + "-" + std::to_string(e->skillLv);
    }
  return out;
}

namespace {

// These names become part of the text ToMd5 hashes, so renaming one changes the digest of every
// unit of that race. The switch has no default; an unnamed value falls out to the null return,
// which ToMd5 handles.
const char* RaceName(RaceEnum race) {
  switch (race) {
    case RaceEnum::RaceWater: return "RaceWater";
    case RaceEnum::RaceFire: return "RaceFire";
    case RaceEnum::RaceWind: return "RaceWind";
    case RaceEnum::RaceGround: return "RaceGround";
    case RaceEnum::RaceLight: return "RaceLight";
    case RaceEnum::RaceDark: return "RaceDark";
  }
  return nullptr;
}

}  // namespace

Str HalvoActorProp::ToMd5() const {
  // A race the enumeration does not name prints as its number.
  const char* race = RaceName(Race);
  // The order of the terms is part of the digest. Lv 1, Quality 2, StarLv 3 and RaceFire begin the
  // text with "123RaceFire". Fields not listed, such as Prof or MaxHP, do not affect the result.
  std::string text = std::to_string(Lv) + std::to_string(Quality) + std::to_string(StarLv) +
                     (race != nullptr ? std::string(race) : std::to_string(static_cast<int>(Race))) +
                     std::to_string(InitHP) + std::to_string(Atk) + std::to_string(AtkRate) +
                     std::to_string(Def) + std::to_string(DefRate) + std::to_string(InitSP) +
                     std::to_string(StrongRate);
  // Skills are added in list order, so the same skills in another order give a different text.
  if (SkillLevel != nullptr)
    for (const auto& e : *SkillLevel) text += std::to_string(e->skillID) + std::to_string(e->skillLv);
  return CommonLang::CMD5::CalculateMD5(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Ref<CommonLang::Object> HalvoActorProp::Clone() const {
  return CloneHalvoActorProp();
}

Ref<HalvoActorProp> HalvoActorProp::CloneHalvoActorProp() const {
  auto copy = New<HalvoActorProp>(*this, CloneKey());
  // Each list is copied so that adding or removing in one unit leaves the other alone; a null list
  // stays null instead of becoming empty.
  copy->SkillList = SkillList != nullptr ? New<IntList>(*SkillList) : nullptr;
  // Only the list is new. Its entries are references to the same SkillLevel objects, so changing a
  // level inside an entry shows in both copies.
  copy->SkillLevel = SkillLevel != nullptr ? New<SkillLevelList>(*SkillLevel) : nullptr;
  copy->SkillQueue = SkillQueue != nullptr ? New<IntList>(*SkillQueue) : nullptr;
  copy->BindingEffect = BindingEffect != nullptr ? BindingEffect->CloneLaunchEffect() : nullptr;
  return copy;
}

Str HalvoActorProp::ToString() const {
  return "HalvoActorProp";
}

void HalvoActorProp::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS64(InitHP);
  output.PutS32(HpRate);
  output.PutS64(MaxHP);
  // The sequence here is the stream format and differs from the declaration order in places, for
  // example HPRec after DodgeRate. Inserting or moving a name shifts every later value unless
  // ReadExternal changes alike.
  for (const int32_t v : {Atk, AtkRate, Def, DefRate, CriRate, ResCriRate, CriMultRate,
                          CriMultRedRate, HitRate, DodgeRate, HPRec, APDamRedRate, ADDamRedRate,
                          APDamUpRate, ADDamUpRate, SuckBloodRate, InsightRate, TenacityRate,
                          CureUpRate, BeCureUpRate, AttackSpeedRate, MoveRate, ActSpaceRate, MaxSP,
                          SPRec, SPRecRate, SPGetRate})
    output.PutS32(v);
  // Each enumeration takes one byte, so its values must stay within 0 to 255 to survive the round
  // trip.
  output.PutU8(static_cast<uint8_t>(Race));
  output.PutU8(static_cast<uint8_t>(Prof));
  for (const int32_t v : {BackDamRate, RedDamRate, Lv, Quality, StarLv, CDMS, StageHP, StageSP})
    output.PutS32(v);
  output.PutExtList(SkillLevel);
  output.PutList(SkillQueue, [&](const int32_t& v) { output.PutS32(v); });
  output.PutUTF(DesNameWR);
  output.PutS32(HpPerDamUpRate);
  output.PutS32(MpPerDamUpRate);
  output.PutS32(IgnoreTargetDefRate);
  output.PutExt(BindingEffect);
}

void HalvoActorProp::ReadExternal(CommonLang::IInputStream& input) {
  InitHP = input.GetS64();
  HpRate = input.GetS32();
  MaxHP = input.GetS64();
  // Pointers are listed so the loop can store into the members; their order mirrors the value list
  // in WriteExternal.
  for (int32_t* v : {&Atk, &AtkRate, &Def, &DefRate, &CriRate, &ResCriRate, &CriMultRate,
                     &CriMultRedRate, &HitRate, &DodgeRate, &HPRec, &APDamRedRate, &ADDamRedRate,
                     &APDamUpRate, &ADDamUpRate, &SuckBloodRate, &InsightRate, &TenacityRate,
                     &CureUpRate, &BeCureUpRate, &AttackSpeedRate, &MoveRate, &ActSpaceRate, &MaxSP,
                     &SPRec, &SPRecRate, &SPGetRate})
    *v = input.GetS32();
  // Bytes an enumeration does not name are kept as read.
  Race = static_cast<RaceEnum>(input.GetU8());
  Prof = static_cast<ProfEnum>(input.GetU8());
  for (int32_t* v : {&BackDamRate, &RedDamRate, &Lv, &Quality, &StarLv, &CDMS, &StageHP, &StageSP})
    *v = input.GetS32();
  // The lists are replaced, not refilled, so a reference taken to the old list before reading no
  // longer belongs to this object.
  SkillLevel = input.GetExtList<HalvoCommon::SkillLevel>();
  SkillQueue = input.GetList<int32_t>([&] { return input.GetS32(); });
  DesNameWR = input.GetUTF();
  HpPerDamUpRate = input.GetS32();
  MpPerDamUpRate = input.GetS32();
  IgnoreTargetDefRate = input.GetS32();
  BindingEffect = input.GetExt<CommonAI::Zone::LaunchEffect>();
}

}  // namespace HalvoCommon
