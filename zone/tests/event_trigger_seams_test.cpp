/*
 * Checks that trigger kinds survive the trip to XML and back, alone and as list elements, and that
 * the field registry is set up a single time. The round-trip tests write objects with ObjectToXml,
 * read them with XmlToObject and compare the copy by class name and display text, or by stored
 * value. The test for abstract bases starts from hand-written XML instead and expects a null
 * result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/binding/type_of.h"
#include "base/binding/xml_util.h"
#include "base/lang/console.h"
#include "base/lang/list.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/game_fields.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::List;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::XmlUtil;

TEST(EventTriggerSeamsTest, StarterKindsRoundTripThroughXml) {
  struct Case {
    Ref<Object> kind;
    const char* fullName;
    const char* text;
  };
  auto buff = New<UnitAddBuffAction>();
  buff->BuffTemplateID = 42;
  // UnitAddBuffAction appears twice on purpose. A fresh one shows BUFF(0) and the one set to 42
  // shows BUFF(42), so a copy that lost BuffTemplateID would print 0 and fail the last row.
  const std::vector<Case> cases = {
      {New<SceneInitialized>(), "CommonAI.Zone.ZoneEditor.EventTrigger.SceneInitialized",
       "当场景初始化时"},
      {New<BindingUnitDamaged>(), "CommonAI.Zone.ZoneEditor.EventTrigger.BindingUnitDamaged",
       "当(绑定的单位)受到伤害"},
      {New<AlwaysTrue>(), "CommonAI.Zone.ZoneEditor.EventTrigger.AlwaysTrue", "总是可以"},
      {New<DoNoting>(), "CommonAI.Zone.ZoneEditor.EventTrigger.DoNoting", "什么都不做"},
      {New<UnitAddBuffAction>(), "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddBuffAction",
       "给(触发的单位)添加BUFF(0)"},
      {buff, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddBuffAction",
       "给(触发的单位)添加BUFF(42)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullName);
    const auto doc = XmlUtil::ObjectToXml(c.kind);
    EXPECT_EQ(XmlUtil::GetAttribute(doc->document_element(), "type"), c.fullName);
    const Dyn back = XmlUtil::XmlToObject(doc, nullptr);
    ASSERT_TRUE(back.IsObject());
    // Compares identity: the reader must build a new object, so that the text check below looks at
    // restored data and not at the original.
    EXPECT_NE(back.ObjectRef(), c.kind);
    EXPECT_EQ(back.Type()->FullName(), c.fullName);
    EXPECT_EQ(back.ObjectRef()->ToString(), c.text);
  }
}

TEST(EventTriggerSeamsTest, ScriptListsKeepTheirKinds) {
  auto actions = New<List<Ref<AbstractAction>>>();  // the stored form of a script's actions
  actions->Add(New<DoNoting>());
  auto buff = New<UnitAddBuffAction>();
  buff->BuffTemplateID = 7;
  actions->Add(buff);

  using Actions = List<Ref<AbstractAction>>;
  // The list is typed on an abstract base that cannot be made from data, so each element has to
  // carry its concrete type through the XML for the casts below to succeed.
  const auto doc = XmlUtil::ObjectToXml(actions, "Datas");
  const auto back = XmlUtil::XmlToObject<Ref<Actions>>(doc, nullptr);
  ASSERT_NE(back, nullptr);
  // Fatal, because the indexing below needs both elements.
  ASSERT_EQ(back->Count(), 2);
  EXPECT_NE(std::dynamic_pointer_cast<DoNoting>((*back)[0]), nullptr);
  const auto buffBack = std::dynamic_pointer_cast<UnitAddBuffAction>((*back)[1]);
  ASSERT_NE(buffBack, nullptr);
  EXPECT_EQ(buffBack->BuffTemplateID, 7);
}

TEST(EventTriggerSeamsTest, AbstractBasesAreNotMadeFromData) {
  // A stored element naming a base class reads as nothing (and a warning).
  CommonLang::ScopedConsoleCapture capture;
  const auto doc = XmlUtil::FromString(
      "<AbstractAction type=\"CommonAI.Zone.ZoneEditor.EventTrigger.AbstractAction\"/>");
  EXPECT_TRUE(XmlUtil::XmlToObject(doc, nullptr).IsNull());
}

TEST(EventTriggerSeamsTest, InitFiledManagerBuildsTheRegistryOnce) {
  GameFields::InitFiledManager();
  const auto first = GameFields::Manager();
  ASSERT_NE(first, nullptr);
  GameFields::InitFiledManager();
  // Identity again: a second call has to leave the first registry in place.
  EXPECT_EQ(GameFields::Manager(), first);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
