// One table over every template record and template: the sample value
// encodes to the generator's bytes (testdata/gen/zone_records.py), and the
// bytes decode to a value with the same XML form.

#include <gtest/gtest.h>

#include <functional>

#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Object;
using testing::RecordGolden;

// The name serves twice, as the key of the golden bytes and as the trace label of a failure. The
// value is kept as a function, so it is built when the loop reaches the case and not during static
// initialization.
struct GoldenCase {
  const char* name;
  std::function<Ref<Object>()> make;
};

// Upcasts a builder's result to a Ref of Object, so that builders of different record types fit
// one table. T is deduced from a pointer to a function without parameters, so helpers such as
// Drop, which take arguments, don't match.
template <class T>
std::function<Ref<Object>()> Make(Ref<T> (*f)()) {
  return [f] { return std::static_pointer_cast<Object>(f()); };
}

const GoldenCase kCases[] = {
    {"launch_effect_link", Make(testing::SampleLinkEffect)},
    {"launch_effect_default", Make(testing::SampleDefaultEffect)},
    {"launch_buff", Make(testing::SampleLaunchBuff)},
    {"summon_unit", Make(testing::SampleSummonUnit)},
    {"summon_unit_no_list", Make(testing::SampleSummonUnitNoList)},
    {"blink_move", Make(testing::SampleBlinkMove)},
    {"start_move", Make(testing::SampleStartMove)},
    {"drop_item", Make(testing::SampleDropItem)},
    {"drop_item_list", Make(testing::SampleDropItemList)},
    {"use_item", Make(testing::SampleUseItem)},
    {"launch_trigger", Make(testing::SampleLaunchTrigger)},
    {"inventory_item", Make(testing::SampleInventoryItem)},
    {"launch_skill", Make(testing::SampleLaunchSkill)},
    {"energy_prop", Make(testing::SampleEnergyProp)},
    {"status_change", Make(testing::SampleStatusChange)},
    {"attack_shape", Make(testing::SampleAttackShape)},
    {"throw_target", Make(testing::SampleThrowTarget)},
    {"attack_prop", Make(testing::SampleAttackProp)},
    {"unit_key_frame", Make(testing::SampleUnitKeyFrame)},
    {"unit_action", Make(testing::SampleUnitAction)},
    {"skill_template", Make(testing::SampleSkillTemplate)},
    {"launch_spell", Make(testing::SampleLaunchSpell)},
    {"spell_key_frame", Make(testing::SampleSpellKeyFrame)},
    {"spell_template", Make(testing::SampleSpellTemplate)},
    {"buff_key_frame", Make(testing::SampleBuffKeyFrame)},
    {"buff_template", Make(testing::SampleBuffTemplate)},
    {"buff_template_no_attributes", Make(testing::SampleBuffNoAttributes)},
    {"buff_template_empty_attributes", Make(testing::SampleBuffEmptyAttributes)},
    {"item_template", Make(testing::SampleItemTemplate)},
};

TEST(RecordGoldenTest, EncodesToGoldenBytesAndDecodesBack) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Ref<Object> value = c.make();
    const auto golden = RecordGolden(c.name);
    const auto bytes = testing::EncodeExt(value);
    EXPECT_EQ(bytes, golden) << CommonLang::testing::Hex(bytes);
    // Decodes the golden bytes rather than the ones just encoded, so an encoding mismatch doesn't
    // distort this half. With T as Object, the record's class comes from the type id in the bytes.
    const Ref<Object> back = testing::DecodeExt<Object>(golden);
    // The lines below dereference the result, so a null ends the whole test here and the remaining
    // cases don't run.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(&back->GetTypeMeta(), &value->GetTypeMeta());
    // Values in the table have to stay within what the binary form carries: a field it drops would
    // come back as its default and could differ here.
    EXPECT_EQ(testing::XmlText(back), testing::XmlText(value));
  }
}

}  // namespace
}  // namespace CommonAI::Zone
