#include "app/cli/mail_write_command.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "app/cli/chat_demo_road.h"
#include "app/cli/chat_scenario_server.h"
#include "app/cli/home_demo.h"
#include "app/cli/serve_command.h"
#include "app/start/login_road.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/player_mails.h"
#include "chat/mail/player_mails_port_impl.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "game_utils/time_helper.h"
#include "im/core/im_sdk_center.h"
#include "im/core/mail_entity.h"
#include "net/re_login_stand_in.h"
#include "net/testing/loopback_game_server.h"
#include "platform/device/preferences.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
using CommonLang::Ref;
using CommonLang::Str;
using NetTesting::LoopbackGameServer;

constexpr float kWriteFrame = 1.0f / 32;
constexpr const char* kWriteToken = "mail-write-token";
constexpr int64_t kWriteAccount = 5003;
constexpr int64_t kFirstSentMailId = 9001;
// A letter between players files by this config row of the demo.
constexpr int32_t kLetterConfig = 101;
// The compose screen's send type for one person.
constexpr int32_t kSendToPerson = 1;

// The demo's players the server knows by nickname: every receiver of the
// demo's mails except the player.
std::map<std::string, int64_t> DemoDirectory(const nlohmann::json& demo, int64_t player) {
  std::map<std::string, int64_t> names;
  for (const auto& mail : demo.value("mails", nlohmann::json::array()))
    for (const auto& receiver : mail.value("recInfo", nlohmann::json::array())) {
      const int64_t id = std::stoll(receiver.value("ID", std::string("0")));
      const std::string name = receiver.value("name", std::string());
      if (id != player && id != 0 && !name.empty()) names.emplace(name, id);
    }
  return names;
}

// The config hooks the script layer installs, from the demo's rows.
class WriteMailHooks {
 public:
  explicit WriteMailHooks(const nlohmann::json& configs) {
    auto rows = std::make_shared<std::map<int32_t, nlohmann::json>>();
    for (const auto& c : configs) (*rows)[c.at("id").get<int32_t>()] = c;
    auto value = [rows](int32_t cid, const char* key) {
      const auto at = rows->find(cid);
      return at == rows->end() ? 0 : at->second.value(key, 0);
    };
    ConfigTools::GetMailBigTag = [value](int32_t cid) { return value(cid, "bigTag"); };
    ConfigTools::GetMailExpireTime = [value](int32_t cid) { return value(cid, "expireSeconds"); };
    ConfigTools::GetMailType = [value](int32_t cid) { return value(cid, "mailType"); };
    ConfigTools::CheckMailTipShow = [](int32_t) { return false; };
    ConfigTools::SetMailConfigParam = [value](int32_t cid, Ref<MailConfigParam> param) {
      param->GotDeleteMail = value(cid, "gotDeleteMail");
      param->MailType = value(cid, "mailType");
      param->MailBigTag = value(cid, "bigTag");
    };
  }
  ~WriteMailHooks() {
    ConfigTools::GetMailBigTag = nullptr;
    ConfigTools::GetMailExpireTime = nullptr;
    ConfigTools::GetMailType = nullptr;
    ConfigTools::CheckMailTipShow = nullptr;
    ConfigTools::SetMailConfigParam = nullptr;
  }
  WriteMailHooks(const WriteMailHooks&) = delete;
  WriteMailHooks& operator=(const WriteMailHooks&) = delete;
};

// A fresh folder for the run's chat store and preferences, removed after.
class WriteRunFolder {
 public:
  WriteRunFolder() {
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
      mPath = base / fmt::format("tolvane-mail-write-{}-{}", stamp, attempt);
      if (std::filesystem::create_directory(mPath)) return;
    }
    throw std::runtime_error("mail write: no temp folder could be made");
  }
  ~WriteRunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  WriteRunFolder(const WriteRunFolder&) = delete;
  WriteRunFolder& operator=(const WriteRunFolder&) = delete;
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mPath;
};

// What the server saw, written on its reader thread.
struct WriteServerLog {
  std::mutex lock;
  std::vector<std::string> checked;
  std::vector<gamepb::SendMailReq> sent;
};

std::string ReplyFrame(const google::protobuf::Message& reply) {
  return LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(reply), reply.SerializeAsString());
}

void CheckLength(const std::string& text, size_t limit, const char* what) {
  if (text.empty()) throw std::invalid_argument(fmt::format("--{} must not be empty", what));
  if (text.size() > limit) throw std::invalid_argument(fmt::format("--{} has more than {} bytes", what, limit));
}

}  // namespace

int32_t RunMailWriteCommand(const MailWriteOptions& options, CommandOutput& out) {
  CheckLength(options.to, kMaxMailNickBytes, "to");
  CheckLength(options.title, kMaxMailTitleBytes, "title");
  CheckLength(options.content, kMaxMailContentBytes, "content");
  const std::filesystem::path file = std::filesystem::path(TOLVANE_TESTDATA) / "chat" / "mails.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("mail write: cannot read " + file.string());
  const nlohmann::json demo = nlohmann::json::parse(in, nullptr, false);
  if (demo.is_discarded() || !demo.is_object())
    throw std::runtime_error("mail write: " + file.string() + " is not a JSON object");
  const int64_t player = std::stoll(demo.at("player").get<std::string>());
  const int64_t serverTime = std::stoll(demo.at("serverTime").get<std::string>());
  const std::map<std::string, int64_t> directory = DemoDirectory(demo, player);

  nlohmann::json& json = out.Json();
  json["to"] = options.to;
  int32_t failures = 0;
  const auto fail = [&](const std::string& why) {
    ++failures;
    json["failed"] = why;
    out.Line("failed: " + why);
    return failures;
  };

  // The server: the chat side of the bundled scenario, the nickname check
  // against the demo's players and the send, which hands back the filed copy.
  const auto scenario =
      ChatScenarioServer::FromFile((std::filesystem::path(TOLVANE_TESTDATA) / "chat" / "scenario.json").string());
  DemoGameServer server(0);
  server.AttachChat(scenario);
  auto log = std::make_shared<WriteServerLog>();
  LoopbackGameServer& loopback = server.Server();
  loopback.OnRequestFn(LoopbackGameServer::IdOf(gamepb::MailReceiverNickCheckReq()),
                       [log, directory](const LoopbackGameServer::Frame& frame) {
                         gamepb::MailReceiverNickCheckReq req;
                         gamepb::MailReceiverNickCheckRep rep;
                         if (!req.ParseFromString(frame.body)) {
                           rep.set_err(gamepb::NotCreateUser);
                           return std::vector<std::string>{ReplyFrame(rep)};
                         }
                         {
                           const std::lock_guard<std::mutex> hold(log->lock);
                           log->checked.push_back(req.usernick());
                         }
                         const auto at = directory.find(req.usernick());
                         if (at == directory.end()) rep.set_err(gamepb::NotCreateUser);
                         else rep.set_userid(at->second);
                         return std::vector<std::string>{ReplyFrame(rep)};
                       });
  loopback.OnRequestFn(
      LoopbackGameServer::IdOf(gamepb::SendMailReq()),
      [log, directory, player, serverTime](const LoopbackGameServer::Frame& frame) {
        gamepb::SendMailReq req;
        gamepb::SendMailRep rep;
        if (!req.ParseFromString(frame.body)) {
          rep.set_err(gamepb::NotCreateUser);
          return std::vector<std::string>{ReplyFrame(rep)};
        }
        int64_t id = 0;
        {
          const std::lock_guard<std::mutex> hold(log->lock);
          log->sent.push_back(req);
          id = kFirstSentMailId + static_cast<int64_t>(log->sent.size()) - 1;
        }
        gamepb::Mail& mail = *rep.mutable_mail();
        mail.set_id(id);
        mail.set_senderid(player);
        mail.set_sendtime(serverTime);
        mail.set_mailcfgid(kLetterConfig);
        mail.set_isread(1);
        mail.set_title(req.title());
        mail.set_content(req.content());
        mail.set_isreply(req.isreply());
        for (const int64_t receiver : req.receiverid()) {
          rep.add_receiverid(receiver);
          gamepb::ReceiverInfo& info = *mail.add_recinfo();
          info.set_id(receiver);
          for (const auto& [name, known] : directory)
            if (known == receiver) info.set_name(name);
        }
        return std::vector<std::string>{ReplyFrame(rep)};
      });

  WriteRunFolder dir;
  Engine::Application::SetPersistentDataPath(dir.Path().string());
  Platform::Device::InstallPreferences(Platform::Device::NewFilePreferences(dir.Path() / "prefs.json"));
  DemoLoomScope loom;
  Engine::Runtime runtime;
  ReadyLoginEngine(runtime);
  struct Quit {
    ~Quit() {
      IMSDKCenter::Destroy();
      Platform::Device::InstallPreferences(nullptr);
      TimeHelper::ClearServerTime();
    }
  } quit;
  const auto stepUntil = [&](const std::function<bool()>& done) { return StepRuntimeUntil(runtime, done); };

  if (const std::string failed =
          EnterGameAndChat(runtime, {server.Port(), kWriteAccount, player, kWriteToken, scenario->AppKey()});
      !failed.empty())
    return fail(failed);
  out.Line(fmt::format("entered the game as player {}", player));
  out.Line("logged into chat");

  TimeHelper::SetServerTime(serverTime);
  if (ConfigMain::constant == nullptr) ConfigMain::constant = std::make_shared<ConstantConfig>();
  const WriteMailHooks hooks(demo.value("configs", nlohmann::json::array()));
  const std::shared_ptr<IPlayerMails> model = MakePlayerMailsPort()->CreatePlayerMails();
  auto* mails = dynamic_cast<PlayerMails*>(model.get());
  if (mails == nullptr) throw std::runtime_error("the mail port made no mail model");
  mails->Reset();
  mails->InitMails();
  struct Release {
    std::shared_ptr<IPlayerMails> model;
    ~Release() { model->Release(); }
  } release{model};

  // The nickname check, as the receiver input does when its editing ends.
  int64_t found = -1;
  mails->ReqCheckNick(Str(options.to), [&found](int64_t id) { found = id; });
  if (!stepUntil([&] { return found != -1; })) return fail("the nickname check's reply");
  json["checked"] = found;
  if (found == 0) {
    out.Line(fmt::format("nickname {} names no player: nothing sent", options.to));
    return fail("unknown nickname");
  }
  out.Line(fmt::format("nickname {} is player {}", options.to, found));

  // The send goes to the receivers shown, this one alone.
  mails->ReceiverInfos.clear();
  mails->ReceiverInfos[found] = Str(options.to);
  bool sent = false;
  mails->ReqSendMail(Str(options.title), Str(options.content), [&sent] { sent = true; }, false, kSendToPerson);
  if (!stepUntil([&] { return sent; })) return fail("the send reply");
  runtime.Step(kWriteFrame);

  nlohmann::json receivers = nlohmann::json::array();
  int64_t sentId = 0;
  {
    const std::lock_guard<std::mutex> hold(log->lock);
    if (!log->sent.empty()) {
      for (const int64_t id : log->sent.back().receiverid()) receivers.push_back(id);
      json["sendType"] = log->sent.back().sendtype();
      sentId = kFirstSentMailId + static_cast<int64_t>(log->sent.size()) - 1;
    }
  }
  json["receivers"] = receivers;
  json["mail"] = sentId;
  out.Line(fmt::format("sent mail {} to {} titled \"{}\"", sentId, receivers.dump(), options.title));

  nlohmann::json filed = nlohmann::json::array();
  if (const auto list = mails->GetMailsByType(MailBigTagEnum::MBSent))
    for (const Ref<MailData>& data : *list) filed.push_back(data->Mail->id);
  json["sentMails"] = filed;
  const Ref<MailEntity> stored = IMSDKCenter::Instance().getMail(sentId);
  json["stored"] = stored != nullptr;
  out.Line(fmt::format("sent mails {}; the copy is {}", filed.dump(), stored != nullptr ? "stored" : "not stored"));
  if (stored == nullptr) return fail("the sent copy was not stored");
  return failures;
}

}  // namespace tolvane
