#pragma once

// DBIMChannel: the session table "IMChatSession", one row per session id.
// Members are stored as a JSON array of ids, the three summaries as JSON
// objects; the row's "_showStatus" holds the entity's `clearStatus`.
//
// Threading: as DataBase (every call under the store lock).

#include <cstdint>
#include <string_view>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/store/data_base.h"

class IMChannelEntity;

class DBIMChannel : public DataBase {
 public:
  static constexpr std::string_view TABLE_NAME = "IMChatSession";

  static constexpr std::string_view FIELD_ID = "_sessionId";
  static constexpr std::string_view FIELD_NAME = "_sessionName";
  static constexpr std::string_view FIELD_AVATAR = "_sessionAvatar";
  static constexpr std::string_view FIELD_TYPE = "_sessionType";
  static constexpr std::string_view FIELD_SORT_TIME = "_sortTime";
  static constexpr std::string_view FIELD_FLAG = "_flag";
  static constexpr std::string_view FIELD_CONFIG = "_config";
  static constexpr std::string_view FIELD_MEMBERS = "_members";
  static constexpr std::string_view FIELD_MASTER = "_master";
  static constexpr std::string_view FIELD_UNREAD_COUNT = "_unreadCount";
  static constexpr std::string_view FIELD_LAST_MESSAGE = "_lastMessage";
  static constexpr std::string_view FIELD_UNREAD_MESSAGE = "_unreadMessage";
  static constexpr std::string_view FIELD_AIT_MESSAGE = "_aitMessage";
  static constexpr std::string_view FIELD_TOP_INFO = "_topInfo";
  static constexpr std::string_view FIELD_SHIELD_INFO = "_shieldInfo";
  static constexpr std::string_view FIELD_DISTURB_INFO = "_disturbInfo";
  static constexpr std::string_view FIELD_SHOW_STATUS = "_showStatus";

  static constexpr std::string_view TYPE_ID = "Text";
  static constexpr std::string_view TYPE_NAME = "Text";
  static constexpr std::string_view TYPE_AVATAR = "Text";
  static constexpr std::string_view TYPE_TYPE = "Integer";
  static constexpr std::string_view TYPE_SORT_TIME = "Integer";
  static constexpr std::string_view TYPE_FLAG = "Integer";
  static constexpr std::string_view TYPE_CONFIG = "Integer";
  static constexpr std::string_view TYPE_MEMBERS = "Text";
  static constexpr std::string_view TYPE_MASTER = "Integer";
  static constexpr std::string_view TYPE_UNREAD_COUNT = "Integer";
  static constexpr std::string_view TYPE_LAST_MESSAGE = "Text";
  static constexpr std::string_view TYPE_UNREAD_MESSAGE = "Text";
  static constexpr std::string_view TYPE_AIT_MESSAGE = "Text";
  static constexpr std::string_view TYPE_TOP_INFO = "Integer";
  static constexpr std::string_view TYPE_SHIELD_INFO = "Integer";
  static constexpr std::string_view TYPE_DISTURB_INFO = "Integer";
  static constexpr std::string_view TYPE_SHOW_STATUS = "Integer";

  static constexpr std::string_view CREATE_TB =
      "CREATE TABLE IF NOT EXISTS IMChatSession(_sessionId Text primary key,_sessionName Text,"
      "_sessionAvatar Text,_sessionType Integer,_sortTime Integer,_flag Integer,_config Integer,"
      "_members Text,_master Integer,_unreadCount Integer,_lastMessage Text,_unreadMessage Text,"
      "_aitMessage Text,_topInfo Integer,_shieldInfo Integer,_disturbInfo Integer,_showStatus Integer)";
  static constexpr std::string_view SAVE_OR_UPDATE =
      "INSERT OR REPLACE INTO IMChatSession VALUES(@_sessionId,@_sessionName,@_sessionAvatar,"
      "@_sessionType,@_sortTime,@_flag,@_config,@_members,@_master,@_unreadCount,@_lastMessage,"
      "@_unreadMessage,@_aitMessage,@_topInfo,@_shieldInfo,@_disturbInfo,@_showStatus)";

  using DataBase::DataBase;

  // Stores the session, replacing the row of its id. Returns true iff no
  // row of that id was stored before. A failure is logged (level 2) and
  // answers false unless the look-up had already finished.
  bool SaveOrUpdate(const IMChannelEntity& session);
  // The same write for a session known to be stored, without the look-up.
  void Replace(const IMChannelEntity& session);
  // Stores every session in one transaction.
  // Throws DBException (after the rollback) on a failure.
  void SaveOrUpdate(const DBEntityList<IMChannelEntity>& sessions);
  // Null when no row has the id.
  // Throws DBException on a failure or an undecodable row.
  CommonLang::Ref<IMChannelEntity> GetIMChannel(const CommonLang::Str& sessionId);
  // Highest sort time first; null when the table is empty. A row whose
  // members or summaries cannot be read is logged and skipped; a failed
  // statement is logged and answers the sessions read before it (or null).
  DBEntityList<IMChannelEntity> GetAllChannels();
  // Failures are logged, never thrown.
  void DeleteChannel(const CommonLang::Str& sessionId);
  void DeleteAllChannel();

  // Builds a session from the current row, by column position.
  // Throws DBException when the member or a summary text is unreadable.
  static CommonLang::Ref<IMChannelEntity> CreateIMSessionEntity(const DBReader& reader);
};
