/*
 * Builds what the mail screens show for one ClientMail, on demand. Title() starts from the sender
 * line and title of the row that ConfigParam() has the config hook fill, then replaces them by
 * mail type with values from the mail, the config lookups or Content(). Each result is kept in a
 * member, so a later change to Mail goes unseen while that member holds a value. Ids that cannot
 * be read leave the config title in place.
 */
#include "chat/mail/mail_data.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "config/config_tools.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Fills {0}, {1} of a config text. Config texts are data: a null or
// malformed format stays as it is rather than failing the row.
template <class... A>
Str Fill(const Str& format, const A&... args) {
  if (format.IsNull()) return format;
  try {
    return Str(CommonLang::FormatOf(format.view(), args...));
  } catch (const CommonLang::Exception&) {
    return format;
  }
}

// Gift and depot ids travel as the mail's title.
std::optional<int32_t> ParseId(const Str& text) {
  int32_t value = 0;
  const char* first = text.view().data();
  const char* last = first + text.size();
  if (first == last) return std::nullopt;
  // The whole text must be one number: "12" gives 12, while "12a" stops early (end != last) and
  // "3000000000" exceeds int32_t, so both give nullopt.
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

Str GiftTitle(const Str& configTitle, int32_t giftId) {
  switch (ConfigTools::GetGiftPackType(giftId)) {
    case 3:
      return Fill(configTitle, ConfigTools::GetLimitPackName(giftId));
    case 2:
      return Fill(configTitle, ConfigTools::GetGiftPackName(giftId));
    case 1:
      return Fill(configTitle, ConfigTools::GetDailyPerName(giftId));
    default:
      return configTitle;
  }
}

// The new leader named by a leader-change mail's content, if it names one.
std::optional<Str> NewLeaderName(const Str& content) {
  try {
    const IMJsonValue object = IMJson::ParseObject(content.view());
    const IMJsonValue* name = object.Find("newLeaderName");
    if (name == nullptr) return std::nullopt;
    if (name->IsString()) return Str(name->AsString());
    // A numeric name is accepted as well: {"newLeaderName":42} gives "42". Other kinds, like text
    // that does not parse, end in nullopt.
    if (name->IsInteger()) return Str(std::to_string(name->AsInt64()));
  } catch (const CommonLang::Exception&) {
  }
  return std::nullopt;
}

}  // namespace

const Ref<MailConfigParam>& MailData::ConfigParam() {
  if (configParam == nullptr) {
    auto param = std::make_shared<MailConfigParam>();
    // The row is stored after the hook has filled it, so a throwing hook leaves configParam null
    // and the next call starts afresh. Without a mail, config id 0 is asked for.
    ConfigTools::SetMailConfigParam(Mail != nullptr ? Mail->mailConfigID : 0, param);
    configParam = std::move(param);
  }
  return configParam;
}

const Str& MailData::Content() {
  if (content.IsNullOrEmpty() && Mail != nullptr) content = Mail->GetContent();
  return content;
}

const Ref<MailTitleData>& MailData::Title() {
  if (mailTitle != nullptr || Mail == nullptr) return mailTitle;
  // This reference points into the row held by configParam, so nothing below may replace that
  // member.
  const MailConfigParam& config = *ConfigParam();
  const ClientMail& mail = *Mail;
  name = config.Addresser;
  title = config.Title;
  const Str senderUnion = mail.from != nullptr ? mail.from->unionName : Str();
  const Str senderName = mail.from != nullptr ? mail.from->playerName : Str();
  switch (static_cast<int32_t>(mail.mailType)) {
    case 1:
    case 2:
      unionName = senderUnion.IsNullOrEmpty() ? Str::Empty() : Fill(Str("[{0}]"), senderUnion);
      // With union "ABC", player "Bob" and Addresser "{0}{1}", the line becomes "[ABC]Bob".
      // Personal mails show personNameList in place of the sender's name.
      name =
          Fill(config.Addresser, unionName,
               mail.mailType == MailTypeEnum::MT_Per_Personal ? mail.personNameList : senderName);
      title = mail.title;
      break;
    case 5:
    case 6:
    case 7:
    case 17:
    case 47:
      title = Fill(config.Title, mail.title);
      break;
    case 21:
    case 41: {
      if (mail.title.IsNullOrEmpty()) {
        title = Str();
        return mailTitle;  // no row yet: the next call tries again
      }
      if (const std::optional<int32_t> id = ParseId(mail.title))
        title = GiftTitle(config.Title, *id);
      break;
    }
    case 22: {
      const std::optional<int32_t> id = ParseId(mail.title);
      if (!id) break;
      // The pack type of a depot id is asked, as the config layer expects.
      if (ConfigTools::GetGiftPackType(*id) != 0)
        Fun::OutputLog(1, "depotConfig not found id:", mail.title);
      else
        title = Fill(config.Title, ConfigTools::GetDepotName(*id));
      break;
    }
    case 51:
      if (const std::optional<Str> leader = NewLeaderName(Content()))
        title = Fill(config.Title, *leader);
      break;
    case 52:
      title = mail.title;
      break;
    default:
      break;
  }
  // mailTitle is set last, so an exception on the way leaves it null and the next call rebuilds
  // the row.
  auto row = std::make_shared<MailTitleData>();
  row->Title = title;
  row->Desc = name;
  row->Time = Str(TimeHelper::GetNowDateTime(mail.receiveTime));
  mailTitle = std::move(row);
  return mailTitle;
}
