// Pushed and swept mails on the wall clock, as a player waits for them, at
// the cap of one push (PlayerMails::kMaxMailsPerPush) and a tenth of it.
//
// MailPush: the client's road for one push: the mails converted, stored in
// one call and acknowledged (no server: the acknowledgement goes nowhere),
// read back from the store and filed as the mail screens file them.
// MailCommand: `tolvane mail` whole, over a mails file whose push carries
// the mails: reading the file, the loopback server turning it into the
// push, the chat login and the road above, the reading, collecting and the
// sweep. The road should stay under a second at the cap, and the command
// too; the command adds what the stand-in server costs (the file read
// straight into the push, the login) and the start and end of a process
// around it. Filing is O(n log n): the time grows with the mails, not with
// their square (it took 5.6 s for 32k mails when each was searched for and
// put in front alone).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "account/data_main.h"
#include "account/game_account.h"
#include "app/cli/command_output.h"
#include "app/cli/mail_command.h"
#include "bench/chat_bench_store.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/player_mails.h"
#include "config/config_tools.h"
#include "game_utils/time_helper.h"
#include "im/core/im_sdk_center.h"
#include "im/core/mail_entity.h"
#include "platform/device/preferences.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"
#include "tolvane_paths.h"

namespace {

constexpr int64_t kMailBenchPlayer = 77;
constexpr int64_t kMailBenchTime = 1798761600000;

gamepb::Mail MailBenchMail(int64_t n) {
  gamepb::Mail mail;
  mail.set_id(100000 + n);
  mail.set_mailcfgid(801);
  mail.set_mailtype(52);
  mail.set_senderid(0);
  mail.set_sendtime(kMailBenchTime - n * 1000);
  mail.set_title("title " + std::to_string(n));
  mail.set_content("{}");
  mail.set_awardrecv(true);
  mail.set_isread(2);
  return mail;
}

void MailBenchHooks() {
  ConfigTools::GetMailBigTag = [](int32_t cid) { return cid / 100; };
  ConfigTools::GetMailExpireTime = [](int32_t) { return 0; };
  ConfigTools::GetMailType = [](int32_t) { return 52; };
  ConfigTools::CheckMailTipShow = [](int32_t) { return false; };
  ConfigTools::SetMailConfigParam = [](int32_t, CommonLang::Ref<MailConfigParam>) {};
}

void MailPush(benchmark::State& state) {
  const int64_t count = state.range(0);
  gamepb::NewMailS2C push;
  for (int64_t n = 0; n < count; ++n) *push.add_mail() = MailBenchMail(n);
  Platform::Device::InstallPreferences(Platform::Device::NewMemoryPreferences());
  DataMain::userID = kMailBenchPlayer;
  GameAccount::PlayerID = kMailBenchPlayer;
  MailBenchHooks();
  int64_t filed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ChatBench::OpenStore(ChatBench::Folder("chat-mail-bench", "push"), kMailBenchPlayer, "world_1");
    const auto mails = std::make_shared<PlayerMails>();
    state.ResumeTiming();
    mails->NotifyNewMail(push);
    auto rows = std::make_shared<CommonLang::List<CommonLang::Ref<ClientMail>>>();
    if (const DBEntityList<MailEntity> stored = IMSDKCenter::Instance().getAllMails())
      for (const CommonLang::Ref<MailEntity>& row : *stored) rows->Add(PlayerMails::CreateClientMail(row));
    filed += mails->AppendMails(rows);
    state.PauseTiming();
    ChatBench::CloseStore();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(filed);
  Platform::Device::InstallPreferences(nullptr);
}
BENCHMARK(MailPush)->Arg(PlayerMails::kMaxMailsPerPush / 10)->Arg(PlayerMails::kMaxMailsPerPush)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// MailSweep: the sweep over `count` filed unread mails whose config expiry
// has passed, all at once: each is read and marked out of time, re-filed,
// taken out of the unread count; the rows are stored in one transaction
// and acknowledged in one request. Under a second at the cap of one push
// (each mail alone took a linear search, a store write and a request).
void MailSweep(benchmark::State& state) {
  const int64_t count = state.range(0);
  Platform::Device::InstallPreferences(Platform::Device::NewMemoryPreferences());
  DataMain::userID = kMailBenchPlayer;
  GameAccount::PlayerID = kMailBenchPlayer;
  MailBenchHooks();
  ConfigTools::GetMailExpireTime = [](int32_t) { return 86400; };
  TimeHelper::SetServerTime(kMailBenchTime + 2 * 86400 * 1000LL);
  int64_t swept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ChatBench::OpenStore(ChatBench::Folder("chat-mail-bench", "sweep"), kMailBenchPlayer, "world_1");
    const auto mails = std::make_shared<PlayerMails>();
    auto filed = std::make_shared<CommonLang::List<CommonLang::Ref<ClientMail>>>();
    for (int64_t n = 0; n < count; ++n) {
      gamepb::Mail mail = MailBenchMail(n);
      mail.set_isread(0);
      filed->Add(ClientMail::FromServerMail(mail, kMailBenchPlayer));
    }
    mails->AppendMails(filed);
    state.ResumeTiming();
    mails->UpdateMail();
    state.PauseTiming();
    for (const auto& [type, list] : mails->AllMails)
      for (const CommonLang::Ref<MailData>& data : *list) swept += data->Mail->timeStatus == ClientMail::STATUS_OUTTIME;
    ChatBench::CloseStore();
    state.ResumeTiming();
  }
  if (swept != count * static_cast<int64_t>(state.iterations())) state.SkipWithError("not every mail was swept");
  state.SetItemsProcessed(swept);
  TimeHelper::ClearServerTime();
  Platform::Device::InstallPreferences(nullptr);
}
BENCHMARK(MailSweep)->Arg(PlayerMails::kMaxMailsPerPush / 10)->Arg(PlayerMails::kMaxMailsPerPush)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The bundled mails file with a push of `count` mails.
std::filesystem::path MailBenchFile(int64_t count) {
  std::ifstream in(std::filesystem::path(TOLVANE_TESTDATA) / "chat" / "mails.json");
  nlohmann::json demo = nlohmann::json::parse(in);
  nlohmann::json& pushed = demo["push"];
  pushed = nlohmann::json::array();
  for (int64_t n = 0; n < count; ++n)
    pushed.push_back({{"ID", std::to_string(100000 + n)}, {"senderID", "0"},
                      {"sendTime", std::to_string(kMailBenchTime - n * 1000)}, {"mailType", 52}, {"isRead", 2},
                      {"title", "title " + std::to_string(n)}, {"content", "{}"}, {"senderName", ""},
                      {"mailCfgID", 801}, {"awardRecv", true}});
  const std::filesystem::path file = ChatBench::Folder("chat-mail-bench", "file") / "mails.json";
  std::ofstream(file) << demo.dump();
  return file;
}

void MailCommand(benchmark::State& state) {
  const int64_t count = state.range(0);
  tolvane::MailCommandOptions options;
  options.mails = MailBenchFile(count).string();
  for (auto _ : state) {
    tolvane::CommandOutput out(true);
    if (tolvane::RunMailCommand(options, out) != 0)
      state.SkipWithError(("the mail command failed: " + out.Json().value("failed", std::string())).c_str());
    benchmark::DoNotOptimize(out.Json());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(MailCommand)->Arg(PlayerMails::kMaxMailsPerPush / 10)->Arg(PlayerMails::kMaxMailsPerPush)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
