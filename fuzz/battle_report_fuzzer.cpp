// Builds battle reports from arbitrary reply bytes as the report server's
// answers arrive (u32 little-endian message id, then the message): decode,
// both sides, their formations and statistics, then the store. A reply
// that decodes must give a report whose sides hold one formation per army
// formation and one statistics row per unit record, with every slot list
// in slot order and only index-100 units with a config id among the
// triggers; storing it twice keeps one copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "account/game_battle_report.h"
#include "account/ports/battle_prop_port.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/game_types.h"
#include "net/server_main_http.h"
#include "protocol/battlereportpb/battle_report.pb.h"
#include "protocol/pb_registry.h"

namespace {

// Property sets for every view, so skills and bonuses have somewhere to go.
class FuzzReportProps final : public IBattlePropPort {
 public:
  PropRef GetHeroProp(int32_t, int32_t, int32_t level, int32_t, int32_t strongRate) override {
    auto prop = CommonLang::New<HalvoCommon::HalvoActorProp>();
    prop->Lv = level;
    prop->StrongRate = strongRate;
    return prop;
  }
  PropRef GetPetProp(int32_t templateID, int32_t quality, int32_t level, int32_t star, int32_t strong) override {
    return GetHeroProp(templateID, quality, level, star, strong);
  }
};

void CheckOrdered(const HalvoCommon::UnitViewList& views, const char* what) {
  for (int32_t i = 1; i < views.Count(); ++i)
    if (views[i - 1]->Index > views[i]->Index) tolvane_fuzz::Fail(what, "slots out of order");
}

void CheckSide(const CombatTeam& team, const battlereportpb::BattlePlayerData& data,
               const battlereportpb::BattlePlayerData2& statistics) {
  if (team.allFormation.size() != static_cast<size_t>(data.armyformations_size()))
    tolvane_fuzz::Fail("side", "another formation count");
  if (team.statisticsResult.allUnits.size() != static_cast<size_t>(statistics.units_size()))
    tolvane_fuzz::Fail("side", "another statistics count");
  for (const auto& formation : team.allFormation) {
    CheckOrdered(*formation->UnitList, "units");
    CheckOrdered(*formation->TriggerList, "triggers");
    for (const auto& trigger : *formation->TriggerList)
      if (trigger->Index != 100 || trigger->TemplateID <= 0) tolvane_fuzz::Fail("triggers", "not a trigger unit");
  }
}

void CheckReport(int32_t funcId, const battlereportpb::BattleData& data, const battlereportpb::BattleData2& stats) {
  const BattleReportPtr report = GameBattleReport::ReportFactoryCreate(funcId, data, stats);
  if (report == nullptr) tolvane_fuzz::Fail("report", "none made");
  CheckSide(*report->leftTeam, data.home(), stats.home());
  CheckSide(*report->rightTeam, data.away(), stats.away());
  (void)report->ToString();
  GameBattleReport store;
  if (store.AppendBattleRepore(funcId, report) != report) tolvane_fuzz::Fail("store", "the first copy not kept");
  if (store.AppendBattleReport(funcId, data, stats) != report) tolvane_fuzz::Fail("store", "a second copy kept");
  if (store.Get(funcId, report->battleId) != report) tolvane_fuzz::Fail("store", "not found by battle id");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallGameTypes();
  BattlePropPort::Install(std::make_shared<FuzzReportProps>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PbRegistry* table = ServerMain::Http::GetEnumType(GameBattleReport::kNameSpace);
  if (table == nullptr) tolvane_fuzz::Fail("battlereportpb", "no id table");
  uint32_t id = 0;
  const auto reply =
      ServerMain::Http::DecodeReply(*table, std::string_view(reinterpret_cast<const char*>(data), size), id);
  if (const auto* rep = dynamic_cast<const battlereportpb::BattleReportRep*>(reply.get())) {
    CheckReport(rep->functiontype(), rep->report(), rep->report2());
  } else if (const auto* stage = dynamic_cast<const battlereportpb::VentureBattleResultRep*>(reply.get())) {
    CheckReport(kStageReportFuncId, stage->report(), stage->report2());
  }
  return 0;
}
