// Files arbitrary mail sequences into the mail model twice: one mail after
// another (AppendMail) and in batches (AppendMails) cut where the input
// says. Every four bytes make a mail: its id out of a small set (so ids
// come again), its config (four categories and none), its flag (plain,
// sent, replied, collected), its status, whether the player sent it,
// whether it is an earlier record filed again, and whether a batch ends
// after it. Both models must end with the same lists, shown mails and
// unread counts, record for record.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "account/game_account.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/player_mails.h"
#include "config/config_tools.h"
#include "fuzz/fuzz_support.h"
#include "platform/device/preferences.h"

namespace {

using CommonLang::Ref;

constexpr int64_t kFilingPlayer = 77;
constexpr int32_t kFilingConfigs[] = {101, 201, 801, 301, 0};
constexpr int32_t kFilingFlags[] = {0, ClientMail::FLAG_SEND, ClientMail::FLAG_REPLY, ClientMail::FLAG_COLLECT};

struct FilingState {
  std::map<MailBigTagEnum, std::vector<const ClientMail*>> lists;
  std::vector<const ClientMail*> shown;
  std::map<int32_t, int32_t> unread;
  bool operator==(const FilingState&) const = default;
};

FilingState FilingStateOf(const PlayerMails& model) {
  FilingState state;
  for (const auto& [type, list] : model.AllMails)
    for (const Ref<MailData>& data : *list) state.lists[type].push_back(data->Mail.get());
  for (const Ref<ClientMail>& mail : *model.showMails) state.shown.push_back(mail.get());
  state.unread = model.allUnReadCount;
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  Platform::Device::InstallPreferences(Platform::Device::NewMemoryPreferences());
  GameAccount::PlayerID = kFilingPlayer;
  ConfigTools::GetMailBigTag = [](int32_t cid) { return cid / 100; };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto one = std::make_shared<PlayerMails>();
  const auto batched = std::make_shared<PlayerMails>();
  std::vector<Ref<ClientMail>> filed;
  auto batch = std::make_shared<CommonLang::List<Ref<ClientMail>>>();
  int32_t insertedOne = 0;
  int32_t insertedBatched = 0;
  for (size_t at = 0; at + 4 <= size; at += 4) {
    const uint8_t* b = data + at;
    Ref<ClientMail> mail;
    if ((b[2] & 0x80) != 0 && !filed.empty()) {
      mail = filed[b[0] % filed.size()];
    } else {
      mail = std::make_shared<ClientMail>();
      mail->id = b[0] % 48;
      mail->mailConfigID = kFilingConfigs[(b[1] & 0x0F) % std::size(kFilingConfigs)];
      mail->flag = kFilingFlags[(b[1] >> 4) % std::size(kFilingFlags)];
      mail->status = (b[2] & 1) != 0 ? ClientMail::STATUS_READED : ClientMail::STATUS_UNREAD;
      mail->from->playerId = (b[2] & 2) != 0 ? kFilingPlayer : 5;
      mail->receiveTime = static_cast<int64_t>(at);
      filed.push_back(mail);
    }
    insertedOne += one->AppendMail(mail) ? 1 : 0;
    batch->Add(mail);
    if ((b[3] & 1) != 0) {
      insertedBatched += batched->AppendMails(batch);
      batch = std::make_shared<CommonLang::List<Ref<ClientMail>>>();
    }
  }
  insertedBatched += batched->AppendMails(batch);
  if (insertedOne != insertedBatched) tolvane_fuzz::Fail("mail filing", "another count of new entries");
  if (!(FilingStateOf(*one) == FilingStateOf(*batched))) tolvane_fuzz::Fail("mail filing", "another filing");
  return 0;
}
