/*
 * Checks a ZoneEvent as a scene stores it: its default contents, its readable text, its binary
 * form and its clone. An event keeps its local variables, triggers, conditions and actions in
 * separate container objects, and any of these containers may be null, so the tests cover null
 * next to empty. In the binary form the plain fields come first and the containers follow as
 * separate blocks, so damage to one container does not cost the others.
 */
#include "zone/editor/zone_event.h"

#include <gtest/gtest.h>

#include "base/io/output_stream.h"
#include "zone/tests/scene_test_util.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/trigger_kinds.h"

namespace CommonAI::Zone::ZoneEditor {
namespace {

using CommonLang::New;
using Zone::testing::BytesOf;
using Zone::testing::ReadInto;

// Tests for null and for the count before it touches element 0, so a missing or empty list gives
// false. The entry must be a T or derived from it.
template <class T, class L>
bool HoldsOne(const Ref<L>& list) {
  return list != nullptr && list->Count() == 1 &&
         std::dynamic_pointer_cast<T>((*list)[0]) != nullptr;
}

TEST(ZoneEventTest, NewEventHoldsOneOfEach) {
  const ZoneEvent event;
  EXPECT_EQ(event.Name, "Unnamed");
  EXPECT_EQ(event.EventName(), "Unnamed");
  EXPECT_TRUE(event.EventIsActive());
  EXPECT_EQ(event.EventComment(), "");
  EXPECT_EQ(event.EventTreePath(), CommonLang::Str());
  EXPECT_EQ(event.EventDelayTimeMS(), 0);
  EXPECT_EQ(event.EventLocalVars()->Count(), 0);
  EXPECT_TRUE(HoldsOne<EventTrigger::SceneInitialized>(event.EventTriggers()));
  EXPECT_TRUE(HoldsOne<EventTrigger::AlwaysTrue>(event.EventConditions()));
  EXPECT_TRUE(HoldsOne<EventTrigger::DoNoting>(event.EventActions()));
  EXPECT_EQ(event.ToString(), "Unnamed");
}

TEST(ZoneEventTest, FunctionTextJoinsTheContainers) {
  ZoneEvent event;
  const std::string trigger = EventTrigger::SceneInitialized().ToString().str();
  const std::string condition = EventTrigger::AlwaysTrue().ToString().str();
  const std::string action = EventTrigger::DoNoting().ToString().str();
  // The sentence is built from the triggers, then the conditions, then the actions, with fixed
  // words between them.
  EXPECT_EQ(event.FunctionText().str(),
            trigger + "，\n满足条件：" + condition + "，\n执行动作：" + action + "。");

  event.Triggers->Datas->Add(New<EventTrigger::SceneInitialized>());
  event.Conditions->Datas->Add(New<EventTrigger::AlwaysTrue>());
  // Several triggers are joined with the word for "or" and several conditions with the word for
  // "and", so the text differs by container.
  EXPECT_EQ(event.Triggers->ToString().str(), trigger + " 或者 " + trigger);
  EXPECT_EQ(event.Conditions->ToString().str(), condition + " 并且 " + condition);

  event.Triggers->Datas->Clear();
  // A null container and one with an empty list must both give the placeholder text for "none",
  // and the list getter returns null instead of failing.
  event.Conditions = nullptr;
  event.Actions->Datas->Clear();
  EXPECT_EQ(event.FunctionText(), "(无起因)，\n满足条件：(无条件)，\n执行动作：(无动作)。");
  EXPECT_EQ(event.EventConditions(), nullptr);
  EXPECT_EQ(EventLocalVars().ToString(), "");
}

TEST(ZoneEventTest, BinaryFormKeepsFieldsAndContainers) {
  ZoneEvent event;
  event.Name = "开场";
  event.Active = false;
  event.Comment = "c";
  event.SavePath = "events/a";
  event.DelayTimeMS = 250;
  // Goes behind the SceneInitialized trigger that a new event already has, hence two entries and
  // index 1 after reading.
  event.Triggers->Datas->Add(New<EventTrigger::BindingUnitDamaged>());
  event.LocalVars = nullptr;

  // Starts with default entries of its own. Reading must replace them: appending would give three
  // triggers, and LocalVars would not become null.
  ZoneEvent read;
  EXPECT_EQ(ReadInto(read, BytesOf(event)), 0);
  EXPECT_EQ(read.Name, "开场");
  EXPECT_FALSE(read.Active);
  EXPECT_EQ(read.Comment, "c");
  EXPECT_EQ(read.SavePath, "events/a");
  EXPECT_EQ(read.DelayTimeMS, 250);
  EXPECT_EQ(read.LocalVars, nullptr);
  ASSERT_EQ(read.Triggers->Datas->Count(), 2);
  EXPECT_NE(std::dynamic_pointer_cast<EventTrigger::BindingUnitDamaged>((*read.Triggers->Datas)[1]),
            nullptr);
  EXPECT_EQ(read.FunctionText(), event.FunctionText());
  EXPECT_EQ(BytesOf(read), BytesOf(event));
}

// The bytes of an event whose containers are the given blocks.
std::vector<uint8_t> EventWithBlocks(const std::vector<std::string>& blocks) {
  // Writes the name, the active flag, two texts and the delay by hand, then the blocks. The reader
  // takes them in the order local variables, triggers, conditions, actions.
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, nullptr);
  out.PutUTF("e");
  out.PutBool(true);
  out.PutUTF("");
  out.PutUTF(CommonLang::Str());
  out.PutS32(0);
  for (const std::string& text : blocks) {
    auto bytes = New<CommonLang::ByteArray>(static_cast<int32_t>(text.size()));
    std::copy(text.begin(), text.end(), bytes->Span().begin());
    // Goes out as a block of its own, so the reader can find the next container even when the text
    // inside this one is useless.
    out.PutBytes(bytes);
  }
  return CommonLang::testing::BytesOf(buffer);
}

TEST(ZoneEventTest, UnreadableContainerReadsAsNone) {
  const std::string triggers =
      "<EventTriggers type=\"CommonAI.Zone.ZoneEditor.EventTriggers\"><Datas "
      "element_type=\"CommonAI.Zone.ZoneEditor.EventTrigger.AbstractTrigger\"><element "
      "type=\"CommonAI.Zone.ZoneEditor.EventTrigger.SceneInitialized\" /></Datas></EventTriggers>";
  const auto bytes = EventWithBlocks({
      "<EventLocalVars type=",                                            // not well formed
      triggers,                                                           // fine
      "<EventActions type=\"CommonAI.Zone.ZoneEditor.EventActions\" />",  // another container
      "",                                                                 // empty block
  });
  ZoneEvent read;
  // The bad blocks do not make the read fail. They leave their own container null, and the good
  // triggers between them still load.
  EXPECT_EQ(ReadInto(read, bytes), 0);
  EXPECT_EQ(read.LocalVars, nullptr);
  EXPECT_TRUE(HoldsOne<EventTrigger::SceneInitialized>(read.EventTriggers()));
  EXPECT_EQ(read.Conditions, nullptr);
  EXPECT_EQ(read.Actions, nullptr);
}

TEST(ZoneEventTest, CloneSharesNothing) {
  auto event = New<ZoneEvent>();
  event->Name = "e";
  event->SavePath = "p";
  const auto copy = event->CloneZoneEvent();
  EXPECT_EQ(BytesOf(*copy), BytesOf(*event));
  EXPECT_NE(copy->Triggers, event->Triggers);
  // The copy reaches down to the entries: different containers alone would still allow a shared
  // trigger object.
  EXPECT_NE((*copy->Triggers->Datas)[0], (*event->Triggers->Datas)[0]);
  // Shrinks one list of the copy and grows another; both lists of the original must stay at one
  // entry.
  copy->Triggers->Datas->Clear();
  copy->Actions->Datas->Add(New<EventTrigger::DoNoting>());
  EXPECT_EQ(event->Triggers->Datas->Count(), 1);
  EXPECT_EQ(event->Actions->Datas->Count(), 1);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
