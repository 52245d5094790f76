#include "chat/mail/player_mails.h"

PlayerMails::PlayerMails()
    : SelectMailType(static_cast<MailBigTagEnum>(1)),
      NewMailType(static_cast<MailBigTagEnum>(1)),
      WriteMailType(static_cast<WriteMailTypeEnum>(0)),
      SelectSmallMailType(static_cast<MailSmallTagEnum>(0)) {}

PlayerMails::~PlayerMails() = default;

std::string PlayerMails::MailSet() const { return {}; }
void PlayerMails::MailSet(std::string_view) {}

void PlayerMails::Reset() {}
void PlayerMails::InitMails() {}
void PlayerMails::Release() {}
void PlayerMails::LoadAllMails() {}
void PlayerMails::SetMailHeadColor() {}
void PlayerMails::SetMailType(bool) {}
void PlayerMails::SetSelectMail(const CommonLang::Ref<ClientMail>&) {}

PlayerMails::ClientMailList PlayerMails::GetNewClientMails(const google::protobuf::RepeatedPtrField<gamepb::Mail>&) {
  return nullptr;
}
void PlayerMails::NotifyNewMail(const gamepb::NewMailS2C&) {}
void PlayerMails::ReceiveMails(const ClientMailList&) {}
void PlayerMails::ReceiveMail(const CommonLang::Ref<ClientMail>&) {}
bool PlayerMails::AppendMail(const CommonLang::Ref<ClientMail>&) { return false; }
void PlayerMails::UpdateMail(const CommonLang::Ref<ClientMail>&) {}
void PlayerMails::UpdateMails(const ClientMailList&) {}
CommonLang::Ref<ClientMail> PlayerMails::CreateClientMail(int64_t, int64_t, int32_t, int32_t, const CommonLang::Str&) {
  return nullptr;
}
CommonLang::Ref<ClientMail> PlayerMails::CreateClientMail(const CommonLang::Ref<MailEntity>&) { return nullptr; }
void PlayerMails::SendMailAck(const MailIdList&) {}

PlayerMails::MailDataList PlayerMails::GetShowMail(bool) { return shows; }
PlayerMails::MailDataList PlayerMails::GetSendMails() { return nullptr; }
PlayerMails::MailDataList PlayerMails::GetMailsByType(MailBigTagEnum) { return nullptr; }
CommonLang::Ref<MailData> PlayerMails::GetMailDataByID(int64_t) { return nullptr; }
CommonLang::Ref<ClientMail> PlayerMails::GetClientMailByID(int64_t) { return nullptr; }
CommonLang::Ref<ClientMail> PlayerMails::GetSelectMail(bool) { return nullptr; }
int32_t PlayerMails::GetUnreadCount(int32_t) const { return 0; }
bool PlayerMails::CheckMailCanOutTime(const CommonLang::Ref<ClientMail>&) const { return false; }
bool PlayerMails::CheckMailOutTime(const CommonLang::Ref<ClientMail>&) const { return false; }
int64_t PlayerMails::GetMailOutTime(const CommonLang::Ref<ClientMail>&) const { return 0; }
bool PlayerMails::CheckMailOutSaveTime(const CommonLang::Ref<ClientMail>&) const { return false; }
int64_t PlayerMails::GetMailOutSaveTime(const CommonLang::Ref<ClientMail>&) const { return 0; }
bool PlayerMails::CheckAwards(const CommonLang::Ref<MailData>&) const { return false; }
CommonLang::Str PlayerMails::GetPurchaseNotice(int32_t, int32_t, int32_t, const CommonLang::Ref<MailData>&) const {
  return CommonLang::Str("");
}
IMJsonValue PlayerMails::decodeStr(const CommonLang::Str&) { return {}; }

void PlayerMails::ReadedMail(const CommonLang::Ref<ClientMail>&) {}
void PlayerMails::ReadedMails(const ClientMailList&) {}
void PlayerMails::CollectMail(const CommonLang::Ref<ClientMail>&) {}
void PlayerMails::CancelCollectMail(const CommonLang::Ref<ClientMail>&, std::function<void()>) {}
void PlayerMails::DeleteMail(const CommonLang::Ref<ClientMail>&, bool) {}
void PlayerMails::DeleteMails(const ClientMailList&, bool) {}
void PlayerMails::UpdateMail() {}

void PlayerMails::ReqSendMail(const CommonLang::Str&, const CommonLang::Str&, std::function<void()>, bool, int32_t) {}
void PlayerMails::ReqGetRewardAndRead(const ClientMailList&, std::function<void(const RewardList&)>) {}
void PlayerMails::ReqDeleteMail(const ClientMailList&, std::function<void()>, bool) {}
void PlayerMails::ReqDeleteMail(const CommonLang::Ref<ClientMail>&, std::function<void()>, bool) {}
void PlayerMails::ReqCollectMail(const CommonLang::Ref<ClientMail>&, std::function<void()>) {}
void PlayerMails::ReqReadMail(const CommonLang::Ref<ClientMail>&, std::function<void()>) {}
void PlayerMails::ReqGetReward(const CommonLang::Ref<ClientMail>&, std::function<void()>) {}
void PlayerMails::ReqCheckNick(const CommonLang::Str&, std::function<void(int64_t)>) {}
void PlayerMails::ReqCheckUserID(int64_t, std::function<void(const gamepb::UserDetailInfo*)>) {}

void PlayerMails::CheckMailIsWorkerMood(const gamepb::Mail&) {}
void PlayerMails::CheckHadWorkerMood() {}
CommonLang::Ref<WorkerCulltivateAwardData> PlayerMails::CheckMailWorkerMood(const CommonLang::Str&) { return nullptr; }
PlayerMails::MoodRewardList PlayerMails::GetMoodRewardList() const { return nullptr; }
void PlayerMails::SetWorkerMoodFinish() {}
void PlayerMails::AddUnreadCount(int32_t) {}
void PlayerMails::RemoveUnreadCount(int32_t) {}

CommonLang::Ref<ClientMail> PlayerMails::NewClientMail(const gamepb::Mail&) { return nullptr; }
PlayerMails::MailDataList& PlayerMails::CategoryList(MailBigTagEnum type) { return AllMails[type]; }
