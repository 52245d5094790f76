/*
 * Builds a grid-focus event, due at the current server time, for a given cell.
 */
#include "home/home_map_event.h"

#include "game_utils/time_helper.h"

std::shared_ptr<HomeMapEvent::FocusGridEvent> HomeMapEvent::FocusGridEvent::CreateEvent(int32_t col, int32_t row) {
  auto event = std::make_shared<FocusGridEvent>(TimeHelper::ServerTime());
  event->col = col;
  event->row = row;
  return event;
}
