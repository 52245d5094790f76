#pragma once

// DBMail: the player's mails, table "DBMail", keyed by mail id and listed
// newest first. Unlike the other tables, its list reads answer an empty
// list when nothing matched. Every failure goes to the caller.
//
// Threading: as DataBase (every call under the store lock).

#include <cstdint>
#include <string_view>

#include "base/lang/object.h"
#include "im/store/data_base.h"

class MailEntity;

class DBMail : public DataBase {
 public:
  static constexpr std::string_view TABLE_NAME = "DBMail";

  static constexpr std::string_view FIELD_ID = "MailId";
  static constexpr std::string_view FIELD_TIME = "Time";
  static constexpr std::string_view FIELD_STATUS = "Status";
  static constexpr std::string_view FIELD_FLAG = "Flag";
  static constexpr std::string_view FIELD_CONTENT = "Content";

  static constexpr std::string_view TYPE_ID = "Integer";
  static constexpr std::string_view TYPE_TIME = "Integer";
  static constexpr std::string_view TYPE_STATUS = "Integer";
  static constexpr std::string_view TYPE_FLAG = "Integer";
  static constexpr std::string_view TYPE_CONTENT = "Text";

  static constexpr std::string_view CREATE_TB =
      "CREATE TABLE IF NOT EXISTS DBMail(MailId Integer primary key,Time Integer ,Status Integer ,"
      "Flag Integer ,Content Text)";
  static constexpr std::string_view SAVE_OR_UPDATE =
      "INSERT OR REPLACE INTO DBMail VALUES(@MailId,@Time,@Status,@Flag,@Content)";

  using DataBase::DataBase;

  // Each operation throws DBException on a failure (a batch rolls back
  // first).
  void saveOrUpdate(const MailEntity& mail);
  void saveOrUpdate(const DBEntityList<MailEntity>& mails);

  // Paging: skip `offset` rows, then at most `count` rows, or every
  // remaining row when `count` is below 1.
  DBEntityList<MailEntity> getAllMails();
  DBEntityList<MailEntity> getMails(int32_t offset, int32_t count);
  DBEntityList<MailEntity> getUnreadMails(int32_t offset, int32_t count);
  DBEntityList<MailEntity> getReadedMails(int32_t offset, int32_t count);
  // Rows whose flag, and-ed with `flag`, gives exactly 1.
  DBEntityList<MailEntity> getMailsByFlag(int32_t flag, int32_t offset, int32_t count);

  CommonLang::Ref<MailEntity> GetMail(int64_t mailId);
  void Delete(int64_t mailId);
  // Deletes the ids in list order in one transaction.
  void Delete(const DBIdList& mailIds);

  static CommonLang::Ref<MailEntity> createMailEntity(const DBReader& reader);
};
