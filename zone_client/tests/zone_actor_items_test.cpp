// The actor's inventory slots and item cool-downs.

#include "zone_client/tests/zone_actor_fixture.h"

namespace CommonAIClient::testing_actor {
namespace {

using CommonAI::Zone::ClientStruct;
using CommonAI::Zone::UnitSyncInventoryItemEvent;
using CommonAI::Zone::UnitUseItemEvent;

// Checks how an actor's item slots and item cool-downs react to lock events, server item events
// and frames. SetUp adds two templates to the base world: 501 cools down for 1000 ms and 502 not
// at all, while 999 stays unregistered and serves as the unknown template. Items builds the login
// list that a lock event carries. SlotTemplate reads a slot back as a plain number and gives 0
// both for a missing slot and for one without data.
class ActorItemsTest : public ActorTest {
 protected:
  void SetUp() override {
    // The base must run first: it makes the root that templates() dereferences in AddItem.
    ActorTest::SetUp();
    AddItem(501, 1000);
    AddItem(502, 0);
  }

  void AddItem(int32_t id, int32_t coolDownMS) {
    auto item = New<ItemTemplate>();
    item->ID = id;
    item->UseCoolDownTimeMS = coolDownMS;
    templates().addItem(item);
  }

  // Each pair is {template id, count}, and its position in the list becomes the slot index.
  static Ref<CommonLang::Array<ClientStruct::UnitItemStatus>> Items(
      std::vector<std::pair<int32_t, int32_t>> entries) {
    auto items = New<CommonLang::Array<ClientStruct::UnitItemStatus>>(static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
      (*items)[static_cast<int32_t>(i)].ItemTemplateID = entries[i].first;
      (*items)[static_cast<int32_t>(i)].Count = entries[i].second;
    }
    return items;
  }

  static int32_t SlotTemplate(const ZoneActor& actor, int32_t index) {
    const auto* slot = actor.GetItem(index);
    return slot != nullptr && slot->Data() != nullptr ? slot->Data()->ID : 0;
  }
};

TEST_F(ActorItemsTest, SlotsComeFromTheTemplateUntilTheLoginListsThem) {
  ZoneActor* plain = Lock(2, 3);
  ASSERT_EQ(plain->GetItemSlots().size(), 3u);
  for (const auto& slot : plain->GetItemSlots()) EXPECT_TRUE(slot->IsEmpty());

  auto e = LockEvent(2, 3);
  // Four entries against an InventorySize of 3: the login list, not the template, decides the
  // number of slots.
  e->CurrentItemStatus = Items({{501, 2}, {502, 0}, {999, 1}, {501, 1}});
  ZoneActor* actor = Lock(e);
  ASSERT_EQ(actor->GetItemSlots().size(), 4u);
  EXPECT_EQ(SlotTemplate(*actor, 0), 501);
  EXPECT_EQ(actor->GetItem(0)->Count(), 2);
  EXPECT_TRUE(actor->GetItem(1)->IsEmpty());  // a count of 0 takes no template
  EXPECT_EQ(SlotTemplate(*actor, 2), 0);      // no such template
  // The count is kept even though 999 has no template, so emptiness cannot be read from the count
  // alone.
  EXPECT_EQ(actor->GetItem(2)->Count(), 1);
  EXPECT_TRUE(actor->GetItem(2)->IsEmpty());
  EXPECT_EQ(actor->GetItemByTemplateID(501), actor->GetItem(3));  // the last one

  // An empty list does not shrink the inventory.
  actor->SyncItems(Items({}));
  EXPECT_EQ(actor->GetItemSlots().size(), 4u);
}

TEST_F(ActorItemsTest, SyncItemEventsChangeOneSlot) {
  struct Case {
    const char* name;
    int32_t index;
    int32_t templateID;
    int32_t count;
    int32_t slot;
    int32_t expectTemplate;
    int32_t expectCount;
  };
  // The rows with a bad index look at slot 0 to show that it was left alone. With an unknown
  // template the count stays 2 as well, so the event is dropped whole and not half applied.
  const Case cases[] = {
      {"index below the list", -1, 502, 4, 0, 501, 2},
      {"index beyond the list", 5, 502, 4, 0, 501, 2},
      {"new template", 1, 502, 4, 1, 502, 4},
      {"unknown template", 0, 999, 4, 0, 501, 2},
      {"same template, new count", 0, 501, 7, 0, 501, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh lock per row puts slot 0 back to {501, 2}.
    auto e = LockEvent(2, 3);
    e->CurrentItemStatus = Items({{501, 2}, {0, 0}});
    ZoneActor* actor = Lock(e);
    layer->ProcessMessage(New<UnitSyncInventoryItemEvent>(kActorID, c.templateID, c.index, c.count));
    EXPECT_EQ(SlotTemplate(*actor, c.slot), c.expectTemplate);
    EXPECT_EQ(actor->GetItem(c.slot)->Count(), c.expectCount);
  }
}

TEST_F(ActorItemsTest, CoolDownIsGoneOneUpdateAfterItEnds) {
  ZoneActor* actor = Lock(2, 3);
  layer->ProcessMessage(New<UnitUseItemEvent>(kActorID, 502));
  layer->ProcessMessage(New<UnitUseItemEvent>(kActorID, 999));
  EXPECT_EQ(actor->GetCoolDownItem(502), nullptr);
  layer->ProcessMessage(New<UnitUseItemEvent>(kActorID, 501));
  ASSERT_NE(actor->GetCoolDownItem(501), nullptr);
  EXPECT_EQ(actor->GetCoolDownItem(501)->Tag()->ID, 501);
  // Two frames of 500 ms use up the 1000 ms exactly. The ended entry can still be read after that
  // frame, and the next update drops it.
  Step(500);
  Step(500);
  ASSERT_NE(actor->GetCoolDownItem(501), nullptr);
  EXPECT_TRUE(actor->GetCoolDownItem(501)->IsEnd());
  Step(500);
  EXPECT_EQ(actor->GetCoolDownItem(501), nullptr);
}

TEST_F(ActorItemsTest, UsingAnItemNeedsItsSlot) {
  ZoneActor* actor = Lock(2, 3);
  client.sent.clear();
  actor->SendUnitUseItem(3, 1);
  actor->SendUnitUseItem(-1, 1);
  EXPECT_EQ(client.Count<CommonAI::Zone::UnitUseItemAction>(), 0);
  // Slot 2 is the last valid index and holds nothing, so the send depends on the slot existing,
  // not on its content.
  actor->SendUnitUseItem(2, 1);
  ASSERT_EQ(client.Count<CommonAI::Zone::UnitUseItemAction>(), 1);
  EXPECT_EQ(client.Of<CommonAI::Zone::UnitUseItemAction>()[0]->Index, 2);
}

}  // namespace
}  // namespace CommonAIClient::testing_actor
