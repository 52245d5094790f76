#pragma once

// FigureOrderTools: the steps the figure orders (fisherman, statue hero,
// event figure, merchant) share: standing idle, standing on a building's
// configured work position (as production workers do too), and playing an
// animation through the unit's do-action status.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HomeBuildingDE;
class HomeWorkerUnit;
class UnitStatusDoAction;
struct RelatedPositionStruct;

class FigureOrderTools {
 public:
  FigureOrderTools() = delete;

  // Asks the unit's status machine for a fresh idle status (a standing
  // figure keeps the one it has).
  static void ToIdle(HomeWorkerUnit& unit);

  // Places the unit on the position's logic cell in the building, shifted
  // by the position's offset (ten-thousandths of a view unit), facing left
  // for Offset_Z -1, else right. Nothing when the cell is unknown.
  static void PlaceOnWorkPosition(HomeWorkerUnit& unit, const HomeBuildingDE& building,
                                  const RelatedPositionStruct& position);

  // Plays `animation` for `actionMS` through the unit's do-action status:
  // the running one is reused (a do-action status only yields to a walk),
  // else a new one becomes the unit's status once it is filled. A caller
  // running inside the status's trigger passes keepTrigger (its trigger
  // stays, and must not be replaced while it runs). Then
  // the avatar plays DoAction, the info component takes the animation and
  // the act hook hears it. Nothing without a status component.
  static void PlayDoAction(HomeWorkerUnit& unit, const std::string& animation, bool isLoop,
                           int32_t actionMS, const std::function<void(int64_t)>& trigger,
                           bool keepTrigger);
};
