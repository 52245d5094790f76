/*
 * Sends one mail from end to end inside a single process: a loopback game server answers the
 * requests, while a hand-stepped engine runtime shows the compose form and takes typed text and a
 * click. The server's handlers run on another thread and share a mutex-guarded log with the
 * command, which later takes the sent mail's id and receivers from it. Handlers go in before the
 * login, and the mail model, config hooks and word table must be ready before the form opens.
 * Scope objects undo the installed hooks and ports in reverse order of declaration, on early
 * returns and throws too.
 */
#include "app/cli/mail_write_command.h"

#include <fmt/format.h>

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
#include "app/cli/chat_demo_road.h"
#include "app/cli/chat_scenario_server.h"
#include "app/cli/home_demo.h"
#include "app/cli/mail_file.h"
#include "base/files/json_reader.h"
#include "app/cli/serve_command.h"
#include "app/start/login_road.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/mail_enums.h"
#include "chat/mail/player_mails.h"
#include "chat/mail/write_mail.h"
#include "chat/mail/write_mail_panel.h"
#include "chat/ui/chat_ui_templates.h"
#include "config/censore_word_tools.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/local_tables.h"
#include "frame/ports/builtin_resources.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/time_helper.h"
#include "im/core/im_sdk_center.h"
#include "im/core/mail_entity.h"
#include "net/testing/loopback_game_server.h"
#include "platform/assets/bundle_container.h"
#include "platform/device/preferences.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"
#include "protocol/gamepb/error_code.pb.h"
#include "resources/ports/local_tables_port.h"
#include "resources/res_main.h"
#include "tolvane_paths.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"
#include "ui/ports/ui_screen_ports.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
namespace fs = std::filesystem;
using CommonLang::JsonReader;
using CommonLang::Ref;
using CommonLang::Str;
using NetTesting::LoopbackGameServer;

// The step for the frames this command runs by hand. 1/32 is exact in binary floating point, so
// adding it up over a few frames brings no rounding.
constexpr float kWriteFrame = 1.0f / 32;
// Ids count up from here by the number of sends logged. The handler and the summary at the end
// both work out the id this way, so the two must change together.
constexpr int64_t kFirstSentMailId = 9001;
// A letter between players files by this config row of the demo.
constexpr int32_t kLetterConfig = 101;
// Where the form row puts the screen's templates.
constexpr const char* kWriteMailPath = "Prefabs/UI/Mail/UI_WriteMail";

// The demo's players the server knows by nickname: every receiver of the
// demo's mails except the player.
std::map<std::string, int64_t> DemoDirectory(const nlohmann::json& demo, int64_t player) {
  // Keyed by name because the nickname check looks up by name. emplace keeps the first id when a
  // name turns up again, while one id may stand under several names.
  std::map<std::string, int64_t> names;
  for (const auto& mail : JsonReader::Member(demo, "mails"))
    for (const auto& receiver : JsonReader::Member(mail, "recInfo")) {
      // The id is stored as text. A missing one becomes 0 and is skipped below; text that is no
      // number makes stoll throw.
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
    // The rows are shared because the hooks outlive this constructor: each lambda that reads them
    // holds a copy of the pointer. When an id appears twice, the later row wins.
    auto rows = std::make_shared<std::map<int32_t, nlohmann::json>>();
    for (const auto& c : configs) (*rows)[c.at("id").get<int32_t>()] = c;
    // A config id without a row, or a row without the key, reads as 0, so the hooks never throw
    // for an unknown id.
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
  // Sets the hooks to null instead of putting earlier ones back, so two of these objects must not
  // overlap. Dropping the lambdas also frees the shared rows.
  ~WriteMailHooks() {
    ConfigTools::GetMailBigTag = nullptr;
    ConfigTools::GetMailExpireTime = nullptr;
    ConfigTools::GetMailType = nullptr;
    ConfigTools::CheckMailTipShow = nullptr;
    ConfigTools::SetMailConfigParam = nullptr;
  }
  // A copy would clear the global hooks when it ended, while the first object still needs them.
  WriteMailHooks(const WriteMailHooks&) = delete;
  WriteMailHooks& operator=(const WriteMailHooks&) = delete;
};


// What the server saw, written on its reader thread.
struct WriteServerLog {
  // Guards both lists: the handlers append on the server's thread while the command reads on its
  // own.
  std::mutex lock;
  std::vector<std::string> checked;
  std::vector<gamepb::SendMailReq> sent;
};

// The frame id is derived from the reply's own message type, so a handler can't pair a body with
// the wrong id.
std::string ReplyFrame(const google::protobuf::Message& reply) {
  return LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(reply), reply.SerializeAsString());
}

// size() counts bytes, not characters, so accented or Chinese letters use up more of the limit.
// The limit itself is allowed: with 64, a text of 64 bytes passes and one of 65 throws.
void CheckLength(const std::string& text, size_t limit, const char* what) {
  if (text.empty()) throw std::invalid_argument(fmt::format("--{} must not be empty", what));
  if (text.size() > limit) throw std::invalid_argument(fmt::format("--{} has more than {} bytes", what, limit));
}


// The tips the screen raises; a headless client prints them.
class WriteTipLog final : public IFloatTextPort {
 public:
  // Keeps just the language id. The command takes a non-empty list as a refusal and reports the
  // first entry.
  void Show(int32_t lang, const Str&, float, const std::string&) override { shown.push_back(lang); }
  std::vector<int32_t> shown;
};

// The built-in resources' censored words, loaded as the game loads its
// local tables, so the composer's checks mask what the game would.
class WriteCensorScope {
 public:
  // The resources go in first, then the empty tables, and the load in the body runs last so that
  // it fills the new tables from the new folder. The former ones are kept for the destructor.
  WriteCensorScope()
      : mOldBuiltins(SetBuiltinResources(
            std::make_shared<Engine::FolderResourceRoot>(fs::path(TOLVANE_TESTDATA) / "app" / "res"))),
        mOldTables(Resource::LocalTablesPort::Install(std::make_shared<LocalTables>())) {
    Resource::ResMain::LoadLocalConfig();
  }
  // The loaded words are static, so they are emptied by hand before the former tables and
  // resources go back.
  ~WriteCensorScope() {
    LocalTables::Clear();
    CensoreWordTools::allConsoreChars.clear();
    Resource::LocalTablesPort::Install(mOldTables);
    SetBuiltinResources(mOldBuiltins);
  }
  WriteCensorScope(const WriteCensorScope&) = delete;
  WriteCensorScope& operator=(const WriteCensorScope&) = delete;

 private:
  // Members are initialised in the order declared here, which is what installs the resources
  // before the tables.
  std::shared_ptr<const Engine::ResourceRoot> mOldBuiltins;
  std::shared_ptr<Resource::ILocalTables> mOldTables;
};


// Types `text` into `input` as the keyboard does and ends the editing.
void WriteType(Engine::InputField& input, const std::string& text) {
  input.ActivateInputField();
  // Clears what the field held, so that the typed text doesn't join onto it.
  input.SetText("");
  input.TypeText(text);
  input.DeactivateInputField();
}

void WriteClick(Engine::SceneObject& object) {
  Engine::SendPointerEvent(object, Engine::PointerEvent(Engine::PointerEventKind::Click, {0, 0}, -1));
}

}  // namespace

// Each failing step returns at once through fail, so the result is 0 or 1. A missing word table or
// mail model throws std::runtime_error instead of counting as a failure.
int32_t RunMailWriteCommand(const MailWriteOptions& options, CommandOutput& out) {
  CheckLength(options.to, kMaxMailNickBytes, "to");
  CheckLength(options.title, kMaxMailTitleBytes, "title");
  CheckLength(options.content, kMaxMailContentBytes, "content");
  const fs::path file = fs::path(TOLVANE_TESTDATA) / "chat" / "mails.json";
  const MailFile mailFile = ReadMailFile(file, "mails");
  const nlohmann::json& demo = mailFile.doc;
  const int64_t player = mailFile.player;
  const int64_t serverTime = mailFile.serverTime;
  const std::map<std::string, int64_t> directory = DemoDirectory(demo, player);

  nlohmann::json& json = out.Json();
  json["to"] = options.to;
  int32_t failures = 0;
  // Fields written to the JSON before the failure stay, so the output shows how far the run came.
  const auto fail = [&](const std::string& why) {
    ++failures;
    json["failed"] = why;
    out.Line("failed: " + why);
    out.Fail(why);
    return failures;
  };

  // The server: the chat side of the bundled scenario, the nickname check
  // against the demo's players and the send, which hands back the filed copy.
  const auto scenario = ChatScenarioServer::FromFile((fs::path(TOLVANE_TESTDATA) / "chat" / "scenario.json").string());
  DemoGameServer server(0);
  server.AttachChat(scenario);
  // Shared with the handlers, since the server is declared earlier and so outlives this local
  // pointer. For the same reason they take the directory by copy.
  auto log = std::make_shared<WriteServerLog>();
  LoopbackGameServer& loopback = server.Server();
  loopback.OnRequestFn(LoopbackGameServer::IdOf(gamepb::MailReceiverNickCheckReq()),
                       [log, directory](const LoopbackGameServer::Frame& frame) {
                         gamepb::MailReceiverNickCheckReq req;
                         gamepb::MailReceiverNickCheckRep rep;
                         // A body that does not parse gets the same error as an unknown nickname,
                         // so the screen still has a reply.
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
        // The reply repeats the request's title and content in a mail from the player, already
        // marked read, so the client can file it without asking again.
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
          // Taken under the same lock as the append, so that ids stay unique: the first send gives
          // 9001 + 1 - 1 = 9001, the second 9002.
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
          // Searches the directory backwards, from id to name. A receiver it doesn't hold stays in
          // the mail with an id and no name.
          for (const auto& [name, known] : directory)
            if (known == receiver) info.set_name(name);
        }
        return std::vector<std::string>{ReplyFrame(rep)};
      });

  RunFolder dir("mail-write");
  Engine::Application::SetPersistentDataPath(dir.Path().string());
  Platform::Device::InstallPreferences(Platform::Device::NewFilePreferences(dir.Path() / "prefs.json"));
  DemoLoomScope loom;
  Engine::Runtime runtime;
  auto tips = std::make_shared<WriteTipLog>();
  struct Quit {
    // Declared after the runtime, so this runs while the engine still exists, but after the later
    // scopes have ended. The model is therefore released before the global pointer to it is
    // cleared.
    ~Quit() {
      UIWriteMailPort::Reset();
      FloatText::Reset();
      DataMain::playerMails = nullptr;
      IMSDKCenter::Destroy();
      Platform::Device::InstallPreferences(nullptr);
      TimeHelper::ClearServerTime();
    }
  } quit;
  ReadyLoginEngine(runtime);
  const auto stepUntil = [&](const std::function<bool()>& done) { return StepRuntimeUntil(runtime, done); };

  // The form manager over the UI layers, and the screen's form row and
  // templates as the game's resources would hold them.
  const ChatScreensScope screens(runtime, dir.Path() / "res", WriteMailPanel::kFormKey, kWriteMailPath,
                                 "Prefabs/UI/Mail", {"UI_WriteMail", "MailReceiverItem"});
  UIManager* manager = screens.Manager();
  runtime.Step(kWriteFrame);

  LoginRoad road(runtime, ChatRoadOptions(loopback, player));
  // An empty string means that both logins succeeded; otherwise it names the step that failed.
  if (const std::string failed = EnterGameAndChat(runtime, road, scenario->AppKey()); !failed.empty())
    return fail(failed);
  out.Line(fmt::format("entered the game as player {}", player));
  out.Line("logged into chat");

  // The player's data once entered: the mail model, its config rows, the
  // censored words.
  TimeHelper::SetServerTime(serverTime);
  // The time comes from the mails file, the same value the server stamps on the sent mail, so the
  // run does not hang on the wall clock. Constants that are already loaded are kept.
  if (ConfigMain::constant == nullptr) ConfigMain::constant = std::make_shared<ConstantConfig>();
  const WriteMailHooks hooks(JsonReader::Member(demo, "configs"));
  const WriteCensorScope censor;
  // The composer's checks would refuse every text without the word table.
  if (!LocalTables::censorWordsError.empty()) throw std::runtime_error("mail write: " + LocalTables::censorWordsError);
  // Installed after the login, so tips raised on the way in are not taken for a refusal of the
  // mail.
  FloatText::Install(tips);
  // The mail model the player data made on the way in.
  const std::shared_ptr<IPlayerMails> model = DataMain::playerMails;
  const auto mails = std::dynamic_pointer_cast<PlayerMails>(model);
  if (mails == nullptr) throw std::runtime_error("the player data holds no mail model");
  struct Release {
    std::shared_ptr<IPlayerMails> model;
    // Holds its own pointer, so the model is still there to release whatever the global one points
    // to by then.
    ~Release() { model->Release(); }
  } release{model};

  // The compose screen, opened as the game opens it for a chosen receiver.
  InstallWriteMailPort();
  UITools::ShowWriteMailPanel(static_cast<int32_t>(WriteMailTypeEnum::Select), nullptr);
  // Belongs to the open form, so it must not be used once the form has closed.
  WriteMail* compose = nullptr;
  const bool opened = stepUntil([&] {
    // Each poll starts again from the form, as its parts may appear in different frames. The wait
    // covers the four widgets used below without a null check.
    const auto form = manager->GetForm(WriteMailPanel::kFormKey);
    if (!form) return false;
    const auto panel = form->GetSceneObject().GetComponent<WriteMailPanel>();
    compose = panel ? panel->writeMail.Get() : nullptr;
    return compose != nullptr && compose->nameInput && compose->titleInput && compose->contentInput && compose->sendBtn;
  });
  json["opened"] = opened;
  if (!opened) return fail("the form UI_WriteMail did not open");
  out.Line(fmt::format("opened {}", WriteMailPanel::kFormKey));

  // The nickname: its editing ends, the screen asks the server; the reply
  // marks the receiver found or offers to clear the input.
  WriteType(*compose->nameInput, options.to);
  out.Line(fmt::format("typed the nickname {}", options.to));
  // Looked at without stepping the runtime, so this catches a tip raised while the editing ends,
  // before waiting for a server reply that would not come.
  if (!tips->shown.empty()) {
    json["warning"] = tips->shown.front();
    out.Line(fmt::format("warning {}: nothing sent", tips->shown.front()));
    return fail("--to is a censored nickname, " + options.to);
  }
  // Either widget ends the wait, and both may still be null here. Which answer came is read from
  // the model below, not from the widgets.
  if (!stepUntil([&] { return (compose->personSelectTag && compose->personSelectTag->ActiveSelf()) ||
                          (compose->closeNameInputBtn && compose->closeNameInputBtn->GetSceneObject().ActiveSelf()); }))
    return fail("the nickname check's reply");
  // One nickname was typed, so the first key is the receiver. 0 is free to mean no player because
  // the directory leaves out id 0.
  const int64_t found = mails->ReceiverInfos.empty() ? 0 : mails->ReceiverInfos.begin()->first;
  json["checked"] = found;
  if (found == 0) {
    out.Line(fmt::format("nickname {} names no player: nothing sent", options.to));
    return fail("--to names no player the server knows, " + options.to);
  }
  out.Line(fmt::format("nickname {} is player {}", options.to, found));

  // The title and the content: their editing ends, censored words mask.
  WriteType(*compose->titleInput, options.title);
  WriteType(*compose->contentInput, options.content);
  // Read back from the inputs, not from the options, since masking may have changed the text.
  json["title"] = compose->titleInput->GetText();
  json["content"] = compose->contentInput->GetText();
  out.Line(fmt::format("typed the title \"{}\" and the content \"{}\"", compose->titleInput->GetText(),
                       compose->contentInput->GetText()));
  // Reported but not acted on: the click below is made even when the button is disabled.
  const bool enabled = compose->sendBtn->GetInteractable();
  json["sendEnabled"] = enabled;
  out.Line(fmt::format("the send button is {}", enabled ? "enabled" : "disabled"));

  // The press: refused with a warning, or sent and the form closes.
  WriteClick(compose->sendBtn->GetSceneObject());
  out.Line("pressed send");
  // The list was empty after the nickname was typed, so a tip found here came later, from the
  // title, the content or the press itself.
  if (!tips->shown.empty()) {
    // A request sent anyway would reach the server within these frames.
    for (int frame = 0; frame < 16; ++frame) {
      // Stepping alone takes almost no real time, so the sleeps give the server's thread a chance
      // to run: 16 frames of 2 ms are at least 32 ms.
      runtime.Step(kWriteFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    json["warning"] = tips->shown.front();
    json["closed"] = !manager->CheckUIOpen(WriteMailPanel::kFormKey);
    {
      const std::lock_guard<std::mutex> hold(log->lock);
      json["serverSends"] = log->sent.size();
    }
    out.Line(fmt::format("warning {}: nothing sent, {} stays open", tips->shown.front(), WriteMailPanel::kFormKey));
    return fail("the screen refused the mail");
  }
  // The form closing is the sign that the send was answered, so the log and the filed copy are
  // read after it.
  const bool closed = stepUntil([&] { return !manager->CheckUIOpen(WriteMailPanel::kFormKey); });
  json["closed"] = closed;
  if (!closed) return fail("the send reply");
  out.Line(fmt::format("{} closed", WriteMailPanel::kFormKey));
  runtime.Step(kWriteFrame);

  nlohmann::json receivers = nlohmann::json::array();
  int64_t sentId = 0;
  {
    const std::lock_guard<std::mutex> hold(log->lock);
    if (!log->sent.empty()) {
      for (const int64_t id : log->sent.back().receiverid()) receivers.push_back(id);
      json["sendType"] = log->sent.back().sendtype();
      // The handler's formula again: one logged send gives 9001. With no send logged the id stays
      // 0.
      sentId = kFirstSentMailId + static_cast<int64_t>(log->sent.size()) - 1;
    }
  }
  json["receivers"] = receivers;
  json["mail"] = sentId;
  // The title comes from the JSON because the form and its inputs are gone by now.
  out.Line(fmt::format("sent mail {} to {} titled \"{}\" as send type {}", sentId, receivers.dump(),
                       json["title"].get<std::string>(), json.value("sendType", 0)));

  nlohmann::json filed = nlohmann::json::array();
  // The list may be null, in which case the output shows an empty array.
  if (const auto list = mails->GetMailsByType(MailBigTagEnum::MBSent))
    for (const Ref<MailData>& data : *list) filed.push_back(data->Mail->id);
  json["sentMails"] = filed;
  // Looks in the chat store, apart from the model's list above. Just a missing stored copy fails
  // the run; the list is merely printed.
  const Ref<MailEntity> stored = IMSDKCenter::Instance().getMail(sentId);
  json["stored"] = stored != nullptr;
  out.Line(fmt::format("sent mails {}; the copy is {}", filed.dump(), stored != nullptr ? "stored" : "not stored"));
  if (stored == nullptr) return fail("the sent copy was not stored");
  return failures;
}

}  // namespace tolvane
