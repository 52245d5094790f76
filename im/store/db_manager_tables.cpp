// DBManager's session, user, mail and application operations: each holds
// the store lock and forwards to its table; a table that is absent (store
// closed) fails with the not-open error, except the session look-up,
// which answers null, and the mail operations, which open the store first.

#include <utility>

#include "im/core/application_entity.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_user_entity.h"
#include "im/core/mail_entity.h"
#include "im/store/db_application.h"
#include "im/store/db_im_channel.h"
#include "im/store/db_mail.h"
#include "im/store/db_manager.h"
#include "im/store/db_user.h"

using CommonLang::Ref;
using CommonLang::Str;

// ---- sessions

bool DBManager::SaveIMSession(const Ref<IMChannelEntity>& session) {
  // The guard is a named local, so the lock lasts until the function returns. An unnamed temporary
  // would release it at the end of this statement.
  auto lock = Lock();
  DBIMChannel& table = Require(dBIMSession);
  // The open check comes before the null check, so on a closed store even a null session throws.
  // On an open store a null session answers false and writes nothing.
  if (session == nullptr) return false;
  return table.SaveOrUpdate(*session);
}

void DBManager::ReplaceIMSession(const Ref<IMChannelEntity>& session) {
  auto lock = Lock();
  DBIMChannel& table = Require(dBIMSession);
  // A null session is ignored, but only after the open check above has passed.
  if (session != nullptr) table.Replace(*session);
}

void DBManager::SaveIMSession(const DBEntityList<IMChannelEntity>& sessions) {
  auto lock = Lock();
  // One lock spans the whole list, so no other thread's store operation runs between two of its
  // sessions.
  Require(dBIMSession).SaveOrUpdate(sessions);
}

void DBManager::RemoveIMSession(const Str& sessionId) {
  auto lock = Lock();
  Require(dBIMSession).DeleteChannel(sessionId);
}

void DBManager::RemoveAllSession() {
  auto lock = Lock();
  Require(dBIMSession).DeleteAllChannel();
}

Ref<IMChannelEntity> DBManager::GetChannelEntity(const Str& sessionId) {
  auto lock = Lock();
  // Null here can mean a closed store, so a caller cannot take it as proof that the session was
  // never stored.
  if (!dBIMSession) return nullptr;
  return dBIMSession->GetIMChannel(sessionId);
}

// Reads every session, keeps those the logged-in user may see and deletes the rest, so a call to
// this getter can write to the store. A session is kept when its channelType is 1 or its members
// contain the user. With user 7, a type 2 session of members 7 and 9 stays, while one of members 8
// and 9 goes.
DBEntityList<IMChannelEntity> DBManager::GetAllChannelEntitys() {
  auto lock = Lock();
  DBEntityList<IMChannelEntity> all = Require(dBIMSession).GetAllChannels();
  // Without a getter the id is 0, and a session of another type than 1 is then kept only if its
  // members contain 0.
  const int64_t self = mLoginUserIdGetter ? mLoginUserIdGetter() : 0;
  DBEntityList<IMChannelEntity> kept;
  if (all != nullptr) {
    for (const Ref<IMChannelEntity>& session : *all) {
      // The type is tested first, so the members of a type 1 session are not looked at.
      if (session->channelType == 1 || session->members->Contains(self)) {
        // The list is made at the first kept session, so the answer is null, not an empty list,
        // when none is kept.
        if (kept == nullptr) kept = CommonLang::New<CommonLang::List<Ref<IMChannelEntity>>>();
        kept->Add(session);
      } else if (mDeleteSessionHandler) {
        // The handler runs on this thread with the store lock held. It may call back into the
        // manager because the lock is re-entrant, but it must not wait for another thread that
        // needs the lock. The loop walks a list already read, so deleting rows does not disturb
        // it.
        mDeleteSessionHandler(session->channelId);
      } else {
        // No facade yet: drop what the store holds of the session.
        dBIMSession->DeleteChannel(session->channelId);
        // This takes the store lock a second time on the same thread, which a plain mutex would
        // not allow.
        DeleteChannelAllMessages(session->channelId);
      }
    }
  }
  // The count covers the kept sessions as of this call. The save and remove operations here do not
  // change it.
  sessionCount = kept == nullptr ? 0 : kept->Count();
  return kept;
}

void DBManager::SetDeleteSessionHandler(DeleteSessionHandler handler) {
  auto lock = Lock();
  // The handler is called later, from GetAllChannelEntitys. An empty one makes that method delete
  // the session and its messages itself.
  mDeleteSessionHandler = std::move(handler);
}

void DBManager::SetLoginUserIdGetter(LoginUserIdGetter getter) {
  auto lock = Lock();
  // The getter is asked afresh at each session listing, so a change of user shows at the next one.
  // It too is called under the store lock.
  mLoginUserIdGetter = std::move(getter);
}

// ---- users

void DBManager::SaveUser(const Ref<IMUserEntity>& user) {
  auto lock = Lock();
  DBUser& table = Require(dBUser);
  // The table logs a CommonLang::Exception from this write and does not pass it on, so a normal
  // return does not prove that the user was stored.
  if (user != nullptr) table.SaveOrUpdate(*user);
}

void DBManager::SaveUsers(const DBEntityList<IMUserEntity>& users) {
  auto lock = Lock();
  // Unlike the single save, the table's batch save catches nothing, so a failed write reaches the
  // caller.
  Require(dBUser).SaveOrUpdate(users);
}

void DBManager::removeUser(int64_t userId) {
  auto lock = Lock();
  Require(dBUser).Delete(userId);
}

Ref<IMUserEntity> DBManager::GetUserEntity(int64_t userId) {
  auto lock = Lock();
  // Null when no row has this id; a closed store throws instead.
  return Require(dBUser).getUserEntity(userId);
}

Ref<IMUserEntity> DBManager::GetUserEntityByGameUserId(int64_t gameUserId) {
  auto lock = Lock();
  // When several users share the game id, the one with the highest chat user id is answered.
  return Require(dBUser).GetUserEntityByGameUserID(gameUserId);
}

DBEntityList<IMUserEntity> DBManager::getUsers(const DBIdList& userIds) {
  auto lock = Lock();
  return Require(dBUser).getUsers(userIds);
}

DBEntityList<IMUserEntity> DBManager::GetFriends() {
  auto lock = Lock();
  // A user who is also marked black is left out of this list and appears only in getBlacks.
  return Require(dBUser).GetAllFriends();
}

DBEntityList<IMUserEntity> DBManager::getBlacks() {
  auto lock = Lock();
  return Require(dBUser).getAllBlacks();
}

DBEntityList<IMUserEntity> DBManager::getAllUsers() {
  auto lock = Lock();
  return Require(dBUser).getAllUsers();
}

// ---- mails

namespace {

// The mail table after the on-demand open; the not-open error when the
// store cannot be opened (no chat user folder yet, or a failed open).
template <class Manager>
::DBMail& MailTableOf(Manager& manager, bool opened) {
  // Both tests are needed: `opened` is false when there is no user folder, while a failed open
  // shows only as a missing table. The caller must hold the store lock for as long as it uses the
  // returned reference, because closing the store drops the table object.
  if (!opened || manager.MailTable() == nullptr) throw DBException(std::string(DB_NOT_OPEN_TEXT));
  return *manager.MailTable();
}

}  // namespace

void DBManager::saveMail(const Ref<MailEntity>& mail) {
  auto lock = Lock();
  ::DBMail& table = MailTableOf(*this, EnsureMailStore());
  // The store has been opened by now even for a null mail, which is then ignored.
  if (mail != nullptr) table.saveOrUpdate(*mail);
}

void DBManager::saveMails(const DBEntityList<MailEntity>& mails) {
  auto lock = Lock();
  // EnsureMailStore is an argument, so it finishes before MailTableOf looks up the table. It runs
  // under the lock, so two threads cannot both find the table missing and open the store.
  MailTableOf(*this, EnsureMailStore()).saveOrUpdate(mails);
}

DBEntityList<MailEntity> DBManager::getAllMails() {
  auto lock = Lock();
  return MailTableOf(*this, EnsureMailStore()).getAllMails();
}

DBEntityList<MailEntity> DBManager::getMails(int32_t offset, int32_t count) {
  auto lock = Lock();
  return MailTableOf(*this, EnsureMailStore()).getMails(offset, count);
}

Ref<MailEntity> DBManager::getMail(int64_t mailId) {
  auto lock = Lock();
  return MailTableOf(*this, EnsureMailStore()).GetMail(mailId);
}

DBEntityList<MailEntity> DBManager::getUnreadMails(int32_t offset, int32_t count) {
  auto lock = Lock();
  return MailTableOf(*this, EnsureMailStore()).getUnreadMails(offset, count);
}

DBEntityList<MailEntity> DBManager::getReadedMails(int32_t offset, int32_t count) {
  auto lock = Lock();
  return MailTableOf(*this, EnsureMailStore()).getReadedMails(offset, count);
}

DBEntityList<MailEntity> DBManager::getMailsByFlag(int32_t flag, int32_t offset, int32_t count) {
  auto lock = Lock();
  return MailTableOf(*this, EnsureMailStore()).getMailsByFlag(flag, offset, count);
}

void DBManager::deleteMail(int64_t mailId) {
  auto lock = Lock();
  MailTableOf(*this, EnsureMailStore()).Delete(mailId);
}

void DBManager::deleteMails(const DBIdList& mailIds) {
  auto lock = Lock();
  MailTableOf(*this, EnsureMailStore()).Delete(mailIds);
}

// ---- applications

DBEntityList<ApplicationEntity> DBManager::getApplications(int32_t type) {
  auto lock = Lock();
  return Require(dBApplication).getApplications(type);
}

DBEntityList<ApplicationEntity> DBManager::GetApplications(int32_t type, int32_t operate) {
  auto lock = Lock();
  return Require(dBApplication).getApplications(type, operate);
}

void DBManager::appendApplication(const Ref<ApplicationEntity>& application) {
  auto lock = Lock();
  DBApplication& table = Require(dBApplication);
  // As with sessions and users, a closed store throws before a null application is ignored.
  if (application != nullptr) table.SaveOrUpdate(*application);
}

void DBManager::UpdateApplication(const Ref<ApplicationEntity>& application) {
  // An update is the same save as an append, and nothing here checks that the application was
  // stored before. The lock is taken in appendApplication.
  appendApplication(application);
}

void DBManager::appendApplications(const DBEntityList<ApplicationEntity>& applications) {
  auto lock = Lock();
  Require(dBApplication).saveOrUpdate(applications);
}

void DBManager::deleteApplication(int64_t applicationId) {
  auto lock = Lock();
  Require(dBApplication).deleteApplication(applicationId);
}

void DBManager::deleteApplications(const DBIdList& applicationIds) {
  auto lock = Lock();
  Require(dBApplication).deleteMoreApplications(applicationIds);
}

Ref<ApplicationEntity> DBManager::getApplication(int64_t applicationId) {
  auto lock = Lock();
  return Require(dBApplication).GetApplication(applicationId);
}
