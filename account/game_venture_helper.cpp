/*
 * Searches venture messages, builds formations and log texts from them, and recycles monster-unit
 * records. Both monster lookups share one templated search, which picks the cron's monster list by
 * venture type and returns the first match as a pointer into the caller's message. The pool is the
 * only state kept here, and its own mutex guards it; the remaining functions work on their
 * arguments, apart from the player id and unit views that formation building looks up.
 */
#include "account/game_venture_helper.h"

#include <deque>
#include <mutex>

#include "account/data_main.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/config_tools.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

// VMonsterUnitPool: returned records, taken first in, first out.
struct GvhMonsterUnitPool {
  // Must be held for each access to units, since records may be taken and returned on different
  // threads.
  std::mutex lock;
  std::deque<GameVentureHelper::MonsterUnitPtr> units;
};

// The local static is built on first use, and the language makes other threads wait while one
// constructs it, so the first call may come from any thread.
GvhMonsterUnitPool& VMonsterUnitPool() {
  static GvhMonsterUnitPool pool;
  return pool;
}

// The cron's monster list of the two types that keep their monsters
// there; null otherwise.
const google::protobuf::RepeatedPtrField<gamepb::VentureMonster>* GvhCronMonsters(
    const gamepb::VentureUser* vUser, int32_t ventureType) {
  if (ventureType != gamepb::VentureType_Event && ventureType != gamepb::Venture_Cron) return nullptr;
  if (vUser == nullptr || !vUser->has_cron()) return nullptr;
  // Points into the user's message, so the result must not outlive that message or a change to its
  // list.
  return &vUser->cron().monster();
}

// The scan stops at the first hit: of two monsters with the same pos, the one earlier in the list
// is returned.
template <class Match>
const gamepb::VentureMonster* GvhFirstCronMonster(const gamepb::VentureUser* vUser, int32_t ventureType,
                                                  Match match) {
  const auto* monsters = GvhCronMonsters(vUser, ventureType);
  if (monsters == nullptr) return nullptr;
  for (const gamepb::VentureMonster& m : *monsters)
    if (match(m)) return &m;
  return nullptr;
}

}  // namespace

const gamepb::VentureMonster* GameVentureHelper::FindVentureMonsterByPos(const gamepb::VentureUser* vUser,
                                                                        int32_t pos, int32_t ventureType) {
  return GvhFirstCronMonster(vUser, ventureType, [pos](const gamepb::VentureMonster& m) { return m.pos() == pos; });
}

const gamepb::VentureMonster* GameVentureHelper::FindVentureMonsterById(const gamepb::VentureUser* vUser,
                                                                       int64_t id, int32_t ventureType) {
  return GvhFirstCronMonster(vUser, ventureType, [id](const gamepb::VentureMonster& m) { return m.id() == id; });
}

bool GameVentureHelper::IsBossType(const gamepb::VentureMonster& monster) {
  return monster.monstertype() == gamepb::VentureMonster_Boss ||
         monster.monstertype() == gamepb::VentureMonster_AbyssBoss;
}

bool GameVentureHelper::IsEliteType(const gamepb::VentureMonster& monster) {
  return monster.monstertype() == gamepb::VentureMonster_Elite;
}

// Fields are copied one by one, so a field added to the message later stays at its default in the
// copy until it is listed here.
std::shared_ptr<gamepb::VentureMonster> GameVentureHelper::Copy(const gamepb::VentureMonster& monster) {
  auto copy = std::make_shared<gamepb::VentureMonster>();
  copy->set_id(monster.id());
  copy->set_monstertype(monster.monstertype());
  copy->set_cfgid(monster.cfgid());
  copy->set_pos(monster.pos());
  copy->set_expiretime(monster.expiretime());
  copy->set_venturetype(monster.venturetype());
  return copy;
}

CommonLang::Ref<HalvoCommon::Formation> GameVentureHelper::BattleFormation(const gamepb::VentureMonster&) {
  return nullptr;
}

GameVentureHelper::EffectItemList GameVentureHelper::GetTeamEffects(const gamepb::VentureUser& ventureUser,
                                                                    int32_t teamId) {
  if (ventureUser.items().empty()) return nullptr;
  auto items = std::make_shared<std::vector<gamepb::VentureEffectItem>>();
  // With owners 1, 2, 1, team 1 gets the first and third items, and team 3 gets an empty list
  // rather than null.
  for (const gamepb::VentureEffectItem& item : ventureUser.items())
    if (item.owner() == teamId) items->push_back(item);
  return items;
}

CommonLang::Ref<HalvoCommon::Formation> GameVentureHelper::ToBattleFormation(
    const gamepb::VentureArmyGroup& armyGroup) {
  auto formation = CommonLang::New<HalvoCommon::Formation>();
  formation->RoleView = CommonLang::New<HalvoCommon::HalvoRoleView>();
  formation->RoleView->ID = DataMain::PlayerID();
  formation->UnitList = CommonLang::New<HalvoCommon::UnitViewList>();
  for (const gamepb::UnitInfo& unit : armyGroup.units()) {
    CommonLang::Ref<HalvoCommon::HalvoUnitView> view = ConfigTools::GetHeroUnitView(unit.herouid());
    // A skipped unit leaves no gap: if the second of three has no view, the third becomes the
    // second list entry but still carries its own Index.
    if (view == nullptr) continue;
    view->Index = unit.index();
    formation->UnitList->Add(view);  // group order, not slot order
  }
  return formation;
}

GameVentureHelper::MonsterUnitList GameVentureHelper::CreateVMonsterUnitList() {
  return std::make_shared<std::vector<MonsterUnitPtr>>();
}

GameVentureHelper::MonsterUnitPtr GameVentureHelper::GetVMonsterUnit() {
  GvhMonsterUnitPool& pool = VMonsterUnitPool();
  {
    // The lock covers only the queue; a new record is allocated after the block, so other threads
    // do not wait for that.
    const std::lock_guard<std::mutex> guard(pool.lock);
    if (!pool.units.empty()) {
      // The pointer is moved out before pop_front, which destroys the front element.
      MonsterUnitPtr unit = std::move(pool.units.front());
      pool.units.pop_front();
      return unit;
    }
  }
  return std::make_shared<gamepb::VentureMonsterUnit>();
}

void GameVentureHelper::PutVMonsterUnit(const MonsterUnitPtr& unit) {
  if (unit == nullptr) return;
  // The reset happens before the lock because the record still belongs to the caller. A field left
  // out here would reach the next taker with its old value. After this call the caller must
  // neither use the record nor return it again, as a later GetVMonsterUnit can hand it to someone
  // else.
  unit->set_id(0);
  unit->set_cfgid(0);
  unit->set_pos(0);
  unit->set_monstertype(gamepb::VentureMonster_None);
  GvhMonsterUnitPool& pool = VMonsterUnitPool();
  const std::lock_guard<std::mutex> guard(pool.lock);
  pool.units.push_back(unit);
}

std::string GameVentureHelper::ToAreaString(const gamepb::VentureArea& area) {
  return "ventureArea.id = " + std::to_string(area.id()) +
         " ventureArea.cronStageUid = " + std::to_string(area.cronstageid());
}

std::string GameVentureHelper::ToEventString(const gamepb::VentureEventS2C& s2c) {
  std::string text = "addEvents count = " + std::to_string(s2c.addevents_size()) + " : \n";
  for (const gamepb::VentureEvent& e : s2c.addevents()) {
    text += std::to_string(e.id()) + " cfgId = " + std::to_string(e.cfgid()) +
            " pos = " + std::to_string(e.rewardpos()) + " expireTime = " + std::to_string(e.expiretime()) + "\n";
  }
  // The removal part appears only when there are ids to list, whereas the addEvents line is
  // written even for a count of 0.
  if (!s2c.removeevents().empty()) {
    text += "removeEvents : \n";
    for (const int64_t id : s2c.removeevents()) text += std::to_string(id) + "\n";
  }
  return text;
}
