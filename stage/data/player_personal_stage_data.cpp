#include "stage/data/player_personal_stage_data.h"

#include <string>
#include <utility>

#include "account/client_battle_center.h"
#include "account/client_battle_values.h"
#include "account/data_main.h"
#include "account/game_battle_report.h"
#include "account/player_data.h"
#include "account/ports/personal_stage_port.h"
#include "account/reward_data.h"
#include "base/binding/dyn.h"
#include "base/lang/array.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/config_tools.h"
#include "frame/game_event_manager.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "net/error_code_logs.h"
#include "net/server_main.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/venture_box_building.pb.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

using Stage = PlayerPersonalStageData;

// The stage side of the team port: DataMain's stage data, when there is one.
class PpsdStagePort final : public IPersonalStagePort {
 public:
  bool HasStageData() override { return DataMain::PlayerPersonalStageData != nullptr; }
  void ChangeArmyGroup(const gamepb::VentureArmyGroup& group) override {
    // With no stage data the change is dropped without a message.
    if (const auto& stage = DataMain::PlayerPersonalStageData) stage->ChangeArmyGroup(group);
  }
};

// T is released before it is caught because every new instance registers the same types again. The
// lambda captures no instance: it looks one up for each push, does nothing when there is none, and
// holds a shared pointer so the stage outlives its own handler.
template <class T>
void PpsdCatch(void (Stage::*handler)(const T&)) {
  ServerMain::Release<T>();
  ServerMain::Catch<T>([handler](const T& push) {
    if (const std::shared_ptr<Stage> stage = DataMain::PlayerPersonalStageData) ((*stage).*handler)(push);
  });
}

// The hook gets a shared copy of its own and may keep it after the push is gone. Without a hook
// nothing is copied.
template <class T>
void PpsdCall(const Stage::PushHook<T>& hook, const T& push) {
  if (hook) hook(std::make_shared<const T>(push));
}

// A held message handed to `hook` when it is of T; true when it was.
template <class T>
bool PpsdReplay(const google::protobuf::Message& held, const Stage::PushHook<T>& hook) {
  // Comparing descriptors proves the exact message type, which makes the static cast below valid.
  // A match returns true even when no hook is set, so the caller stops looking.
  if (held.GetDescriptor() != T::descriptor()) return false;
  PpsdCall(hook, static_cast<const T&>(held));
  return true;
}

// Awards keep their order and are not merged: two with the same key give two entries. The value is
// narrowed to 32 bits.
template <class Awards>
Stage::RewardList PpsdRewards(const Awards& awards) {
  Stage::RewardList list = RewardData::CreateRewardDataList();
  for (const auto& award : awards) {
    auto reward = CommonLang::New<RewardData>();
    reward->ID = award.key();
    reward->Num = static_cast<int32_t>(award.value());
    list->Add(std::move(reward));
  }
  return list;
}

void PpsdEvent(const char* key) { GameEventManager::CallEvent(key, true, nullptr); }

// True means the request was refused and the error has already been shown, so callers just stop.
bool PpsdFailed(gamepb::ErrorCode err) {
  if (err == 0) return false;
  ErrorCodeLogs::Instance()->ShowErrorCode(err);
  return true;
}

}  // namespace

PlayerPersonalStageData::PlayerPersonalStageData(SceneStageMap* stageMap) : stageMap(stageMap) {
  FuncId = ConfigTools::GetEnumValue(CommonLang::Str("Function"), CommonLang::Str("F_PersonStage"));
  RegistPlayerStageS2C();
  // The port object holds no pointer to this instance; it asks DataMain on each call.
  PersonalStagePort::Install(std::make_shared<PpsdStagePort>());
}

PlayerPersonalStageData::~PlayerPersonalStageData() = default;

// The push handlers stay registered, but they do nothing while DataMain has no stage data.
void PlayerPersonalStageData::ResetForTests() {
  FuncId = 0;
  PersonalStagePort::Reset();
}

// ---- Properties.

int64_t PlayerPersonalStageData::HangUpRewardGetTime() const {
  // This getter and the four after it give 0 when no venture user is loaded or it has no cron
  // part, so 0 does not tell the two cases apart.
  return ventureUser != nullptr && ventureUser->has_cron() ? ventureUser->cron().rewardtimestamp() : 0;
}
int64_t PlayerPersonalStageData::HangUpRewardEndTime() const {
  return ventureUser != nullptr && ventureUser->has_cron() ? ventureUser->cron().cronendtimemax() : 0;
}
// The number is the cron's used count, not how many free patrols are left.
int32_t PlayerPersonalStageData::QuickPatrolFreeCount() const {
  return ventureUser != nullptr && ventureUser->has_cron() ? ventureUser->cron().quickpatrolfreeusedcount() : 0;
}
int32_t PlayerPersonalStageData::QuickPatrolCostCount() const {
  return ventureUser != nullptr && ventureUser->has_cron() ? ventureUser->cron().quickpatrolcostusedcount() : 0;
}
int64_t PlayerPersonalStageData::QuickPatrolRefreshTime() const {
  return ventureUser != nullptr && ventureUser->has_cron() ? ventureUser->cron().quickpatrolnextfreshtime() : 0;
}

std::shared_ptr<gamepb::VentureAdventureBoxInfo> PlayerPersonalStageData::AdventureChestInfo() const {
  if (ventureUser == nullptr || !ventureUser->has_boxinfo()) return nullptr;
  // The pointer shares ownership of the whole venture user while pointing at its box part. It
  // stays valid after a reload, but then refers to the old user; until then, changes made in place
  // show through it.
  return {ventureUser, ventureUser->mutable_boxinfo()};
}

void PlayerPersonalStageData::SetAdventureChestInfo(const gamepb::VentureAdventureBoxInfo& info) {
  // The contents are overwritten in place, and a missing box part is created.
  if (ventureUser != nullptr) *ventureUser->mutable_boxinfo() = info;
}

// ---- Load chain.

template <class TRep, class F>
void PlayerPersonalStageData::SendFor(const google::protobuf::Message& request, F apply) {
  // The weak copy of `life` is tested before `this` is touched, so a reply that comes after the
  // instance is gone is ignored. `apply` is the member function that takes the reply.
  ServerMain::Send<TRep>(request, [this, alive = std::weak_ptr<char>(life), apply](const TRep& rep) {
    if (!alive.expired()) (this->*apply)(rep);
    return true;
  });
}

// The report fetch is separate from the load chain, and the callback does not wait for it.
void PlayerPersonalStageData::RequestVentureInfo(Action callback) {
  RequestVentureReport();
  RequestStageInfo(std::move(callback));
}

void PlayerPersonalStageData::RequestVentureReport() {
  if (DataMain::gameBattleReport != nullptr) DataMain::gameBattleReport->RequestStageMapNotReceivedBattleReports();
}

void PlayerPersonalStageData::RequestStageInfo(Action callback) {
  // With no venture user, the pushes that need one are ignored until the first reply makes a new
  // one. The callback set next is the only one kept, so a second call before the chain ends
  // replaces the first.
  ventureUser = nullptr;
  reqVentureUserCallback = std::move(callback);
  Fun::OutputLog(1, "RequestStageInfo ");
  SendFor<gamepb::VentureInfoRep>(gamepb::VentureInfoReq(), &Stage::OnVentureInfoRep);
}

void PlayerPersonalStageData::OnVentureInfoRep(const gamepb::VentureInfoRep& rep) {
  // userData keeps the reply whole, while ventureUser is a new message that takes selected parts
  // now and the rest from later replies. Their groups are separate copies, which is why
  // ChangeArmyGroup updates both.
  userData = std::make_shared<gamepb::VentureUserData>(rep.user());
  ventureUser = std::make_shared<gamepb::VentureUser>();
  // This is set at the first reply, so it does not mean that the later parts have arrived.
  isLoadedVUser = true;
  // A queue that exists, even an empty one, is what makes HoldPush keep messages; holding starts
  // here.
  loadingCacheS2CList = std::make_shared<std::deque<Held>>();
  const gamepb::VentureUserData& user = rep.user();
  // Optional parts are copied only when present, because asking for the mutable part would create
  // it and make later has_ tests true.
  if (user.has_boxinfo()) *ventureUser->mutable_boxinfo() = user.boxinfo();
  if (user.has_lamp()) *ventureUser->mutable_lamp() = user.lamp();
  for (const auto& group : user.groups()) *ventureUser->add_groups() = group;
  ventureUser->set_summonmonstercount(user.summonmonstercount());
  for (const auto& item : user.items()) *ventureUser->add_items() = item;
  ventureUser->set_effectitemremainfreetimes(user.effectitemremainfreetimes());
  ventureUser->set_effectitemrefreshtime(user.effectitemrefreshtime());
  if (user.has_abyssbox()) *ventureUser->mutable_abyssbox() = user.abyssbox();
  if (user.has_destinyinfo()) *ventureUser->mutable_destinyinfo() = user.destinyinfo();
  RequestAreaInfo();
}

void PlayerPersonalStageData::RequestAreaInfo() {
  SendFor<gamepb::VentureAreaInfoRep>(gamepb::VentureAreaInfoReq(), &Stage::OnAreaInfoRep);
}

void PlayerPersonalStageData::OnAreaInfoRep(const gamepb::VentureAreaInfoRep& rep) {
  // A reply that comes after a reset has no venture user to fill.
  if (ventureUser == nullptr) return;
  // Entries are appended, which relies on the first reply having started with an empty venture
  // user.
  for (const auto& passed : rep.passedareas()) *ventureUser->add_passedareas() = passed;
  if (rep.has_area()) *ventureUser->mutable_area() = rep.area();
  for (const auto& army : rep.army()) *ventureUser->add_army() = army;
  passAllStage = false;
  // A reply with no current area is taken to mean that all areas are passed. The highest passed id
  // then stands in: with ids 3, 7 and 5 the area becomes 7, and its stage is the one
  // GetMaxPassStageID gives for 7.
  if (!ventureUser->has_area()) {
    passAllStage = true;
    int32_t best = 0;
    bool found = false;
    for (const auto& passed : ventureUser->passedareas()) {
      if (passed.id() > best) {
        best = passed.id();
        found = true;
      }
    }
    // With no passed area above 0 there is nothing to stand on: no area.
    if (found) {
      gamepb::VentureArea* area = ventureUser->mutable_area();
      area->set_id(best);
      area->set_cronstageid(ConfigTools::GetMaxPassStageID(best));
    }
  }
  RequestMonsterInfo();
}

void PlayerPersonalStageData::RequestMonsterInfo() {
  SendFor<gamepb::VentureExploreCronInfoRep>(gamepb::VentureExploreCronInfoReq(), &Stage::OnCronInfoRep);
}

void PlayerPersonalStageData::OnCronInfoRep(const gamepb::VentureExploreCronInfoRep& rep) {
  if (ventureUser == nullptr) return;
  // Without a cron in the reply the part stays absent, so the patrol and hang-up pushes are
  // ignored.
  if (rep.has_cron()) *ventureUser->mutable_cron() = rep.cron();
  RequestEventInfo();
}

void PlayerPersonalStageData::RequestEventInfo() {
  SendFor<gamepb::VentureEventInfoRep>(gamepb::VentureEventInfoReq(), &Stage::OnEventInfoRep);
}

void PlayerPersonalStageData::OnEventInfoRep(const gamepb::VentureEventInfoRep& rep) {
  if (ventureUser == nullptr) return;
  for (const auto& event : rep.events()) *ventureUser->add_events() = event;
  if (rep.has_eventmonster()) *ventureUser->mutable_eventmonster() = rep.eventmonster();
  RequestBuildingInfo();
}

void PlayerPersonalStageData::RequestBuildingInfo() {
  SendFor<gamepb::VentureBuildingInfoRep>(gamepb::VentureBuildingInfoReq(), &Stage::OnBuildingInfoRep);
}

void PlayerPersonalStageData::OnBuildingInfoRep(const gamepb::VentureBuildingInfoRep& rep) {
  if (ventureUser == nullptr) return;
  if (rep.has_building()) *ventureUser->mutable_building() = rep.building();
  RequestBonfireInfo();
}

void PlayerPersonalStageData::RequestBonfireInfo() {
  SendFor<gamepb::VentureBonfireInfoRep>(gamepb::VentureBonfireInfoReq(), &Stage::OnBonfireInfoRep);
}

void PlayerPersonalStageData::OnBonfireInfoRep(const gamepb::VentureBonfireInfoRep& rep) {
  if (ventureUser == nullptr) return;
  for (const auto& fire : rep.list()) *ventureUser->add_list() = fire;
  // This is the last reply of the chain; the venture user now has all its parts.
  OnResponseVentureUser();
}

void PlayerPersonalStageData::OnResponseVentureUser() {
  if (ventureUser != nullptr && DataMain::playerData != nullptr) {
    // The teams see the venture user's own groups, kept alive by it.
    PlayerData::ArmyGroups groups;
    groups.reserve(static_cast<size_t>(ventureUser->groups_size()));
    for (const auto& group : ventureUser->groups()) groups.emplace_back(ventureUser, &group);
    DataMain::playerData->SyncTeam(groups);
  }
  // The callback is moved out and the member cleared before the call, so a callback that starts
  // another load can store its own without having it wiped afterwards.
  const Action callback = std::move(reqVentureUserCallback);
  reqVentureUserCallback = nullptr;
  if (callback) callback();
  PpsdEvent("StageTeamLoadFinish");
}

// Dropping the queue discards the pushes still in it and ends the holding. Replies to the later
// load steps find no venture user and stop the chain; userData is left as it was.
void PlayerPersonalStageData::ResetStageInfo() {
  isLoadedVUser = false;
  ventureUser = nullptr;
  loadingCacheS2CList = nullptr;
}

// ---- Held pushes.

bool PlayerPersonalStageData::HoldPush(const google::protobuf::Message& push) {
  // No queue means nothing is being held, and false tells the caller to deliver the push itself.
  if (loadingCacheS2CList == nullptr) return false;
  // The queue keeps copies of its own and hands none of them out, so a
  // push can never already be in it.
  std::shared_ptr<google::protobuf::Message> copy(push.New());
  // New gives an empty message of the push's real type, so ReplayHeld can still tell by descriptor
  // what it was.
  copy->CopyFrom(push);
  loadingCacheS2CList->push_back(std::move(copy));
  return true;
}

void PlayerPersonalStageData::ReplayHeld(const google::protobuf::Message& held) {
  // The chain stops at the first matching type, so a message reaches at most one hook.
  if (PpsdReplay(held, OnVentureBattleRewards) || PpsdReplay(held, OnVentureEpoch) ||
      PpsdReplay(held, OnVentureEvent))
    return;
  if (held.GetDescriptor() == gamepb::VentureBattleResultS2C::descriptor()) {
    ApplyBattleResult(static_cast<const gamepb::VentureBattleResultS2C&>(held));
    return;
  }
  if (PpsdReplay(held, OnVentureArmyEffectItems) || PpsdReplay(held, OnVentureBuildingMonster) ||
      PpsdReplay(held, OnVentureBossSummonCount))
    return;
  // Held like the others, so handed on like them: dropping it lost the
  // rewards a building made while the stage was loading.
  PpsdReplay(held, OnBuildingRewardAuto);
}

// Replays the held pushes oldest first and then ends the holding. The queue stays in place during
// the replay, so a push that arrives from inside a hook joins the end instead of overtaking older
// ones.
Platform::Engine::Routine PlayerPersonalStageData::TodoCacheS2C() {
  // A hook may drop this instance from DataMain; it lives to the end.
  const std::shared_ptr<PlayerPersonalStageData> keep = weak_from_this().lock();
  // Each turn takes the oldest message of whatever queue is current, so a
  // hook that clears or restarts the holding is followed.
  while (loadingCacheS2CList != nullptr && !loadingCacheS2CList->empty()) {
    // The message leaves the queue before its hook runs, so it survives a hook that clears the
    // queue.
    const Held held = std::move(loadingCacheS2CList->front());
    loadingCacheS2CList->pop_front();
    if (held != nullptr) ReplayHeld(*held);
  }
  // Only after this do new pushes go straight to their hooks.
  loadingCacheS2CList = nullptr;
  // The wait comes after all the work, so the whole queue is replayed without a frame in between.
  co_await Platform::Engine::NextFrame{};
}

// The message type of each registration is deduced from the handler's parameter, so changing that
// parameter changes which push is caught.
void PlayerPersonalStageData::RegistPlayerStageS2C() {
  PpsdCatch(&Stage::OnVentureBattleRewardsS2C);
  PpsdCatch(&Stage::OnVentureEpochS2C);
  PpsdCatch(&Stage::OnVentureBuildingMonsterS2C);
  PpsdCatch(&Stage::OnVentureBuildingAutoReward);
  PpsdCatch(&Stage::OnVentureEventS2C);
  PpsdCatch(&Stage::OnStageBossSummonContS2C);
  PpsdCatch(&Stage::OnVentureArmyEffectItemsS2C);
  PpsdCatch(&Stage::OnVentureCronItemRewardsS2C);
  PpsdCatch(&Stage::OnVentureLampUpdateS2C);
  PpsdCatch(&Stage::OnStageSummonResetS2C);
  PpsdCatch(&Stage::OnVentureBattleResultS2C);
  PpsdCatch(&Stage::OnQuickPatrolChangeS2C);
  PpsdCatch(&Stage::OnAdventureChestUpdateS2C);
  PpsdCatch(&Stage::OnHangupTimeUpdateS2C);
}

// ---- Pushes.

void PlayerPersonalStageData::OnVentureBattleRewardsS2C(const gamepb::VentureBattleRewardsS2C& push) {
  // This test also guards the next six handlers, and its order matters: before the first load
  // reply a push is dropped, during the holding it is queued, and otherwise it goes to its hook at
  // once.
  if (ventureUser == nullptr || HoldPush(push)) return;
  PpsdCall(OnVentureBattleRewards, push);
}

void PlayerPersonalStageData::OnVentureEpochS2C(const gamepb::VentureEpochS2C& push) {
  if (ventureUser == nullptr || HoldPush(push)) return;
  PpsdCall(OnVentureEpoch, push);
}

void PlayerPersonalStageData::OnVentureBuildingMonsterS2C(const gamepb::VentureBuildingMonsterS2C& push) {
  if (ventureUser == nullptr || HoldPush(push)) return;
  PpsdCall(OnVentureBuildingMonster, push);
}

void PlayerPersonalStageData::OnVentureBuildingAutoReward(const gamepb::VentureBuildRewardAutoS2C& push) {
  if (ventureUser == nullptr || HoldPush(push)) return;
  PpsdCall(OnBuildingRewardAuto, push);
}

void PlayerPersonalStageData::OnVentureEventS2C(const gamepb::VentureEventS2C& push) {
  if (ventureUser == nullptr || HoldPush(push)) return;
  PpsdCall(OnVentureEvent, push);
}

void PlayerPersonalStageData::OnStageBossSummonContS2C(const gamepb::VentureSummonMonsterCountS2C& push) {
  if (ventureUser == nullptr || HoldPush(push)) return;
  PpsdCall(OnVentureBossSummonCount, push);
}

void PlayerPersonalStageData::OnVentureArmyEffectItemsS2C(const gamepb::VentureArmyEffectItemsS2C& push) {
  if (ventureUser == nullptr || HoldPush(push)) return;
  PpsdCall(OnVentureArmyEffectItems, push);
}

// Needs no loaded stage and is never held, so its hook can run in the middle of a load.
void PlayerPersonalStageData::OnVentureCronItemRewardsS2C(const gamepb::VentureCronItemRewardsS2C& push) {
  PpsdCall(OnVentureCronItemRewards, push);
}

void PlayerPersonalStageData::OnVentureLampUpdateS2C(const gamepb::VentureLampUpdateS2C& push) {
  PpsdCall(OnVentureLampUpdate, push);
}

// Needs a venture user but is not held, so it can reach its hook before older queued pushes. The
// stored summon count is left unchanged here.
void PlayerPersonalStageData::OnStageSummonResetS2C(const gamepb::VentureSummonCountUpdateS2C& push) {
  if (ventureUser == nullptr) return;
  PpsdCall(OnStageSummonReset, push);
}

void PlayerPersonalStageData::OnVentureBattleResultS2C(const gamepb::VentureBattleResultS2C& push) {
  ApplyBattleResult(push);
}

void PlayerPersonalStageData::ApplyBattleResult(const gamepb::VentureBattleResultS2C& push) {
  Fun::OutputLog(1, "Battle Finish S2C VerifyUid: " + std::to_string(push.verifyuid()) +
                        "  battleUid = " + std::to_string(push.battleuid()));
  // A battle uid of 0 ends the handling here: neither the battle centre nor the hook hears of that
  // result.
  if (push.battleuid() == 0) return;
  // The centre takes no report callback of its own; the stage's reports
  // reach OnReceiveBattleReport from the report fetch.
  DataMain::ClientBattles->UpdateBattleServerBattleId(PlayerStageClientBattleValue::Type, FuncId, push.verifyuid(),
                                                      push.battleuid(), static_cast<int32_t>(push.result()), {});
  // The hook runs after the centre has been given the server's battle id, so it can rely on that
  // update.
  PpsdCall(OnVentureBattleResult, push);
}

void PlayerPersonalStageData::OnQuickPatrolChangeS2C(const gamepb::VentureCronQuickPatrolS2C& push) {
  // Unlike the request replies below, this push does not create a missing cron part.
  if (ventureUser == nullptr || !ventureUser->has_cron()) return;
  gamepb::VentureCron* cron = ventureUser->mutable_cron();
  cron->set_quickpatrolfreeusedcount(push.quickpatrolfreeusedcount());
  cron->set_quickpatrolcostusedcount(push.quickpatrolcostusedcount());
  cron->set_quickpatrolnextfreshtime(push.quickpatrolnextfreshtime());
  // The event comes after all three fields are stored, so listeners read the new values.
  PpsdEvent("StageQuickPatrolUpdate");
}

void PlayerPersonalStageData::OnAdventureChestUpdateS2C(const gamepb::VentureAdventureBoxPointS2C& push) {
  if (ventureUser == nullptr) return;
  *ventureUser->mutable_boxinfo() = push.boxinfo();
  PpsdEvent("AdventureChestUpdate");
}

// No event is sent; the new times show the next time the hang-up getters are read.
void PlayerPersonalStageData::OnHangupTimeUpdateS2C(const gamepb::VentureCronTimestampS2C& push) {
  if (ventureUser == nullptr || !ventureUser->has_cron()) return;
  ventureUser->mutable_cron()->set_rewardtimestamp(push.timestamp());
  ventureUser->mutable_cron()->set_cronendtimemax(push.cronendtimemax());
}

void PlayerPersonalStageData::OnReceiveBattleReport(const std::shared_ptr<BattleReport>& report) {
  if (OnReceivedClientBattleReport) OnReceivedClientBattleReport(report);
}

// ---- The script layer's requests.

void PlayerPersonalStageData::ReqVentureCronReward(Action callback) {
  ServerMain::Send<gamepb::VentureCronRewardRep>(
      gamepb::VentureCronRewardReq(),
      [this, alive = std::weak_ptr<char>(life), callback = std::move(callback)](const gamepb::VentureCronRewardRep& rep) {
        // The life test comes first, so an error is not shown for an instance that is gone. After
        // an error the callback is not called.
        if (alive.expired() || PpsdFailed(rep.err())) return true;
        // An empty reward list is not an error code but is treated as a refusal: the player sees a
        // warning, the times stay as they were and the callback is not called.
        if (rep.rewards().empty()) {
          FloatText::Show(kNoCronRewardLangId, CommonLang::Str(), 0.25f, "Warning");
          return true;
        }
        if (ventureUser != nullptr) {
          // mutable_cron creates the part when the load has not brought one.
          ventureUser->mutable_cron()->set_rewardtimestamp(rep.timestamp());
          ventureUser->mutable_cron()->set_cronendtimemax(rep.cronendtimemax());
        }
        if (callback) callback();
        return true;
      });
}

void PlayerPersonalStageData::ReqStageQuickPatrol(Action callback) {
  ServerMain::Send<gamepb::VentureCronQuickPatrolRep>(
      gamepb::VentureCronQuickPatrolReq(), [this, alive = std::weak_ptr<char>(life),
                                            callback = std::move(callback)](const gamepb::VentureCronQuickPatrolRep& rep) {
        // Shown like every other request's error: a silent refusal left
        // the script waiting for a patrol that never came.
        if (alive.expired() || PpsdFailed(rep.err())) return true;
        if (ventureUser != nullptr) {
          // Only the two counts are in this reply's handling; the next refresh time is updated by
          // OnQuickPatrolChangeS2C.
          ventureUser->mutable_cron()->set_quickpatrolfreeusedcount(rep.quickpatrolfreeusedcount());
          ventureUser->mutable_cron()->set_quickpatrolcostusedcount(rep.quickpatrolcostusedcount());
        }
        // The reward panel opens before the callback and the event, with the counts already
        // stored.
        ConfigTools::ShowCommonRewardPanel(PpsdRewards(rep.awardlist()));
        if (callback) callback();
        PpsdEvent("StageQuickPatrolRefresh");
        return true;
      });
}

void PlayerPersonalStageData::ReqOpenAdventureChest(RewardCallback callback) {
  ServerMain::Send<gamepb::VentureRevAdventureBoxRep>(
      gamepb::VentureRevAdventureBoxReq(), [this, alive = std::weak_ptr<char>(life),
                                            callback = std::move(callback)](const gamepb::VentureRevAdventureBoxRep& rep) {
        if (alive.expired() || PpsdFailed(rep.err())) return true;
        if (ventureUser != nullptr) {
          // Only the number and the open count change; the rest of the box part is kept.
          ventureUser->mutable_boxinfo()->set_boxnum(rep.num());
          ventureUser->mutable_boxinfo()->set_opencnt(rep.opencnt());
        }
        // The rewards go to the callback and no panel is opened, so showing them is up to the
        // caller.
        const RewardList rewards = PpsdRewards(rep.awardlist());
        if (callback) callback(rewards);
        PpsdEvent("StageDinachenUpdate");
        return true;
      });
}

void PlayerPersonalStageData::ReqUpAdventureChest(Action callback) {
  ServerMain::Send<gamepb::VentureAdventureBoxLevelUpRep>(
      gamepb::VentureAdventureBoxLevelUpReq(),
      [this, alive = std::weak_ptr<char>(life),
       callback = std::move(callback)](const gamepb::VentureAdventureBoxLevelUpRep& rep) {
        if (alive.expired() || PpsdFailed(rep.err())) return true;
        // The whole box part is replaced by the reply's, and no event is sent; the caller learns
        // of it through the callback.
        SetAdventureChestInfo(rep.boxinfo());
        if (callback) callback();
        return true;
      });
}

void PlayerPersonalStageData::ReqSpeedUpAdventureChest(int32_t itemID, int32_t num, Action callback) {
  gamepb::VentureAdventureBoxLevelSpeedUpReq request;
  // The item and the amount are sent unchecked, so the server's error code is what tells of a bad
  // choice.
  request.set_itemid(itemID);
  request.set_itemnum(num);
  ServerMain::Send<gamepb::VentureAdventureBoxLevelSpeedUpRep>(
      request, [this, alive = std::weak_ptr<char>(life),
                callback = std::move(callback)](const gamepb::VentureAdventureBoxLevelSpeedUpRep& rep) {
        if (alive.expired() || PpsdFailed(rep.err())) return true;
        SetAdventureChestInfo(rep.boxinfo());
        if (callback) callback();
        return true;
      });
}

void PlayerPersonalStageData::ReqStageFateChoice(int32_t stageAreaId, int32_t choiceIndex, Action callback) {
  gamepb::VentureSelectDestinyTypeReq request;
  request.set_destinytype(choiceIndex);
  ServerMain::Send<gamepb::VentureSelectDestinyTypeRep>(
      request, [this, alive = std::weak_ptr<char>(life), stageAreaId,
                callback = std::move(callback)](const gamepb::VentureSelectDestinyTypeRep& rep) {
        if (alive.expired() || PpsdFailed(rep.err())) return true;
        if (ventureUser != nullptr) {
          // The area id is the caller's own, kept from the request, while the destiny type and its
          // expiry are the values the server answered with.
          ventureUser->mutable_area()->set_id(stageAreaId);
          ventureUser->mutable_destinyinfo()->set_destinytype(rep.destinytype());
          ventureUser->mutable_destinyinfo()->set_destinyexpiretime(rep.destinyexpiretime());
        }
        if (callback) callback();
        PpsdEvent("StageFateChoiceChange");
        return true;
      });
}

// ---- Teams and armies.

void PlayerPersonalStageData::ChangeSelectedTeam(int64_t teamID) {
  // Choosing the selected team again sends no event, so a listener that repeats the selection does
  // not start a loop.
  if (teamID == SelectedTeamID) return;
  // Stored before the event, so listeners that read SelectedTeamID see the new team.
  SelectedTeamID = teamID;
  auto args = std::make_shared<CommonLang::Array<CommonLang::Dyn>>(1);
  (*args)[0] = CommonLang::Dyn(teamID);
  GameEventManager::CallEvent("OnSelectTeam", true, args);
}

// Replaces the units of each group with the given id in both copies of the data. An id that is in
// neither changes nothing; no group is added.
void PlayerPersonalStageData::ChangeArmyGroup(const gamepb::VentureArmyGroup& armyGroup) {
  // The given group may be one of those below: take its units first.
  const auto units = armyGroup.units();
  // The lambda is generic so that the same steps serve the lists of both messages.
  const auto apply = [&](auto* groups) {
    for (gamepb::VentureArmyGroup& group : *groups) {
      if (group.id() != armyGroup.id()) continue;
      group.clear_units();
      for (const auto& unit : units) *group.add_units() = unit;
    }
  };
  if (ventureUser != nullptr) apply(ventureUser->mutable_groups());
  if (userData != nullptr) apply(userData->mutable_groups());
}

// Builds a new formation from the first group with the team's id, or returns null when nothing is
// loaded or no group matches. A group without units still gives a formation, with a combat power
// of 0.
CommonLang::Ref<HalvoCommon::Formation> PlayerPersonalStageData::GetArmyFormation(int64_t teamId) const {
  if (ventureUser == nullptr) return nullptr;
  const int32_t id = static_cast<int32_t>(teamId);  // group ids are 32-bit
  const gamepb::VentureArmyGroup* found = nullptr;
  for (const auto& group : ventureUser->groups()) {
    if (group.id() == id) {
      found = &group;
      break;
    }
  }
  if (found == nullptr) return nullptr;
  auto formation = CommonLang::New<HalvoCommon::Formation>();
  auto role = CommonLang::New<HalvoCommon::HalvoRoleView>();
  role->ID = DataMain::userID;
  // Without user info the role keeps only its ID, and its name and levels stay at their defaults.
  if (const auto& info = DataMain::userInfo) {
    role->Name = CommonLang::Str(info->nickname());
    role->Level = info->level();
    role->VIPLevel = info->viplevel();
  }
  role->CombatPower = 0;
  // The formation refers to the same role object, so the combat power set at the end shows in it
  // too.
  formation->RoleView = role;
  uint32_t power = 0;  // wraps like the 32-bit sum it stands for
  for (const gamepb::UnitInfo& unit : found->units()) {
    CommonLang::Ref<HalvoCommon::HalvoUnitView> view = ConfigTools::GetHeroUnitView(unit.herouid());
    if (view == nullptr) {
      // A hero without a view is logged and left out, so the formation and its power can cover
      // fewer units than the group has.
      Fun::OutputLog(2, "GetArmyFormation no unit view for hero " + std::to_string(unit.herouid()));
      continue;
    }
    view->Index = unit.index();
    formation->addUnit(view);
    // The figure added for each unit is the view's MaxExp field.
    power += static_cast<uint32_t>(view->MaxExp);
  }
  // Two units of 2,000,000,000 add up to 4,000,000,000, which becomes -294,967,296 as a signed
  // 32-bit number.
  role->CombatPower = static_cast<int32_t>(power);
  return formation;
}

std::shared_ptr<gamepb::VentureArmy> PlayerPersonalStageData::GetVentureUserArmy(int64_t unitId) const {
  if (ventureUser == nullptr) return nullptr;
  // The returned pointer keeps the venture user alive and points at the army inside it, so changes
  // through it alter the stored state. The first army with the id wins.
  for (gamepb::VentureArmy& army : *ventureUser->mutable_army())
    if (army.id() == unitId) return {ventureUser, &army};
  return nullptr;
}

// ---- Local venture state.

std::shared_ptr<gamepb::VentureUser> PlayerPersonalStageData::CreateLocalVentureUser() {
  auto user = std::make_shared<gamepb::VentureUser>();
  // Makes three groups without units, with ids 0, 1 and 2, so that changes by group id find a
  // target.
  for (int32_t id = 0; id < 3; ++id) user->add_groups()->set_id(id);
  return user;
}

void PlayerPersonalStageData::SetLocalVentureUser(std::shared_ptr<gamepb::VentureUser> user) {
  // A null user is accepted and counts as not loaded. Neither the loaded flag nor the holding of
  // pushes changes.
  ventureUser = std::move(user);
}

void PlayerPersonalStageData::SetLocalPassedArea(const std::vector<int32_t>& areaIdList) {
  if (ventureUser == nullptr) return;
  auto* passed = ventureUser->mutable_passedareas();
  // Ids are written over the list by position, growing it when needed, and entries past the given
  // ones stay: 1, 2, 3 with {7, 8} becomes 7, 8, 3.
  for (size_t i = 0; i < areaIdList.size(); ++i) {
    if (static_cast<size_t>(passed->size()) <= i) passed->Add();
    passed->Mutable(static_cast<int>(i))->set_id(areaIdList[i]);
  }
}

void PlayerPersonalStageData::SetLocalVentureArea(int32_t areaId, int32_t /*ventureStageLv*/, bool /*isUnlockAll*/,
                                                  const std::vector<int32_t>& /*unlockFogList*/) {
  if (ventureUser == nullptr) return;
  // A fresh area replaces the old one, so fields such as the cron stage id return to their
  // defaults.
  gamepb::VentureArea area;
  area.set_id(areaId);
  *ventureUser->mutable_area() = area;
}

void PlayerPersonalStageData::AppendLocalExploreVentureArmy(int64_t armyId, int32_t /*mapLocation*/) {
  if (ventureUser == nullptr) return;
  gamepb::VentureArmy* army = ventureUser->add_army();
  army->set_id(armyId);
  // Called only for its effect: the army now has a deploy part, though an empty one.
  army->mutable_deploy();
}

void PlayerPersonalStageData::AppendLocalVentureArmyGroup(int64_t armyId, const std::vector<gamepb::UnitInfo>& units) {
  if (ventureUser == nullptr) return;
  for (gamepb::VentureArmyGroup& group : *ventureUser->mutable_groups()) {
    if (group.id() != armyId) continue;
    // The units are added after those already there, unlike ChangeArmyGroup, which replaces them,
    // and userData is not touched.
    for (const gamepb::UnitInfo& unit : units) *group.add_units() = unit;
  }
}
