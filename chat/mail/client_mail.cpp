#include "chat/mail/client_mail.h"

#include "im/core/mail_entity.h"

ContactPerson::ContactPerson(int64_t playerId, CommonLang::Str playerName, CommonLang::Str unionName,
                             CommonLang::Str avatar, CommonLang::Str headFrame)
    : playerId(playerId),
      playerName(std::move(playerName)),
      unionName(std::move(unionName)),
      avatar(std::move(avatar)),
      headFrame(std::move(headFrame)) {}

CommonLang::Str ContactPerson::encodeToMail() const { return CommonLang::Str::Empty(); }
void ContactPerson::decodeByMail(const CommonLang::Str&) {}
void ContactPerson::WriteMailMembers(IMJsonValue&) const {}
void ContactPerson::ReadMailMembers(const IMJsonValue&) {}

CommonLang::Str MailAward::encode() const { return CommonLang::Str::Empty(); }
void MailAward::decode(const CommonLang::Str&) {}

CommonLang::Str ClientMail::Encode() const { return CommonLang::Str::Empty(); }
void ClientMail::decode(const CommonLang::Str&) {}
CommonLang::Ref<MailEntity> ClientMail::ToMailEntity() const { return std::make_shared<MailEntity>(); }
CommonLang::Str ClientMail::GetContent() const { return CommonLang::Str::Empty(); }
CommonLang::Ref<ClientMail> ClientMail::FromServerMail(const gamepb::Mail&, int64_t) {
  return std::make_shared<ClientMail>();
}
