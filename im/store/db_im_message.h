#pragma once

// DBIMMessage: the message table "DBMessage", one row per message id
// across all sessions. Columns are read by position, so their order is
// part of the file format. Time ties are broken by rowid, so the
// ascending and descending reads are mirror images.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "im/store/data_base.h"

class Message;

class DBIMMessage : public DataBase {
 public:
  static constexpr std::string_view TABLE_NAME = "DBMessage";

  static constexpr std::string_view FIELD_MESSAGE_ID = "_MessageID";
  static constexpr std::string_view FIELD_SESSION_ID = "_SessionID";
  static constexpr std::string_view FIELD_FROM = "_From";
  static constexpr std::string_view FIELD_TIME = "_Time";
  static constexpr std::string_view FIELD_TYPE = "_Type";
  static constexpr std::string_view FIELD_CONTENT = "_Content";
  static constexpr std::string_view FIELD_STATUS = "_Status";
  static constexpr std::string_view FIELD_AIT_LIST = "_AitList";
  static constexpr std::string_view FIELD_FLAG = "_Flag";
  static constexpr std::string_view FIELD_FLAG_MSG_ID = "_FlagMsgId";
  static constexpr std::string_view FIELD_THUMBS_UP_USERS = "_ThumbsUpUsers";
  static constexpr std::string_view FIELD_OPERATOR_UID = "_OperatorUID";
  static constexpr std::string_view FIELD_TARGET_UID = "_TargetUID";
  static constexpr std::string_view FIELD_SYSTEM_WORD_TYPE = "_SystemWordType";

  static constexpr std::string_view TYPE_MESSAGE_ID = "Text";
  static constexpr std::string_view TYPE_SESSION_ID = "Text";
  static constexpr std::string_view TYPE_FROM = "Integer";
  static constexpr std::string_view TYPE_TIME = "Integer";
  static constexpr std::string_view TYPE_TYPE = "Integer";
  static constexpr std::string_view TYPE_CONTENT = "Text";
  static constexpr std::string_view TYPE_STATUS = "Integer";
  static constexpr std::string_view TYPE_AIT_LIST = "Text";
  static constexpr std::string_view TYPE_FLAG = "Integer";
  static constexpr std::string_view TYPE_FLAG_MSG_ID = "Text";
  static constexpr std::string_view TYPE_THUMBS_UP_USERS = "Text";
  static constexpr std::string_view TYPE_OPERATOR_UID = "Integer";
  static constexpr std::string_view TYPE_TARGET_UID = "Integer";
  static constexpr std::string_view TYPE_SYSTEM_WORD_TYPE = "Integer";

  static constexpr std::string_view CREATE_TABLE =
      "CREATE TABLE IF NOT EXISTS DBMessage(_MessageID Text primary key,_SessionID Text,"
      "_From Integer,_Time Integer,_Type Integer,_Content Text,_Status Integer,_AitList Text,"
      "_Flag Integer,_FlagMsgId Text,_ThumbsUpUsers Text,_OperatorUID Integer,"
      "_TargetUID Integer,_SystemWordType Integer)";
  // Serves the per-session time reads; made after the five tables.
  static constexpr std::string_view CREATE_INDEX =
      "CREATE INDEX IF NOT EXISTS DBMessage_SessionID_Time ON DBMessage(_SessionID,_Time)";
  static constexpr std::string_view INSERT_OR_REPLACE =
      "INSERT OR REPLACE INTO DBMessage VALUES(@_MessageID,@_SessionID,@_From,@_Time,@_Type,"
      "@_Content,@_Status,@_AitList,@_Flag,@_FlagMsgId,@_ThumbsUpUsers,@_OperatorUID,"
      "@_TargetUID,@_SystemWordType)";

  explicit DBIMMessage(DBManager& owner) : DataBase(owner) {}

  // Returns true iff a row with the message's id was stored before.
  // Failures are logged; then answers what the look-up found, else false.
  bool SaveOrUpdate(const CommonLang::Ref<Message>& message);
  // Stores the message, replacing the row of its id, without asking
  // whether one was there (a new id, such as a time divider's). Failures
  // are logged.
  void Save(const CommonLang::Ref<Message>& message);
  // Stores every message as one batch; returns the rows written, 0 when
  // the batch failed (rolled back, logged).
  int32_t SaveOrUpdate(const DBEntityList<Message>& messages);
  // Failures are logged.
  void DeleteMessage(const CommonLang::Str& messageId);
  void DeleteChannelAllMessages(const CommonLang::Str& sessionId);
  void DeleteAllMessages();

  // The reads answer null when no row matched; a row whose id lists cannot
  // be read is logged and skipped; a failed statement is logged and answers
  // what was read before it. A count below 0 means no limit.
  DBEntityList<Message> GetChannelAllMessages(const CommonLang::Str& sessionId);
  DBEntityList<Message> GetChannelMessages(const CommonLang::Str& sessionId, int32_t offset,
                                           int32_t count);
  CommonLang::Ref<Message> GetMessage(const CommonLang::Str& messageId);
  // Rows at or after `time`, newest first.
  DBEntityList<Message> GetMessageListAfterTime(const CommonLang::Str& sessionId, int32_t offset,
                                                int64_t time, int32_t count);
  // Rows at or before `time`, newest first.
  DBEntityList<Message> GetMessageListBeforeTime(const CommonLang::Str& sessionId, int32_t offset,
                                                 int64_t time, int32_t count);

  // Builds a message from the reader's current row.
  // Throws DBException for a list column that is not an array of numbers.
  static CommonLang::Ref<Message> CreateByDB(const DBReader& reader);
  // The message's description for the failure log.
  static std::string ToMessageString(const Message& message);

  // Reads an id-list column: null for "", else the array's numbers in
  // order, duplicates kept. Stricter than the record's own reader: a row
  // that does not hold an array of numbers fails its read.
  // Throws DBException for text that is not an array of numbers.
  static CommonLang::Ref<CommonLang::List<int64_t>> DecodeIdList(std::string_view text);

 private:
  DBParams RowParams(const Message& message) const;
  DBEntityList<Message> ReadList(std::string_view sql, const DBParams& params, bool toFront);
};
