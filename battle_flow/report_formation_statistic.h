#pragma once

// ReportFormationStatistic: the twin of GameFormationStatistic that a
// verification run keeps, with an enumeration of its own (the same
// values); it fills the server's unit records directly and turns into a
// GameFormationStatistic for the script layer.
//
// Iteration follows insertion order (HashMap). Plain values, not
// synchronised.

#include <cstdint>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"

namespace google::protobuf {
template <typename Element>
class RepeatedPtrField;
}
namespace gamepb {
class UnitInfo2;
}
namespace HalvoCommon {
class HalvoUnitReport;
}
class GameFormationStatistic;

class ReportFormationStatistic : public CommonLang::Object {
 public:
  enum class StatisticFieldEnum : uint8_t {
    TotalDamage = 0,
    TotalHittedDamage = 1,
    TotalCure = 2,
  };
  using UnitStatistic = CommonLang::HashMap<StatisticFieldEnum, int64_t>;
  using AllStatistics = CommonLang::HashMap<int32_t, CommonLang::Ref<UnitStatistic>>;

  ReportFormationStatistic() = default;

  // REQUIRES: never null.
  CommonLang::Ref<AllStatistics> allStatistics = CommonLang::New<AllStatistics>();

  // As GameFormationStatistic's: the first statistic of an index wins.
  void AddUnitStatistic(const HalvoCommon::HalvoUnitReport& unitReport);
  void AddUnitStatistic(int32_t index, CommonLang::Ref<UnitStatistic> statistic);
  // Sets damage, damaged and cure of every record of `units`, in order,
  // from the statistic of its index, each narrowed to its low 32 bits.
  // Throws KeyNotFoundException for an index without statistics (records
  // before it are set).
  void ToServerProto(google::protobuf::RepeatedPtrField<gamepb::UnitInfo2>& units) const;
  // The same statistics as a GameFormationStatistic, index by index and
  // field by field in this one's order.
  CommonLang::Ref<GameFormationStatistic> ToGameFormationStatistic() const;
};
