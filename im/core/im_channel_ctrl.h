#pragma once

// IMChannelCtrl: the player's chat sessions. Reconciles the stored sessions
// with the chat server's list after login, fetches the newest messages of
// every stored session, handles the server's pushes about sessions and
// their members, and offers the local session operations (open, pin,
// shield, do-not-disturb, hide, delete, save).
//
// No state of its own: a session is always read afresh from the store,
// changed as a copy and saved back; the save raises the session events.
// Steps that change several rows (the reconcile, a delete with its
// messages, a change of list visibility) run in one store transaction and
// raise their events only after the commit.
//
// Threading: main thread only (the facade, the chat client, and the game
// connection's per-frame dispatch of replies and pushes).

#include <cstdint>
#include <functional>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/store/data_base.h"

namespace impb {
class ChannelInfo;
class IMChannelNewS2C;
class IMDelChannelS2C;
class IMChannelInfoUpdateS2C;
class IMChannelAddMemberS2C;
class IMChannelRemoveMemberS2C;
}  // namespace impb
class IMChannelEntity;
class Message;

class IMChannelCtrl {
 public:
  using Action = std::function<void()>;
  // Gets a member id list (the requested ids, or what is left of them).
  using MembersHandler = std::function<void(const DBIdList&)>;

  // --- local operations

  // The stored session; null while the store is closed or for an unknown id.
  static CommonLang::Ref<IMChannelEntity> FromDBGetChannelEntity(const CommonLang::Str& sessionId);
  // The stored sessions newest first, as the store's filtered list gives
  // them; null when none.
  static DBEntityList<IMChannelEntity> GetAllChannelEntitys();
  // Writes the session. With `notify`: a new row raises 200, an existing
  // one 202 when `refresh` is set. Without `notify` nothing is raised.
  static void SaveOrUpdateSession(const CommonLang::Ref<IMChannelEntity>& session, bool notify, bool refresh);
  // Deletes the row and raises 201 whatever `notify` says; its messages stay.
  static void DeleteSession(const CommonLang::Str& sessionId, bool notify);
  // Deletes every stored session; no event.
  static void DeleteAllChannel();
  // A stored session: unread count 0, unread and mention summaries
  // cleared (`flag` stays), saved with notify and `refresh`.
  static void OpenSession(const CommonLang::Str& sessionId, bool refresh);
  // Updates the message's stored session with it (202); unknown: nothing.
  static void ReceiveMessage(const CommonLang::Ref<Message>& message);
  // Updates a stored session with offline `messages` (newest first) (202).
  static void ReceiveOfflineMessages(const CommonLang::Str& sessionId, const DBEntityList<Message>& messages);
  // For a stored session: sets the setting, saves without notify, then runs
  // `completion`. An unknown id does nothing, `completion` included.
  static void SetSessionTopConfig(const CommonLang::Str& sessionId, bool on, Action completion = {});
  static void SetSessionShieldConfig(const CommonLang::Str& sessionId, bool on, Action completion = {});
  static void SetSessionDisturbConfig(const CommonLang::Str& sessionId, bool on, Action completion = {});
  // Hides (`hide`) or shows each stored session of `sessionIds`, deleting
  // the messages of the hidden ones; unknown ids are skipped. Runs
  // `completion` in every case.
  static void SetSessionListShowStatus(const CommonLang::Ref<CommonLang::List<CommonLang::Str>>& sessionIds, bool hide,
                                       Action completion = {});

  // --- requests

  // Fetches the server's session list and reconciles the store with it,
  // then runs `completion`. An error reply runs it too; a reply that comes
  // while the store is closed never does. An empty list changes nothing.
  static void RequestAllChannel(Action completion);
  // Fetches the newest messages of every stored session and records the
  // ones not stored yet, oldest first; hidden and unknown sessions skipped.
  static void RequestAllChannelMessage();
  // Asks the server to delete the session; the reply deletes its row (201).
  static void RequestDeleteChannel(const CommonLang::Str& sessionId);
  static void RequestDeleteChannelMessages(const CommonLang::Str& sessionId);
  // Sends nothing.
  static void RequestGetSession(const CommonLang::Str& sessionId);
  // The reply stores the name and avatar in the session, without notify.
  static void RequestUpdateSessionInfo(const CommonLang::Str& sessionId, const CommonLang::Str& name,
                                       const CommonLang::Str& avatar);
  // The reply hands `handler` the requested ids; the session is not changed.
  static void RequestAddMembers(const CommonLang::Str& sessionId, const DBIdList& imUserIds,
                                MembersHandler handler = {});
  // The reply hands `handler` the stored members less the first occurrence
  // of each requested id; the session is not changed.
  static void RequestRemoveMembers(const CommonLang::Str& sessionId, const DBIdList& imUserIds,
                                   MembersHandler handler = {});

  // --- push handlers

  static void NotifyNewChannel(const impb::IMChannelNewS2C& push);
  static void NotifyDeleteChannel(const impb::IMDelChannelS2C& push);
  static void NotifyChannelInfoUpdate(const impb::IMChannelInfoUpdateS2C& push);
  static void NotifyChannelAppendMember(const impb::IMChannelAddMemberS2C& push);
  static void NotifyChannelRemoveMember(const impb::IMChannelRemoveMemberS2C& push);
};
