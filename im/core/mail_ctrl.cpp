/*
 * Hands each mail operation to the chat store and returns what the store gives back. It keeps no
 * mails of its own, so each read asks the store again and there is no cached copy to update after
 * a write or a delete.
 */
#include "im/core/mail_ctrl.h"

#include "im/core/mail_entity.h"
#include "im/store/db_manager.h"

using CommonLang::Ref;

void MailCtrl::appendNewMail(const Ref<MailEntity>& mail) {
  // Only this operation checks its argument; the others pass theirs on as given.
  if (!mail) return;
  // The same store call as in updateMail, so a mail whose id is already stored replaces that row
  // instead of adding a second one.
  DBManager::GetInstance()->saveMail(mail);
}

void MailCtrl::updateMail(const Ref<MailEntity>& mail) { DBManager::GetInstance()->saveMail(mail); }

// Goes to the store as one call for the whole list, not as one saveMail for each mail.
void MailCtrl::appendMails(const DBEntityList<MailEntity>& mails) { DBManager::GetInstance()->saveMails(mails); }

Ref<MailEntity> MailCtrl::getMail(int64_t mailId) { return DBManager::GetInstance()->getMail(mailId); }

void MailCtrl::deleteMail(int64_t mailId) { DBManager::GetInstance()->deleteMail(mailId); }

void MailCtrl::deleteMails(const DBIdList& mailIds) { DBManager::GetInstance()->deleteMails(mailIds); }

DBEntityList<MailEntity> MailCtrl::getAllMails() { return DBManager::GetInstance()->getAllMails(); }

// `offset` and `count` go on unchanged here and in the filtered reads below, so any limit on them
// is up to the store.
DBEntityList<MailEntity> MailCtrl::getMails(int32_t offset, int32_t count) {
  return DBManager::GetInstance()->getMails(offset, count);
}

DBEntityList<MailEntity> MailCtrl::getUnreadMails(int32_t offset, int32_t count) {
  return DBManager::GetInstance()->getUnreadMails(offset, count);
}

DBEntityList<MailEntity> MailCtrl::getReadedMails(int32_t offset, int32_t count) {
  return DBManager::GetInstance()->getReadedMails(offset, count);
}

DBEntityList<MailEntity> MailCtrl::getMailsByFlag(int32_t flag, int32_t offset, int32_t count) {
  return DBManager::GetInstance()->getMailsByFlag(flag, offset, count);
}
