/*
 * Checks the client's mirror of an item against the messages that create and change it. Tests that
 * go through the layer enter a scene first, send an add event, and then look the mirror up by its
 * id. The tests of the counters and of UpdatePos call ZoneItem::Create directly, so the item is
 * not filed in the layer and the local reference decides when it dies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "zone/data/launch_effect.h"
#include "zone/messages/object_events.h"
#include "zone_client/tests/zone_layer_fixture.h"

namespace CommonAIClient {
namespace {

using namespace testing_layer;

class ZoneItemTest : public LayerTest {
 protected:
  ZoneItem& AddedItem(uint32_t id, float x, float y) {
    Send(AddItem(id, x, y));
    auto* item = dynamic_cast<ZoneItem*>(layer->GetObject(id));
    EXPECT_NE(item, nullptr);
    return *item;
  }
};

TEST_F(ZoneItemTest, ItTakesTheSnapshot) {
  Enter();
  auto add = AddItem(3, 4, 5);
  add->Sync->Force = 2;
  add->Sync->Alias = Str("shiny");
  add->Sync->ItemTotalTimeMS = 900;
  add->Sync->ItemExpireTimeMS = 600;
  Send(add);
  auto* item = dynamic_cast<ZoneItem*>(layer->GetObject(3));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->X(), 4.0f);
  EXPECT_EQ(item->Y(), 5.0f);
  EXPECT_EQ(item->Force(), 2);
  EXPECT_EQ(item->Alias().str(), "shiny");
  // Time passed is total minus remaining: 900 - 600 = 300.
  EXPECT_EQ(item->PassTimeMS(), 300);
  EXPECT_TRUE(item->Name().IsNull());
  EXPECT_EQ(item->DisplayName().str(), "Gem");
  EXPECT_EQ(item->RadiusSize(), 0.5f);
  EXPECT_NE(item->Info(), root->Templates().getItem(kItemTemplate));  // a private clone
}

TEST_F(ZoneItemTest, ExpiryCountsDownByTheIntervalAndStopsAtZero) {
  Enter();
  auto add = AddItem(3, 0, 0);
  add->Sync->ItemTotalTimeMS = 80;
  add->Sync->ItemExpireTimeMS = 50;
  Send(add);
  auto* item = dynamic_cast<ZoneItem*>(layer->GetObject(3));
  std::vector<int32_t> seen;
  // Each step takes off the 33 ms given to BeginUpdate: 50 - 33 = 17, then 17 - 33 would be
  // negative and is held at 0, where the third step leaves it.
  for (int i = 0; i < 3; ++i) {
    layer->BeginUpdate(33);
    layer->Update();
    seen.push_back(item->ExpireTimeMS());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{17, 0, 0}));
  EXPECT_EQ(item->PassTimeMS(), item->TotalTimeMS());
  EXPECT_EQ(layer->GetObject(3), item);  // only the zone removes it
}

TEST_F(ZoneItemTest, OnlyAForcedPositionMovesIt) {
  Enter();
  ZoneItem& item = AddedItem(3, 1, 1);
  int done = 0;
  item.AddOnDoEvent([&](ZoneObject&, const Zone::ObjectEvent&) { ++done; });
  Send(New<Zone::ObjectForceSyncPosEvent>(3, 7, 8, 1.25f));
  EXPECT_EQ(item.X(), 7.0f);
  EXPECT_EQ(item.Y(), 8.0f);
  EXPECT_EQ(item.Direction(), 1.25f);
  Send(New<Zone::ObjectEvent>(3));  // ignored, still reported
  EXPECT_EQ(item.X(), 7.0f);
  EXPECT_EQ(done, 2);
}

TEST_F(ZoneItemTest, ADropEffectIsShownWhenAdded) {
  Enter();
  std::vector<Ref<Zone::AddEffectEvent>> effects;
  // Subscribed before the adds, since the effect is reported while an add is handled. The cast
  // drops other messages, such as the add event itself.
  layer->MessageReceived.Add([&](ZoneLayer&, const ZoneLayer::Message& m) {
    if (auto e = std::dynamic_pointer_cast<Zone::AddEffectEvent>(m)) effects.push_back(e);
  });
  AddedItem(3, 1, 1);
  EXPECT_TRUE(effects.empty());  // no effect in the template

  // The template changes after item 3 was made, so item 4 is the first to show the effect, at its
  // own position (2, 3).
  root->Templates().getItem(kItemTemplate)->DropEffect = New<Zone::LaunchEffect>();
  AddedItem(4, 2, 3);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->X(), 2.0f);
  EXPECT_EQ(effects[0]->Y(), 3.0f);
}

TEST_F(ZoneItemTest, CountersFollowCreationAndDisposal) {
  // The counters are static and shared between tests, so the checks are relative to their values
  // at the start.
  const int32_t active = ZoneLayerObject::ActiveObjectCount();
  const int32_t alloc = ZoneLayerObject::AllocObjectCount();
  {
    auto item = ZoneItem::Create(root->Templates().getItem(kItemTemplate), ItemSync(3, 0, 0), *layer, nullptr);
    EXPECT_TRUE(item->IsEnable());
    EXPECT_EQ(item->Z(), 0.0f);
    EXPECT_EQ(ZoneLayerObject::ActiveObjectCount(), active + 1);
    EXPECT_EQ(ZoneLayerObject::AllocObjectCount(), alloc + 1);
    // Dispose lowers the active count at once; the allocation count falls when the last reference
    // goes, at the closing brace.
    item->Dispose();
    EXPECT_FALSE(item->IsEnable());
    EXPECT_EQ(ZoneLayerObject::ActiveObjectCount(), active);
    EXPECT_EQ(ZoneLayerObject::AllocObjectCount(), alloc + 1);
  }
  EXPECT_EQ(ZoneLayerObject::AllocObjectCount(), alloc);
}

TEST_F(ZoneItemTest, UpdatePosReportsAMoveOnce) {
  struct Case {
    float x, y;
    bool firstMoved;
  };
  // A new item is compared with the origin, so (0, 0) reports no move while (2, 0) and (0, -1) do.
  // A call that reports a move also takes it as seen, so the next returns false.
  for (const Case& c : {Case{0, 0, false}, Case{2, 0, true}, Case{0, -1, true}}) {
    auto item = ZoneItem::Create(root->Templates().getItem(kItemTemplate), ItemSync(3, c.x, c.y), *layer, nullptr);
    EXPECT_EQ(item->UpdatePos(), c.firstMoved);
    EXPECT_FALSE(item->UpdatePos());
    item->ForceSyncPos(c.x + 1, c.y);
    EXPECT_TRUE(item->UpdatePos());
    EXPECT_FALSE(item->UpdatePos());
  }
}

TEST_F(ZoneItemTest, APositionEntryMovesItAndTakesZOnlyWithHeights) {
  Enter();
  ZoneItem& item = AddedItem(3, 1, 1);
  // False comes first because the item then still has height 0; after the pass with heights it
  // holds 2.5.
  for (bool syncZ : {false, true}) {
    auto pos = New<Zone::SyncPosEvent>(false, syncZ, 100);
    pos->units_pos = New<CommonLang::Array<Zone::SyncPosEvent::UnitPos>>(2);
    (*pos->units_pos)[0] = Zone::SyncPosEvent::UnitPos{3, 5, 6, 2.5f, 0.75f};
    (*pos->units_pos)[1] = Zone::SyncPosEvent::UnitPos{99, 1, 1, 1, 1};  // unknown: skipped
    Send(pos);
    EXPECT_EQ(layer->IsSyncZ(), syncZ);
    EXPECT_EQ(item.X(), 5.0f);
    EXPECT_EQ(item.Direction(), 0.75f);
    EXPECT_EQ(item.Z(), syncZ ? 2.5f : 0.0f);
  }
}

}  // namespace
}  // namespace CommonAIClient
