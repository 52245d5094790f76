#pragma once

// The battle flow's way to the display wrappers, which live with the
// battle views: making and initialising a unit's wrapper and reading its
// HP fraction. Until the views install theirs, nothing is made and the HP
// fraction reads 0. Set once at start-up, before any battle runs.
//
// Header only, so that the installer needs no link to the battle flow.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/lang/object.h"
#include "base/lang/str.h"

class UnitDE;

namespace CommonAIClient {
class ZoneUnit;
}

struct DisplayWrapperPort {
  using WordReportHandler = std::function<void(int32_t type, const CommonLang::Str& report)>;
  using MakeUnitDEHandler = std::function<std::shared_ptr<UnitDE>(
      const CommonLang::Ref<CommonAIClient::ZoneUnit>& unit, WordReportHandler onWordReport)>;
  using HPPercentHandler = std::function<float(UnitDE& unitDE)>;

  // A new wrapper of `unit`, its word-report event bound to
  // `onWordReport`, initialised with the unit; null when none is made.
  static std::shared_ptr<UnitDE> MakeUnitDE(const CommonLang::Ref<CommonAIClient::ZoneUnit>& unit,
                                            WordReportHandler onWordReport) {
    return makeUnitDE ? makeUnitDE(unit, std::move(onWordReport)) : nullptr;
  }
  // The wrapper's HP fraction; 0 for none.
  static float HPPercent(const std::shared_ptr<UnitDE>& unitDE) {
    return unitDE != nullptr && hpPercent ? hpPercent(*unitDE) : 0.0f;
  }

  static inline MakeUnitDEHandler makeUnitDE;
  static inline HPPercentHandler hpPercent;
};
