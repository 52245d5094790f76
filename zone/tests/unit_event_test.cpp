// Unit event scripts and unit event templates: a new script's contents,
// the editor texts, the binary form with its XML blocks against the
// generator's bytes, clones that share nothing, and lookups by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/property_util.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "zone/editor/editor_attributes.h"
#include "zone/tests/record_test_util.h"
#include "zone/tests/unit_samples.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using testing::UnitGolden;
namespace ET = ZoneEditor::EventTrigger;

// Takes unit event scripts through the editor's node interface, their display texts, the record
// codec and cloning. In the binary form the plain fields come first and the four parts follow as
// XML blocks, so a part can be a real object, an empty one or null, and the tests keep these cases
// apart. Objects are compared by their XML text because equal copies are different objects, while
// SharedObjects counts what two of them still have in common. Templates go through the same checks
// and add lookup by name.
TEST(UnitEventTest, NewScriptStartsWithOneTriggerConditionAndAction) {
  UnitEvent e;
  EXPECT_EQ(e.Name.str(), "Unnamed");
  EXPECT_TRUE(e.Active);
  EXPECT_EQ(e.Comment.str(), "");
  EXPECT_FALSE(e.Comment.IsNull());
  EXPECT_TRUE(e.SavePath.IsNull());
  EXPECT_EQ(e.DelayTimeMS, 0);
  ASSERT_NE(e.LocalVars, nullptr);
  EXPECT_EQ(e.LocalVars->Datas->Count(), 0);
  ASSERT_EQ(e.Triggers->Datas->Count(), 1);
  EXPECT_NE(std::dynamic_pointer_cast<ET::BindingUnitDamaged>((*e.Triggers->Datas)[0]), nullptr);
  ASSERT_EQ(e.Conditions->Datas->Count(), 1);
  EXPECT_NE(std::dynamic_pointer_cast<ET::AlwaysTrue>((*e.Conditions->Datas)[0]), nullptr);
  ASSERT_EQ(e.Actions->Datas->Count(), 1);
  EXPECT_NE(std::dynamic_pointer_cast<ET::UnitAddBuffAction>((*e.Actions->Datas)[0]), nullptr);
}

TEST(UnitEventTest, EventDataNodeMapsTheFields) {
  UnitEvent e;
  // The setters are called through the interface because that is the view under test; each must
  // land in the script's own field.
  ET::IEventDataNode& node = e;
  node.EventName(Str("n"));
  node.EventIsActive(false);
  node.EventComment(Str("c"));
  node.EventTreePath(Str("a/b"));
  node.EventDelayTimeMS(250);
  EXPECT_EQ(e.Name.str(), "n");
  EXPECT_FALSE(e.Active);
  EXPECT_EQ(e.Comment.str(), "c");
  EXPECT_EQ(e.SavePath.str(), "a/b");
  EXPECT_EQ(e.DelayTimeMS, 250);
  // Compares pointers, not contents: the node hands out the script's own lists, so edits made
  // through it change the script.
  EXPECT_EQ(node.EventLocalVars(), e.LocalVars->Datas);
  EXPECT_EQ(node.EventTriggers(), e.Triggers->Datas);
  EXPECT_EQ(node.EventConditions(), e.Conditions->Datas);
  EXPECT_EQ(node.EventActions(), e.Actions->Datas);
  // A missing part gives a null list, so callers of the node have to check for null.
  e.Actions = nullptr;
  EXPECT_EQ(node.EventActions(), nullptr);
}

TEST(UnitEventTest, Texts) {
  UnitEvent e;
  // The text joins triggers, conditions and actions in that order. The conditions' text is taken
  // from the object, so this line does not depend on its wording.
  EXPECT_EQ(e.FunctionText().str(), "当(绑定的单位)受到伤害，\n满足条件：" +
                                        e.Conditions->ToString().str() +
                                        "，\n执行动作：给(触发的单位)添加BUFF(0)。");
  EXPECT_EQ(e.ToString().str(), "Unnamed");
  // A null name turns into empty text, not into the default "Unnamed".
  e.Name = Str();
  EXPECT_EQ(e.ToString().str(), "");

  // Several triggers are joined with "or", because any one of them starts the script, whereas
  // conditions and actions are joined with "and".
  UnitEvent::UnitTriggers triggers;
  EXPECT_EQ(triggers.ToString().str(), "(无起因)");
  triggers.Datas->Add(New<ET::BindingUnitDamaged>());
  triggers.Datas->Add(New<ET::SceneInitialized>());
  EXPECT_EQ(triggers.ToString().str(), "当(绑定的单位)受到伤害 或者 当场景初始化时");

  UnitEvent::UnitConditions conditions;
  EXPECT_EQ(conditions.ToString().str(), "(无条件)");
  conditions.Datas->Add(New<ET::AlwaysTrue>());
  conditions.Datas->Add(New<ET::AlwaysTrue>());
  // Asking the condition for its own text leaves only the joining word to be pinned here.
  const std::string one = ET::AlwaysTrue().ToString().str();
  EXPECT_EQ(conditions.ToString().str(), one + " 并且 " + one);

  UnitEvent::UnitActions actions;
  EXPECT_EQ(actions.ToString().str(), "(无动作)");
  auto buff = New<ET::UnitAddBuffAction>();
  buff->BuffTemplateID = 4001;
  actions.Datas->Add(buff);
  actions.Datas->Add(New<ET::UnitAddBuffAction>());
  EXPECT_EQ(actions.ToString().str(),
            "给(触发的单位)添加BUFF(4001) 并且 给(触发的单位)添加BUFF(0)");

  // Local variables have no placeholder for the empty case, unlike the other three parts.
  UnitEvent::UnitLocalVars vars;
  EXPECT_EQ(vars.ToString().str(), "");

  // Parts that are none show as empty ones.
  auto bare = testing::SampleEventNoneParts();
  EXPECT_EQ(bare->FunctionText().str(), "(无起因)，\n满足条件：(无条件)，\n执行动作：(无动作)。");
}

TEST(UnitEventTest, EncodesToGoldenBytesAndDecodesBack) {
  // Null parts and empty parts are separate cases because they are written differently: a null
  // part has no XML block at all.
  const struct {
    const char* name;
    Ref<UnitEvent> value;
  } cases[] = {
      {"unit_event_new", New<UnitEvent>()},
      {"unit_event_none_parts", testing::SampleEventNoneParts()},
      {"unit_event_empty_parts", testing::SampleEventEmptyParts()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto golden = UnitGolden(c.name);
    // Writing is checked against the stored bytes and reading starts from those same bytes, so a
    // mistake made equally in both directions cannot cancel itself out.
    EXPECT_EQ(testing::EncodeExt(c.value), golden);
    const auto back = testing::DecodeExt<UnitEvent>(golden);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(testing::XmlText(back), testing::XmlText(c.value));
  }
}

TEST(UnitEventTest, NonePartsWriteMinusOneAndReadBackAsNone) {
  const auto bytes = testing::EncodeBody(*testing::SampleEventNoneParts());
  // Each null part is written as a 32-bit length of -1, four bytes of 0xFF. Four parts at the very
  // end of the record make 16 such bytes.
  const std::vector<uint8_t> tail(bytes.end() - 16, bytes.end());
  EXPECT_EQ(tail, std::vector<uint8_t>(16, 0xFF));
  UnitEvent back;
  testing::DecodeBody(bytes, back);
  EXPECT_EQ(back.LocalVars, nullptr);
  EXPECT_EQ(back.Triggers, nullptr);
  EXPECT_EQ(back.Conditions, nullptr);
  EXPECT_EQ(back.Actions, nullptr);
  EXPECT_EQ(back.Name.str(), "开场");
  EXPECT_EQ(back.DelayTimeMS, 1500);
}

TEST(UnitEventTest, EmptyBlockReadsAsNone) {
  CommonLang::MemoryStream buffer;
  // The record is written by hand in the order the reader expects: name, active flag, comment,
  // save path, delay, then the four blocks.
  CommonLang::OutputStream out(&buffer, &testing::RecordCodec());
  out.PutUTF(Str("x"));
  out.PutBool(true);
  out.PutUTF(Str(""));
  out.PutUTF(Str());
  out.PutS32(0);
  // A length of 0 is accepted as null just like -1, although the writer uses -1.
  for (int i = 0; i < 4; ++i) out.PutS32(0);  // four empty blocks
  UnitEvent back;
  testing::DecodeBody(CommonLang::testing::BytesOf(buffer), back);
  EXPECT_EQ(back.LocalVars, nullptr);
  EXPECT_EQ(back.Actions, nullptr);
}

TEST(UnitEventTest, BlockOfAnotherPartClassFailsToConvert) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &testing::RecordCodec());
  out.PutUTF(Str("x"));
  out.PutBool(true);
  out.PutUTF(Str(""));
  out.PutUTF(Str());
  out.PutS32(0);
  // The triggers part where the local variables belong.
  out.PutObj2Xml(CommonLang::ToDyn(New<UnitEvent::UnitTriggers>()));
  const auto bytes = CommonLang::testing::BytesOf(buffer);
  // The span only views the vector, which is why the bytes are held in a named local while they
  // are read.
  CommonLang::MemoryStream in_buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&in_buffer, &testing::RecordCodec());
  UnitEvent back;
  // Only the first of the four blocks was written. Reading must fail on its class, with a cast
  // error, before it gets to the end of the data.
  EXPECT_THROW(back.ReadExternal(in), CommonLang::InvalidCastException);
}

TEST(UnitEventTest, CloneSharesNoPartOrEntry) {
  auto source = New<UnitEvent>();
  source->Name = Str("phase");
  source->SavePath = Str("boss");
  source->DelayTimeMS = 40;
  const auto copy = std::dynamic_pointer_cast<UnitEvent>(source->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(testing::XmlText(copy), testing::XmlText(source));
  // Counts objects reachable from both sides; a single shared part or list entry would already
  // break this.
  EXPECT_EQ(testing::SharedObjects(source, copy), 0u);

  auto action = std::dynamic_pointer_cast<ET::UnitAddBuffAction>((*copy->Actions->Datas)[0]);
  action->BuffTemplateID = 77;
  // Editing an entry and emptying a list test two depths: the source must keep both its buff id of
  // 0 and its one trigger.
  copy->Triggers->Datas->Clear();
  EXPECT_EQ(std::dynamic_pointer_cast<ET::UnitAddBuffAction>((*source->Actions->Datas)[0])
                ->BuffTemplateID,
            0);
  EXPECT_EQ(source->Triggers->Datas->Count(), 1);

  // A script need not be held by a Ref to be copied.
  UnitEvent local;
  // An object on the stack has no owning Ref, so cloning must not depend on obtaining one to
  // itself.
  local.Name = Str("local");
  EXPECT_EQ(local.CloneUnitEvent()->Name.str(), "local");
}

TEST(UnitEventTemplateTest, EncodesToGoldenBytesAndDecodesBack) {
  const auto sample = testing::SampleEventTemplate();
  const auto golden = UnitGolden("unit_event_template");
  EXPECT_EQ(testing::EncodeExt(sample), golden);
  const auto back = testing::DecodeExt<UnitEventTemplate>(golden);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->EditorPath().str(), "events/601");
  EXPECT_EQ(testing::XmlText(back), testing::XmlText(sample));
  // The display text is the name followed by the id in brackets.
  EXPECT_EQ(back->ToString().str(), "首领(601)");
  EXPECT_EQ(back->TemplateID(), 601);
}

TEST(UnitEventTemplateTest, GetEventReturnsTheFirstOfThatName) {
  UnitEventTemplate t;
  EXPECT_EQ(t.Events->Count(), 0);
  auto first = New<UnitEvent>();
  first->Name = Str("a");
  auto second = New<UnitEvent>();
  second->Name = Str("b");
  auto third = New<UnitEvent>();
  third->Name = Str("a");
  t.Events->Add(first);
  // A null entry ahead of the match shows that the lookup steps over it instead of stopping or
  // failing.
  t.Events->Add(nullptr);
  t.Events->Add(second);
  t.Events->Add(third);
  // The third event has the same name, so the order of the list decides which one is found.
  EXPECT_EQ(t.GetEvent(Str("a")), first);
  EXPECT_EQ(t.GetEvent(Str("b")), second);
  EXPECT_EQ(t.GetEvent(Str("c")), nullptr);
  // A missing list behaves like an empty one.
  t.Events = nullptr;
  EXPECT_EQ(t.GetEvent(Str("a")), nullptr);
}

TEST(UnitEventTemplateTest, CloneCopiesEveryEventThroughItsBinaryForm) {
  const auto source = testing::SampleEventTemplate();
  // Added after the sample's two events, so the copy must have three entries with the null still
  // at index 2; dropping it would shift the positions.
  source->Events->Add(nullptr);
  const auto copy = std::dynamic_pointer_cast<UnitEventTemplate>(source->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->EditorPath().str(), "events/601");
  EXPECT_EQ(testing::XmlText(copy), testing::XmlText(source));
  EXPECT_EQ(testing::SharedObjects(source, copy), 0u);
  ASSERT_EQ(copy->Events->Count(), 3);
  EXPECT_EQ((*copy->Events)[2], nullptr);
}

TEST(UnitEventTemplateTest, NameIsLocalisedAndTypeIdsAreFixed) {
  const auto* name = UnitEventTemplate::StaticType().GetField("Name");
  ASSERT_NE(name, nullptr);
  // The attribute is looked up by field name, so renaming Name breaks this check as well.
  EXPECT_NE(CommonLang::PropertyUtil::GetAttribute<ZoneEditor::LocalizationTextAttribute>(*name),
            nullptr);
  // The ids are compared as plain numbers, so that renumbering a record type fails here.
  EXPECT_EQ(testing::RecordCodec().GetTypeID(UnitEventTemplate::StaticType()), 0x4015);
  EXPECT_EQ(testing::RecordCodec().GetTypeID(UnitEvent::StaticType()), 0x4502);
  // A nested part's full name joins the outer and inner class with a plus sign.
  EXPECT_EQ(UnitEvent::UnitTriggers::StaticType().FullName(),
            "CommonAI.Zone.UnitEvent+UnitTriggers");
}

}  // namespace
}  // namespace CommonAI::Zone
