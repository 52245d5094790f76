/*
 * Drives the mail model through one whole run against a game server in the same process. The run
 * makes a private folder, enters the game, pushes two batches of mails and waits for their
 * acknowledgements, then files the stored rows, reads, collects and sweeps, taking a snapshot of
 * the categories after each stage. JSON members are set as the run goes, while text lines are
 * gathered and written at the end. Config hooks, events, preferences and the server clock are
 * process-wide, so scope objects clear them, and the order in which those are declared decides
 * what still exists at that time.
 */
#include "app/cli/mail_command.h"

#include <fmt/format.h>
#include <google/protobuf/arena.h>
#include <google/protobuf/util/json_util.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "app/cli/chat_demo_road.h"
#include "app/cli/chat_scenario_server.h"
#include "app/cli/home_demo.h"
#include "app/cli/mail_file.h"
#include "app/cli/serve_command.h"
#include "app/start/login_road.h"
#include "base/files/json_reader.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/player_mails.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "game_utils/time_helper.h"
#include "im/core/im_sdk_center.h"
#include "im/core/mail_entity.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "platform/device/preferences.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
using CommonLang::JsonReader;
using CommonLang::Ref;
using CommonLang::Str;
using NetTesting::LoopbackGameServer;

// 1/32 is 0.03125, which a float holds exactly, so steps of this length add up without rounding.
constexpr float kMailFrame = 1.0f / 32;
// 24 * 60 * 60 * 1000. It is 64 bits wide because the product with the days needs it: 3650 days
// are 315,360,000,000 ms.
constexpr int64_t kMillisPerDay = 86'400'000;
// Both event registrations share this tag, so one UnRegistByTag call takes them both away.
constexpr const char* kMailRoadTag = "MailRoad";
// The text tables follow this order, and a category that has no entry here does not appear in the
// report.
constexpr std::pair<MailBigTagEnum, const char*> kMailCategories[] = {
    {MailBigTagEnum::MBMes, "MBMes"},     {MailBigTagEnum::MBBattle, "MBBattle"},
    {MailBigTagEnum::MBExpand, "MBExpand"}, {MailBigTagEnum::MBSave, "MBSave"},
    {MailBigTagEnum::MBSent, "MBSent"},   {MailBigTagEnum::MBActivity, "MBActivity"},
    {MailBigTagEnum::MBSystem, "MBSystem"}};

// The defaults are also the answer for a mail config id that has no row.
struct MailConfigRow {
  int32_t bigTag = 0;
  int32_t expireSeconds = 0;
  int32_t mailType = 0;
  bool tip = false;
  int32_t gotDelete = 0;
};

// The mail config hooks the script layer would install, from the file's rows.
class MailHooks {
 public:
  // Each row must have an "id", since at() throws without it; the other members fall back to zero
  // or false. When an id occurs twice, the later row replaces the earlier one.
  explicit MailHooks(const nlohmann::json& configs) {
    for (const auto& c : configs)
      mRows[c.at("id").get<int32_t>()] = {c.value("bigTag", 0), c.value("expireSeconds", 0), c.value("mailType", 0),
                                          c.value("tip", false), c.value("gotDeleteMail", 0)};
    // The map is copied into `row`, and `row` into each hook, so the hooks refer neither to this
    // object nor to the JSON they came from.
    const auto rows = mRows;
    auto row = [rows](int32_t cid) {
      const auto at = rows.find(cid);
      return at == rows.end() ? MailConfigRow{} : at->second;
    };
    ConfigTools::GetMailBigTag = [row](int32_t cid) { return row(cid).bigTag; };
    ConfigTools::GetMailExpireTime = [row](int32_t cid) { return row(cid).expireSeconds; };
    ConfigTools::GetMailType = [row](int32_t cid) { return row(cid).mailType; };
    ConfigTools::CheckMailTipShow = [row](int32_t cid) { return row(cid).tip; };
    ConfigTools::SetMailConfigParam = [row](int32_t cid, Ref<MailConfigParam> param) {
      param->GotDeleteMail = row(cid).gotDelete;
      param->MailType = row(cid).mailType;
      param->MailBigTag = row(cid).bigTag;
    };
  }
  // The hooks are emptied, not put back to what they were before. Two of these must therefore not
  // overlap: the first to go would take the hooks of the other with it.
  ~MailHooks() {
    ConfigTools::GetMailBigTag = nullptr;
    ConfigTools::GetMailExpireTime = nullptr;
    ConfigTools::GetMailType = nullptr;
    ConfigTools::CheckMailTipShow = nullptr;
    ConfigTools::SetMailConfigParam = nullptr;
  }
  MailHooks(const MailHooks&) = delete;
  MailHooks& operator=(const MailHooks&) = delete;

 private:
  std::map<int32_t, MailConfigRow> mRows;
};

gamepb::NewMailS2C PushOf(const nlohmann::json& mails) {
  gamepb::NewMailS2C push;
  MailPushOf(mails, push);
  return push;
}


// Returns one JSON object per category and appends the same figures to `lines`. A mail whose
// timeStatus is not 0 is only counted, so mails 11, 12 and 13 with 12 out of time give "mails"
// [11, 13] and "outOfTime" 1. The unread figure is the model's own count and is not worked out
// from the ids listed here.
nlohmann::json CategoriesJson(PlayerMails& mails, std::vector<std::string>& lines, const std::string& title) {
  nlohmann::json out = nlohmann::json::object();
  lines.push_back("-- " + title);
  for (const auto& [tag, name] : kMailCategories) {
    nlohmann::json ids = nlohmann::json::array();
    int32_t hidden = 0;
    const auto filed = mails.AllMails.find(tag);  // in place: GetMailsByType copies the list
    if (filed != mails.AllMails.end() && filed->second != nullptr)
      for (const Ref<MailData>& data : *filed->second) {
        if (data->Mail->timeStatus != 0) {
          ++hidden;
          continue;
        }
        ids.push_back(data->Mail->id);
      }
    const int32_t unread = mails.GetUnreadCount(static_cast<int32_t>(tag));
    out[name] = {{"mails", ids}, {"unread", unread}, {"outOfTime", hidden}};
    lines.push_back(fmt::format("   {:<10} {} mail(s) {} unread {} out of time", name, ids.size(), unread, hidden));
  }
  return out;
}

// The first shown mail of `tag` that `pick` takes.
Ref<ClientMail> FirstMail(PlayerMails& mails, MailBigTagEnum tag, const std::function<bool(const ClientMail&)>& pick) {
  const auto filed = mails.AllMails.find(tag);
  if (filed != mails.AllMails.end() && filed->second != nullptr)
    for (const Ref<MailData>& data : *filed->second)
      if (data->Mail->timeStatus == 0 && pick(*data->Mail)) return data->Mail;
  // Finding no mail is not an error: the callers then send no request and treat the step as done.
  return nullptr;
}

}  // namespace

namespace {

// The process of a run folder's name, or 0 when the name is no run's.
pid_t MailRunPid(const std::string& name) {
  // Takes the digits between the prefix and the next dash: "tolvane-mail-4711-0" gives 4711, while
  // "tolvane-mail-4711" and "tolvane-mail--1" give 0.
  if (name.rfind(MailRunFolder::kPrefix, 0) != 0) return 0;
  const std::string rest = name.substr(MailRunFolder::kPrefix.size());
  const size_t dash = rest.find('-');
  // At most nine digits are taken, so the sum below stays within 999,999,999 and cannot overflow a
  // 32-bit pid.
  if (dash == 0 || dash == std::string::npos || dash > 9) return 0;
  pid_t pid = 0;
  for (size_t i = 0; i < dash; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return 0;
    pid = pid * 10 + (rest[i] - '0');
  }
  return pid;
}

// Removes the run folders under `base` whose process is gone.
void MailClearStaleRuns(const std::filesystem::path& base) {
  // With an error code, a base that cannot be opened gives an empty loop, and the run goes on
  // without clearing anything.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
    const pid_t pid = MailRunPid(entry.path().filename().string());
    // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone proves that
    // it is gone; EPERM means it runs under another user, so its folder stays. The test for pid 0
    // has to come first, because kill(0, ...) addresses the caller's own process group.
    if (pid <= 0 || (::kill(pid, 0) == 0 || errno != ESRCH)) continue;  // no run's, or still running
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link to a folder fails the S_ISDIR test
    // instead of being followed.
    if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) continue;
    std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace

MailRunFolder::MailRunFolder(const std::filesystem::path& base) {
  MailClearStaleRuns(base);
  // One counter serves the whole process, so two folders made by the same process get different
  // numbers.
  static std::atomic<int32_t> runs{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    mPath = base / fmt::format("{}{}-{}", kPrefix, static_cast<int64_t>(::getpid()), runs++);
    std::error_code ec;
    // create_directory returns false for a folder that already exists, so a leftover is never
    // taken over and the next number is tried. Such leftovers can occur when a pid is used again:
    // the clearing above sees this very process running under it and keeps them.
    if (std::filesystem::create_directory(mPath, ec)) return;
  }
  throw std::runtime_error("mail: no run folder could be made under " + base.string());
}

// The error code keeps remove_all from throwing out of the destructor; what cannot be removed
// stays behind.
MailRunFolder::~MailRunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

// Locals go in reverse order of declaration: the config hooks first, then the login road, Quit,
// the runtime and the run folder, with the server after them. Keep that order when adding a local
// that uses one of these.
int32_t RunMailCommand(const MailCommandOptions& options, CommandOutput& out) {
  // Checked before anything is read or started, so a bad value leaves nothing to undo.
  if (options.days < 0 || options.days > kMaxMailDays)
    throw std::invalid_argument(fmt::format("--days must be 0..{}", kMaxMailDays));
  const std::filesystem::path file =
      options.mails.empty() ? std::filesystem::path(TOLVANE_TESTDATA) / "chat" / "mails.json"
                            : std::filesystem::path(options.mails);
  // The push's mails on an arena of their own, given back at once when
  // they are sent.
  auto pushArena = std::make_unique<google::protobuf::Arena>();
  gamepb::NewMailS2C& push = *google::protobuf::Arena::CreateMessage<gamepb::NewMailS2C>(pushArena.get());
  const MailFile mailFile = ReadMailFile(file, "--mails", push);
  const nlohmann::json& demo = mailFile.doc;
  const int64_t player = mailFile.player;
  const int64_t serverTime = mailFile.serverTime;
  const gamepb::NewMailS2C list = PushOf(demo.at("mails"));
  // `push` is filled in one place only: by the reader when pushRead is set, in which case the
  // document has no "push" member left, or else here.
  if (!mailFile.pushRead) MailPushOf(JsonReader::Member(demo, "push"), push);

  nlohmann::json& json = out.Json();
  std::vector<std::string> lines;
  int32_t failures = 0;
  // Records a failure without ending the run. Each one gets its own text line, but json["failed"]
  // holds just the latest.
  const auto fail = [&](const std::string& why) {
    ++failures;
    json["failed"] = why;
    lines.push_back("failed: " + why);
  };

  // The server: the chat side of the bundled chat scenario (the mail rows
  // live in the chat store), the mail answers, the acknowledgements counted.
  const auto scenario =
      ChatScenarioServer::FromFile((std::filesystem::path(TOLVANE_TESTDATA) / "chat" / "scenario.json").string());
  DemoGameServer server(0);
  server.AttachChat(scenario);
  auto acks = std::make_shared<std::atomic<int32_t>>(0);
  LoopbackGameServer& loopback = server.Server();
  // The acknowledgement is counted and answered with no frames. The handler holds its own share of
  // the counter, so the counter lives as long as the handler does.
  loopback.OnRequestFn(LoopbackGameServer::IdOf(gamepb::MailReceivedReq()), [acks](const LoopbackGameServer::Frame&) {
    ++*acks;
    return std::vector<std::string>{};
  });
  // These three requests get default-constructed replies, with no field set.
  loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::ReadMailReq()), gamepb::ReadMailRep());
  loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::ReceiveAwardReq()), gamepb::ReceiveAwardRep());
  loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::DeleteMailReq()), gamepb::DeleteMailRep());

  // The folder has to exist before the data path and the preferences are pointed into it.
  MailRunFolder dir;
  Engine::Application::SetPersistentDataPath(dir.Path().string());
  Platform::Device::InstallPreferences(Platform::Device::NewFilePreferences(dir.Path() / "prefs.json"));
  DemoLoomScope loom;
  Engine::Runtime runtime;
  ReadyLoginEngine(runtime);
  // Its destructor runs on each way out, early return and exceptions included. It is declared
  // after the folder and the runtime, so both still exist when the chat centre is destroyed and
  // the preferences are taken out.
  struct Quit {
    ~Quit() {
      GameEventManager::UnRegistByTag(kMailRoadTag);
      IMSDKCenter::Destroy();
      Platform::Device::InstallPreferences(nullptr);
      TimeHelper::ClearServerTime();
    }
  } quit;
  const auto stepUntil = [&](const std::function<bool()>& done) { return StepRuntimeUntil(runtime, done); };

  LoginRoad road(runtime, ChatRoadOptions(loopback, player));
  // Without a login there is nothing to show, so this failure ends the run. The gathered lines are
  // written here because the normal path does so only at its end.
  if (const std::string failed = EnterGameAndChat(runtime, road, scenario->AppKey()); !failed.empty()) {
    fail(failed);
    for (auto& line : lines) out.Line(std::move(line));
    return failures;
  }

  // The mail model on the server's clock.
  TimeHelper::SetServerTime(serverTime);
  // A constant config that is already there is kept, and only its reserve time is changed.
  if (ConfigMain::constant == nullptr) ConfigMain::constant = std::make_shared<ConstantConfig>();
  ConfigMain::constant->MailReserveTime = demo.value("mailReserveSeconds", 0);
  // Built before the pushes go out, so the config rows are in place when the mails arrive.
  const MailHooks hooks(JsonReader::Member(demo, "configs"));
  int32_t updates = 0;
  int32_t tips = 0;
  GameEventManager::RegistEvent("MailUpdate", kMailRoadTag, [&](const std::string&, const auto&) { ++updates; });
  GameEventManager::RegistEvent("NotifyNewMail", kMailRoadTag, [&](const std::string&, const auto&) { ++tips; });
  // The mail model the player data made on the way in.
  const std::shared_ptr<IPlayerMails> model = DataMain::playerMails;
  // `model` holds a share of the object for the rest of the function, which keeps the raw pointer
  // valid. A null model ends in the same exception as one of another type.
  auto* mails = dynamic_cast<PlayerMails*>(model.get());
  if (mails == nullptr) throw std::runtime_error("the player data holds no mail model");
  // The script layer hands the pushes to the model.
  ServerMain::Catch<gamepb::NewMailS2C>([mails](const gamepb::NewMailS2C& s2c) { mails->NotifyNewMail(s2c); });

  json["player"] = player;
  json["days"] = options.days;
  lines.push_back(fmt::format("player {} on the server clock {}", player, serverTime));
  loopback.Push(list);
  loopback.Push(push);
  pushArena.reset();  // `push` is gone from here on
  // Two pushes were sent, so two acknowledgements are awaited. If they do not come in time, the
  // run notes it and goes on with what did arrive.
  if (!stepUntil([&] { return acks->load() >= 2; })) fail("the mails' acknowledgements");
  runtime.Step(kMailFrame);
  // The mail screens' scripts file what the store holds.
  int32_t stored = 0;
  auto rowsRead = std::make_shared<CommonLang::List<Ref<ClientMail>>>();
  // A null list counts as an empty store. The rows are converted first and handed to the model in
  // one call.
  if (const DBEntityList<MailEntity> rows = IMSDKCenter::Instance().getAllMails())
    for (const Ref<MailEntity>& row : *rows) {
      ++stored;
      rowsRead->Add(PlayerMails::CreateClientMail(row));
    }
  mails->AppendMails(rowsRead);
  json["stored"] = stored;
  lines.push_back(fmt::format("{} mail(s) stored and acknowledged", stored));
  json["acks"] = acks->load();
  json["received"] = CategoriesJson(*mails, lines, "received");

  // Read one unread inbox mail and collect a read one, as the mail screens do.
  const Ref<ClientMail> unread =
      FirstMail(*mails, MailBigTagEnum::MBMes, [](const ClientMail& m) { return m.status == ClientMail::STATUS_UNREAD; });
  // Starts out true when there is no unread mail, so the wait below has nothing to wait for.
  bool read = unread == nullptr;
  if (unread != nullptr) mails->ReqReadMail(unread, [&read] { read = true; });
  if (!stepUntil([&] { return read; })) fail("the read reply");
  // Looked up only after the wait for the read reply, so the mail just read may itself be the one
  // picked. The flag is a bit mask, and other bits in it do not matter.
  const Ref<ClientMail> toCollect = FirstMail(*mails, MailBigTagEnum::MBMes, [](const ClientMail& m) {
    return m.status == ClientMail::STATUS_READED && (m.flag & ClientMail::FLAG_COLLECT) == 0;
  });
  bool collected = toCollect == nullptr;
  if (toCollect != nullptr) mails->ReqCollectMail(toCollect, [&collected] { collected = true; });
  stepUntil([&] { return collected; });
  // These are the ids of the mails chosen for the requests, with null where none qualified.
  json["read"] = unread != nullptr ? nlohmann::json(unread->id) : nlohmann::json(nullptr);
  json["collected"] = toCollect != nullptr ? nlohmann::json(toCollect->id) : nlohmann::json(nullptr);
  lines.push_back(fmt::format("read {} collected {}", json["read"].dump(), json["collected"].dump()));
  json["after"] = CategoriesJson(*mails, lines, "after reading and collecting");
  // The flag is taken from the row in the chat store, not from the model's mail, so it shows what
  // was stored. This `stored` hides the count of the same name.
  if (const Ref<MailEntity> stored = toCollect != nullptr ? IMSDKCenter::Instance().getMail(toCollect->id) : nullptr)
    json["collectedStored"] = stored->flag;

  // The sweep on a later server clock.
  TimeHelper::SetServerTime(serverTime + kMillisPerDay * options.days);
  // The clock set just above counts from the file's server time: 30 days add 2,592,000,000 ms, and
  // 0 days sweep on the starting clock.
  mails->UpdateMail();
  runtime.Step(kMailFrame);
  json["swept"] = CategoriesJson(*mails, lines, fmt::format("swept {} day(s) later", options.days));
  // One more frame runs before the counters are read, so an event raised in it is still counted.
  runtime.Step(kMailFrame);
  json["events"] = {{"MailUpdate", updates}, {"NotifyNewMail", tips}};
  lines.push_back(fmt::format("events: MailUpdate {} NotifyNewMail {}", updates, tips));
  model->Release();
  for (auto& line : lines) out.Line(std::move(line));
  return failures;
}

}  // namespace tolvane
