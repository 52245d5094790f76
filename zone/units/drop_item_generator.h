#pragma once

// DropItemGenerator: a unit's loot table, one drop list per list of its
// template. Each roll of a list shuffles the list's entries and picks at
// most one by its percent; the shuffled order carries over to the next
// roll. Draws come only from the random source passed in, in a fixed
// order: n draws for the shuffle of a list of n entries, then one double.
//
// Threading: the owning zone's thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonLang {
class Random;
}

namespace CommonAI::Zone {
class DropItem;
class DropItemList;
class ItemTemplate;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class DropItemGenerator : public CommonLang::Object {
 public:
  class DropList {
   public:
    explicit DropList(const DropItemList& list);
    // Shuffles the entries, then picks the entry whose percent range holds
    // the roll (both bounds inclusive); null when the percents sum to less.
    DropItem* DropOnce(CommonLang::Random& random);

    // The sum of the entries' percents (not used by the roll).
    float AllPct = 0.0f;
    // Copies of the list's entries, in their current (shuffled) order.
    std::vector<CommonLang::Ref<DropItem>> Items;
  };

  // `set` may be null (nothing ever drops).
  explicit DropItemGenerator(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<DropItemList>>>& set);

  // Rolls every list in order; an entry naming an item template of the
  // zone adds (template, entry) DropCount times. The answer is valid until
  // the next call.
  using Result = std::vector<std::pair<CommonLang::Ref<ItemTemplate>, CommonLang::Ref<DropItem>>>;
  const Result& Drop(InstanceZone& zone, CommonLang::Random& random);

  std::vector<DropList> Drops;

 private:
  Result ret;
};

}  // namespace CommonAI::Zone::Instance
