// Which fields survive the binary form: a value with every field away from
// its default is written and read back; exactly the listed fields come back
// as the constructor left them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Object;
using Names = std::vector<std::string>;

struct SurvivalCase {
  const char* type;
  std::function<Ref<Object>()> full;
  // Fields the sample cannot move off their default (blocks without fields).
  Names alwaysDefault;
  // Fields the binary form does not carry.
  Names dropped;
  // Records that come back without a field of their own (listed in the
  // record's own row).
  Names nestedLoss = {};
};

template <class T>
std::function<Ref<Object>()> Make(Ref<T> (*f)()) {
  return [f] { return std::static_pointer_cast<Object>(f()); };
}

Names Without(Names all, const Names& minus) {
  std::erase_if(all, [&](const std::string& n) {
    return std::find(minus.begin(), minus.end(), n) != minus.end();
  });
  return all;
}

Names AllMembers(const Object& o) {
  Names names;
  for (const auto* m : o.GetTypeMeta().Fields()) names.push_back(m->Name());
  for (const auto* m : o.GetTypeMeta().Properties()) names.push_back(m->Name());
  return names;
}

TEST(TemplateBinaryFormsTest, ExactlyTheListedFieldsAreLeftOut) {
  const SurvivalCase cases[] = {
      {"SkillTemplate",
       Make(testing::FullSkillTemplate),
       {"Properties"},
       {"IconName", "IsManuallyCancelable", "CostHP", "EditorPath"}},
      {"SpellTemplate",
       Make(testing::FullSpellTemplate),
       {"Properties", "TargetProperties"},
       {"ClientVisible", "FileNameSpawn", "FileNameDestory", "EditorPath"}},
      // Every key frame loses its energy change.
      {"BuffTemplate",
       Make(testing::FullBuffTemplate),
       {"Properties"},
       {},
       {"HitKeyFrame", "KeyFrames", "EndKeyFrame"}},
      {"KeyFrame", Make(testing::FullBuffKeyFrame), {}, {"Energy"}},
      {"ItemTemplate",
       Make(testing::FullItemTemplate),
       {"Properties"},
       {"BuyCostMoney", "SellGotMoney"}},
      {"EnergyProp", Make(testing::FullEnergyProp), {}, {"EnergyValue", "EnergyPercent"}},
      {"LaunchEffect", Make(testing::FullLinkEffect), {}, {"RealyOffsetZ"}},
  };
  for (const SurvivalCase& c : cases) {
    SCOPED_TRACE(c.type);
    const Ref<Object> full = c.full();
    ASSERT_EQ(full->GetTypeMeta().Name(), c.type);
    // The sample is meaningful: every other member differs from a new one.
    const Ref<Object> fresh = full->GetTypeMeta().CreateInstance().ObjectRef();
    EXPECT_EQ(testing::DifferingMembers(*full, *fresh),
              Without(AllMembers(*full), c.alwaysDefault));

    const Ref<Object> back = testing::DecodeExt<Object>(testing::EncodeExt(full));
    Names differing = c.dropped;
    differing.insert(differing.end(), c.nestedLoss.begin(), c.nestedLoss.end());
    EXPECT_EQ(testing::DifferingMembers(*full, *back), differing);
    // What is left out reads back as the constructor's value.
    for (const std::string& name : c.dropped) {
      const auto* m = full->GetTypeMeta().GetField(name);
      if (m == nullptr) m = full->GetTypeMeta().GetProperty(name);
      ASSERT_NE(m, nullptr) << name;
      EXPECT_EQ(testing::MemberText(*m, *back), testing::MemberText(*m, *fresh)) << name;
    }
  }
}

}  // namespace
}  // namespace CommonAI::Zone
