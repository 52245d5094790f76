/*
 * Tests a group that tracks which zone objects are in it, from both ends of the link: the group's
 * AddObject and RemoveObject, and the object's own setAoiStatus. The groups write their virtual
 * hooks and their events into one shared log, so a test can compare the exact order of leaving one
 * group and entering another. An object is in at most one group at a time, and the group does not
 * keep it alive. The later tests query a mixed group by name, force, template and predicate.
 */
#include "zone/space/object_aoi_status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zone/data/unit_info.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;

// Records hooks and events of every group in one shared log.
class LoggingGroup : public ObjectAoiStatus {
 public:
  // The handlers capture this, so a group must stay at the address where it was built.
  LoggingGroup(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(&log) {
    OnObjectEnter().Add([this](ObjectAoiStatus& aoi, InstanceZoneObject& o) {
      EXPECT_EQ(&aoi, this);
      Write("enter", o);
    });
    OnObjectLeave().Add([this](ObjectAoiStatus& aoi, InstanceZoneObject& o) {
      EXPECT_EQ(&aoi, this);
      Write("leave", o);
    });
  }

 protected:
  void onObjectEnter(InstanceZoneObject& o) override { Write("onEnter", o); }
  void onObjectLeave(InstanceZoneObject& o) override { Write("onLeave", o); }

 private:
  void Write(const char* what, InstanceZoneObject& o) {
    mLog->push_back(mName + "." + what + ":" + std::to_string(o.ID()));
  }
  std::string mName;
  std::vector<std::string>* mLog;
};

// A unit with a chosen name, force and template. The TestUnit constructor used here takes no id,
// so the body sets mID itself.
class NamedUnit : public TestUnit {
 public:
  NamedUnit(CreateKey key, InstanceZone& zone, uint32_t id, const char* name, uint8_t force,
            const Ref<UnitInfo>& info)
      : TestUnit(key, zone, info, name, force, 1) {
    mID = id;
    mAdded = true;
  }
  void SetID(uint32_t id) { mID = id; }
};

class PlainObject : public StubObject {
 public:
  PlainObject(InstanceZone& zone, uint32_t id) : StubObject(zone, id) { mAdded = false; }
};

Ref<UnitInfo> InfoOf(int32_t id) {
  auto info = New<UnitInfo>();
  info->ID = id;
  return info;
}

// Lists the keys in enumeration order. It expects each key to equal the object's current id, so it
// does not suit a group whose member was renamed after joining.
std::vector<uint32_t> IdsOf(const ObjectAoiStatus& aoi) {
  std::vector<uint32_t> ids;
  for (const auto& e : aoi.Objects()) {
    EXPECT_EQ(e.Key, e.Value->ID());
    ids.push_back(e.Key);
  }
  return ids;
}

class ObjectAoiStatusTest : public ::testing::Test {
 protected:
  Ref<InstanceZone> zone = MakeTestZone();
  // Declared before the groups because they keep a pointer to it; members are destroyed in reverse
  // order, so the log outlives both.
  std::vector<std::string> log;
  LoggingGroup a{"a", log};
  LoggingGroup b{"b", log};
};

TEST_F(ObjectAoiStatusTest, AddsAndRemovesOnceWithHookBeforeEvent) {
  Ref<TestUnit> uRef = TestUnit::Make(*zone, 5);
  TestUnit& u = *uRef;
  a.AddObject(u);
  a.AddObject(u);
  a.RemoveObject(u);
  a.RemoveObject(u);
  EXPECT_EQ(log, (std::vector<std::string>{"a.onEnter:5", "a.enter:5", "a.onLeave:5", "a.leave:5"}));
  EXPECT_EQ(a.ObjectCount(), 0);
  EXPECT_EQ(u.AoiStatus(), nullptr);
}

TEST_F(ObjectAoiStatusTest, RemovingANonMemberRaisesNothing) {
  Ref<TestUnit> memberRef = TestUnit::Make(*zone, 1);
  TestUnit& member = *memberRef;
  Ref<TestUnit> otherRef = TestUnit::Make(*zone, 2);
  TestUnit& other = *otherRef;
  a.AddObject(member);
  log.clear();
  // One object is in no group and the other is in a different group; neither call may touch a's
  // entry or member's back pointer.
  a.RemoveObject(other);
  b.RemoveObject(member);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a.GetObject(1), &member);
  EXPECT_EQ(member.AoiStatus(), &a);
}

TEST_F(ObjectAoiStatusTest, SetAoiStatusMovesBetweenGroups) {
  Ref<TestUnit> uRef = TestUnit::Make(*zone, 3);
  TestUnit& u = *uRef;
  u.setAoiStatus(&a);
  u.setAoiStatus(&a);
  // Moving leaves a completely, hook and event, before b is entered. Repeating the current group
  // or null adds no lines.
  u.setAoiStatus(&b);
  EXPECT_EQ(u.AoiStatus(), &b);
  EXPECT_EQ(a.GetObject(3), nullptr);
  EXPECT_EQ(b.GetObject(3), &u);
  u.setAoiStatus(nullptr);
  u.setAoiStatus(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a.onEnter:3", "a.enter:3", "a.onLeave:3", "a.leave:3",
                                           "b.onEnter:3", "b.enter:3", "b.onLeave:3", "b.leave:3"}));
  EXPECT_EQ(u.AoiStatus(), nullptr);
}

TEST_F(ObjectAoiStatusTest, AddingDirectlyLeavesThePreviousGroup) {
  Ref<TestUnit> uRef = TestUnit::Make(*zone, 3);
  TestUnit& u = *uRef;
  a.AddObject(u);
  b.AddObject(u);
  EXPECT_EQ(a.ObjectCount(), 0);
  EXPECT_EQ(u.AoiStatus(), &b);
  EXPECT_EQ(log, (std::vector<std::string>{"a.onEnter:3", "a.enter:3", "a.onLeave:3", "a.leave:3",
                                           "b.onEnter:3", "b.enter:3"}));
}

TEST_F(ObjectAoiStatusTest, SecondObjectWithTheSameIdIsNotAMember) {
  Ref<TestUnit> firstRef = TestUnit::Make(*zone, 9);
  TestUnit& first = *firstRef;
  Ref<TestUnit> twinRef = TestUnit::Make(*zone, 9);
  TestUnit& twin = *twinRef;
  first.setAoiStatus(&a);
  twin.setAoiStatus(&a);
  EXPECT_EQ(twin.AoiStatus(), nullptr);
  // Removing the twin must not drop the member that holds the id.
  a.RemoveObject(twin);
  twin.setAoiStatus(nullptr);
  EXPECT_EQ(a.GetObject(9), &first);
  EXPECT_EQ(log, (std::vector<std::string>{"a.onEnter:9", "a.enter:9"}));
}

TEST_F(ObjectAoiStatusTest, LeavesWithTheIdItJoinedUnder) {
  Ref<NamedUnit> uRef = MakeUnit<NamedUnit>(*zone, 4, "u", 1, InfoOf(0));
  NamedUnit& u = *uRef;
  u.setAoiStatus(&a);
  // The group filed the unit under 4. Removal must still find that entry after the id becomes 40,
  // while the log line shows 40 because Write asks for the id at that moment.
  u.SetID(40);
  u.setAoiStatus(nullptr);
  EXPECT_EQ(a.ObjectCount(), 0);
  EXPECT_EQ(log.back(), "a.leave:40");
}

TEST_F(ObjectAoiStatusTest, EnumeratesInSlotOrder) {
  Ref<TestUnit> u1Ref = TestUnit::Make(*zone, 1);
  TestUnit& u1 = *u1Ref;
  Ref<TestUnit> u2Ref = TestUnit::Make(*zone, 2);
  TestUnit& u2 = *u2Ref;
  Ref<TestUnit> u3Ref = TestUnit::Make(*zone, 3);
  TestUnit& u3 = *u3Ref;
  Ref<TestUnit> u4Ref = TestUnit::Make(*zone, 4);
  TestUnit& u4 = *u4Ref;
  for (TestUnit* u : {&u1, &u2, &u3}) a.AddObject(*u);
  a.RemoveObject(u2);
  a.AddObject(u4);  // takes the freed slot
  // Order follows slots, not ids or time of joining: 4 sits where 2 was, ahead of 3.
  EXPECT_EQ(IdsOf(a), (std::vector<uint32_t>{1, 4, 3}));
  EXPECT_EQ(a.GetObject(4), &u4);
  EXPECT_EQ(a.GetObject(2), nullptr);
}

TEST_F(ObjectAoiStatusTest, MembershipEndsSilentlyWithEitherSide) {
  Ref<TestUnit> u = TestUnit::Make(*zone, 1);
  Ref<TestUnit> staysRef = TestUnit::Make(*zone, 2);
  TestUnit& stays = *staysRef;
  a.AddObject(*u);
  a.AddObject(stays);
  log.clear();
  // Drops the only reference the test holds; membership does not keep the unit alive, and its
  // entry disappears with it.
  u.reset();
  EXPECT_EQ(IdsOf(a), (std::vector<uint32_t>{2}));
  {
    LoggingGroup gone("gone", log);
    stays.setAoiStatus(&gone);
    // Clears the lines from the move, so anything logged after this would come from the group's
    // destructor.
    log.clear();
  }
  EXPECT_TRUE(log.empty());
  // The dying group has to reset its members' back pointers, or stays would point at a destroyed
  // group.
  EXPECT_EQ(stays.AoiStatus(), nullptr);
}

class ObjectAoiStatusUnitsTest : public ObjectAoiStatusTest {
 protected:
  // Runs after the members below are built. The order of the list fixes the enumeration order that
  // the Find tests rely on.
  void SetUp() override {
    for (auto* o : std::initializer_list<InstanceZoneObject*>{&orc1, &plain, &orc2, &elf, &bare}) a.AddObject(*o);
  }
  Ref<NamedUnit> orc1Ref = MakeUnit<NamedUnit>(*zone, 1, "orc", 1, InfoOf(100));
  NamedUnit& orc1 = *orc1Ref;
  PlainObject plain{*zone, 2};
  Ref<NamedUnit> orc2Ref = MakeUnit<NamedUnit>(*zone, 3, "orc", 2, InfoOf(100));
  NamedUnit& orc2 = *orc2Ref;
  Ref<NamedUnit> elfRef = MakeUnit<NamedUnit>(*zone, 4, "elf", 1, InfoOf(200));
  NamedUnit& elf = *elfRef;
  Ref<NamedUnit> bareRef = MakeUnit<NamedUnit>(*zone, 5, "Orc", 1, InfoOf(300));
  NamedUnit& bare = *bareRef;
};

TEST_F(ObjectAoiStatusUnitsTest, CountsUnits) {
  struct Case {
    const char* what;
    int32_t got;
    int32_t want;
  };
  // Names match by exact case, so "Orc" is counted apart from "orc". With both force and template
  // given, a unit must match both: orc1 and orc2 share template 100, but only orc1 has force 1.
  const Case cases[] = {
      {"name orc", a.GetUnitCountByName("orc"), 2},
      {"name Orc", a.GetUnitCountByName("Orc"), 1},
      {"name none", a.GetUnitCountByName("ogre"), 0},
      {"force 1", a.GetUnitCountByForce(1), 3},
      {"force 0", a.GetUnitCountByForce(0), 0},
      {"template 100", a.GetUnitCountByTemplateID(100), 2},
      {"template 0", a.GetUnitCountByTemplateID(0), 0},
      {"force 1 template 100", a.GetUnitCount(1, 100), 1},
      {"force 2 template 200", a.GetUnitCount(2, 200), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(ObjectAoiStatusUnitsTest, CountsAndFindsByKindAndPredicate) {
  // Accepts everything, so the type argument alone does the filtering: 5 objects, of which 4 are
  // units.
  auto all = [](auto&) { return true; };
  EXPECT_EQ(a.GetObjectCount<InstanceZoneObject>(all), 5);
  EXPECT_EQ(a.GetObjectCount<InstanceUnit>(all), 4);
  EXPECT_EQ(a.GetObjectCount<PlainObject>([](PlainObject& o) { return o.ID() == 2; }), 1);
  EXPECT_EQ(a.FindObject<PlainObject>(all), &plain);
  EXPECT_EQ(a.FindObject<InstanceUnit>([](InstanceUnit& u) { return u.Force() == 2; }), &orc2);
}

TEST_F(ObjectAoiStatusUnitsTest, FindsFirstUnitInEnumerationOrder) {
  EXPECT_EQ(a.FindUnitByName("orc"), &orc1);
  EXPECT_EQ(a.FindUnitByTemplateID(200), &elf);
  EXPECT_EQ(a.FindUnitByName("ogre"), nullptr);
  a.RemoveObject(orc1);
  a.AddObject(orc1);  // back in its old slot
  EXPECT_EQ(a.FindUnitByTemplateID(100), &orc1);
  a.RemoveObject(orc1);
  // With orc1 out, orc2 is the next unit with template 100 in slot order.
  EXPECT_EQ(a.FindUnitByTemplateID(100), &orc2);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
