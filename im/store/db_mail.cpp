/*
 * Keeps mails in their table and pages through them by status or flag, newest first. Saves bind a
 * mail with MailRowParams and run one INSERT OR REPLACE, or a batch of them; list reads add paging
 * with MailPageParams, and ReadMails turns the rows into entities. Nothing is caught here, so one
 * row that fails to build ends the whole read, unlike the message table, which skips it.
 */
#include "im/store/db_mail.h"

#include <string>

#include "im/core/mail_entity.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

// The names must match the placeholders of SAVE_OR_UPDATE, whose value order is in turn the column
// order that createMailEntity reads by position.
DBParams MailRowParams(const MailEntity& m) {
  return {
      {"@MailId", m.mailID},
      {"@Time", m.receiveTime},
      {"@Status", int64_t{m.status}},
      {"@Flag", int64_t{m.flag}},
      {"@Content", m.content.str()},
  };
}

// Mail reads answer an empty list, never null.
DBEntityList<MailEntity> ReadMails(DBReader reader) {
  // Made before the first row is read, so callers can use the result without a null check.
  auto result = CommonLang::New<CommonLang::List<Ref<MailEntity>>>();
  while (reader.Read()) result->Add(DBMail::createMailEntity(reader));
  return result;
}

// Takes the caller's filter parameters by value and appends the paging pair, so each read passes
// only what is its own: nothing for getMails, @Status for the read and unread lists.
DBParams MailPageParams(DBParams params, int32_t offset, int32_t count) {
  // SQLite treats a negative LIMIT as no limit, so 0 and -5 both become -1 and return every row
  // after the offset, while 20 stays 20.
  params.emplace_back("@count", int64_t{count < 1 ? -1 : count});
  params.emplace_back("@offset", int64_t{offset});
  return params;
}

// MailId is an integer primary key, which SQLite uses as the rowid. Mails with the same time are
// therefore listed by descending id, and saving one again does not move it among them.
constexpr std::string_view kMailSelectAll = "SELECT * FROM DBMail ORDER BY Time DESC, rowid DESC";
constexpr std::string_view kMailSelectPage =
    "SELECT * FROM DBMail ORDER BY Time DESC, rowid DESC LIMIT @count OFFSET @offset";
constexpr std::string_view kMailSelectStatusPage =
    "SELECT * FROM DBMail WHERE Status=@Status ORDER BY Time DESC, rowid DESC LIMIT @count OFFSET @offset";
constexpr std::string_view kMailSelectFlagPage =
    "SELECT * FROM DBMail WHERE (Flag & @Flag)=1 ORDER BY Time DESC, rowid DESC LIMIT @count OFFSET @offset";
constexpr std::string_view kMailSelectById = "SELECT * FROM DBMail WHERE MailId=@MailId";
constexpr std::string_view kMailDeleteById = "DELETE FROM DBMail WHERE MailId=@MailId";

}  // namespace

Ref<MailEntity> DBMail::createMailEntity(const DBReader& reader) {
  auto mail = CommonLang::New<MailEntity>();
  mail->mailID = reader.GetInt64(0);
  mail->receiveTime = reader.GetInt64(1);
  mail->status = reader.GetInt32(2);
  mail->flag = reader.GetInt32(3);
  mail->content = Str(reader.GetString(4));
  return mail;
}

void DBMail::saveOrUpdate(const MailEntity& mail) { ExecuteRecordCommand(SAVE_OR_UPDATE, MailRowParams(mail)); }

void DBMail::saveOrUpdate(const DBEntityList<MailEntity>& mails) {
  // A null or empty list is a normal no-op, and no batch is started for it.
  if (mails == nullptr || mails->Count() == 0) return;
  ExecuteBatch(SAVE_OR_UPDATE, static_cast<size_t>(mails->Count()),
               [&](size_t i) { return MailRowParams(*(*mails)[static_cast<int32_t>(i)]); });
}

DBEntityList<MailEntity> DBMail::getAllMails() { return ReadMails(ExecuteQueryCommand(kMailSelectAll)); }

DBEntityList<MailEntity> DBMail::getMails(int32_t offset, int32_t count) {
  return ReadMails(ExecuteQueryCommand(kMailSelectPage, MailPageParams({}, offset, count)));
}

// Status 0 selects the unread mails and 1 the read ones; a mail with any other status appears in
// neither list.
DBEntityList<MailEntity> DBMail::getUnreadMails(int32_t offset, int32_t count) {
  return ReadMails(ExecuteQueryCommand(kMailSelectStatusPage, MailPageParams({{"@Status", int64_t{0}}}, offset, count)));
}

DBEntityList<MailEntity> DBMail::getReadedMails(int32_t offset, int32_t count) {
  return ReadMails(ExecuteQueryCommand(kMailSelectStatusPage, MailPageParams({{"@Status", int64_t{1}}}, offset, count)));
}

DBEntityList<MailEntity> DBMail::getMailsByFlag(int32_t flag, int32_t offset, int32_t count) {
  return ReadMails(ExecuteQueryCommand(kMailSelectFlagPage, MailPageParams({{"@Flag", int64_t{flag}}}, offset, count)));
}

Ref<MailEntity> DBMail::GetMail(int64_t mailId) {
  DBReader reader = ExecuteQueryCommand(kMailSelectById, {{"@MailId", mailId}});
  // The reader has to step onto a row before its columns can be read. One step is enough because
  // the id is unique, and null means no such mail, not a failure.
  if (!reader.Read()) return nullptr;
  return createMailEntity(reader);
}

void DBMail::Delete(int64_t mailId) { ExecuteRecordCommand(kMailDeleteById, {{"@MailId", mailId}}); }

// An id without a row matches nothing and does not stop the batch, so repeated ids in the list do
// no harm.
void DBMail::Delete(const DBIdList& mailIds) {
  if (mailIds == nullptr || mailIds->Count() == 0) return;
  ExecuteBatch(kMailDeleteById, static_cast<size_t>(mailIds->Count()), [&](size_t i) {
    return DBParams{{"@MailId", (*mailIds)[static_cast<int32_t>(i)]}};
  });
}
