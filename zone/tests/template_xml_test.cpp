// One full template of each kind through the XML binding: the text written,
// read back and written again is the same, and the names the data depends on
// (class full names, "property." elements) are where they belong.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/binding/xml_util.h"
#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Object;
using CommonLang::XmlUtil;

// One template kind: how to build it, the opening tag its XML must have, and pieces of text that
// must occur somewhere in it.
struct XmlCase {
  std::function<Ref<Object>()> make;
  const char* root;
  std::vector<const char*> fragments;
};

TEST(TemplateXmlTest, FullTemplatesRoundTripThroughXml) {
  const XmlCase cases[] = {
      {[] { return testing::FullSkillTemplate(); },
       "<SkillTemplate type=\"CommonAI.Zone.SkillTemplate\">",
       {"<ExpectTarget>AlliesIncludeSelf</ExpectTarget>",
        "<property.EditorPath>skills/fire</property.EditorPath>",
        "type=\"CommonAI.Zone.UnitActionData+KeyFrame\"", "<AShape>Circle</AShape>",
        "type=\"CommonAI.Zone.Instance.SimpleSkillProperties\""}},
      {[] { return testing::FullSpellTemplate(); },
       "<SpellTemplate type=\"CommonAI.Zone.SpellTemplate\">",
       {"<MType>SeekerMissile</MType>", "<property.EditorPath>spells/bolt</property.EditorPath>",
        "type=\"CommonAI.Zone.SpellTemplate+KeyFrame\"", "<EffectLayer>Layer_Top</EffectLayer>",
        "type=\"CommonAI.Zone.Instance.SimpleTargetProperties\""}},
      {[] { return testing::FullBuffTemplate(); },
       "<BuffTemplate type=\"CommonAI.Zone.BuffTemplate\">",
       {"<MaxOverlay>255</MaxOverlay>", "<property.EditorPath>buffs/poison</property.EditorPath>",
        "type=\"CommonAI.Zone.BuffTemplate+KeyFrame\"",
        "<Energy type=\"CommonAI.Zone.EnergyProp\">"}},
      {[] { return testing::FullItemTemplate(); },
       "<ItemTemplate type=\"CommonAI.Zone.ItemTemplate\">",
       {"<BuyCostMoney>True</BuyCostMoney>",
        "<property.EditorPath>items/potion</property.EditorPath>",
        "<UseSummon type=\"CommonAI.Zone.SummonUnit\">"}},
  };
  for (const XmlCase& c : cases) {
    // Built inside the loop, so each case works on a template of its own.
    const Ref<Object> src = c.make();
    // Adds the record's full type name to each failure below, since the four cases share the same
    // checks.
    SCOPED_TRACE(src->GetTypeMeta().FullName());
    const std::string text = testing::XmlText(src);
    // On failure just the first 200 characters are printed, enough to show the tag that was
    // written instead.
    EXPECT_NE(text.find(c.root), std::string::npos) << text.substr(0, 200);
    for (const char* f : c.fragments) EXPECT_NE(text.find(f), std::string::npos) << f;

    // Errors met while reading go to the callback and are collected here, so a field that could
    // not be read fails the test even when an object still comes back.
    std::vector<std::string> problems;
    const auto doc = XmlUtil::FromString(text);
    const CommonLang::Dyn back =
        XmlUtil::XmlToObject(doc, [&](const std::exception& e) { problems.push_back(e.what()); });
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    // Stops here on a null result, because the next check takes the object out of it.
    ASSERT_FALSE(back.IsNull());
    // Comparing text with text needs no equality on the templates: a field lost or changed in
    // reading would show up as different output. A field the writer leaves out would go unnoticed,
    // which is what the fragments above guard against.
    EXPECT_EQ(testing::XmlText(back.ObjectRef()), text);
  }
}

}  // namespace
}  // namespace CommonAI::Zone
