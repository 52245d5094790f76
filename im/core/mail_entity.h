#pragma once

// MailEntity: one stored mail, a row of the chat store's mail table. A
// plain record; the facade and the table reader fill it field by field.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"

class MailEntity : public CommonLang::Object {
 public:
  static constexpr int32_t STATUS_UNREAD = 0;
  static constexpr int32_t STATUS_READED = 1;
  static constexpr int32_t FLAG_NORMAL = 0;
  static constexpr int32_t FLAG_SPECIAL = 1;

  int64_t mailID = 0;
  int64_t receiveTime = 0;  // Unix milliseconds
  int32_t status = STATUS_UNREAD;
  CommonLang::Str content;  // the mail's own JSON text
  int32_t flag = FLAG_NORMAL;
  CommonLang::Str awards;  // neither filled nor stored

  void Readed() noexcept { status = STATUS_READED; }
  void UnReaded() noexcept { status = STATUS_UNREAD; }
};
