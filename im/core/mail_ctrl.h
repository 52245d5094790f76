#pragma once

// MailCtrl: the facade's way to the chat store's mail table. Each
// operation is one call of the store; its failures go to the caller, and
// each opens the store first when it is closed.
//
// Threading: main thread.

#include <cstdint>

#include "base/lang/object.h"
#include "im/store/data_base.h"

class MailEntity;

class MailCtrl {
 public:
  // Does nothing for a null mail.
  static void appendNewMail(const CommonLang::Ref<MailEntity>& mail);
  // Inserts, or replaces the row with the mail's id.
  static void updateMail(const CommonLang::Ref<MailEntity>& mail);
  static void appendMails(const DBEntityList<MailEntity>& mails);
  static CommonLang::Ref<MailEntity> getMail(int64_t mailId);
  static void deleteMail(int64_t mailId);
  static void deleteMails(const DBIdList& mailIds);
  static DBEntityList<MailEntity> getAllMails();
  static DBEntityList<MailEntity> getMails(int32_t offset, int32_t count);
  static DBEntityList<MailEntity> getUnreadMails(int32_t offset, int32_t count);
  static DBEntityList<MailEntity> getReadedMails(int32_t offset, int32_t count);
  static DBEntityList<MailEntity> getMailsByFlag(int32_t flag, int32_t offset, int32_t count);
};
