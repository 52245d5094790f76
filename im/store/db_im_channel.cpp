/*
 * Maps chat sessions to table rows and back, with the member list and the message summaries held
 * as JSON text. Writes bind what SessionRowParams builds; reads go through CreateIMSessionEntity,
 * which throws on text it cannot decode. Single-session writes, deletes and the full listing catch
 * and log their errors, while the list save and the look-up by id pass them to the caller. A new
 * column has to be added at the same position in the table, the VALUES list and the decoder.
 */
#include "im/store/db_im_channel.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "im/core/im_channel_entity.h"
#include "im/core/message.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Only an absent id gives the empty column; a never-set summary (empty id)
// is still written as an object.
std::string SummaryText(const Ref<IMChannelEntity::SimpleMessage>& summary) {
  if (summary == nullptr || summary->messageId.IsNull()) return std::string();
  return summary->toJson().str();
}

// A cell as a failure may show it: a damaged one can be megabytes long.
std::string CellShown(const std::string& text) {
  // Text of up to 64 bytes is shown whole; a 5000-byte cell becomes its first 64 bytes followed by
  // "... (5000 bytes)".
  constexpr size_t kShown = 64;
  return text.size() <= kShown ? text : text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

// An empty cell is what SummaryText writes for an absent id, so it is no error and leaves the
// summary as the new entity made it.
void ReadSummary(const std::string& text, std::string_view column, IMChannelEntity::SimpleMessage& summary) {
  if (text.empty()) return;
  if (!summary.parse(Str(text)))
    throw DBException("Unreadable session summary " + std::string(column) + ": " + CellShown(text));
}

void ReadMembers(const std::string& text, IMChannelEntity& session) {
  // Cleared before the empty check, so an empty cell yields no members whatever the list held.
  session.members->Clear();
  if (text.empty()) return;
  // The entity's reader leaves the list alone on bad text; the store must
  // report it instead.
  if (IdListFromJson(Str(text)) == nullptr)
    throw DBException("Unreadable session members _members: " + CellShown(text));
  session.parseMemberList(Str(text));
}

// Has one entry for each of the 17 placeholders in SAVE_OR_UPDATE. A forgotten entry would store
// NULL without an error, while a misspelt name makes Bind throw.
DBParams SessionRowParams(const IMChannelEntity& s) {
  return {
      {"@_sessionId", s.channelId.str()},
      {"@_sessionName", s.channelName.str()},
      {"@_sessionAvatar", s.channelAvatar.str()},
      {"@_sessionType", int64_t{s.channelType}},
      {"@_sortTime", s.sortTime},
      {"@_flag", int64_t{s.flag}},
      {"@_config", int64_t{s.configInfo}},
      {"@_members", s.memberListToJson().str()},
      {"@_master", s.master},
      {"@_unreadCount", int64_t{s.unreadCount}},
      {"@_lastMessage", SummaryText(s.lastMessage)},
      {"@_unreadMessage", SummaryText(s.unreadMessage)},
      {"@_aitMessage", SummaryText(s.aitMessage)},
      {"@_topInfo", int64_t{s.topInfo}},
      {"@_shieldInfo", int64_t{s.shieldInfo}},
      {"@_disturbInfo", int64_t{s.disturbInfo}},
      {"@_showStatus", int64_t{s.clearStatus}},
  };
}

constexpr std::string_view kSessionSelectById = "SELECT * FROM IMChatSession WHERE _sessionId=@_sessionId";
constexpr std::string_view kSessionExistsById = "SELECT 1 FROM IMChatSession WHERE _sessionId=@_sessionId LIMIT 1";
// The key is text here, so rowid is a separate number, and INSERT OR REPLACE gives the row a new
// one. Sessions with equal sort times therefore normally come out with the last written first.
constexpr std::string_view kSessionSelectAll = "SELECT * FROM IMChatSession ORDER BY _sortTime DESC, rowid DESC";
constexpr std::string_view kSessionDeleteById = "DELETE FROM IMChatSession WHERE _sessionId=@_sessionId";
constexpr std::string_view kSessionDeleteAll = "DELETE FROM IMChatSession";

}  // namespace

// The indexes follow the column order of CREATE_TB, since the queries use SELECT *. A throw from a
// member or summary cell drops the half-filled session, so callers get a complete one or none.
Ref<IMChannelEntity> DBIMChannel::CreateIMSessionEntity(const DBReader& reader) {
  auto session = CommonLang::New<IMChannelEntity>();
  session->channelId = Str(reader.GetString(0));
  session->channelName = Str(reader.GetString(1));
  session->channelAvatar = Str(reader.GetString(2));
  session->channelType = reader.GetInt32(3);
  session->sortTime = reader.GetInt64(4);
  session->flag = reader.GetInt32(5);
  session->configInfo = reader.GetInt32(6);
  ReadMembers(reader.GetString(7), *session);
  session->master = reader.GetInt64(8);
  session->unreadCount = reader.GetInt32(9);
  ReadSummary(reader.GetString(10), DBIMChannel::FIELD_LAST_MESSAGE, *session->lastMessage);
  ReadSummary(reader.GetString(11), DBIMChannel::FIELD_UNREAD_MESSAGE, *session->unreadMessage);
  ReadSummary(reader.GetString(12), DBIMChannel::FIELD_AIT_MESSAGE, *session->aitMessage);
  session->topInfo = reader.GetInt32(13);
  session->shieldInfo = reader.GetInt32(14);
  session->disturbInfo = reader.GetInt32(15);
  session->clearStatus = reader.GetInt32(16);
  return session;
}

bool DBIMChannel::SaveOrUpdate(const IMChannelEntity& session) {
  bool isNew = false;
  try {
    // Only whether the row exists: decoding it (members, summaries) would
    // cost more than the write.
    isNew = !ExecuteQueryCommand(kSessionExistsById, {{"@_sessionId", session.channelId.str()}}).Read();
    // The look-up's reader was a temporary, so its statement is already reset when the write
    // starts. If this write fails, isNew keeps what the look-up found.
    ExecuteRecordCommand(SAVE_OR_UPDATE, SessionRowParams(session));
  } catch (const CommonLang::Exception& e) {
    Fun::OutputLog(2, e.KindName(), e.Message());
  }
  return isNew;
}

// Still inserts when the id has no row, as the statement is the same INSERT OR REPLACE.
void DBIMChannel::Replace(const IMChannelEntity& session) {
  try {
    ExecuteRecordCommand(SAVE_OR_UPDATE, SessionRowParams(session));
  } catch (const CommonLang::Exception& e) {
    Fun::OutputLog(2, e.KindName(), e.Message());
  }
}

// When an id occurs twice, the later entry wins. Entries must not be null, as each one is
// dereferenced.
void DBIMChannel::SaveOrUpdate(const DBEntityList<IMChannelEntity>& sessions) {
  if (sessions == nullptr || sessions->Count() == 0) return;
  ExecuteBatch(SAVE_OR_UPDATE, static_cast<size_t>(sessions->Count()),
               [&](size_t i) { return SessionRowParams(*(*sessions)[static_cast<int32_t>(i)]); });
}

Ref<IMChannelEntity> DBIMChannel::GetIMChannel(const Str& sessionId) {
  DBReader reader = ExecuteQueryCommand(kSessionSelectById, {{"@_sessionId", sessionId.str()}});
  if (!reader.Read()) return nullptr;
  return CreateIMSessionEntity(reader);
}

DBEntityList<IMChannelEntity> DBIMChannel::GetAllChannels() {
  DBEntityList<IMChannelEntity> result;
  try {
    DBReader reader = ExecuteQueryCommand(kSessionSelectAll);
    while (reader.Read()) {
      Ref<IMChannelEntity> session;
      // Covers the decoding alone: a failed step in Read() goes to the outer catch and ends the
      // listing. With rows A, B and C where B is damaged, the result is A and C.
      try {
        session = CreateIMSessionEntity(reader);
      } catch (const DBException& e) {
        // One damaged row must not hide the sessions sorted after it.
        Fun::LogErr("DBIMChannel skipped the unreadable session row '" + CellShown(reader.GetString(0)) + "'",
                    e.Message());
        continue;
      }
      // Created at the first readable row, so a table holding nothing but damaged rows also gives
      // null.
      if (result == nullptr) result = CommonLang::New<CommonLang::List<Ref<IMChannelEntity>>>();
      result->Add(std::move(session));
    }
  } catch (const CommonLang::Exception& e) {
    Fun::LogErr(e.KindName(), e.Message());
  }
  return result;
}

// An id without a row is no failure: the statement changes nothing and nothing is logged.
void DBIMChannel::DeleteChannel(const Str& sessionId) {
  try {
    ExecuteRecordCommand(kSessionDeleteById, {{"@_sessionId", sessionId.str()}});
  } catch (const CommonLang::Exception& e) {
    Fun::LogErr(e.Message(), e.StackTrace());
  }
}

// Removes the rows but keeps the table, so later saves work without CREATE_TB.
void DBIMChannel::DeleteAllChannel() {
  try {
    ExecuteRecordCommand(kSessionDeleteAll);
  } catch (const CommonLang::Exception& e) {
    Fun::LogErr(e.Message(), e.StackTrace());
  }
}
