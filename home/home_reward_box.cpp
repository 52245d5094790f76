/*
 * Fills in a reward box's view position and effect key from its home, and runs its opening action
 * at most once for each time one is set.
 */
#include "home/home_reward_box.h"

#include "config/config_tools.h"
#include "home/player_home.h"
#include "home/player_home_grid.h"
#include "map_data/map_basic_data.h"

void HomeRewardBox::SetMapGrid(int32_t mapGrid) {
  mapGridPos = mapGrid;
  const MapBasicData* data = playerHome != nullptr ? playerHome->GetMapBasicData().get() : nullptr;
  if (data == nullptr) return;
  mapPos = {data->PosX(mapGrid), data->PosY(mapGrid), data->PosZ1_1(mapGrid)};
}

void HomeRewardBox::OnOpened() {
  if (!openedAction) return;
  // Cleared before the call: the action may drop the box.
  auto action = std::move(openedAction);
  // A moved-from std::function is in an unspecified state, so only this explicit null makes a
  // second call return early.
  openedAction = nullptr;
  action();
}

const std::string& HomeRewardBox::GetEffectKey() {
  if (!effectKey.empty() || playerHome == nullptr) return effectKey;
  const int32_t area = playerHome->LayerValue("AreaLayer", mapGridPos);
  PlayerHomeGrid grid(*playerHome);
  const CommonLang::Str res = ConfigTools::GetChestRes(grid, area);
  if (!res.IsNull()) effectKey = res.str();
  return effectKey;
}
