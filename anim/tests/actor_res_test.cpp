// Templates by id: the installed source answers; without one and without
// an editor manager there are no templates (no crash).

#include <gtest/gtest.h>

#include "anim/skeleton/actor_res.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"

namespace {

// Knows exactly one unit (7) and one skill (3); every other id takes the null path, which lets a
// test tell a miss from a missing source.
class ActorResTestSource final : public ActorResSource {
 public:
  CommonLang::Ref<CommonAI::Zone::UnitInfo> LoadUnitInfo(int32_t templateID) const override {
    if (templateID != 7) return nullptr;
    auto info = CommonLang::New<CommonAI::Zone::UnitInfo>();
    info->FileName = "hero_a";
    return info;
  }
  CommonLang::Ref<CommonAI::Zone::SkillTemplate> LoadSkill(int32_t templateID) const override {
    return templateID == 3 ? CommonLang::New<CommonAI::Zone::SkillTemplate>() : nullptr;
  }
};

// Uses the same two ids the test source knows, so the nulls come from having no source installed
// and not from unknown ids.
TEST(ActorResTest, WithoutEditorDataThereAreNoTemplates) {
  EXPECT_EQ(ActorRes::GetActorUnitInfo(7), nullptr);
  EXPECT_EQ(ActorRes::GetSkillTemplate(3), nullptr);
}

TEST(ActorResTest, TheInstalledSourceAnswersUntilRemoved) {
  ActorResTestSource source;
  ActorResSource::Install(&source);
  const auto info = ActorRes::GetActorUnitInfo(7);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->FileName.str(), "hero_a");
  EXPECT_EQ(ActorRes::GetActorUnitInfo(8), nullptr);
  EXPECT_NE(ActorRes::GetSkillTemplate(3), nullptr);
  // The installed address is that of a local, so it is taken out before the scope ends. Id 7 then
  // gives null again, which shows the earlier answer was not kept.
  ActorResSource::Install(nullptr);
  EXPECT_EQ(ActorRes::GetActorUnitInfo(7), nullptr);
}

}  // namespace
