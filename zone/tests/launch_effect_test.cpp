/*
 * Checks what a LaunchEffect keeps through binary encoding and cloning, and what its target
 * queries do to it. The byte tests compare with recorded golden bytes or alter them before
 * decoding. Copies are compared through their XML text, then by pointer to tell a deep copy from a
 * shared one.
 */
#include "zone/data/launch_effect.h"

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using testing::DecodeExt;
using testing::EncodeExt;
using testing::RecordGolden;
using testing::XmlText;

Ref<LaunchEffect> LinkEffect() {
  return testing::SampleLinkEffect();
}
Ref<LaunchEffect> DefaultEffect() {
  return testing::SampleDefaultEffect();
}

TEST(LaunchEffectTest, RealyOffsetZIsNeitherWrittenNorCloned) {
  auto e = LinkEffect();
  // The value must differ from 0, or a copied field could not be told from a dropped one.
  e->RealyOffsetZ = 3.5f;
  EXPECT_EQ(EncodeExt(e), RecordGolden("launch_effect_link"));
  EXPECT_EQ(DecodeExt<LaunchEffect>(EncodeExt(e))->RealyOffsetZ, 0.0f);
  EXPECT_EQ(e->CloneLaunchEffect()->RealyOffsetZ, 0.0f);
}

TEST(LaunchEffectTest, ByteOutsideAnEnumReadsAsItsNumber) {
  auto bytes = RecordGolden("launch_effect_default");
  // type id (4), serial (4), null name (2), then the target byte.
  bytes[10] = 7;
  // Decoding keeps the 7 as it stands instead of failing or falling back to a known target.
  auto back = DecodeExt<LaunchEffect>(bytes);
  EXPECT_EQ(static_cast<int>(back->LaunchEffectTarget), 7);
  EXPECT_FALSE(back->IsSceneTarget());
}

TEST(LaunchEffectTest, TruncatedBytesFailWithEndOfStream) {
  auto bytes = RecordGolden("launch_effect_link");
  // One missing byte is enough: the read must end in an error, not in a partly filled effect.
  bytes.resize(bytes.size() - 1);
  try {
    DecodeExt<LaunchEffect>(bytes);
    FAIL() << "read past the end";
  } catch (const CommonLang::IOException& e) {
    EXPECT_STREQ(e.what(), "EOF of stream");
  }
}

TEST(LaunchEffectTest, IsUnitTargetClearsBindingOfSceneEffects) {
  const struct {
    LaunchEffectTarget target;
    bool unit;
    bool bindAfter;
  } cases[] = {{LaunchEffectTarget::Unit, true, true}, {LaunchEffectTarget::Scene, false, false}};
  for (const auto& c : cases) {
    // Each case needs a fresh effect because IsUnitTarget also writes: for a Scene target it sets
    // IsBindTarget to false. The assertion before the call proves that the flag started true.
    LaunchEffect e;
    e.LaunchEffectTarget = c.target;
    ASSERT_TRUE(e.IsBindTarget);
    EXPECT_EQ(e.IsUnitTarget(), c.unit);
    EXPECT_EQ(e.IsBindTarget, c.bindAfter);
    EXPECT_EQ(e.IsSceneTarget(), !c.unit);
  }
  LaunchEffect link;
  EXPECT_FALSE(link.IsLinkEffectFromTo());
  link.LinkEffectType = LinkEffectType::FromTo;
  EXPECT_TRUE(link.IsLinkEffectFromTo());
}

TEST(LaunchEffectTest, CloneKeepsSerialAndOwnsItsEndEffects) {
  auto src = LinkEffect();
  src->LinkTargetEffect = DefaultEffect();
  auto copy = src->CloneLaunchEffect();
  EXPECT_EQ(copy->SerialNumber(), src->SerialNumber());
  EXPECT_EQ(XmlText(copy), XmlText(src));
  ASSERT_NE(copy->TargetEffect, nullptr);
  EXPECT_NE(copy->TargetEffect, src->TargetEffect);
  EXPECT_NE(copy->LinkTargetEffect, src->LinkTargetEffect);
  EXPECT_EQ(copy->TargetEffect->SerialNumber(), 1002u);
  copy->TargetEffect->Name = "changed";
  EXPECT_EQ(src->TargetEffect->Name, "fx/end");

  // Clone returns a more general pointer, so the cast back also proves that the copy is still a
  // LaunchEffect.
  auto viaInterface = std::dynamic_pointer_cast<LaunchEffect>(src->Clone());
  ASSERT_NE(viaInterface, nullptr);
  EXPECT_EQ(XmlText(viaInterface), XmlText(src));
}

TEST(LaunchEffectTest, CloneListCopiesEachEntry) {
  EXPECT_EQ(LaunchEffect::CloneList(nullptr), nullptr);
  auto list = New<List<Ref<LaunchEffect>>>();
  list->Add(DefaultEffect());
  // A null entry stays null at its index instead of being skipped, so both lists keep the same
  // positions.
  list->Add(nullptr);
  auto copy = LaunchEffect::CloneList(list);
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_NE((*copy)[0], (*list)[0]);
  EXPECT_EQ((*copy)[0]->SerialNumber(), 1003u);
  EXPECT_EQ((*copy)[1], nullptr);
}

TEST(LaunchEffectTest, BindBodyEffectAndText) {
  // The call passes just a name, a part and a scale; the Unit target, the body layer and BindBody
  // come from the factory.
  auto e = LaunchEffect::CreateBindBodyEffect("fx/aura", "spine", 2.0f);
  EXPECT_EQ(e->LaunchEffectTarget, LaunchEffectTarget::Unit);
  EXPECT_EQ(e->LaunchEffectLayer, LaunchEffectLayer::Layer_Body);
  EXPECT_TRUE(e->BindBody);
  EXPECT_EQ(e->BindPartName, "spine");
  EXPECT_EQ(e->ScaleToBodySize, 2.0f);
  EXPECT_TRUE(e->IsBindTarget);
  EXPECT_EQ(e->LineWidth, 0.5f);
  EXPECT_EQ(e->ToString(), "触发特效:fx/aura");
  EXPECT_EQ(LaunchEffect().ToString(), "触发特效:");
}

}  // namespace
}  // namespace CommonAI::Zone
