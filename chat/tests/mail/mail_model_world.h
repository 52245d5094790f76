#pragma once

// The mail model's test world: the chat core's loopback world (a real game
// server on 127.0.0.1 answering the mail requests, the real chat store in
// a temp folder), a file preference store beside it, an event bus that the
// test delivers by hand, the config hooks of a small mail table, a
// constant row and the player 77. Puts every class-wide value back.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/player_mails.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/config_tools.h"
#include "frame/game_event_manager.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/im_sdk_center.h"
#include "im/tests/support/chat_test_world.h"
#include "platform/device/preferences.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"

namespace MailTesting {

constexpr int64_t kPlayer = 77;
constexpr int64_t kDay = 86400LL * 1000;

// One row of the test mail table.
struct MailConfigRow {
  int32_t bigTag = 1;
  int32_t expireSeconds = 0;
  int32_t mailType = 0;
  bool tip = false;
  int32_t gotDelete = 0;
};

// 101 personal, 102 a message whose read mails are hidden, 201 battle with
// a 30-day expiry, 301 worker mood, 381 item overflow with a tip, 801
// system.
inline const std::map<int32_t, MailConfigRow>& MailTable() {
  static const std::map<int32_t, MailConfigRow> table = {
      {101, {1, 0, 1, false, 0}},         {102, {1, -1, 52, false, 1}}, {201, {2, 2592000, 17, true, 0}},
      {301, {3, 0, 61, false, 0}},        {381, {8, 0, 38, true, 0}},   {801, {8, 0, 52, false, 0}},
  };
  return table;
}

class FloatTextRecorder final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str&, float time, const std::string& type) override {
    shown.push_back({lang, time, type});
  }
  struct Tip {
    int32_t lang;
    float time;
    std::string type;
  };
  std::vector<Tip> shown;
};

class MailModelTest : public ::testing::Test {
 protected:
  MailModelTest() {
    Platform::Device::InstallPreferences(
        Platform::Device::NewFilePreferences(world.dir.Path() / "prefs.json"));
    DataMain::userID = kPlayer;
    GameAccount::PlayerID = kPlayer;
    auto constant = std::make_shared<ConstantConfig>();
    constant->MailReserveTime = 60 * 86400;
    ConfigMain::constant = constant;
    InstallMailHooks();
    FloatText::Install(tips);
    world.OpenStore(9001);
    world.server->GetSceneObject().AddComponent<GameEventManager>();
    Fun::NoticeLv = 0;
    TimeHelper::SetServerTimeOffset(0);
    mails = std::make_shared<PlayerMails>();
    mails->Reset();
  }
  ~MailModelTest() override {
    GameEventManager::UnRegistByTag("MailTest");
    mails = nullptr;
    ClearMailHooks();
    FloatText::Reset();
    ConfigMain::constant = nullptr;
    DataMain::userID = 0;
    GameAccount::PlayerID = 0;
    TimeHelper::ClearServerTime();
    Platform::Device::InstallPreferences(nullptr);
  }

  static void InstallMailHooks() {
    auto row = [](int32_t cid) {
      const auto found = MailTable().find(cid);
      return found == MailTable().end() ? MailConfigRow{} : found->second;
    };
    ConfigTools::GetMailBigTag = [row](int32_t cid) { return row(cid).bigTag; };
    ConfigTools::GetMailExpireTime = [row](int32_t cid) { return row(cid).expireSeconds; };
    ConfigTools::GetMailType = [row](int32_t cid) { return row(cid).mailType; };
    ConfigTools::CheckMailTipShow = [row](int32_t cid) { return row(cid).tip; };
    ConfigTools::SetMailConfigParam = [row](int32_t cid, CommonLang::Ref<MailConfigParam> param) {
      param->GotDeleteMail = row(cid).gotDelete;
      param->MailType = row(cid).mailType;
      param->MailBigTag = row(cid).bigTag;
      param->Title = "Title {0}";
      param->MailContent = "You bought {0}.";
    };
    ConfigTools::GetGiftPackType = [](int32_t id) { return id / 100; };
    ConfigTools::GetDailyPerName = [](int32_t id) { return CommonLang::Str("daily " + std::to_string(id)); };
    ConfigTools::GetGiftPackName = [](int32_t id) { return CommonLang::Str("pack " + std::to_string(id)); };
    ConfigTools::GetLimitPackName = [](int32_t id) { return CommonLang::Str("limit " + std::to_string(id)); };
    ConfigTools::GetDepotName = [](int32_t id) { return CommonLang::Str("depot " + std::to_string(id)); };
  }
  static void ClearMailHooks() {
    ConfigTools::GetMailBigTag = nullptr;
    ConfigTools::GetMailExpireTime = nullptr;
    ConfigTools::GetMailType = nullptr;
    ConfigTools::CheckMailTipShow = nullptr;
    ConfigTools::SetMailConfigParam = nullptr;
    ConfigTools::GetGiftPackType = nullptr;
    ConfigTools::GetDailyPerName = nullptr;
    ConfigTools::GetGiftPackName = nullptr;
    ConfigTools::GetLimitPackName = nullptr;
    ConfigTools::GetDepotName = nullptr;
  }

  // A server mail from `sender` of config `cid` (type from the table).
  static gamepb::Mail ServerMail(int64_t id, int32_t cid, int64_t sender = 5, int64_t sendTime = 0) {
    gamepb::Mail mail;
    mail.set_id(id);
    mail.set_mailcfgid(cid);
    const auto found = MailTable().find(cid);
    mail.set_mailtype(found == MailTable().end() ? 52 : found->second.mailType);
    mail.set_senderid(sender);
    mail.set_sendername("sender " + std::to_string(sender));
    mail.set_sendtime(sendTime != 0 ? sendTime : TimeHelper::ServerTime());
    mail.set_title("title " + std::to_string(id));
    mail.set_content("{}");
    mail.set_awardrecv(true);
    return mail;
  }
  // The record of `mail` as the model converts it (not stored).
  static CommonLang::Ref<ClientMail> Record(const gamepb::Mail& mail) {
    return ClientMail::FromServerMail(mail, kPlayer);
  }

  // Records every raise of `key` (its argument arrays) once delivered.
  std::vector<GameEventManager::EventArgs>& Listen(const std::string& key) {
    auto& got = heard[key];
    GameEventManager::RegistEvent(key, "MailTest",
                                  [&got](const std::string&, const GameEventManager::EventArgs& a) { got.push_back(a); });
    return got;
  }
  void Deliver() { GameEventManager::Instance()->DispatchEvents(); }

  // Steps until the game bridge has dispatched every answer and push the
  // server wrote so far.
  bool SettleGame() {
    return world.StepUntil([&] { return world.server->Game().DispatchedCount() >= world.written.load(); });
  }
  // Until `count` requests of TReq have arrived and every answer is handled.
  template <class TReq>
  bool Roundtrip(size_t count = 1) {
    return world.WaitRequests<TReq>(count) && SettleGame();
  }
  // Steps until `done` holds (a reply handled).
  bool Until(const std::function<bool()>& done) { return world.StepUntil(done); }
  // The acknowledgements received so far, each as its id list.
  std::vector<std::vector<int64_t>> Acks() {
    std::vector<std::vector<int64_t>> out;
    for (const auto& ack : world.Requests<gamepb::MailReceivedReq>())
      out.emplace_back(ack.mailids().begin(), ack.mailids().end());
    return out;
  }
  bool LogHas(const std::string& text) {
    for (const std::string& line : log.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  ChatTestWorld world;
  Platform::Engine::LogCapture log;
  std::shared_ptr<FloatTextRecorder> tips = std::make_shared<FloatTextRecorder>();
  std::map<std::string, std::vector<GameEventManager::EventArgs>> heard;
  std::shared_ptr<PlayerMails> mails;
};

}  // namespace MailTesting
