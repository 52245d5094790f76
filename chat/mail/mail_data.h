#pragma once

// MailData: one filed mail as the mail screens show it, with its title
// line, content and config row cached on first use. Also the small records
// the mail screens and the script layer share: MailTitleData,
// MailConfigParam (the config row the script-installed
// ConfigTools::SetMailConfigParam fills), WorkerCulltivateAwardData and
// MailSoldiersDetailData.
//
// Main thread only; the ConfigTools mail hooks must be installed before a
// title or config row is asked for.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "chat/mail/client_mail.h"
#include "im/core/im_json.h"

// A mail config row as the script layer fills it.
class MailConfigParam : public CommonLang::Object {
 public:
  CommonLang::Str Addresser;    // sender line; {0} and {1} for player mails
  CommonLang::Str Title;        // the title, or a format with {0}
  CommonLang::Str MailContent;  // the body format with {0}
  CommonLang::Ref<CommonLang::List<int32_t>> Function =
      std::make_shared<CommonLang::List<int32_t>>();
  int32_t IsNeedSure = 0;
  int32_t InitiativeGet = 0;
  int32_t GotDeleteMail = 0;  // 1: a read mail of this config is no longer shown
  int32_t ExpirationTime = 0;
  int32_t MailBigTag = 0;
  int32_t MailType = 0;
};

// The row of a mail list: title, sender line and receive time
// ("yyyy/MM/dd HH:mm:ss", local time).
class MailTitleData : public CommonLang::Object {
 public:
  CommonLang::Str Title;
  CommonLang::Str Desc;
  CommonLang::Str Time;
};

// A worker-mood reward announced by a mail.
class WorkerCulltivateAwardData : public CommonLang::Object {
 public:
  int32_t quality = 0;
  int32_t hungry = 0;
  int32_t loyalty = 0;
  int32_t social = 0;
};

// Created and read by the script layer alone.
class MailSoldiersDetailData : public CommonLang::Object {
 public:
  IMJsonValue playerInfos;
  bool selected = false;
};

class MailData : public CommonLang::Object {
 public:
  CommonLang::Ref<ClientMail> Mail;

  MailData() = default;
  explicit MailData(CommonLang::Ref<ClientMail> mail) : Mail(std::move(mail)) {}

  // The mail's config row: on first use a new row filled by
  // ConfigTools::SetMailConfigParam(mailConfigID, row), then cached.
  const CommonLang::Ref<MailConfigParam>& ConfigParam();
  // The title row, built on first use by mail type. Null for a gift mail
  // (types 21, 41) with an empty title; the next call tries again.
  const CommonLang::Ref<MailTitleData>& Title();
  // The "Content" of the body's text; cached once non-empty.
  const CommonLang::Str& Content();

  // Cached on first use; readable by the script layer.
  CommonLang::Ref<MailTitleData> mailTitle;
  CommonLang::Str content;
  CommonLang::Ref<MailConfigParam> configParam;
  CommonLang::Str name;
  CommonLang::Str title;
  CommonLang::Str unionName;
};
