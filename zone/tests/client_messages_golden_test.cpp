// One table over the player, client, camera, chat and system messages and
// the client actions: each sample encodes to the generator's frame
// (testdata/gen/zone_messages_client.py), and the frame decodes through the
// shared registry to a message of the same class whose members equal the
// sample's (MessageID included, which only the statistics request and
// response carry). Actions never carry their unit's id, so it reads back
// as 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "zone/messages/chat_messages.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/client_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/system_messages.h"
#include "zone/tests/client_message_frames.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using CommonLang::Object;

// Serves as the unit id of both events and actions. Events must bring it back, while actions read
// back 0 and get an exception in the test loop.
constexpr uint32_t kPlayer = 1201;

Ref<SkillTemplate> Slash() {
  auto sk = New<SkillTemplate>(701);
  sk->Name = "slash";
  sk->CoolDownMS = 1200;
  return sk;
}

// Sets a different optional field from Slash, so a frame that mixed up the two templates would not
// match.
Ref<SkillTemplate> Dash() {
  auto sk = New<SkillTemplate>(702);
  sk->Name = "dash";
  sk->AttackRange = 6.5f;
  return sk;
}

// The samples keep the arguments in step with the flags: skill is 0 when all is set, and
// decreasePct and timeMS are 0 when their flag is off. For example, player_cd_time_one sets the
// time flag alone and passes skill 702 with -1500 ms.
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
  // The list has to be created here, unlike Skills in the next helper, which is filled without
  // being assigned first. The sample without a base skill leaves both baseSkill and skills as the
  // constructor set them.
  e->skills = New<List<Ref<SkillTemplate>>>();
  e->skills->Add(Dash());
  return e;
}

// Three skills with three different states show that each id stays paired with its own state and
// that the order is kept.
Ref<PlayerSkillActiveChangedEvent> SkillActive() {
  auto e = New<PlayerSkillActiveChangedEvent>(kPlayer, 3);
  e->Skills->Add({701, SkillActiveState::Active});
  e->Skills->Add({702, SkillActiveState::DeactiveAndPause});
  e->Skills->Add({703, SkillActiveState::ActiveAndHide});
  return e;
}

// Mixes camera events with a pause event, so the reader has to pick the class anew for each entry
// and can't reuse that of the first.
Ref<ClientEventQueue> Queue() {
  auto q = New<ClientEventQueue>();
  q->EventQueue->Add(New<CameraMoveToEvent>(10.0f, 20.0f, 3.5f, 800));
  q->EventQueue->Add(New<GamePauseEvent>(1.0f));
  q->EventQueue->Add(New<CameraResetEvent>());
  return q;
}

// Only the fields that kind `to` carries are set.
Ref<ChatEvent> Chat(uint8_t to) {
  // The cast also admits 7, which meets none of the conditions below and so leaves an event with
  // its Message alone.
  auto e = New<ChatEvent>(static_cast<ChatMessageType>(to));
  e->Message = "hello";
  // Kind 4 gets Force and the sender, kind 5 the sender and the receiver, kind 0 neither. Setting
  // a field that the kind does not carry would leave the bytes unchanged, but the member
  // comparison after decoding would then report it as different.
  if (to == 1 || to == 4) e->Force = 3;
  if (to >= 3 && to <= 5) e->FromPlayerUUID = "p-1";
  if (to == 2 || to == 5) e->ToPlayerUUID = "p-2";
  return e;
}

Ref<ChatAction> ChatLine() {
  auto a = New<ChatAction>();
  a->object_id = kPlayer;
  a->To = ChatMessageType::PlayerToPlayer;
  a->Message = "hi";
  a->TargetPlayerUUID = "p-2";
  return a;
}

// The second entry passes a default Str where the first has "talk", and a delay where the first
// has 0, so both forms of these arguments are covered in one frame.
Ref<BubbleTalkEvent> Bubbles() {
  auto e = New<BubbleTalkEvent>();
  e->PauseBattle = true;
  e->TalkInfos->Add(New<BubbleTalkEvent::TalkInfo>(1201, "Follow me", "talk", 0, 2000));
  e->TalkInfos->Add(New<BubbleTalkEvent::TalkInfo>(1300, "Run!", Str(), 500, 1500));
  return e;
}

// Serves the ping sample and is also the source from which the pong sample is constructed. The
// ping value 0x89ABCDEF has its top bit set, so it would turn negative if it were handled as a
// signed 32-bit number.
Ref<Ping> PingAt(uint32_t dayOfMS) {
  auto p = New<Ping>();
  p->DayOfMS = dayOfMS;
  return p;
}

// Packs two messages of different classes, one with text and one with a number, so that an error
// in the length of the first would also spoil the second.
Ref<PackEvent> Pack() {
  auto p = New<PackEvent>();
  p->sequenceNo = 42;
  p->events->Add(New<TestMessageBox>("a"));
  auto pong = New<Pong>();
  pong->ClientTimeDayOfMS = 7;
  p->events->Add(pong);
  return p;
}

Ref<ServerStatusB2C> Status() {
  auto s = New<ServerStatusB2C>();
  s->PID = 4321;
  // 3000000000 is above 2147483647, so a signed 32-bit field could not hold it.
  s->PrivateMemorySize64 = 3000000000;
  s->ActiveGameObjectCount = 250;
  s->ActiveInstanceZoneCount = 3;
  return s;
}

// The table uses this with 1, 0 and 0, 0, which survive the trip unchanged. An axis such as 3, 4
// would come back as 0.6, 0.79 and fail the member comparison, so lossy axes belong in the client
// action tests.
Ref<UnitAxisAction> Axis(float dx, float dy) {
  auto a = New<UnitAxisAction>(kPlayer);
  a->dx = dx;
  a->dy = dy;
  return a;
}

// The five int64_t arguments follow one another and the compiler can't catch a swap, so keep to
// the order self, total, player, healing, player healing.
Ref<UnitStatisticData> Statistic(uint32_t id, int32_t dead, int32_t killUnit, int32_t killPlayer, int64_t self,
                                 int64_t total, int64_t player, int64_t healing, int64_t playerHealing) {
  auto d = New<UnitStatisticData>();
  d->ObjectID = id;
  d->DeadCount = dead;
  d->KillUnitCount = killUnit;
  d->KillPlayerCount = killPlayer;
  d->SelfDamage = self;
  d->TotalDamage = total;
  d->PlayerDamage = player;
  d->TotalHealing = healing;
  d->PlayerHealing = playerHealing;
  return d;
}

// A null ids array is a valid sample of its own, and the table pairs it with MessageID 18 instead
// of 17.
Ref<UnitGetStatisticRequest> Request(int32_t messageID, Ref<Array<uint32_t>> ids) {
  auto r = New<UnitGetStatisticRequest>(kPlayer, std::move(ids));
  r->SetMessageID(messageID);
  return r;
}

Ref<UnitGetStatisticResponse> Response(bool entries) {
  auto r = New<UnitGetStatisticResponse>();
  r->object_id = kPlayer;
  r->SetMessageID(entries ? 17 : 18);
  if (entries) {
    // The map key is repeated as ObjectID inside the record. The damage of 5000000000 needs more
    // than 32 bits, and the healing of -20 checks that the sign is kept.
    r->Statistics->Put(1201, Statistic(1201, 1, 12, 2, 5000000000, 7000, 300, 450, -20));
    // A record of zeros must come back as a record, not as a missing or null entry.
    r->Statistics->Put(1300, Statistic(1300, 0, 0, 0, 0, 0, 0, 0, 0));
  }
  return r;
}

// The name is both the key of the golden frame and the trace shown on failure. Holding a function
// instead of a finished message means that each sample is built when its case runs, which matters
// because encoding may change the message.
struct GoldenCase {
  const char* name;
  std::function<Ref<Object>()> make;
};

// A new entry needs a frame of the same name in the golden data. The lambdas return different Ref
// types, and std::function converts each of them to Ref<Object>.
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

    // ---- Client and camera events ----
    {"look_at_target", [] { return New<LookAtEvent>("flag_gate", 0.0f, 0.0f); }},
    {"look_at_point", [] { return New<LookAtEvent>("", 12.5f, -3.25f); }},
    {"change_time_scale", [] { return New<ChangeTimeScaleEvent>(50.0f); }},
    {"game_pause", [] { return New<GamePauseEvent>(2.5f); }},
    {"game_resume", [] { return New<GameResumeEvent>(); }},
    {"camera_move_to", [] { return New<CameraMoveToEvent>(10.0f, 20.0f, 3.5f, 800); }},
    {"camera_focus_unit", [] { return New<CameraFocusUnitEvent>(0x0102); }},
    {"camera_zoom_to", [] { return New<CameraZoomToEvent>(15.0f, 2.0f); }},
    {"camera_rotate_to", [] { return New<CameraRotateToEvent>(1.5f, 0.5f); }},
    {"camera_reset", [] { return New<CameraResetEvent>(); }},
    {"client_event_queue", [] { return Queue(); }},
    {"client_event_queue_empty", [] { return New<ClientEventQueue>(); }},
    {"camera_hold", [] { return New<CameraHoldEvent>(4.0f, 5.0f, 600); }},

    // ---- Chat and bubbles ----
    {"chat_action", [] { return ChatLine(); }},
    {"chat_event_0", [] { return Chat(0); }},
    {"chat_event_1", [] { return Chat(1); }},
    {"chat_event_2", [] { return Chat(2); }},
    {"chat_event_3", [] { return Chat(3); }},
    {"chat_event_4", [] { return Chat(4); }},
    {"chat_event_5", [] { return Chat(5); }},
    {"chat_event_7", [] { return Chat(7); }},
    {"bubble_talk", [] { return Bubbles(); }},
    {"bubble_talk_none",
     [] {
       auto e = New<BubbleTalkEvent>();
       // Replaces the list that the constructor made, so that a missing list is covered as well as
       // the filled one in Bubbles.
       e->TalkInfos = nullptr;
       return e;
     }},

    // ---- System messages ----
    {"ping", [] { return PingAt(0x89ABCDEF); }},
    {"pong", [] { return New<Pong>(*PingAt(123456789)); }},
    {"pack_event", [] { return Pack(); }},
    {"pack_event_empty",
     [] {
       // The events list stays as constructed, so the frame covers a pack that has a sequence
       // number but no content.
       auto p = New<PackEvent>();
       p->sequenceNo = 43;
       return p;
     }},
    {"test_message_box", [] { return New<TestMessageBox>("Hello"); }},
    {"server_status", [] { return Status(); }},
    {"server_exception", [] { return New<ServerExceptionB2C>("boom", "at Zone.Update()"); }},

    // ---- Client actions ----
    {"unit_guard", [] { return New<UnitGuardAction>(kPlayer, true, "player"); }},
    {"unit_guard_no_reason", [] { return New<UnitGuardAction>(kPlayer, false); }},
    {"unit_move", [] { return New<UnitMoveAction>(kPlayer, 10.5f, -2.25f); }},
    {"unit_face_to", [] { return New<UnitFaceToAction>(kPlayer, 1.25f); }},
    {"unit_slip", [] { return New<UnitSlipAction>(kPlayer, 3.0f, 4.0f); }},
    {"unit_focus_target", [] { return New<UnitFocuseTargetAction>(kPlayer, 0x01020304); }},
    {"unit_launch_skill_bare", [] { return New<UnitLaunchSkillAction>(kPlayer, 801, false, 0, nullptr); }},
    {"unit_launch_skill_target", [] { return New<UnitLaunchSkillAction>(kPlayer, 802, true, 5, nullptr); }},
    {"unit_launch_skill_pos",
     [] { return New<UnitLaunchSkillAction>(kPlayer, 803, false, 0, New<CommonLang::Vector::Vector2>(7.5f, 8.25f)); }},
    {"unit_attack_to", [] { return New<UnitAttackToAction>(kPlayer, 6.0f, 7.0f, true); }},
    {"axis_1_0", [] { return Axis(1, 0); }},
    {"axis_zero", [] { return Axis(0, 0); }},
    {"unit_stop_move", [] { return New<UnitStopMoveAction>(kPlayer); }},
    {"unit_use_item", [] { return New<UnitUseItemAction>(kPlayer, 3, -1); }},
    {"unit_pick_object", [] { return New<UnitPickObjectAction>(kPlayer, 300); }},
    {"unit_update_pos_half", [] { return New<UnitUpdatePosAction>(kPlayer, true, 3.0f, 10.0f, 0.0f, 4); }},
    {"unit_update_pos_full", [] { return New<UnitUpdatePosAction>(kPlayer, false, 10.5f, 3.25f, -1.5707964f, 2); }},
    {"unit_set_sync_mode",
     [] { return New<UnitSetSyncModeAction>(kPlayer, SyncMode::MoveByClient_PreSkillByClient); }},
    {"unit_cancel_buff", [] { return New<UnitCancelBuffAction>(kPlayer, 505); }},
    {"unit_get_statistic_request",
     [] { return Request(17, New<Array<uint32_t>>(std::initializer_list<uint32_t>{1201, 1300, 77})); }},
    {"unit_get_statistic_request_none", [] { return Request(18, nullptr); }},
    {"unit_get_statistic_response", [] { return Response(true); }},
    {"unit_get_statistic_response_empty", [] { return Response(false); }},
    {"unit_set_sub_state", [] { return New<UnitSetSubStateAction>(kPlayer, 3); }},
    {"unit_read", [] { return New<UnitReadAction>(kPlayer); }},
};

// The two directions are checked apart for each sample: the message is encoded and compared with
// the golden frame, then that golden frame is decoded and compared with the message.
TEST(ClientMessagesGoldenTest, EncodesToGoldenFramesAndDecodesBack) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Ref<Object> value = c.make();
    // A cast to a reference throws std::bad_cast when it fails, so a sample that is not a message
    // fails the test here and is never encoded.
    auto& msg = dynamic_cast<CommonLang::IMessage&>(*value);
    const auto golden = testing::ClientGolden(c.name);
    const auto bytes = testing::EncodeFrame(msg);
    EXPECT_EQ(bytes, golden) << CommonLang::testing::Hex(bytes);

    // Decoding starts from the golden frame, not from the bytes just written. A fault in the
    // writer therefore can't hide a matching fault in the reader.
    const Ref<Object> back = testing::DecodeFrame(golden);
    // This stops the whole test, so later samples are not run after a frame that decodes to null.
    // The EXPECT checks let the loop go on.
    ASSERT_NE(back, nullptr);
    // The addresses are compared, which demands the same type object and would not accept a base
    // or derived class.
    EXPECT_EQ(&back->GetTypeMeta(), &value->GetTypeMeta());
    std::vector<std::string> differing = testing::DifferingMembers(*value, *back);
    if (auto* action = dynamic_cast<ObjectAction*>(back.get())) {
      EXPECT_EQ(action->object_id, 0u);
      // The sample holds 1201 and the decoded action 0, so object_id is taken off the list of
      // differences after its own check. Other members stay listed and still fail the test.
      std::erase(differing, "object_id");
    }
    EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
    const auto* sent = dynamic_cast<const CommonLang::IMessage*>(value.get());
    // The statistics samples carry 17 or 18. The other samples never set a MessageID, so both
    // sides must agree on the default there.
    EXPECT_EQ(dynamic_cast<const CommonLang::IMessage&>(*back).MessageID(), sent->MessageID());
  }
}

}  // namespace
}  // namespace CommonAI::Zone
