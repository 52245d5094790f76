/*
 * Holds one side's line-up as three lists of unit views (units, pets and triggers) and derives
 * totals, texts and battle statistics from them. The add methods keep a list ordered by Index. The
 * totals read the views' Prop data, while the statistics at the end follow each view's link to its
 * placed unit and so count nothing until units are linked. Clone and the external read and write
 * carry the index, role view and lists, not the totals, which are computed on every call.
 */
#include "battle_rules/scenes/formation.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_report.h"

namespace HalvoCommon {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

CL_TYPE(Formation, "HalvoCommon.Formation", CommonLang::IExternalizable, CommonLang::ICloneable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0111);
  CL_FIELDS(t, Index, RoleView, UnitList, PetList, TriggerList);
  // The totals are reflected as computed properties and have no stored field behind them.
  t.Property("TotalUnitMaxHp", &Formation::TotalUnitMaxHp);
  t.Property("TotalUnitCurrentHp", &Formation::TotalUnitCurrentHp);
  t.Property("TotalUnitHpRate", &Formation::TotalUnitHpRate);
  t.Property("TotalUnitAtk", &Formation::TotalUnitAtk);
  t.Property("TotalUnitAtkRate", &Formation::TotalUnitAtkRate);
  t.Property("TotalUnitDef", &Formation::TotalUnitDef);
  t.Property("TotalUnitDefRate", &Formation::TotalUnitDefRate);
  t.Property("TotalUnitCriRate", &Formation::TotalUnitCriRate);
  t.Property("TotalUnitResCriRate", &Formation::TotalUnitResCriRate);
  t.Property("TotalUnitHitRate", &Formation::TotalUnitHitRate);
  t.Property("TotalUnitDodgeRate", &Formation::TotalUnitDodgeRate);
  t.Property("TotalUnitAPDamRedRate", &Formation::TotalUnitAPDamRedRate);
  t.Property("TotalUnitAPDamUpRate", &Formation::TotalUnitAPDamUpRate);
  t.Property("TotalUnitADDamRedRate", &Formation::TotalUnitADDamRedRate);
  t.Property("TotalUnitADDamUpRate", &Formation::TotalUnitADDamUpRate);
  t.Property("TotalUnitSuckBloodRate", &Formation::TotalUnitSuckBloodRate);
  t.Property("TotalUnitCriMultRate", &Formation::TotalUnitCriMultRate);
  t.Property("TotalUnitCriMultRedRate", &Formation::TotalUnitCriMultRedRate);
  t.Property("TotalUnitCureUpRate", &Formation::TotalUnitCureUpRate);
  t.Property("TotalUnitBeCureUpRate", &Formation::TotalUnitBeCureUpRate);
  t.Property("TotalUnitBackDamRate", &Formation::TotalUnitBackDamRate);
  t.Property("TotalUnitRedDamRate", &Formation::TotalUnitRedDamRate);
}

namespace {

// Keeps ascending order, provided the list is already sorted. Inserting 2 into 1, 3 gives 1, 2, 3.
// The test is strictly greater, so a view with an equal Index goes after those already there;
// duplicates are not rejected.
void InsertByIndex(Ref<UnitViewList>& list, const Ref<HalvoUnitView>& view) {
  // Thrown before the list is created or changed.
  if (view == nullptr) throw CommonLang::ArgumentNullException("view");
  if (list == nullptr) list = New<UnitViewList>();
  for (int32_t i = 0; i < list->Count(); ++i)
    if ((*list)[i]->Index > view->Index) {
      list->Insert(i, view);
      // Must leave here: Insert shifts the larger view up, and the loop would meet it again and
      // insert a second time.
      return;
    }
  list->Add(view);
}

bool HasAny(const Ref<UnitViewList>& list) {
  return list != nullptr && list->Count() > 0;
}

void AppendIdentities(std::string& out, const Ref<UnitViewList>& list) {
  if (list == nullptr) return;
  for (const auto& v : *list) out += v->ToString().view();
}

void AppendLines(std::string& out, const Ref<UnitViewList>& list) {
  if (list == nullptr) return;
  for (const auto& v : *list) out += v->ToUnitViewString().view();
}

}  // namespace

// Starts with empty lists, but the fields are public and can be replaced, so the code below checks
// the lists for null.
Formation::Formation()
    : UnitList(New<UnitViewList>()),
      PetList(New<UnitViewList>()),
      TriggerList(New<UnitViewList>()) {}

void Formation::addUnit(const Ref<HalvoUnitView>& view) {
  InsertByIndex(UnitList, view);
}

void Formation::addPet(const Ref<HalvoUnitView>& view) {
  InsertByIndex(PetList, view);
}

void Formation::addTrigger(const Ref<HalvoUnitView>& view) {
  InsertByIndex(TriggerList, view);
}

// Matches the view's Index, not its place in the list: with units 1 and 4, GetUnit(4) gives the
// second view and GetUnit(2) gives null. With duplicates the first one wins. Pets and triggers are
// not searched.
Ref<HalvoUnitView> Formation::GetUnit(int32_t index) const {
  if (UnitList == nullptr) return nullptr;
  for (const auto& v : *UnitList)
    if (v->Index == index) return v;
  return nullptr;
}

Ref<CommonLang::Object> Formation::Clone() const {
  return CloneFormation();
}

// The empty lists made by New are replaced by the cloned ones, and a missing role view stays null.
Ref<Formation> Formation::CloneFormation() const {
  auto copy = New<Formation>();
  copy->Index = Index;
  copy->RoleView = RoleView != nullptr ? RoleView->CloneHalvoRoleView() : nullptr;
  copy->UnitList = HalvoUnitView::CloneList(UnitList);
  copy->PetList = HalvoUnitView::CloneList(PetList);
  copy->TriggerList = HalvoUnitView::CloneList(TriggerList);
  return copy;
}

// Adds one property, chosen by member pointer, over the views in UnitList; pets and triggers are
// left out. The sum is unsigned because signed overflow is undefined in C++: 2147483647 + 1 wraps
// to -2147483648. Negative values still add up, so -5 and 3 give -2.
template <class Field>
int32_t Formation::SumS32(Field field) const {
  uint32_t sum = 0;
  if (UnitList != nullptr)
    for (const auto& v : *UnitList)
      if (v->Prop != nullptr) sum += static_cast<uint32_t>((*v->Prop).*field);
  return static_cast<int32_t>(sum);
}

// The same sum in 64 bits, for the hit point totals, which may exceed the 32-bit range.
template <class Field>
int64_t Formation::SumS64(Field field) const {
  uint64_t sum = 0;
  if (UnitList != nullptr)
    for (const auto& v : *UnitList)
      if (v->Prop != nullptr) sum += static_cast<uint64_t>((*v->Prop).*field);
  return static_cast<int64_t>(sum);
}

int64_t Formation::TotalUnitMaxHp() const {
  return SumS64(&HalvoActorProp::MaxHP);
}
// Sums InitHP from the properties, not the placed units' CurrentHP(), which GetUnitStatistic
// reports.
int64_t Formation::TotalUnitCurrentHp() const {
  return SumS64(&HalvoActorProp::InitHP);
}
// Like the other rate totals this is a plain sum, not an average: three units with 1000 give 3000.
int32_t Formation::TotalUnitHpRate() const {
  return SumS32(&HalvoActorProp::HpRate);
}
int32_t Formation::TotalUnitAtk() const {
  return SumS32(&HalvoActorProp::Atk);
}
int32_t Formation::TotalUnitAtkRate() const {
  return SumS32(&HalvoActorProp::AtkRate);
}
int32_t Formation::TotalUnitDef() const {
  return SumS32(&HalvoActorProp::Def);
}
int32_t Formation::TotalUnitDefRate() const {
  return SumS32(&HalvoActorProp::DefRate);
}
int32_t Formation::TotalUnitCriRate() const {
  return SumS32(&HalvoActorProp::CriRate);
}
int32_t Formation::TotalUnitResCriRate() const {
  return SumS32(&HalvoActorProp::ResCriRate);
}
int32_t Formation::TotalUnitHitRate() const {
  return SumS32(&HalvoActorProp::HitRate);
}
int32_t Formation::TotalUnitDodgeRate() const {
  return SumS32(&HalvoActorProp::DodgeRate);
}
int32_t Formation::TotalUnitAPDamRedRate() const {
  return SumS32(&HalvoActorProp::APDamRedRate);
}
int32_t Formation::TotalUnitAPDamUpRate() const {
  return SumS32(&HalvoActorProp::APDamUpRate);
}
int32_t Formation::TotalUnitADDamRedRate() const {
  return SumS32(&HalvoActorProp::ADDamRedRate);
}
int32_t Formation::TotalUnitADDamUpRate() const {
  return SumS32(&HalvoActorProp::ADDamUpRate);
}
int32_t Formation::TotalUnitSuckBloodRate() const {
  return SumS32(&HalvoActorProp::SuckBloodRate);
}
int32_t Formation::TotalUnitCriMultRate() const {
  return SumS32(&HalvoActorProp::CriMultRate);
}
int32_t Formation::TotalUnitCriMultRedRate() const {
  return SumS32(&HalvoActorProp::CriMultRedRate);
}
int32_t Formation::TotalUnitCureUpRate() const {
  return SumS32(&HalvoActorProp::CureUpRate);
}
int32_t Formation::TotalUnitBeCureUpRate() const {
  return SumS32(&HalvoActorProp::BeCureUpRate);
}
int32_t Formation::TotalUnitBackDamRate() const {
  return SumS32(&HalvoActorProp::BackDamRate);
}
int32_t Formation::TotalUnitRedDamRate() const {
  return SumS32(&HalvoActorProp::RedDamRate);
}

// Units follow the title line directly, while pets and triggers get a heading that is left out
// when their list is null or empty. No line break is added between views.
Str Formation::ToFormationString() const {
  std::string out = "Formation_" + std::to_string(Index) + "\n";
  AppendLines(out, UnitList);
  if (HasAny(PetList)) {
    out += "Pet:\n";
    AppendLines(out, PetList);
  }
  if (HasAny(TriggerList)) {
    out += "Trigger:\n";
    AppendLines(out, TriggerList);
  }
  return out;
}

// The index, the role view's text and the identities are joined without separators.
Str Formation::ToString() const {
  std::string out = std::to_string(Index);
  if (RoleView != nullptr) out += RoleView->ToString().view();
  out += FormationStr().view();
  return out;
}

// The order is fixed as units, pets, triggers, so two formations with the same views in different
// lists can give the same text.
Str Formation::FormationStr() const {
  std::string out;
  AppendIdentities(out, UnitList);
  AppendIdentities(out, PetList);
  AppendIdentities(out, TriggerList);
  return out;
}

// The order of these calls is the stored format. ReadExternal must read the same fields in the
// same order, so change both together.
void Formation::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(Index);
  output.PutExt(RoleView);
  output.PutExtList(UnitList);
  output.PutExtList(PetList);
  output.PutExtList(TriggerList);
}

void Formation::ReadExternal(CommonLang::IInputStream& input) {
  // Everything is read into locals first, so a read that throws part way leaves the formation as
  // it was.
  const int32_t index = input.GetS32();
  auto roleView = input.GetExt<HalvoRoleView>();
  auto units = input.GetExtList<HalvoUnitView>();
  auto pets = input.GetExtList<HalvoUnitView>();
  auto triggers = input.GetExtList<HalvoUnitView>();
  Index = index;
  RoleView = std::move(roleView);
  // The lists are taken in the order they were written and are not sorted again; a later addUnit
  // relies on that order.
  UnitList = std::move(units);
  PetList = std::move(pets);
  TriggerList = std::move(triggers);
}

// --- Statistics over the placed units ---

namespace {

// Calls `visit` with each unit linked to the views of `list`.
template <class Visit>
void ForEachUnit(const CommonLang::Ref<UnitViewList>& list, Visit&& visit) {
  if (list == nullptr) return;
  for (const auto& view : *list) {
    if (view == nullptr) continue;
    // A view with no linked unit is skipped.
    if (const auto unit = view->unit) visit(*view, *unit);
  }
}

}  // namespace

// Counts units whose IsDead() is false, without pets and triggers: five linked units with two dead
// give 3.
int32_t Formation::GetRemainCount() const {
  int32_t n = 0;
  ForEachUnit(UnitList, [&](const HalvoUnitView&, const HalvoUnit& u) { n += u.IsDead() ? 0 : 1; });
  return n;
}

// Tests the hit points rather than IsDead(), and again looks at UnitList alone, so a living pet
// does not keep the side going. With no linked units the result is false.
bool Formation::CanContinue() const {
  bool any = false;
  ForEachUnit(UnitList, [&](const HalvoUnitView&, const HalvoUnit& u) { any = any || u.CurrentHP() > 0; });
  return any;
}

int64_t Formation::GetAttackDamage() const {
  // Sums wrap like the 64-bit integers they are.
  uint64_t sum = 0;
  const auto add = [&](const HalvoUnitView&, const HalvoUnit& u) {
    // Needs a report with its AttackDamage part on every linked unit; neither is checked here.
    sum += static_cast<uint64_t>(u.ReportData()->AttackDamage->total);
  };
  ForEachUnit(UnitList, add);
  ForEachUnit(PetList, add);
  ForEachUnit(TriggerList, add);
  return static_cast<int64_t>(sum);
}

// Unlike GetRemainCount, this includes what pets and triggers killed. It wraps at 32 bits.
int32_t Formation::GetAllUnitKillTargetCount() const {
  uint32_t sum = 0;
  const auto add = [&](const HalvoUnitView&, const HalvoUnit& u) {
    sum += static_cast<uint32_t>(u.ReportData()->AttackDamage->killCount);
  };
  ForEachUnit(UnitList, add);
  ForEachUnit(PetList, add);
  ForEachUnit(TriggerList, add);
  return static_cast<int32_t>(sum);
}

// Returns the units' own report objects, not copies. The method is const for the formation but
// writes the present hit points and index into those reports, so a second call updates the entries
// of a list returned earlier.
Ref<List<Ref<HalvoUnitReport>>> Formation::GetUnitStatistic() const {
  auto reports = New<List<Ref<HalvoUnitReport>>>();
  const auto collect = [&](const Ref<UnitViewList>& list, const int32_t* stamp) {
    ForEachUnit(list, [&](const HalvoUnitView& view, const HalvoUnit& u) {
      const Ref<HalvoUnitReport>& report = u.ReportData();
      report->remainHP = u.CurrentHP();
      // A null stamp means the view's own Index; otherwise the whole list gets the one fixed
      // value.
      report->index = stamp != nullptr ? *stamp : view.Index;
      reports->Add(report);
    });
  };
  // Pets share one index and triggers another, so these values do not tell two pets apart. Units 1
  // and 2 with one pet and two triggers give 1, 2, 99, 100, 100. A unit view whose own Index is 99
  // or 100 would look the same as a pet or trigger.
  constexpr int32_t kPetIndex = 99;
  constexpr int32_t kTriggerIndex = 100;
  collect(UnitList, nullptr);
  collect(PetList, &kPetIndex);
  collect(TriggerList, &kTriggerIndex);
  return reports;
}

}  // namespace HalvoCommon
