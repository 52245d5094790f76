/*
 * Writes chat messages as table rows and rebuilds Message objects from them, logging failures of
 * its saves, deletes and reads so that callers get a fallback value rather than an exception. Each
 * save turns a message into named parameters with RowParams and runs the same INSERT OR REPLACE,
 * alone or in a batch. Each read hands a SELECT to ReadList, which builds the rows through
 * CreateByDB and settles the order of the result. RowParams and CreateByDB are the two directions
 * of one mapping, so a column change has to reach both, along with the table and insert
 * statements. DBManager holds the store lock around its calls here.
 */
#include "im/store/db_im_message.h"

#include <exception>
#include <string>
#include <utility>

#include "game_utils/fun.h"
#include "im/core/im_json.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"

namespace {

// A cell as a failure may show it: a damaged one can be megabytes long.
std::string MessageCellShown(std::string_view text) {
  // The limit counts bytes: a 64-byte cell is shown whole, while one of 65 bytes gives its first
  // 64 followed by "... (65 bytes)".
  constexpr size_t kShown = 64;
  return text.size() <= kShown ? std::string(text)
                               : std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

// Null and an empty list are distinct results: "" gives null, "[]" gives a list with no items.
// "[5,5,7]" gives 5, 5, 7, while "{}" and "[1,\"2\"]" both throw, so a caller never gets part of a
// list.
CommonLang::Ref<CommonLang::List<int64_t>> DBIMMessage::DecodeIdList(std::string_view text) {
  if (text.empty()) return nullptr;
  IMJsonValue array;
  try {
    array = IMJson::Parse(text);
  } catch (const CommonLang::Exception& e) {
    // The parser's error is turned into a DBException because ReadList skips a single row only for
    // that type; another exception type would end the whole read.
    throw DBException("not a JSON array of numbers: " + MessageCellShown(text) + ": " + e.what());
  }
  if (!array.IsArray()) throw DBException("not a JSON array: " + MessageCellShown(text));
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  for (const IMJsonValue& item : array.Items()) {
    if (!item.IsInteger()) throw DBException("not a JSON array of numbers: " + MessageCellShown(text));
    ids->Add(item.AsInt64());
  }
  return ids;
}

namespace {

constexpr std::string_view SELECT_BY_ID = "SELECT * FROM DBMessage WHERE _MessageID=@_MessageID";
constexpr std::string_view DELETE_BY_ID = "DELETE FROM DBMessage WHERE _MessageID=@_MessageID";
constexpr std::string_view DELETE_BY_SESSION = "DELETE FROM DBMessage WHERE _SessionID=@_SessionID";
constexpr std::string_view DELETE_ALL = "DELETE FROM DBMessage";
// The rowid makes the order total when times are equal, so pages cut by LIMIT and OFFSET neither
// repeat nor miss a row while the table is unchanged.
constexpr std::string_view SELECT_SESSION =
    "SELECT * FROM DBMessage WHERE _SessionID=@_SessionID ORDER BY _Time DESC, rowid DESC";
constexpr std::string_view SELECT_SESSION_PAGE =
    "SELECT * FROM DBMessage WHERE _SessionID=@_SessionID ORDER BY _Time DESC, rowid DESC "
    "LIMIT @count OFFSET @offset";
// Walks upward from the given time, so the page holds the rows nearest to it rather than the
// newest of the session. The bound is inclusive: a row at exactly @_Time is part of the result.
constexpr std::string_view SELECT_AFTER_TIME =
    "SELECT * FROM DBMessage WHERE _SessionID=@_SessionID AND _Time>=@_Time "
    "ORDER BY _Time ASC, rowid ASC LIMIT @count OFFSET @offset";
constexpr std::string_view SELECT_BEFORE_TIME =
    "SELECT * FROM DBMessage WHERE _SessionID=@_SessionID AND _Time<=@_Time "
    "ORDER BY _Time DESC, rowid DESC LIMIT @count OFFSET @offset";

std::string Text(const CommonLang::Str& s) { return s.str(); }  // null → ""

// Only the library's own exceptions carry a stack trace; for other standard exceptions the log
// gets an empty one.
std::string StackOf(const std::exception& e) {
  if (const auto* c = dynamic_cast<const CommonLang::Exception*>(&e)) return c->StackTrace();
  return {};
}

}  // namespace

// The names have to match the placeholders in INSERT_OR_REPLACE. Null strings are stored as "",
// and the 32-bit fields are widened to the int64_t that integer parameters use. The two id lists
// become JSON text, which DecodeIdList reads back.
DBParams DBIMMessage::RowParams(const Message& m) const {
  return {
      {"@_MessageID", Text(m.messageId)},
      {"@_SessionID", Text(m.channelId)},
      {"@_From", m.fromUid},
      {"@_Time", m.messageTime},
      {"@_Type", int64_t{m.messageType}},
      {"@_Content", Text(m.content)},
      {"@_Status", int64_t{m.status}},
      {"@_AitList", m.toJsonAitList().str()},
      {"@_Flag", int64_t{m.flag}},
      {"@_FlagMsgId", Text(m.flagMsgId)},
      {"@_ThumbsUpUsers", m.toJsonThumbsUpList().str()},
      {"@_OperatorUID", m.operatorUid},
      {"@_TargetUID", m.targetUid},
      {"@_SystemWordType", int64_t{m.systemWordType}},
  };
}

bool DBIMMessage::SaveOrUpdate(const CommonLang::Ref<Message>& message) {
  if (!message) return false;
  // Held over both the look-up and the write, so no other holder of the lock can store or delete
  // this id between them. DBManager already owns the lock when it calls, so it must be one that
  // the same thread can take again.
  auto lock = Owner().Lock();
  bool storedBefore = false;
  try {
    {
      // The inner block ends the reader before the write starts, so the SELECT is no longer open
      // on the table when its row is replaced.
      DBReader reader = ExecuteQueryCommand(SELECT_BY_ID, {{"@_MessageID", Text(message->messageId)}});
      storedBefore = reader.Read();
    }
    // SQLite replaces by deleting the old row and inserting a new one. The new row gets a fresh
    // rowid, so a message saved again can move among messages with the same time.
    ExecuteRecordCommand(INSERT_OR_REPLACE, RowParams(*message));
  } catch (const std::exception& e) {
    Fun::OutputLog(2, ToMessageString(*message), std::string(e.what()));
  }
  return storedBefore;
}

void DBIMMessage::Save(const CommonLang::Ref<Message>& message) {
  if (!message) return;
  auto lock = Owner().Lock();
  try {
    ExecuteRecordCommand(INSERT_OR_REPLACE, RowParams(*message));
  } catch (const std::exception& e) {
    Fun::OutputLog(2, ToMessageString(*message), std::string(e.what()));
  }
}

int32_t DBIMMessage::SaveOrUpdate(const DBEntityList<Message>& messages) {
  if (!messages) return 0;
  try {
    return ExecuteBatch(INSERT_OR_REPLACE, static_cast<size_t>(messages->Count()),
                        [&](size_t i) {
                          const auto& m = (*messages)[static_cast<int32_t>(i)];
                          // Thrown from inside the batch, so one null entry makes the whole call
                          // fail and return 0 instead of storing the other messages.
                          if (!m) throw DBException("a null message in the batch");
                          return RowParams(*m);
                        });
  } catch (const std::exception& e) {
    Fun::LogErr(std::string(e.what()), StackOf(e));
    return 0;
  }
}

void DBIMMessage::DeleteMessage(const CommonLang::Str& messageId) {
  try {
    ExecuteRecordCommand(DELETE_BY_ID, {{"@_MessageID", Text(messageId)}});
  } catch (const std::exception& e) {
    Fun::LogErr(std::string(e.what()), StackOf(e));
  }
}

void DBIMMessage::DeleteChannelAllMessages(const CommonLang::Str& sessionId) {
  try {
    ExecuteRecordCommand(DELETE_BY_SESSION, {{"@_SessionID", Text(sessionId)}});
  } catch (const std::exception& e) {
    Fun::LogErr(std::string(e.what()), StackOf(e));
  }
}

void DBIMMessage::DeleteAllMessages() {
  try {
    ExecuteRecordCommand(DELETE_ALL);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string(e.what()), StackOf(e));
  }
}

// Shared by all reads. With toFront set, each row goes before the earlier ones, which reverses the
// statement's order; otherwise that order is kept. Errors outside the building of a row end the
// loop, and the rows gathered so far are still returned.
DBEntityList<Message> DBIMMessage::ReadList(std::string_view sql, const DBParams& params,
                                            bool toFront) {
  DBEntityList<Message> list;
  try {
    DBReader reader = ExecuteQueryCommand(sql, params);
    while (reader.Read()) {
      CommonLang::Ref<Message> message;
      try {
        message = CreateByDB(reader);
      } catch (const DBException& e) {
        // One damaged row must not hide the messages after it.
        Fun::LogErr("DBIMMessage skipped the unreadable message row '" + MessageCellShown(reader.GetString(0)) + "'",
                    e.Message());
        continue;
      }
      // Made only once a row has been built, so the result is also null when every matching row
      // was skipped.
      if (!list) list = CommonLang::New<CommonLang::List<CommonLang::Ref<Message>>>();
      if (toFront) {
        list->Insert(0, std::move(message));
      } else {
        list->Add(std::move(message));
      }
    }
  } catch (const std::exception& e) {
    Fun::LogErr(std::string(e.what()), std::string(e.what()));
  }
  return list;
}

DBEntityList<Message> DBIMMessage::GetChannelAllMessages(const CommonLang::Str& sessionId) {
  return ReadList(SELECT_SESSION, {{"@_SessionID", Text(sessionId)}}, false);
}

// The count goes to LIMIT unchanged: 0 gives no rows, and a negative count gives all rows after
// the offset.
DBEntityList<Message> DBIMMessage::GetChannelMessages(const CommonLang::Str& sessionId,
                                                      int32_t offset, int32_t count) {
  return ReadList(SELECT_SESSION_PAGE,
                  {{"@_SessionID", Text(sessionId)},
                   {"@count", int64_t{count}},
                   {"@offset", int64_t{offset}}},
                  false);
}

// The id is the primary key, so at most one row matches. Null can mean an unknown id, an
// unreadable row or a failed statement; only the log tells them apart.
CommonLang::Ref<Message> DBIMMessage::GetMessage(const CommonLang::Str& messageId) {
  auto list = ReadList(SELECT_BY_ID, {{"@_MessageID", Text(messageId)}}, false);
  if (!list || list->Count() == 0) return nullptr;
  return (*list)[list->Count() - 1];  // the last row read
}

// The offset counts from the oldest matching row, although the result is newest first. With rows
// at 10, 20, 30 and 40, time 20, offset 0 and count 2, the statement yields 20, 30 and the caller
// gets 30, 20; offset 2 then reaches 40.
DBEntityList<Message> DBIMMessage::GetMessageListAfterTime(const CommonLang::Str& sessionId,
                                                           int32_t offset, int64_t time,
                                                           int32_t count) {
  return ReadList(SELECT_AFTER_TIME,
                  {{"@_SessionID", Text(sessionId)},
                   {"@_Time", time},
                   {"@count", int64_t{count}},
                   {"@offset", int64_t{offset}}},
                  true);
}

// The statement already runs newest first, so no reversal is needed. With rows at 10, 20 and 30,
// time 30, offset 1 and count 2, the result is 20, 10.
DBEntityList<Message> DBIMMessage::GetMessageListBeforeTime(const CommonLang::Str& sessionId,
                                                            int32_t offset, int64_t time,
                                                            int32_t count) {
  return ReadList(SELECT_BEFORE_TIME,
                  {{"@_SessionID", Text(sessionId)},
                   {"@_Time", time},
                   {"@count", int64_t{count}},
                   {"@offset", int64_t{offset}}},
                  false);
}

// The SELECTs use *, so positions 0 to 13 are the column order of CREATE_TABLE; moving a column
// there would fill the wrong fields here. Either id list can throw, and then no message is
// returned.
CommonLang::Ref<Message> DBIMMessage::CreateByDB(const DBReader& reader) {
  auto m = CommonLang::New<Message>();
  m->messageId = reader.GetString(0);
  m->channelId = reader.GetString(1);
  m->fromUid = reader.GetInt64(2);
  m->messageTime = reader.GetInt64(3);
  m->messageType = reader.GetInt32(4);
  m->content = reader.GetString(5);
  m->status = reader.GetInt32(6);
  m->aitList = DecodeIdList(reader.GetString(7));
  m->flag = reader.GetInt32(8);
  m->flagMsgId = reader.GetString(9);
  m->thumbsUpUserList = DecodeIdList(reader.GetString(10));
  m->operatorUid = reader.GetInt64(11);
  m->targetUid = reader.GetInt64(12);
  m->systemWordType = reader.GetInt32(13);
  return m;
}

// The mention and thumbs-up lists are left out, so a failure caused by them shows only in the
// exception text logged beside this string.
std::string DBIMMessage::ToMessageString(const Message& m) {
  std::string s;
  s += "  messageId:" + Text(m.messageId);
  s += " channelId:" + Text(m.channelId);
  s += " fromUid:" + std::to_string(m.fromUid);
  s += " messageTime:" + std::to_string(m.messageTime);
  s += " messageType:" + std::to_string(m.messageType);
  s += " content:" + Text(m.content);
  s += " status:" + std::to_string(m.status);
  s += " flag:" + std::to_string(m.flag);
  s += " flagMsgId:" + Text(m.flagMsgId);
  s += " operatorUid:" + std::to_string(m.operatorUid);
  s += " targetUid:" + std::to_string(m.targetUid);
  s += " systemWordType:" + std::to_string(m.systemWordType);
  return s;
}
