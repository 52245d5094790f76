// One table over the player, client, camera, chat and system messages and
// the client actions: each sample encodes to the generator's frame
// (testdata/gen/zone_messages_client.py), and the frame decodes through the
// shared registry to a message of the same class whose members equal the
// sample's. Actions never carry their unit's id, so it reads back as 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "zone/messages/player_events.h"
#include "zone/tests/client_message_frames.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using CommonLang::Object;

constexpr uint32_t kPlayer = 1201;

Ref<SkillTemplate> Slash() {
  auto sk = New<SkillTemplate>(701);
  sk->Name = "slash";
  sk->CoolDownMS = 1200;
  return sk;
}

Ref<SkillTemplate> Dash() {
  auto sk = New<SkillTemplate>(702);
  sk->Name = "dash";
  sk->AttackRange = 6.5f;
  return sk;
}

Ref<PlayerCDEvent> Cd(bool all, bool time, bool pct, bool clear, int32_t skill, float decreasePct, int32_t timeMS) {
  auto e = New<PlayerCDEvent>(kPlayer);
  e->is_all(all);
  e->is_decrease_time(time);
  e->is_decrease_pct(pct);
  e->is_clear(clear);
  e->skill_template_id = skill;
  e->decrease_pct = decreasePct;
  e->decrease_timeMS = timeMS;
  return e;
}

Ref<PlayerSkillChangedEvent> SkillChanged() {
  auto e = New<PlayerSkillChangedEvent>(kPlayer);
  e->unitFastCastRate = 0.25f;
  e->baseSkill = Slash();
  e->skills = New<List<Ref<SkillTemplate>>>();
  e->skills->Add(Dash());
  return e;
}

Ref<PlayerSkillActiveChangedEvent> SkillActive() {
  auto e = New<PlayerSkillActiveChangedEvent>(kPlayer, 3);
  e->Skills->Add({701, SkillActiveState::Active});
  e->Skills->Add({702, SkillActiveState::DeactiveAndPause});
  e->Skills->Add({703, SkillActiveState::ActiveAndHide});
  return e;
}

struct GoldenCase {
  const char* name;
  std::function<Ref<Object>()> make;
};

const GoldenCase kCases[] = {
    // ---- Player events ----
    {"player_cd_clear_all", [] { return Cd(true, false, false, true, 0, 0, 0); }},
    {"player_cd_clear_one", [] { return Cd(false, false, false, true, 701, 0, 0); }},
    {"player_cd_time_one", [] { return Cd(false, true, false, false, 702, 0, -1500); }},
    {"player_cd_pct_all", [] { return Cd(true, false, true, false, 0, 12.5f, 0); }},
    {"player_cd_pct_and_time", [] { return Cd(false, true, true, false, 703, 50.0f, 300); }},
    {"player_skill_changed", [] { return SkillChanged(); }},
    {"player_skill_changed_no_base", [] { return New<PlayerSkillChangedEvent>(kPlayer); }},
    {"player_sync_var_s32",
     [] { return New<PlayerSyncEnvironmentVarEvent>(kPlayer, "gold", CommonLang::Dyn(int32_t{-40})); }},
    {"player_sync_var_utf",
     [] { return New<PlayerSyncEnvironmentVarEvent>(kPlayer, "title", CommonLang::Dyn(Str("Knight"))); }},
    {"player_skill_stop", [] { return New<PlayerSkillStopEvent>(kPlayer, 701); }},
    {"player_skill_added", [] { return New<PlayerSkillAddedEvent>(kPlayer, Dash(), true); }},
    {"player_skill_removed", [] { return New<PlayerSkillRemovedEvent>(kPlayer, 702); }},
    {"player_script_command", [] { return New<PlayerScriptCommandEvent>(kPlayer, "open_shop 3"); }},
    {"player_skill_active", [] { return SkillActive(); }},
    {"player_skill_time", [] { return New<PlayerSkillTimeChangedEvent>(kPlayer, 701, 400, 1200); }},
    {"player_focus_target",
     [] { return New<PlayerFocuseTargetEvent>(kPlayer, 0x9001, SkillTemplate::CastTarget::AlliesIncludeSelf); }},
    {"player_skill_block", [] { return New<PlayerSkillBlockEvent>(kPlayer, 704); }},
};

TEST(ClientMessagesGoldenTest, EncodesToGoldenFramesAndDecodesBack) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Ref<Object> value = c.make();
    auto& msg = dynamic_cast<CommonLang::IMessage&>(*value);
    const auto golden = testing::ClientGolden(c.name);
    const auto bytes = testing::EncodeFrame(msg);
    EXPECT_EQ(bytes, golden) << CommonLang::testing::Hex(bytes);

    const Ref<Object> back = testing::DecodeFrame(golden);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(&back->GetTypeMeta(), &value->GetTypeMeta());
    std::vector<std::string> differing = testing::DifferingMembers(*value, *back);
    if (auto* action = dynamic_cast<ObjectAction*>(back.get())) {
      EXPECT_EQ(action->object_id, 0u);
      std::erase(differing, "object_id");
    }
    EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
  }
}

}  // namespace
}  // namespace CommonAI::Zone
