/*
 * Checks home events against their expiry and turns a valid one into a map record. The event's own
 * fields are copied first; then its config id finds a HomeRndEvents row, whose Bubble is the key
 * of the ArtRes row that holds the icon path. A missing row ends this chain early, but the record
 * is still returned with what it has.
 */
#include "account/home_event_helper.h"

#include "account/ports/home_reward_eventment.h"
#include "config/config_tools.h"
#include "game_utils/time_helper.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/lua_table_view.h"
#include "protocol/gamepb/home_state.pb.h"

bool HomeEventHelper::IsValid(const gamepb::HomeEvent& homeEvent) {
  return IsValid(homeEvent, TimeHelper::ServerTime());
}

bool HomeEventHelper::IsValid(const gamepb::HomeEvent& homeEvent, int64_t currentTime) {
  // The comparison is strict: with an expiry of 1000, an event is valid at 999 and no longer at
  // 1000.
  return currentTime < homeEvent.expiretime();
}

std::shared_ptr<HomeRewardEventment> HomeEventHelper::ToHomeRewardEventment(const gamepb::HomeEvent& homeEvent) {
  if (!IsValid(homeEvent)) return nullptr;
  auto record = std::make_shared<HomeRewardEventment>();
  record->eventmentId = homeEvent.uid();
  record->eventmentConfigId = homeEvent.cfgid();
  record->startMS = homeEvent.accepttime();
  record->stopMS = homeEvent.expiretime();
  record->heroConfigId = homeEvent.heroportraitid();
  const Platform::Lua::LuaRef eventRow =
      ConfigTools::FuncGetConfigIntKey(CommonLang::Str("HomeRndEvents"), homeEvent.cfgid(), CommonLang::Str("ID"));
  const Platform::Lua::LuaTableView eventView(eventRow);
  if (!eventView.IsTable()) return record;
  const Platform::Lua::LuaRef artRow = ConfigTools::FuncGetConfigStringKey(
      CommonLang::Str("ArtRes"), eventView.GetStr("Bubble"), CommonLang::Str("ID"));
  const Platform::Lua::LuaTableView artView(artRow);
  if (!artView.IsTable()) return record;
  const CommonLang::Str path = artView.GetStr("ResourcesPath");
  if (!path.IsNull()) record->iconPath = path.str();
  return record;
}
