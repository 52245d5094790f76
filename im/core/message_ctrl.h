#pragma once

// MessageCtrl: moves chat messages between the chat server, the message
// table and the chat client. It sends what the player writes and tracks
// the send (sending, then sent or failed), records pushed messages and
// acknowledges each once it is stored, fetches what arrived while the
// player was offline, and answers the message queries of the facade and
// the session pages.
//
// Recording one message is one store transaction: the session read, the
// duplicate check, the hidden friend session shown again, the time
// divider and the message itself, and the session update. Its chat events
// are raised after the commit, so a failed step leaves neither a lone
// divider nor an announced message.
//
// A pushed message whose session is not stored yet is neither stored nor
// acknowledged: it waits in memory (at most kMaxWaitingMessages, oldest
// dropped first) until the channel controller reports that session stored.
//
// Threading: main thread only (the facade, the chat client, and the game
// connection's per-frame dispatch of replies and pushes).

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/store/data_base.h"

namespace impb {
class IMReceiveMessageS2C;
class IMOfflineMessageRep;
}  // namespace impb
class Message;

class MessageCtrl {
 public:
  using Action = std::function<void()>;
  // Gets the number of messages of an offline reply that were not stored
  // before; 0 ends the fetch.
  using OfflineCountHandler = std::function<void(int32_t count)>;
  // Session id to its messages, in the order the sessions first appeared.
  using SessionMessageMap = CommonLang::HashMap<CommonLang::Str, DBEntityList<Message>>;

  // Pushed messages kept while their session is not stored yet.
  static constexpr size_t kMaxWaitingMessages = 500;

  // The completion of the running offline fetch; kept after it ends.
  static inline Action getOfflineMsgOverCallback;

  // Sends the message. The reply with the message's id marks the stored
  // copy sent (raises 300, then runs `completion`); an error reply, or a
  // frame the connection dropped, marks it failed (raises 301).
  static void SendMessage(const CommonLang::Ref<Message>& message, Action completion = {});
  // Records the message as sending (divider, row, session update, 302),
  // then sends it.
  static void SendAndRecord(const CommonLang::Ref<Message>& message, Action completion = {});
  // Records one message as received (STATUS_SUCCESS). Does nothing when
  // its session is not stored, when its id is stored already, or while
  // the store is closed.
  static void ReceiveMessage(const CommonLang::Ref<Message>& message);
  static void OnlyReceiveMessage(const CommonLang::Ref<Message>& message);
  // The push handler of new messages: oldest first, the player's own
  // messages skipped, each acknowledged once stored.
  static void NotifyReceiveMessage(const impb::IMReceiveMessageS2C& push);
  // Sends the acknowledgement of one message; no reply is awaited.
  static void SendAck(const CommonLang::Str& messageId);
  // Does nothing.
  static void SendAck(const CommonLang::Ref<CommonLang::List<CommonLang::Str>>& messageIds);

  // Fetches offline messages round by round until a round brings nothing
  // new, then runs `completion`. An error reply ends the fetch without it.
  static void RequestOfflineMessages(Action completion = {});
  // One offline request; `handler` gets the count of new messages.
  static void GetOfflineMsgs(OfflineCountHandler handler);
  // The step between two offline requests.
  static void getOfflineCallback(int32_t count);
  // Stores each session's offline messages as received and updates the
  // session with them, newest first; one transaction a session, no 302.
  static void ReceiveOfflineMessage(const CommonLang::Ref<SessionMessageMap>& sessionMessages);

  // The store queries. Each throws DBException while the store is closed.
  static CommonLang::Ref<Message> GetMessage(const CommonLang::Str& messageId);
  static void UpdateMessage(const CommonLang::Ref<Message>& message);
  // Does nothing for a null or empty id.
  static void DeleteChannelMessages(const CommonLang::Str& sessionId);
  static void DeleteAllMessages();
  static DBEntityList<Message> getSessionMessagesBeforeTime(const CommonLang::Str& sessionId, int64_t time,
                                                            int32_t count);
  static DBEntityList<Message> getSessionMessagesAfterTime(const CommonLang::Str& sessionId, int64_t time,
                                                           int32_t count);
  // Do nothing.
  static void SendLocalMessage(const CommonLang::Str& sessionId, const CommonLang::Ref<Message>& message);
  static void FindMessages(int64_t sessionId, int64_t time, int32_t count);

  // Called by the channel controller once `sessionId` is stored: records
  // and acknowledges the pushed messages that waited for it.
  static void OnSessionStored(const CommonLang::Str& sessionId);
  // Pushed messages waiting for their session.
  static size_t WaitingCount();

  static void ResetForTests();
};
