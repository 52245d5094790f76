#pragma once

// PlayerMails: the player's mail model. It turns the game server's mails
// into ClientMail records, keeps every mail as a row of the chat store
// (through IMSDKCenter) and acknowledges each write to the server, files
// the mails by category for the mail screens, runs the mail requests,
// applies the two expiry rules and keeps the unread counts behind the mail
// red dot, collects worker-mood rewards and keeps the recent contacts,
// whose text lives in the preference store under "PlayerMailSet <userID>".
//
// Ownership: the model owns AllMails and each MailData in it; a MailData
// refers to its ClientMail, which the lists share (one record can stand in
// a category list, in showMails and in the script layer at once).
// Times are 64-bit milliseconds since 1970 on the server clock.
// Orders: category lists are newest filed first; GetShowMail sorts stably
// (unread first, then oldest first), so equal mails keep their filing
// order. The config hooks (ConfigTools) must be installed before the first
// mail is handled.
//
// Filing also keeps showMails (every filed record, newest first, one per id)
// and counts each new unread inbox entry in allUnReadCount, so the mail red
// dot follows arrivals; reading, expiring, collecting or deleting such an
// entry takes it out of the count again, once.
//
// AppendMails files a batch as AppendMail would one by one, in O(n log n)
// for n mails filed and held: each list is indexed once and its new entries
// put in front once. A server list or push of more than kMaxMailsPerPush
// mails is refused whole, with a log line: nothing is stored, acknowledged
// or raised.
//
// Made with std::make_shared (the port does): replies reach the model only
// through a shared owner.
// Threading: main thread only (script layer, reply handlers, player data).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <google/protobuf/repeated_ptr_field.h>

#include "account/ports/player_mails_port.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/core/im_json.h"
#include "platform/engine/placement.h"

class ClientMail;
class MailData;
class MailEntity;
class PlayerMailRecord;
class WorkerCulltivateAwardData;
enum class MailBigTagEnum : int32_t;
enum class MailSmallTagEnum : int32_t;
enum class WriteMailTypeEnum : int32_t;

namespace gamepb {
class Mail;
class NewMailS2C;
class RewardItem;
class UserDetailInfo;
}  // namespace gamepb

class PlayerMails : public CommonLang::Object, public IPlayerMails {
 public:
  using ClientMailList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<ClientMail>>>;
  using MailDataList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<MailData>>>;
  using MailIdList = CommonLang::Ref<CommonLang::List<int64_t>>;
  using RewardList = google::protobuf::RepeatedPtrField<gamepb::RewardItem>;
  using MoodRewardList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<WorkerCulltivateAwardData>>>;

  // Language text of the tip shown for every arriving type-38 mail.
  static constexpr int32_t kItemMoreTipLanguage = 941110121;
  // The red dot of the mail button.
  static constexpr int32_t kMailRedDotType = 1;
  // The most mails one server list or push may carry. A mailbox holds what
  // arrived within the keep time (MailReserveTime: a week to two months in
  // the data); 100,000 is one mail a minute for two months, and a tenth of
  // what a 16 MiB frame of small mails could hold.
  static constexpr int32_t kMaxMailsPerPush = 100'000;

  int64_t SelectMailID = 0;
  int64_t SentMailSelectID = 0;
  CommonLang::Ref<PlayerMailRecord> MailRecord;
  MailBigTagEnum SelectMailType;
  MailBigTagEnum NewMailType;
  WriteMailTypeEnum WriteMailType;
  MailSmallTagEnum SelectSmallMailType;
  std::map<int64_t, CommonLang::Str> ReceiverInfos;
  std::map<int64_t, CommonLang::Str> MailSoldiersDetailDatas;
  std::map<MailBigTagEnum, MailDataList> AllMails;
  ClientMailList showMails;
  bool unReadCountChange = false;
  std::map<int32_t, int32_t> allUnReadCount;
  Platform::Engine::Color MailHeadTitleNormal;
  Platform::Engine::Color MailHeadTitleSelect;
  Platform::Engine::Color MailHeadDescNormal;
  Platform::Engine::Color MailHeadDescSelect;
  Platform::Engine::Color MailHeadTimeNormal;
  Platform::Engine::Color MailHeadTimeSelect;
  MailDataList shows;
  bool HadWorkerMoodReward = false;
  std::map<int32_t, CommonLang::Ref<WorkerCulltivateAwardData>> WorkerMoodRewardDic;

  // Builds MailRecord from MailSet (the current DataMain::userID's text).
  PlayerMails();
  ~PlayerMails() override;

  // The contacts text in the preference store; "" when absent. Only the
  // setter writes it.
  std::string MailSet() const;
  void MailSet(std::string_view text);

  // --- lifecycle (IPlayerMails)
  // Sets the six row colours.
  void Reset() override;
  void InitMails() override;
  // Empties the filed mails, showMails, the receivers, the soldier details
  // and the unread counts; rebuilds MailRecord from MailSet. The waiting
  // worker-mood rewards, the selections and the colours stay.
  void Release() override;
  void LoadAllMails();
  void SetMailHeadColor();
  // `reset`: SelectMailType = NewMailType; else the other way round.
  void SetMailType(bool reset);
  void SetSelectMail(const CommonLang::Ref<ClientMail>& mail);

  // --- arrival and storage
  // Converts the mails the store does not hold yet, stores them and sends
  // one acknowledgement (also when none is new); files nothing. A list of
  // more than kMaxMailsPerPush is refused: an empty result, nothing sent.
  ClientMailList GetNewClientMails(const google::protobuf::RepeatedPtrField<gamepb::Mail>& mails);
  // Converts, stores and acknowledges the push's mails; a mail of type 0 is
  // logged and skipped. Raises "MailUpdate", then "NotifyNewMail" with the
  // mails whose config asks for a tip (when there are any). A push of more
  // than kMaxMailsPerPush is logged and dropped whole.
  void NotifyNewMail(const gamepb::NewMailS2C& s2c);
  // Stores every row in one call, then one acknowledgement of all ids.
  void ReceiveMails(const ClientMailList& mails);
  // Stores the row, acknowledges it alone, files it, sets NewMailType and
  // records the sender of a player mail.
  void ReceiveMail(const CommonLang::Ref<ClientMail>& clientMail);
  // Files `clientMail`; true iff a new inbox entry was inserted.
  bool AppendMail(const CommonLang::Ref<ClientMail>& clientMail);
  // Files `clientMails` in order, as AppendMail one after another would;
  // the number of new inbox entries.
  int32_t AppendMails(const ClientMailList& clientMails);
  // Stores the row only.
  void UpdateMail(const CommonLang::Ref<ClientMail>& clientMail);
  void UpdateMails(const ClientMailList& mails);
  // A record from stored row values; null when `content` cannot be decoded.
  static CommonLang::Ref<ClientMail> CreateClientMail(int64_t id, int64_t receiveTime, int32_t status,
                                                      int32_t flag, const CommonLang::Str& content);
  static CommonLang::Ref<ClientMail> CreateClientMail(const CommonLang::Ref<MailEntity>& entity);
  // Sends MailReceivedReq with the ids in order; the reply is ignored.
  void SendMailAck(const MailIdList& mailIdList);

  // --- queries
  // The shown mails of SelectMailType; the same list object every call.
  MailDataList GetShowMail(bool doSort);
  MailDataList GetSendMails();
  MailDataList GetMailsByType(MailBigTagEnum type);
  CommonLang::Ref<MailData> GetMailDataByID(int64_t mailID);
  CommonLang::Ref<ClientMail> GetClientMailByID(int64_t mailID);
  CommonLang::Ref<ClientMail> GetSelectMail(bool reset);
  int32_t GetUnreadCount(int32_t bigType) const;
  // Config expiry: GetMailExpireTime seconds, <= 0 for never.
  bool CheckMailCanOutTime(const CommonLang::Ref<ClientMail>& mail) const;
  bool CheckMailOutTime(const CommonLang::Ref<ClientMail>& mail) const;
  // Milliseconds left before the config expiry; negative once passed.
  int64_t GetMailOutTime(const CommonLang::Ref<ClientMail>& mail) const;
  // Keep time: MailReserveTime seconds after the receive time.
  bool CheckMailOutSaveTime(const CommonLang::Ref<ClientMail>& mail) const;
  int64_t GetMailOutSaveTime(const CommonLang::Ref<ClientMail>& mail) const;
  bool CheckAwards(const CommonLang::Ref<MailData>& currentMailData) const;
  CommonLang::Str GetPurchaseNotice(int32_t type, int32_t payID, int32_t configID,
                                    const CommonLang::Ref<MailData>& currentMailData) const;
  // The JSON value of `content`; null for text that is not JSON.
  static IMJsonValue decodeStr(const CommonLang::Str& content);

  // --- state changes
  void ReadedMail(const CommonLang::Ref<ClientMail>& mail);
  void ReadedMails(const ClientMailList& reqMails);
  void CollectMail(const CommonLang::Ref<ClientMail>& mail);
  void CancelCollectMail(const CommonLang::Ref<ClientMail>& mail, std::function<void()> callback);
  void DeleteMail(const CommonLang::Ref<ClientMail>& mail, bool isSent);
  void DeleteMails(const ClientMailList& deleteMails, bool isSent);
  // The sweep: applies both expiry rules to every filed mail. Each mail it
  // expires goes through ReceiveMail and the unread count as it did one by
  // one, in the same order, in O(n log n) for n mails filed: the rows are
  // stored in one transaction, then acknowledged in one request (one per
  // kMaxMailsPerPush ids).
  void UpdateMail();

  // --- requests (callbacks optional)
  void ReqSendMail(const CommonLang::Str& title, const CommonLang::Str& content, std::function<void()> callback,
                   bool isReplay, int32_t sendType);
  void ReqGetRewardAndRead(const ClientMailList& reqMails, std::function<void(const RewardList&)> callback);
  void ReqDeleteMail(const ClientMailList& reqMails, std::function<void()> callback, bool isSent);
  void ReqDeleteMail(const CommonLang::Ref<ClientMail>& mail, std::function<void()> callback, bool isSent);
  void ReqCollectMail(const CommonLang::Ref<ClientMail>& mail, std::function<void()> callback);
  void ReqReadMail(const CommonLang::Ref<ClientMail>& mail, std::function<void()> callback);
  void ReqGetReward(const CommonLang::Ref<ClientMail>& clientMail, std::function<void()> callback);
  // The callback gets the player id, 0 on an error.
  void ReqCheckNick(const CommonLang::Str& nick, std::function<void(int64_t)> callBack);
  // The callback gets the details, null on an error.
  void ReqCheckUserID(int64_t userID, std::function<void(const gamepb::UserDetailInfo*)> callBack);

  // --- worker-mood rewards and unread counts
  void CheckMailIsWorkerMood(const gamepb::Mail& newMail);
  void CheckHadWorkerMood();
  // Null for content that is empty, not a JSON object or without "quality".
  static CommonLang::Ref<WorkerCulltivateAwardData> CheckMailWorkerMood(const CommonLang::Str& mailContent);
  // The waiting rewards by quality ascending.
  MoodRewardList GetMoodRewardList() const;
  void SetWorkerMoodFinish();
  void AddUnreadCount(int32_t mailConfigID);
  void RemoveUnreadCount(int32_t mailConfigId);

 private:
  // Converts a server mail, noting its id and, for a player mail, its
  // contacts.
  CommonLang::Ref<ClientMail> NewClientMail(const gamepb::Mail& mail);
  // The category's list, made on first use.
  MailDataList& CategoryList(MailBigTagEnum type);
  // Puts `mail` into showMails, in place of a record of the same id.
  void ShowMail(const CommonLang::Ref<ClientMail>& mail);
  // Whether an inbox entry (not collected, not sent) holds `mailID` unread:
  // what the unread counts count.
  bool IsCountedUnread(int64_t mailID) const;
  // Takes `mail` out of its category's count when it was counted before a
  // change and is not now.
  void Uncount(const CommonLang::Ref<ClientMail>& mail, bool wasCounted);
  // Reply handlers hold the model weakly: a reply after the model is gone
  // does nothing.
  std::weak_ptr<PlayerMails> WeakSelf();
};
