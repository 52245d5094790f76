// Reads arbitrary bytes the ways the chat and mail client reads texts from
// other clients, the server and the device: the game profile, the stored
// text of a mail and its contact and reward texts, the recent-contacts
// record from the preference store, and a mail's content and title as the
// mail screens build them. None may crash; the mail decoders may throw
// only their format errors and the contact record refuses instead; what
// reads must write back and read again alike.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "base/lang/exceptions.h"
#include "base/lang/str.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/player_mail_record.h"
#include "config/config_tools.h"
#include "fuzz/fuzz_support.h"
#include "im/core/im_game_user_info.h"

namespace {

void MailFuzzProfile(const CommonLang::Str& text) {
  if (const auto profile = IMGameUserInfo::Create(text)) {
    const CommonLang::Str written = profile->EncodeGameUserInfo();
    const auto read = IMGameUserInfo::Create(written);
    if (read == nullptr || read->EncodeGameUserInfo() != written)
      tolvane_fuzz::Fail("game profile", "a written profile reads back otherwise");
  }
}

void MailFuzzStoredText(const CommonLang::Str& text) {
  ClientMail mail;
  try {
    mail.decode(text);
  } catch (const CommonLang::FormatException&) {
    return;
  }
  const CommonLang::Str written = mail.Encode();
  ClientMail again;
  try {
    again.decode(written);
  } catch (const CommonLang::FormatException&) {
    tolvane_fuzz::Fail("stored mail", "a written mail cannot be read back");
  }
  if (again.Encode() != written)
    tolvane_fuzz::Fail("stored mail", "a written mail reads back otherwise");
}

void MailFuzzNestedTexts(const CommonLang::Str& text) {
  try {
    ContactPerson contact;
    contact.decodeByMail(text);
    ContactPerson again;
    again.decodeByMail(contact.encodeToMail());
    if (again.encodeToMail() != contact.encodeToMail())
      tolvane_fuzz::Fail("mail contact", "a written contact reads back otherwise");
  } catch (const CommonLang::FormatException&) {
  }
  try {
    MailAward award;
    award.decode(text);
  } catch (const CommonLang::FormatException&) {
  }
}

void MailFuzzContactRecord(const CommonLang::Str& text) {
  PlayerMailRecord record(text);
  if (!record.decode(text)) return;
  const CommonLang::Str written = record.encode();
  PlayerMailRecord again;
  if (!again.decode(written) || again.encode() != written)
    tolvane_fuzz::Fail("contact record", "a written record reads back otherwise");
  if (record.contactList->Count() > PlayerMailRecord::kMaxContacts)
    tolvane_fuzz::Fail("contact record", "more contacts than the bound");
}

// The content and title of a mail whose server texts are the input, for
// the types that read them: gift and depot ids, the leader-change content.
void MailFuzzTitles(const CommonLang::Str& text) {
  for (const int32_t type : {1, 21, 22, 51}) {
    auto mail = std::make_shared<ClientMail>();
    mail->mailType = static_cast<MailTypeEnum>(type);
    mail->title = text;
    mail->personNameList = text;
    mail->from->unionName = text;
    std::static_pointer_cast<MailTextBody>(mail->mailBody)->content = text;
    MailData data(mail);
    (void)data.Content();
    (void)data.Title();
  }
}

void MailFuzzInstallHooks() {
  static const bool installed = [] {
    ConfigTools::SetMailConfigParam = [](int32_t, const CommonLang::Ref<MailConfigParam>& row) {
      row->Addresser = "{0} {1}";
      row->Title = "<{0}>";
    };
    ConfigTools::GetGiftPackType = [](int32_t id) { return id & 3; };
    ConfigTools::GetDepotName = [](int32_t) { return CommonLang::Str("depot"); };
    return true;
  }();
  (void)installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MailFuzzInstallHooks();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CommonLang::Str text{std::string(bytes)};
  MailFuzzProfile(text);
  MailFuzzStoredText(text);
  MailFuzzNestedTexts(text);
  MailFuzzContactRecord(text);
  MailFuzzTitles(text);
  return 0;
}
