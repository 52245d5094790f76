/*
 * Unsets gesture hooks in two groups: Dispose clears two, and ClearAllActions calls it before
 * clearing the other nine.
 */
#include "map_view/map_action.h"

void MapAction::ClearAllActions() {
  Dispose();
  OneFingerBegin = nullptr;
  OneFingerMove = nullptr;
  OneFingerEnd = nullptr;
  TwoFingerBegin = nullptr;
  TwoFingerMove = nullptr;
  TwoFingerEnd = nullptr;
  Click = nullptr;
  DoubleClick = nullptr;
  SyncPos = nullptr;
}

void MapAction::Dispose() {
  CameraDragAction = nullptr;
  MoveEndAction = nullptr;
}
