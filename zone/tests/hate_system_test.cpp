/*
 * Checks how the hate list sorts, admits and drops units, using a probe subclass that reads the
 * list directly and logs removals. Tests fill the list through Add or OnHitted, change hate or
 * unit state, then compare the order of ids and the removal log. Invalid units stay listed until a
 * query such as GetHated or GetHateList meets them, so the log must be read after the query that
 * causes the drop.
 */
#include "zone/units/hate_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <limits>
#include <vector>

#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;

// Exposes the list order and records the removal hook.
class ProbeHateSystem : public HateSystem {
 public:
  using HateSystem::HateSystem;

  // Walks unitList itself, because GetHated and GetHateList drop entries and would change the
  // order being observed.
  std::vector<uint32_t> Order() const {
    std::vector<uint32_t> ids;
    for (const auto& info : unitList) ids.push_back(info->Unit->ID());
    return ids;
  }
  // Writes by list position and does not sort, so an index matches the adding order only until the
  // first Sort.
  void SetHate(int32_t index, int64_t value) { unitList[index]->HateValue = value; }

  std::vector<uint32_t> removed;

 protected:
  void onTargetRemoved(HateInfo& target) override { removed.push_back(target.Unit->ID()); }
};

class HateSystemTest : public ::testing::Test {
 protected:
  Ref<TestUnit> AddUnit(uint32_t id) {
    auto unit = MakeUnit<TestUnit>(*zone, id);
    units.push_back(unit);
    hate.Add(*unit);
    return unit;
  }

  // Members are built in declaration order: owner needs *zone and hate needs *owner, so these
  // lines cannot be swapped.
  Ref<InstanceZone> zone = MakeTestZone();
  Ref<TestUnit> owner = MakeUnit<TestUnit>(*zone, 1000);
  ProbeHateSystem hate{*owner};
  std::vector<Ref<TestUnit>> units;
};

TEST_F(HateSystemTest, SortPutsTheHighestHateFirstAndKeepsTies) {
  // Hate 0, 10, 10, 20, ... in adding order: the sort reverses the rising
  // values and keeps the two equal ones in their order.
  for (const int n : {16, 40}) {
    SCOPED_TRACE(n);
    ProbeHateSystem list(*owner);
    std::vector<std::pair<int64_t, uint32_t>> expected;
    for (int i = 0; i < n; ++i) {
      auto unit = MakeUnit<TestUnit>(*zone, static_cast<uint32_t>(i + 1));
      units.push_back(unit);
      list.Add(*unit);
      // Index 2 borrows the value of index 1, so ids 2 and 3 tie at 10 and must come out as 2, 3,
      // just ahead of id 1 with hate 0.
      const int64_t value = (i == 2 ? 1 : i) * 10;
      list.SetHate(i, value);
      expected.emplace_back(value, unit->ID());
    }
    // The strict > treats equal values as equivalent, and stable_sort then leaves them in adding
    // order, which makes the expected list unique.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<uint32_t> ids;
    for (const auto& e : expected) ids.push_back(e.second);
    list.Sort();
    EXPECT_EQ(list.Order(), ids);
  }
}

TEST_F(HateSystemTest, CompareIsTheHateDifference) {
  HateSystem::HateInfo x(nullptr);
  HateSystem::HateInfo y(nullptr);
  x.HateValue = 10;
  y.HateValue = 25;
  // The result is the second hate minus the first, 25 - 10 = 15, so a positive answer means that
  // the second entry ranks higher.
  EXPECT_EQ(hate.Compare(x, y), 15);
  EXPECT_EQ(hate.Compare(y, x), -15);
  // Extreme values wrap instead of overflowing.
  x.HateValue = std::numeric_limits<int64_t>::min();
  y.HateValue = 1;
  // 1 - min() is 2^63 + 1, which wraps modulo 2^64 to -2^63 + 1.
  EXPECT_EQ(hate.Compare(x, y), std::numeric_limits<int64_t>::min() + 1);
}

TEST_F(HateSystemTest, AddKeepsOneEntryPerUnit) {
  auto a = AddUnit(1);
  hate.Add(*a);
  EXPECT_EQ(hate.Count(), 1);
  EXPECT_TRUE(hate.Contains(*a));
  hate.Remove(*a);
  EXPECT_EQ(hate.Count(), 0);
  EXPECT_FALSE(hate.ContainsID(1));
  EXPECT_EQ(hate.removed, std::vector<uint32_t>{1});
  hate.Remove(*a);  // gone already: no second notice
  EXPECT_EQ(hate.removed.size(), 1u);
}

TEST_F(HateSystemTest, GetHatedDropsRemovedAndInactiveFrontEntries) {
  auto removed = AddUnit(1);
  auto dead = AddUnit(2);
  auto living = AddUnit(3);
  auto removedBehind = AddUnit(4);
  removed->MarkRemoved();
  dead->CurrentHP(0);
  removedBehind->MarkRemoved();

  // Ids 1 (marked removed) and 2 (no HP) are dropped from the front; the scan stops at 3 and never
  // reaches 4, although 4 is marked too.
  EXPECT_EQ(hate.GetHated(), living);
  EXPECT_EQ(hate.Order(),
            (std::vector<uint32_t>{3, 4}));  // entries behind the first valid one stay
  EXPECT_EQ(hate.removed, (std::vector<uint32_t>{1, 2}));
  EXPECT_FALSE(hate.ContainsID(1));
  EXPECT_FALSE(hate.ContainsID(2));

  // With 3 invalid as well, nothing stops the scan, so it also drops 4 and returns null.
  living->MarkRemoved();
  EXPECT_EQ(hate.GetHated(), nullptr);
  EXPECT_EQ(hate.Count(), 0);
  EXPECT_FALSE(hate.ContainsID(4));
}

TEST_F(HateSystemTest, HitsOrderTheListHighestHateFirstWithTiesInArrivalOrder) {
  auto a = AddUnit(1);
  auto b = MakeUnit<TestUnit>(*zone, 2);
  auto c = MakeUnit<TestUnit>(*zone, 3);
  hate.OnHitted(*b, nullptr, 30);  // a new entry for the attacker
  hate.OnHitted(*c, nullptr, 30);
  EXPECT_EQ(hate.Order(), (std::vector<uint32_t>{2, 3, 1}));
  hate.OnHitted(*c, nullptr, 1);
  // Before this hit the order is 3 (31), 2 (30), 1 (0). Raising 1 to 31 moves it past 2 but only
  // ties with 3, so it stays behind 3.
  hate.OnHitted(*a, nullptr, 31);
  EXPECT_EQ(hate.Order(), (std::vector<uint32_t>{3, 1, 2}));  // 31, 31, 30
  EXPECT_EQ(hate.GetHated(), c);
  hate.Reset();  // all 0: the sort keeps the order
  EXPECT_EQ(hate.Order(), (std::vector<uint32_t>{3, 1, 2}));
  hate.OnHitted(*b, nullptr, 5);
  EXPECT_EQ(hate.Order(), (std::vector<uint32_t>{2, 3, 1}));
}

TEST_F(HateSystemTest, HateListDropsInvalidEntriesAndClearTellsEveryEntry) {
  auto a = AddUnit(1);
  auto gone = AddUnit(2);
  auto b = AddUnit(3);
  gone->MarkRemoved();
  // The removed unit sits between two valid ones, so this query has to look past the first valid
  // entry, where GetHated would stop.
  const auto& list = hate.GetHateList();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->Unit, a);
  EXPECT_EQ(list[1]->Unit, b);
  EXPECT_EQ(hate.removed, std::vector<uint32_t>{2});
  EXPECT_FALSE(hate.ContainsID(2));

  hate.Clear();
  EXPECT_EQ(hate.removed, (std::vector<uint32_t>{2, 1, 3}));
  EXPECT_EQ(hate.Count(), 0);
  EXPECT_FALSE(hate.ContainsID(1));
  EXPECT_EQ(hate.GetHateList().Count(), 0);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
