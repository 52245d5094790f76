/*
 * Assembles protobuf messages that describe venture state in memory, and turns an army group into
 * log text. CreateLocalVentureUser gives the starting message, and the other builders edit a
 * message in place through a reference the caller owns. Groups have to exist before units can be
 * put in them, so the group step relies on ids that are already in the message. No state is kept
 * between calls: everything lives in the messages passed in or returned.
 */
#include "account/venture_user_helper.h"

#include "protocol/gamepb/venture_records.pb.h"

std::shared_ptr<gamepb::VentureUser> VentureUserHelper::CreateLocalVentureUser() {
  auto user = std::make_shared<gamepb::VentureUser>();
  // AppendLocalVentureUserArmyGroup looks groups up by id and adds none, so these three ids are
  // the ones it can fill in a fresh message.
  for (int32_t id = 0; id < 3; ++id) user->add_groups()->set_id(id);
  // Called for the side effect: a mutable accessor marks a submessage as present even while
  // nothing is set in it.
  user->mutable_cron();
  user->mutable_building();
  user->mutable_lamp();
  return user;
}

void VentureUserHelper::AppendLocalVentureUserPassedArea(gamepb::VentureUser& vUser,
                                                         const std::vector<int32_t>& areaIdList) {
  for (size_t i = 0; i < areaIdList.size(); ++i) {
    // Adds at most one entry per pass, which keeps index i valid on the next line. With ids 7, 8
    // stored, the list {4, 5, 6} leaves 4, 5, 6, and the list {4} leaves 4, 8.
    if (static_cast<size_t>(vUser.passedareas_size()) <= i) vUser.add_passedareas();
    vUser.mutable_passedareas(static_cast<int>(i))->set_id(areaIdList[i]);
  }
}

void VentureUserHelper::SetLocalVentureUserVentureArea(gamepb::VentureUser& ventureUser, int32_t areaId,
                                                       int32_t /*ventureStageLv*/, bool /*isUnlockAll*/,
                                                       const std::vector<int32_t>& /*unlockFogList*/) {
  // Starting from a blank message drops everything the previous area held, not just its id.
  gamepb::VentureArea area;
  area.set_id(areaId);
  *ventureUser.mutable_area() = std::move(area);
}

void VentureUserHelper::AppendLocalVentureUserArmy(gamepb::VentureUser& ventureUser, int64_t armyId,
                                                   int32_t /*mapLocation*/) {
  gamepb::VentureArmy* army = ventureUser.add_army();
  army->set_id(armyId);
  army->mutable_deploy();
}

void VentureUserHelper::AppendLocalVentureUserExploreArmy(gamepb::VentureUser& ventureUser, int32_t mapLocation) {
  AppendLocalVentureUserArmy(ventureUser, 0, mapLocation);
}

void VentureUserHelper::AppendLocalVentureUserArmyGroup(gamepb::VentureUser& ventureUser, int32_t armyId,
                                                        const std::vector<gamepb::UnitInfo>& units) {
  for (gamepb::VentureArmyGroup& group : *ventureUser.mutable_groups()) {
    // No break follows a match, so groups that share an id are all filled; an id that no group has
    // changes nothing.
    if (group.id() != armyId) continue;
    // Clearing first makes a repeated call replace the units instead of piling them up.
    group.clear_units();
    for (const gamepb::UnitInfo& unit : units) *group.add_units() = unit;
  }
}

std::shared_ptr<gamepb::VentureMonster> VentureUserHelper::CreateLocalVentureMonster(int64_t unitId, int32_t pos,
                                                                                     int32_t cfgId, int32_t vType,
                                                                                     int32_t mType,
                                                                                     int64_t endMS) {
  auto monster = std::make_shared<gamepb::VentureMonster>();
  monster->set_id(unitId);
  monster->set_cfgid(cfgId);
  monster->set_pos(pos);
  monster->set_venturetype(static_cast<gamepb::VentureType>(vType));
  monster->set_monstertype(static_cast<gamepb::VentureMonsterType>(mType));
  monster->set_expiretime(endMS);
  return monster;
}

VentureUserHelper::UnitInfoList VentureUserHelper::CreateUnitInfoList() {
  return std::make_shared<std::vector<gamepb::UnitInfo>>();
}

VentureUserHelper::EffectItemList VentureUserHelper::CreateVentureEffectItemList() {
  return std::make_shared<std::vector<gamepb::VentureEffectItem>>();
}

std::string VentureUserHelper::ToStr(const gamepb::VentureArmyGroup& group) {
  std::string text = "VentureArmyGroup id:" + std::to_string(group.id()) +
                     " units = " + std::to_string(group.units_size()) + ":";
  // Group 1 with hero 10 at index 0 and pet 5 gives "VentureArmyGroup id:1 units = 1:10-0  pet :
  // 5".
  for (const gamepb::UnitInfo& unit : group.units())
    text += std::to_string(unit.herouid()) + "-" + std::to_string(unit.index());
  // Reading an absent pet would yield a default message, and its default uid would be logged as if
  // it were real.
  if (group.has_pet()) text += "  pet : " + std::to_string(group.pet().herouid());
  return text;
}
