#include "chat/mail/player_mails.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "base/lang/array.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/mail_enums.h"
#include "chat/mail/player_mail_record.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_readers.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/im_sdk_center.h"
#include "im/core/mail_entity.h"
#include "net/error_code_logs.h"
#include "net/server_main.h"
#include "platform/device/preferences.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

constexpr int32_t kResidentsMood = static_cast<int32_t>(MailTypeEnum::MailType_ResidentsMood);

// The member name of a mail reply's error; its number when it has none.
std::string PmErrorName(int32_t err) {
  std::string name = gamepb::ErrorCode_Name(static_cast<gamepb::ErrorCode>(err));
  return name.empty() ? std::to_string(err) : name;
}

void PmShowError(int32_t err) { ErrorCodeLogs::Instance()->ShowErrorCode(static_cast<gamepb::ErrorCode>(err)); }

void PmRaise(std::string_view key, GameEventManager::EventArgs args = nullptr) {
  GameEventManager::CallEvent(key, true, std::move(args));
}

template <class F>
void PmCall(const F& callback) {
  if (callback) callback();
}

// The config category of `mailConfigID` (a script hook).
MailBigTagEnum PmBigTag(int32_t mailConfigID) {
  return static_cast<MailBigTagEnum>(ConfigTools::GetMailBigTag(mailConfigID));
}

std::string PmPreferenceKey() { return "PlayerMailSet " + std::to_string(DataMain::userID); }

// A server list or push over the cap is dropped whole: true iff so.
bool PmRefusedPush(int32_t count, const char* what) {
  if (count <= PlayerMails::kMaxMailsPerPush) return false;
  Fun::OutputLog(3, std::string(what) + " refused: " + std::to_string(count) + " mails, more than " +
                        std::to_string(PlayerMails::kMaxMailsPerPush));
  return true;
}

// Puts `added` in front of `list`, the last added first, as one Insert(0,
// ...) after another would; moves the entries instead of copying them.
template <class T>
void PmPutInFront(List<T>& list, std::vector<T>& added) {
  if (added.empty()) return;
  const size_t before = static_cast<size_t>(list.Count());
  list.SetCapacity(static_cast<int32_t>(before + added.size()));
  for (size_t i = 0; i < added.size(); ++i) list.Add(nullptr);
  const auto span = list.Span();
  std::move_backward(span.begin(), span.begin() + static_cast<std::ptrdiff_t>(before), span.end());
  std::move(added.rbegin(), added.rend(), span.begin());
  added.clear();
}

// One category list while a batch is filed: indexed once, its new entries
// kept aside and put in front of it once at the end. Lookups only; no
// order depends on the hash tables. The records' index is made on the
// first Holds: only the saved and the sent lists ask, and a large inbox
// list need not pay for it.
struct PmFiledList {
  explicit PmFiledList(PlayerMails::MailDataList list) : list(std::move(list)) {
    byId.reserve(static_cast<size_t>(this->list->Count()));
    for (const Ref<MailData>& data : *this->list)
      byId.emplace(data->Mail->id, data.get());  // the first from the front wins, as a search finds it
  }

  bool Holds(const Ref<ClientMail>& mail) {
    if (!recordsMade) {
      for (const Ref<MailData>& data : *list) ++records[data->Mail];
      for (const Ref<MailData>& data : added) ++records[data->Mail];
      recordsMade = true;
    }
    const auto found = records.find(mail);
    return found != records.end() && found->second > 0;
  }
  MailData* Find(int64_t id) const {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
  }
  void Replace(MailData& data, const Ref<ClientMail>& mail) {
    if (recordsMade) --records[data.Mail];
    data.Mail = mail;
    if (recordsMade) ++records[mail];
  }
  // In front of every entry so far, as Insert(0, ...) would put it.
  void AddInFront(const Ref<ClientMail>& mail) {
    added.push_back(std::make_shared<MailData>(mail));
    byId[mail->id] = added.back().get();
    if (recordsMade) ++records[mail];
  }
  void Apply() { PmPutInFront(*list, added); }

  PlayerMails::MailDataList list;
  std::vector<Ref<MailData>> added;  // in filing order
  std::unordered_map<int64_t, MailData*> byId;
  bool recordsMade = false;
  std::unordered_map<Ref<ClientMail>, int32_t> records;  // held, so no address is reused meanwhile
};

// showMails while a batch is filed, in the same way.
struct PmShownList {
  PmShownList(PlayerMails::ClientMailList list, size_t coming) : list(std::move(list)) {
    at.reserve(static_cast<size_t>(this->list->Count()) + coming);
    for (int32_t i = 0; i < this->list->Count(); ++i) at.emplace((*this->list)[i]->id, Slot{false, i});
  }
  // ShowMail: in place of the record of the same id, or in front.
  void Show(const Ref<ClientMail>& mail) {
    const auto found = at.find(mail->id);
    if (found == at.end()) {
      at.emplace(mail->id, Slot{true, static_cast<int32_t>(added.size())});
      added.push_back(mail);
    } else if (found->second.added) {
      added[static_cast<size_t>(found->second.index)] = mail;
    } else {
      list->Set(found->second.index, mail);
    }
  }
  void Apply() { PmPutInFront(*list, added); }

  struct Slot {
    bool added;
    int32_t index;
  };
  PlayerMails::ClientMailList list;
  std::vector<Ref<ClientMail>> added;  // in filing order
  std::unordered_map<int64_t, Slot> at;
};


// What IsCountedUnread reads, kept while the sweep changes it: the inbox
// entries (every category but the saved and the sent) of each record, and
// the unread ones of each id.
struct PmUnreadIndex {
  explicit PmUnreadIndex(const std::map<MailBigTagEnum, PlayerMails::MailDataList>& all) {
    size_t count = 0;
    for (const auto& [type, list] : all)
      if (list != nullptr && Inbox(type)) count += static_cast<size_t>(list->Count());
    entries.reserve(count);
    unreadById.reserve(count);
    for (const auto& [type, list] : all)
      if (list != nullptr && Inbox(type))
        for (const Ref<MailData>& data : *list) Add(data->Mail, 1);
  }

  static bool Inbox(MailBigTagEnum type) { return type != MailBigTagEnum::MBSave && type != MailBigTagEnum::MBSent; }

  bool Counted(int64_t id) const {
    const auto found = unreadById.find(id);
    return found != unreadById.end() && found->second > 0;
  }
  // `mail` is about to turn from unread to read.
  void Read(const Ref<ClientMail>& mail) {
    if (mail->status != ClientMail::STATUS_UNREAD) return;
    const auto found = entries.find(mail);
    if (found != entries.end()) unreadById[mail->id] -= found->second;
  }
  void Added(MailBigTagEnum type, const Ref<ClientMail>& mail) {
    if (Inbox(type)) Add(mail, 1);
  }
  void Replaced(MailBigTagEnum type, const Ref<ClientMail>& before, const Ref<ClientMail>& after) {
    if (!Inbox(type)) return;
    Add(before, -1);
    Add(after, 1);
  }

 private:
  void Add(const Ref<ClientMail>& mail, int32_t n) {
    entries[mail] += n;
    if (mail->status == ClientMail::STATUS_UNREAD) unreadById[mail->id] += n;
  }

  std::unordered_map<Ref<ClientMail>, int32_t> entries;  // held, so no address is reused meanwhile
  std::unordered_map<int64_t, int32_t> unreadById;
};

int32_t PmInt32(const IMJsonValue& object, std::string_view key) {
  const IMJsonValue* value = object.Find(key);
  return value != nullptr && value->IsInteger() ? static_cast<int32_t>(value->AsInt64()) : 0;
}

Str PmFormat(const Str& format, const Str& value) {
  if (format.IsNull()) return Str::Null();
  try {
    return Str(FormatTools::FormatString(format.view(), CommonLang::Dyn(value)));
  } catch (const std::exception& e) {
    Fun::OutputLog(3, std::string("Mail format failed: ") + e.what());
    return format;
  }
}

// Sends `req`; a success reads `mail` (stored, acknowledged) and calls
// back, an error logs `errorText` with the error's name.
template <class TRep>
void PmSendThenRead(const google::protobuf::Message& req, std::weak_ptr<PlayerMails> self, Ref<ClientMail> mail,
                    std::function<void()> callback, const char* errorText) {
  ServerMain::Send<TRep>(req, [self = std::move(self), mail = std::move(mail), callback = std::move(callback),
                               errorText](const TRep& rep) {
    const auto mails = self.lock();
    if (mails == nullptr) return true;
    if (rep.err() != 0) {
      Fun::OutputLog(3, errorText + PmErrorName(rep.err()));
      return true;
    }
    mails->ReadedMail(mail);
    PmCall(callback);
    return true;
  });
}

}  // namespace

PlayerMails::PlayerMails()
    : SelectMailType(MailBigTagEnum::MBMes),
      NewMailType(MailBigTagEnum::MBMes),
      WriteMailType(WriteMailTypeEnum::Person),
      SelectSmallMailType(MailSmallTagEnum::Mall),
      showMails(std::make_shared<List<Ref<ClientMail>>>()),
      shows(std::make_shared<List<Ref<MailData>>>()) {
  MailRecord = std::make_shared<PlayerMailRecord>(Str(MailSet()));
}

PlayerMails::~PlayerMails() = default;

std::string PlayerMails::MailSet() const {
  return Platform::Device::CurrentPreferences().GetString(PmPreferenceKey());
}

void PlayerMails::MailSet(std::string_view text) {
  try {
    Platform::Device::CurrentPreferences().SetString(PmPreferenceKey(), text);
  } catch (const std::exception& e) {
    Fun::OutputLog(3, std::string("Mail contacts not saved: ") + e.what());
  }
}

// ---- lifecycle

void PlayerMails::Reset() { SetMailHeadColor(); }

void PlayerMails::SetMailHeadColor() {
  MailHeadTitleNormal = Fun::GetColor("#99B5DD");
  MailHeadTitleSelect = Fun::GetColor("#5B4A5E");
  MailHeadDescNormal = Fun::GetColor("#8FADD8");
  MailHeadDescSelect = Fun::GetColor("#686173");
  MailHeadTimeNormal = Fun::GetColor("#7597C8");
  MailHeadTimeSelect = Fun::GetColor("#686173");
}

void PlayerMails::InitMails() {}
void PlayerMails::LoadAllMails() {}

void PlayerMails::Release() {
  HadWorkerMoodReward = false;
  AllMails.clear();
  showMails->Clear();
  MailRecord = std::make_shared<PlayerMailRecord>(Str(MailSet()));
  MailSoldiersDetailDatas.clear();
  ReceiverInfos.clear();
  allUnReadCount.clear();
}

void PlayerMails::SetMailType(bool reset) {
  if (reset)
    SelectMailType = NewMailType;
  else
    NewMailType = SelectMailType;
}

void PlayerMails::SetSelectMail(const Ref<ClientMail>& mail) {
  if (mail != nullptr) SelectMailID = mail->id;
}

// ---- arrival and storage

Ref<ClientMail> PlayerMails::NewClientMail(const gamepb::Mail& mail) {
  MailRecord->newMailID->Add(mail.id());
  Ref<ClientMail> clientMail = ClientMail::FromServerMail(mail, DataMain::userID);
  if (clientMail->IsPlayerMail()) {
    // The sender is recorded even when it is the player; the player never
    // becomes a receiver contact.
    MailRecord->appendContactPerson(clientMail->from);
    for (const Ref<ContactPerson>& receiver : *clientMail->to)
      if (receiver->playerId != DataMain::userID) MailRecord->appendContactPerson(receiver);
  }
  return clientMail;
}

PlayerMails::ClientMailList PlayerMails::GetNewClientMails(
    const google::protobuf::RepeatedPtrField<gamepb::Mail>& mails) {
  auto result = std::make_shared<List<Ref<ClientMail>>>();
  if (PmRefusedPush(mails.size(), "Mail list")) return result;
  for (const gamepb::Mail& mail : mails) {
    if (IMSDKCenter::Instance().getMail(mail.id()) != nullptr) continue;
    result->Add(NewClientMail(mail));
  }
  ReceiveMails(result);
  return result;
}

void PlayerMails::NotifyNewMail(const gamepb::NewMailS2C& s2c) {
  if (PmRefusedPush(s2c.mail_size(), "Mail push")) return;
  auto arrived = std::make_shared<List<Ref<ClientMail>>>();
  for (const gamepb::Mail& mail : s2c.mail()) {
    if (mail.mailtype() == 0) {
      // One unknown mail must not cost the mails after it: skip it alone.
      Fun::OutputLog(3, "Mail Type Not Found :" + std::to_string(mail.mailtype()));
      continue;
    }
    if (mail.mailtype() == static_cast<int32_t>(MailTypeEnum::MT_Sys_ItemMore))
      FloatText::Show(kItemMoreTipLanguage, Str::Empty(), 0.25f, "Warning");
    arrived->Add(NewClientMail(mail));
    CheckMailIsWorkerMood(mail);
  }
  ReceiveMails(arrived);
  PmRaise("MailUpdate");
  auto tips = std::make_shared<List<Ref<ClientMail>>>();
  for (const Ref<ClientMail>& mail : *arrived)
    if (ConfigTools::CheckMailTipShow(mail->mailConfigID)) tips->Add(mail);
  if (tips->Count() > 0) PmRaise("NotifyNewMail", std::make_shared<CommonLang::Array<CommonLang::Dyn>>(
                                                      std::initializer_list<CommonLang::Dyn>{CommonLang::Dyn(tips)}));
}

void PlayerMails::ReceiveMails(const ClientMailList& mails) {
  auto rows = std::make_shared<List<Ref<MailEntity>>>();
  auto ids = std::make_shared<List<int64_t>>();
  if (mails != nullptr)
    for (const Ref<ClientMail>& mail : *mails) {
      rows->Add(mail->ToMailEntity());
      ids->Add(mail->id);
    }
  IMSDKCenter::Instance().AppendMails(rows);
  SendMailAck(ids);
}

void PlayerMails::ReceiveMail(const Ref<ClientMail>& clientMail) {
  if (clientMail == nullptr) return;
  IMSDKCenter::Instance().AppendMail(clientMail->ToMailEntity());
  SendMailAck(std::make_shared<List<int64_t>>(std::initializer_list<int64_t>{clientMail->id}));
  AppendMail(clientMail);
  NewMailType = PmBigTag(clientMail->mailConfigID);
  if (clientMail->IsPlayerMail()) MailRecord->appendContactPerson(clientMail->from);
}

PlayerMails::MailDataList& PlayerMails::CategoryList(MailBigTagEnum type) {
  MailDataList& list = AllMails[type];
  if (list == nullptr) list = std::make_shared<List<Ref<MailData>>>();
  return list;
}

void PlayerMails::ShowMail(const Ref<ClientMail>& mail) {
  for (int32_t i = 0; i < showMails->Count(); ++i)
    if ((*showMails)[i]->id == mail->id) {
      showMails->Set(i, mail);
      return;
    }
  showMails->Insert(0, mail);
}

bool PlayerMails::AppendMail(const Ref<ClientMail>& clientMail) {
  if (clientMail == nullptr || clientMail->mailConfigID <= 0) return false;
  const int32_t flag = clientMail->flag;
  if (flag == ClientMail::FLAG_SEND || flag == ClientMail::FLAG_REPLY || flag == ClientMail::FLAG_COLLECT) {
    MailDataList& list =
        CategoryList(flag == ClientMail::FLAG_COLLECT ? MailBigTagEnum::MBSave : MailBigTagEnum::MBSent);
    const bool present = std::any_of(list->begin(), list->end(),
                                     [&](const Ref<MailData>& data) { return data->Mail == clientMail; });
    if (!present) list->Insert(0, std::make_shared<MailData>(clientMail));
    ShowMail(clientMail);
    return false;
  }
  MailDataList& list = CategoryList(PmBigTag(clientMail->mailConfigID));
  if (clientMail->from != nullptr && clientMail->from->playerId == GameAccount::PlayerID) return false;
  for (const Ref<MailData>& data : *list)
    if (data->Mail->id == clientMail->id) {
      data->Mail = clientMail;
      ShowMail(clientMail);
      return false;
    }
  list->Insert(0, std::make_shared<MailData>(clientMail));
  ShowMail(clientMail);
  if (clientMail->status == ClientMail::STATUS_UNREAD) AddUnreadCount(clientMail->mailConfigID);
  return true;
}

int32_t PlayerMails::AppendMails(const ClientMailList& clientMails) {
  if (clientMails == nullptr) return 0;
  std::map<MailBigTagEnum, PmFiledList> filed;
  const auto listOf = [&](MailBigTagEnum type) -> PmFiledList& {
    auto found = filed.find(type);
    if (found == filed.end()) found = filed.emplace(type, PmFiledList(CategoryList(type))).first;
    return found->second;
  };
  PmShownList shown(showMails, static_cast<size_t>(clientMails->Count()));
  int32_t inserted = 0;
  // Each step is AppendMail's, on the indexes.
  for (const Ref<ClientMail>& clientMail : *clientMails) {
    if (clientMail == nullptr || clientMail->mailConfigID <= 0) continue;
    const int32_t flag = clientMail->flag;
    if (flag == ClientMail::FLAG_SEND || flag == ClientMail::FLAG_REPLY || flag == ClientMail::FLAG_COLLECT) {
      PmFiledList& list = listOf(flag == ClientMail::FLAG_COLLECT ? MailBigTagEnum::MBSave : MailBigTagEnum::MBSent);
      if (!list.Holds(clientMail)) list.AddInFront(clientMail);
      shown.Show(clientMail);
      continue;
    }
    PmFiledList& list = listOf(PmBigTag(clientMail->mailConfigID));
    if (clientMail->from != nullptr && clientMail->from->playerId == GameAccount::PlayerID) continue;
    if (MailData* data = list.Find(clientMail->id)) {
      list.Replace(*data, clientMail);
      shown.Show(clientMail);
      continue;
    }
    list.AddInFront(clientMail);
    shown.Show(clientMail);
    if (clientMail->status == ClientMail::STATUS_UNREAD) AddUnreadCount(clientMail->mailConfigID);
    ++inserted;
  }
  for (auto& [type, list] : filed) list.Apply();
  shown.Apply();
  return inserted;
}

void PlayerMails::UpdateMail(const Ref<ClientMail>& clientMail) {
  if (clientMail != nullptr) IMSDKCenter::Instance().AppendMail(clientMail->ToMailEntity());
}

void PlayerMails::UpdateMails(const ClientMailList& mails) {
  if (mails == nullptr) return;
  for (const Ref<ClientMail>& mail : *mails) UpdateMail(mail);
}

Ref<ClientMail> PlayerMails::CreateClientMail(int64_t id, int64_t receiveTime, int32_t status, int32_t flag,
                                              const Str& content) {
  try {
    return ClientMail::FromStored(id, receiveTime, status, flag, content);
  } catch (const std::exception& e) {
    Fun::OutputLog(3, "Mail row not readable: " + std::to_string(id) + " " + e.what());
    return nullptr;
  }
}

Ref<ClientMail> PlayerMails::CreateClientMail(const Ref<MailEntity>& entity) {
  if (entity == nullptr) return nullptr;
  return CreateClientMail(entity->mailID, entity->receiveTime, entity->status, entity->flag, entity->content);
}

void PlayerMails::SendMailAck(const MailIdList& mailIdList) {
  gamepb::MailReceivedReq req;
  if (mailIdList != nullptr)
    for (int64_t id : *mailIdList) req.add_mailids(id);
  // The reply is not read, and a server that sends none must not leave a
  // waiting handler behind for every acknowledgement: send without one.
  ServerMain::Send<gamepb::MailReceivedRep>(req);
}

// ---- queries

PlayerMails::MailDataList PlayerMails::GetShowMail(bool doSort) {
  shows->Clear();
  const auto selected = AllMails.find(SelectMailType);
  if (selected == AllMails.end() || selected->second == nullptr) return shows;
  if (doSort)
    for (auto& [type, list] : AllMails) {
      if (list == nullptr) continue;
      auto span = list->Span();
      std::stable_sort(span.begin(), span.end(), [](const Ref<MailData>& a, const Ref<MailData>& b) {
        if (a->Mail->status != b->Mail->status) return a->Mail->status < b->Mail->status;
        return a->Mail->receiveTime < b->Mail->receiveTime;
      });
    }
  for (const Ref<MailData>& data : *selected->second) {
    if (CheckMailOutSaveTime(data->Mail)) continue;
    if (data->Mail->status == ClientMail::STATUS_READED) {
      const Ref<MailConfigParam>& config = data->ConfigParam();
      if (config != nullptr && config->GotDeleteMail == 1) continue;
    }
    shows->Add(data);
  }
  return shows;
}

PlayerMails::MailDataList PlayerMails::GetSendMails() { return GetMailsByType(MailBigTagEnum::MBSent); }

PlayerMails::MailDataList PlayerMails::GetMailsByType(MailBigTagEnum type) {
  auto result = std::make_shared<List<Ref<MailData>>>();
  const auto found = AllMails.find(type);
  if (found != AllMails.end() && found->second != nullptr) result->AddRange(*found->second);
  return result;
}

Ref<MailData> PlayerMails::GetMailDataByID(int64_t mailID) {
  for (const auto& [type, list] : AllMails) {
    if (list == nullptr) continue;
    for (const Ref<MailData>& data : *list)
      if (data->Mail->id == mailID) return data;
  }
  return nullptr;
}

Ref<ClientMail> PlayerMails::GetClientMailByID(int64_t mailID) {
  for (const Ref<ClientMail>& mail : *showMails)
    if (mail->id == mailID) return mail;
  return nullptr;
}

Ref<ClientMail> PlayerMails::GetSelectMail(bool reset) {
  if (showMails->Count() == 0) return nullptr;
  if (reset) return (*showMails)[0];
  return GetClientMailByID(SelectMailID);
}

int32_t PlayerMails::GetUnreadCount(int32_t bigType) const {
  const auto found = allUnReadCount.find(bigType);
  return found == allUnReadCount.end() ? 0 : found->second;
}

bool PlayerMails::CheckMailCanOutTime(const Ref<ClientMail>& mail) const {
  return ConfigTools::GetMailExpireTime(mail->mailConfigID) > 0;
}

bool PlayerMails::CheckMailOutTime(const Ref<ClientMail>& mail) const {
  const int64_t expire = ConfigTools::GetMailExpireTime(mail->mailConfigID);
  return expire >= 1 && TimeHelper::ServerTime() - mail->receiveTime >= expire * 1000;
}

int64_t PlayerMails::GetMailOutTime(const Ref<ClientMail>& mail) const {
  const int64_t expire = ConfigTools::GetMailExpireTime(mail->mailConfigID);
  return mail->receiveTime + expire * 1000 - TimeHelper::ServerTime();
}

bool PlayerMails::CheckMailOutSaveTime(const Ref<ClientMail>& mail) const {
  // No constant row loaded: no keep time to pass.
  if (ConfigMain::constant == nullptr) return false;
  return ConstantReaders::IsMailExpired(*ConfigMain::constant, mail->receiveTime, TimeHelper::ServerTime());
}

int64_t PlayerMails::GetMailOutSaveTime(const Ref<ClientMail>& mail) const {
  if (ConfigMain::constant == nullptr) return mail->receiveTime;
  return ConstantReaders::MailOutSaveTime(*ConfigMain::constant, mail->receiveTime);
}

bool PlayerMails::CheckAwards(const Ref<MailData>& currentMailData) const {
  if (currentMailData == nullptr || currentMailData->Mail == nullptr) return false;
  switch (static_cast<int32_t>(currentMailData->Mail->mailType)) {
    case 21: case 22: case 38: case 39: case 41: case 52: case 54: case 55: case 61:
      return decodeStr(currentMailData->Content()).Find("awards") != nullptr;
    case 57: case 58: case 59: case 60:
      return true;
    default:
      return false;
  }
}

Str PlayerMails::GetPurchaseNotice(int32_t type, int32_t payID, int32_t /*configID*/,
                                   const Ref<MailData>& currentMailData) const {
  Str itemName = Str::Empty();
  if (type == static_cast<int32_t>(MailTypeEnum::MT_Sys_CityDepot)) {
    if (ConfigTools::GetGiftPackType(payID) != 0)
      Fun::OutputLog(1, "Not Found GiftPackID：" + std::to_string(payID));
    else
      itemName = ConfigTools::GetDepotName(payID);
  } else if (type == static_cast<int32_t>(MailTypeEnum::MT_Sys_GiftBuy)) {
    switch (ConfigTools::GetGiftPackType(payID)) {
      case 1: itemName = ConfigTools::GetDailyPerName(payID); break;
      case 2: itemName = ConfigTools::GetGiftPackName(payID); break;
      case 3: itemName = ConfigTools::GetLimitPackName(payID); break;
      default: Fun::OutputLog(1, "Not Found GiftPackID：" + std::to_string(payID)); break;
    }
  }
  if (currentMailData == nullptr) return Str::Empty();
  const Ref<MailConfigParam>& config = currentMailData->ConfigParam();
  if (config == nullptr) return Str::Empty();
  return PmFormat(config->MailContent, itemName.IsNull() ? Str::Empty() : itemName);
}

IMJsonValue PlayerMails::decodeStr(const Str& content) {
  if (content.IsNullOrEmpty()) return {};
  try {
    return IMJson::Parse(content.view());
  } catch (const std::exception&) {
    return {};  // not JSON: no rewards, no worker-mood data
  }
}

// ---- state changes

bool PlayerMails::IsCountedUnread(int64_t mailID) const {
  for (const auto& [type, list] : AllMails) {
    if (list == nullptr || type == MailBigTagEnum::MBSave || type == MailBigTagEnum::MBSent) continue;
    for (const Ref<MailData>& data : *list)
      if (data->Mail->id == mailID && data->Mail->status == ClientMail::STATUS_UNREAD) return true;
  }
  return false;
}

void PlayerMails::Uncount(const Ref<ClientMail>& mail, bool wasCounted) {
  if (wasCounted && !IsCountedUnread(mail->id)) RemoveUnreadCount(mail->mailConfigID);
}

void PlayerMails::ReadedMail(const Ref<ClientMail>& mail) {
  if (mail == nullptr) return;
  const bool counted = IsCountedUnread(mail->id);
  mail->status = ClientMail::STATUS_READED;
  const auto selected = AllMails.find(SelectMailType);
  if (selected != AllMails.end() && selected->second != nullptr)
    for (const Ref<MailData>& data : *selected->second)
      if (data->Mail->id == mail->id) {
        data->Mail->status = ClientMail::STATUS_READED;
        break;
      }
  ReceiveMail(mail);
  Uncount(mail, counted);
}

void PlayerMails::ReadedMails(const ClientMailList& reqMails) {
  if (reqMails == nullptr) return;
  std::vector<bool> counted;
  for (const Ref<ClientMail>& mail : *reqMails) {
    counted.push_back(IsCountedUnread(mail->id));
    // Adds the bit, so a collected mail stays collected in its row.
    mail->flag |= ClientMail::FLAG_NOTHAS_ITEMS;
    mail->status = ClientMail::STATUS_READED;
  }
  ReceiveMails(reqMails);
  for (int32_t i = 0; i < reqMails->Count(); ++i) Uncount((*reqMails)[i], counted[static_cast<size_t>(i)]);
}

void PlayerMails::CollectMail(const Ref<ClientMail>& mail) {
  if (mail == nullptr) return;
  const bool counted = IsCountedUnread(mail->id);
  for (auto& [type, list] : AllMails) {
    if (list == nullptr) continue;
    for (int32_t i = list->Count() - 1; i >= 0; --i)
      if ((*list)[i]->Mail->id == mail->id) {
        list->RemoveAt(i);
        break;
      }
  }
  mail->flag = ClientMail::FLAG_COLLECT;
  ReceiveMail(mail);
  Uncount(mail, counted);
}

void PlayerMails::CancelCollectMail(const Ref<ClientMail>& mail, std::function<void()> callback) {
  if (mail == nullptr) return;
  for (auto& [type, list] : AllMails) {
    if (list == nullptr) continue;
    for (int32_t i = list->Count() - 1; i >= 0; --i)
      if ((*list)[i]->Mail == mail) {
        list->RemoveAt(i);
        break;
      }
  }
  mail->flag = 0;
  ReceiveMail(mail);
  PmCall(callback);
}

void PlayerMails::DeleteMail(const Ref<ClientMail>& mail, bool isSent) {
  if (mail == nullptr) return;
  const bool counted = IsCountedUnread(mail->id);
  IMSDKCenter::Instance().DeleteMail(mail->id);
  const auto found = AllMails.find(isSent ? MailBigTagEnum::MBSent : SelectMailType);
  if (found != AllMails.end() && found->second != nullptr) {
    MailDataList& list = found->second;
    for (int32_t i = list->Count() - 1; i >= 0; --i)
      if ((*list)[i]->Mail == mail) list->RemoveAt(i);
  }
  // The row is gone, so the record leaves the searched list too.
  showMails->RemoveAll([&](const Ref<ClientMail>& shown) { return shown == mail; });
  Uncount(mail, counted);
}

void PlayerMails::DeleteMails(const ClientMailList& deleteMails, bool isSent) {
  if (deleteMails == nullptr) return;
  auto ids = std::make_shared<List<int64_t>>();
  for (const Ref<ClientMail>& mail : *deleteMails) {
    DeleteMail(mail, isSent);
    ids->Add(mail->id);
  }
  IMSDKCenter::Instance().deleteMails(ids);
}

void PlayerMails::UpdateMail() {
  bool changed = false;
  // Re-filing below may add entries or categories: walk a snapshot.
  std::vector<Ref<MailData>> snapshot;
  for (const auto& [type, list] : AllMails)
    if (list != nullptr) snapshot.insert(snapshot.end(), list->begin(), list->end());
  // Each expired mail goes through ReceiveMail's steps and the count's, in
  // the walk's order, on indexes kept beside the lists; the rows are stored
  // in one transaction and acknowledged in one request at the end.
  PmUnreadIndex unread(AllMails);
  std::map<MailBigTagEnum, PmFiledList> filed;
  const auto listOf = [&](MailBigTagEnum type) -> PmFiledList& {
    auto found = filed.find(type);
    if (found == filed.end()) found = filed.emplace(type, PmFiledList(CategoryList(type))).first;
    return found->second;
  };
  PmShownList shown(showMails, 0);
  auto rows = std::make_shared<List<Ref<MailEntity>>>();
  auto ids = std::make_shared<List<int64_t>>();
  const auto expire = [&](const Ref<ClientMail>& mail, int32_t timeStatus) {
    const bool counted = unread.Counted(mail->id);  // IsCountedUnread
    unread.Read(mail);
    mail->status = ClientMail::STATUS_READED;
    mail->timeStatus = timeStatus;
    // ReceiveMail: the row and its acknowledgement, the filing (AppendMail
    // on the indexes), the new mail's tab and the sender.
    rows->Add(mail->ToMailEntity());
    ids->Add(mail->id);
    if (mail->mailConfigID > 0) {
      const int32_t flag = mail->flag;
      if (flag == ClientMail::FLAG_SEND || flag == ClientMail::FLAG_REPLY || flag == ClientMail::FLAG_COLLECT) {
        const MailBigTagEnum type = flag == ClientMail::FLAG_COLLECT ? MailBigTagEnum::MBSave : MailBigTagEnum::MBSent;
        PmFiledList& list = listOf(type);
        if (!list.Holds(mail)) {
          list.AddInFront(mail);
          unread.Added(type, mail);
        }
        shown.Show(mail);
      } else {
        const MailBigTagEnum type = PmBigTag(mail->mailConfigID);
        PmFiledList& list = listOf(type);
        if (mail->from == nullptr || mail->from->playerId != GameAccount::PlayerID) {
          if (MailData* entry = list.Find(mail->id)) {
            unread.Replaced(type, entry->Mail, mail);
            list.Replace(*entry, mail);
          } else {
            list.AddInFront(mail);  // read now: no unread count to add
            unread.Added(type, mail);
          }
          shown.Show(mail);
        }
      }
    }
    NewMailType = PmBigTag(mail->mailConfigID);
    if (mail->IsPlayerMail()) MailRecord->appendContactPerson(mail->from);
    if (counted && !unread.Counted(mail->id)) RemoveUnreadCount(mail->mailConfigID);  // Uncount
  };
  for (const Ref<MailData>& data : snapshot) {
    const Ref<ClientMail> mail = data->Mail;
    if (mail->timeStatus != ClientMail::STATUS_DELETE && CheckMailOutSaveTime(mail)) {
      changed = true;
      if (mail->status == ClientMail::STATUS_UNREAD) {
        expire(mail, ClientMail::STATUS_DELETE);
        continue;
      }
    }
    if (mail->timeStatus > 1) continue;
    if (CheckMailOutTime(mail) && mail->status == ClientMail::STATUS_UNREAD) {
      expire(mail, ClientMail::STATUS_OUTTIME);
      changed = true;
    }
  }
  for (auto& [type, list] : filed) list.Apply();
  shown.Apply();
  if (rows->Count() > 0) {
    IMSDKCenter::Instance().AppendMails(rows);
    // One request a push's worth of ids, so no acknowledgement is larger
    // than what one push may carry.
    for (int32_t at = 0; at < ids->Count(); at += kMaxMailsPerPush) {
      auto part = std::make_shared<List<int64_t>>();
      for (int32_t i = at; i < std::min(ids->Count(), at + kMaxMailsPerPush); ++i) part->Add((*ids)[i]);
      SendMailAck(part);
    }
  }
  if (unReadCountChange) {
    if (GameModuleMgr* modules = GameModuleMgr::Instance())
      if (auto redDot = modules->GameRedDotModule()) redDot->AddDotStartTask(kMailRedDotType);
    unReadCountChange = false;
  }
  if (changed) PmRaise("MailUpdate");
}

// ---- requests

std::weak_ptr<PlayerMails> PlayerMails::WeakSelf() {
  return std::static_pointer_cast<PlayerMails>(weak_from_this().lock());
}

void PlayerMails::ReqSendMail(const Str& title, const Str& content, std::function<void()> callback, bool isReplay,
                              int32_t sendType) {
  gamepb::SendMailReq req;
  for (const auto& [id, name] : ReceiverInfos) req.add_receiverid(id);
  req.set_title(title.str());
  req.set_content(content.str());
  req.set_sendtype(sendType);
  req.set_isreply(isReplay);
  ServerMain::Send<gamepb::SendMailRep>(req, [self = WeakSelf(), callback](const gamepb::SendMailRep& rep) {
    const auto mails = self.lock();
    if (mails == nullptr) return true;
    if (rep.err() != 0) {
      PmShowError(rep.err());
      return true;
    }
    // A success without the mail has nothing to file (no row of id 0).
    if (rep.has_mail()) {
      Ref<ClientMail> mail = mails->NewClientMail(rep.mail());
      mail->status = ClientMail::STATUS_READED;
      mails->ReceiveMail(mail);
      for (const Ref<ContactPerson>& receiver : *mail->to) mails->MailRecord->appendContactPerson(receiver);
    }
    PmCall(callback);
    PmRaise("MailUpdate");
    return true;
  });
}

void PlayerMails::ReqGetRewardAndRead(const ClientMailList& reqMails, std::function<void(const RewardList&)> callback) {
  gamepb::OneClickReceiveAndReadReq req;
  if (reqMails != nullptr)
    for (const Ref<ClientMail>& mail : *reqMails) req.add_idlist(mail->id);
  ServerMain::Send<gamepb::OneClickReceiveAndReadRep>(
      req, [self = WeakSelf(), reqMails, callback](const gamepb::OneClickReceiveAndReadRep& rep) {
        const auto mails = self.lock();
        if (mails == nullptr) return true;
        if (rep.err() != 0) {
          Fun::OutputLog(3, "Get All Rewards And Read Error:" + PmErrorName(rep.err()));
          return true;
        }
        auto granted = std::make_shared<List<Ref<ClientMail>>>();
        if (reqMails != nullptr)
          for (const Ref<ClientMail>& mail : *reqMails)
            for (int64_t id : rep.revidlist())
              if (id == mail->id) {
                granted->Add(mail);
                break;
              }
        if (granted->Count() == 0) return true;
        mails->ReadedMails(granted);
        if (callback) callback(rep.rewardlist());
        return true;
      });
}

void PlayerMails::ReqDeleteMail(const ClientMailList& reqMails, std::function<void()> callback, bool isSent) {
  gamepb::DeleteMailReq req;
  if (reqMails != nullptr)
    for (const Ref<ClientMail>& mail : *reqMails) req.add_delmailidlist(mail->id);
  ServerMain::Send<gamepb::DeleteMailRep>(
      req, [self = WeakSelf(), reqMails, callback, isSent](const gamepb::DeleteMailRep& rep) {
        const auto mails = self.lock();
        if (mails == nullptr) return true;
        if (rep.err() != 0) {
          Fun::OutputLog(3, "Delete Mail Error:" + PmErrorName(rep.err()));
          return true;
        }
        mails->DeleteMails(reqMails, isSent);
        PmCall(callback);
        return true;
      });
}

void PlayerMails::ReqDeleteMail(const Ref<ClientMail>& mail, std::function<void()> callback, bool isSent) {
  if (mail == nullptr) return;
  gamepb::DeleteMailReq req;
  req.add_delmailidlist(mail->id);
  ServerMain::Send<gamepb::DeleteMailRep>(
      req, [self = WeakSelf(), mail, callback, isSent](const gamepb::DeleteMailRep& rep) {
        const auto mails = self.lock();
        if (mails == nullptr) return true;
        if (rep.err() != 0) {
          PmShowError(rep.err());
          Fun::OutputLog(3, "Delete Mail Error:" + PmErrorName(rep.err()));
          return true;
        }
        mails->DeleteMail(mail, isSent);
        PmCall(callback);
        return true;
      });
}

void PlayerMails::ReqCollectMail(const Ref<ClientMail>& mail, std::function<void()> callback) {
  CollectMail(mail);
  PmCall(callback);
}

void PlayerMails::ReqReadMail(const Ref<ClientMail>& mail, std::function<void()> callback) {
  if (mail == nullptr) return;
  gamepb::ReadMailReq req;
  req.add_mailid(mail->id);
  PmSendThenRead<gamepb::ReadMailRep>(req, WeakSelf(), mail, std::move(callback), "Read Mail Error:");
}

void PlayerMails::ReqGetReward(const Ref<ClientMail>& clientMail, std::function<void()> callback) {
  if (clientMail == nullptr) return;
  gamepb::ReceiveAwardReq req;
  req.set_mailid(clientMail->id);
  PmSendThenRead<gamepb::ReceiveAwardRep>(req, WeakSelf(), clientMail, std::move(callback), "mail req reward Error:");
}

void PlayerMails::ReqCheckNick(const Str& nick, std::function<void(int64_t)> callBack) {
  gamepb::MailReceiverNickCheckReq req;
  req.set_usernick(nick.str());
  ServerMain::Send<gamepb::MailReceiverNickCheckRep>(req, [callBack](const gamepb::MailReceiverNickCheckRep& rep) {
    if (callBack) callBack(rep.err() != 0 ? 0 : rep.userid());
    return true;
  });
}

void PlayerMails::ReqCheckUserID(int64_t userID, std::function<void(const gamepb::UserDetailInfo*)> callBack) {
  gamepb::UserDetailInfoReq req;
  req.set_userid(userID);
  ServerMain::Send<gamepb::UserDetailInfoRep>(req, [callBack](const gamepb::UserDetailInfoRep& rep) {
    if (callBack) callBack(rep.err() != 0 ? nullptr : &rep.userdetailinfo());
    return true;
  });
}

// ---- worker-mood rewards and unread counts

Ref<WorkerCulltivateAwardData> PlayerMails::CheckMailWorkerMood(const Str& mailContent) {
  const IMJsonValue json = decodeStr(mailContent);
  if (!json.IsObject() || json.Find("quality") == nullptr) return nullptr;
  auto data = std::make_shared<WorkerCulltivateAwardData>();
  data->quality = PmInt32(json, "quality");
  data->hungry = PmInt32(json, "hungry");
  data->loyalty = PmInt32(json, "loyalty");
  data->social = PmInt32(json, "social");
  return data;
}

void PlayerMails::CheckMailIsWorkerMood(const gamepb::Mail& newMail) {
  if (ConfigTools::GetMailType(newMail.mailcfgid()) != kResidentsMood) return;
  const Ref<WorkerCulltivateAwardData> data = CheckMailWorkerMood(Str(newMail.content()));
  const bool waiting = data != nullptr && WorkerMoodRewardDic.contains(data->quality);
  if (data != nullptr && HadWorkerMoodReward && waiting) return;
  HadWorkerMoodReward = true;
  Fun::OutputLog(1, ">>>> Enter Game Success Had New Mail WorkerMood Reward");
  if (data != nullptr && !waiting) WorkerMoodRewardDic[data->quality] = data;
}

void PlayerMails::CheckHadWorkerMood() {
  const auto found = AllMails.find(MailBigTagEnum::MBExpand);
  if (found == AllMails.end() || found->second == nullptr) return;
  for (const Ref<MailData>& data : *found->second) {
    if (data->Mail->status != ClientMail::STATUS_UNREAD) continue;
    const Ref<MailConfigParam>& config = data->ConfigParam();
    if (config == nullptr || config->MailType != kResidentsMood) continue;
    HadWorkerMoodReward = true;
    const Ref<WorkerCulltivateAwardData> reward = CheckMailWorkerMood(data->Mail->GetContent());
    if (reward != nullptr && !WorkerMoodRewardDic.contains(reward->quality))
      WorkerMoodRewardDic[reward->quality] = reward;
  }
}

PlayerMails::MoodRewardList PlayerMails::GetMoodRewardList() const {
  auto list = std::make_shared<List<Ref<WorkerCulltivateAwardData>>>();
  for (const auto& [quality, reward] : WorkerMoodRewardDic) list->Add(reward);  // map order: quality ascending
  return list;
}

void PlayerMails::SetWorkerMoodFinish() {
  HadWorkerMoodReward = false;
  WorkerMoodRewardDic.clear();
}

void PlayerMails::AddUnreadCount(int32_t mailConfigID) {
  const int32_t type = ConfigTools::GetMailBigTag(mailConfigID);
  allUnReadCount[type] += 1;
  unReadCountChange = true;
}

void PlayerMails::RemoveUnreadCount(int32_t mailConfigId) {
  const auto found = allUnReadCount.find(ConfigTools::GetMailBigTag(mailConfigId));
  if (found == allUnReadCount.end()) return;
  if (found->second > 0) {
    --found->second;
    unReadCountChange = true;
  }
}
