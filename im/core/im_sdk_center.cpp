/*
 * Gives the game one facade over chat and mail that forwards most work to static controllers and
 * itself keeps the opened sessions, the page loaders and the chat user. LoginServer clears the
 * store, waits for the login reply, requests the channels and then queues the login-success event.
 * InitIMUser switches user, hooks and store in one go. Outgoing messages are built here and handed
 * to MessageCtrl::SendAndRecord, while messages shown locally mostly go to
 * MessageCtrl::ReceiveMessage. Hooks and late replies look the facade up through Existing, because
 * Destroy may have run since they were set up.
 */
#include "im/core/im_sdk_center.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/application_entity.h"
#include "im/core/constant_string.h"
#include "im/core/custom_body.h"
#include "im/core/file_tools.h"
#include "im/core/im_application_ctrl.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_login_ctrl.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_thread.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/mail_ctrl.h"
#include "im/core/mail_entity.h"
#include "im/core/message.h"
#include "im/core/message_ctrl.h"
#include "im/core/session_messages.h"
#include "im/core/system_message.h"
#include "im/core/text_body.h"
#include "im/store/db_manager.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// The static lives inside the function, so it is built at the first call and does not depend on
// the order in which globals are initialized. It is returned by reference so that SharedInstance
// can fill it and Destroy can empty it.
std::shared_ptr<IMSDKCenter>& Owned() {
  static std::shared_ptr<IMSDKCenter> facade;
  return facade;
}
// Read from other threads (the store's session filter, record hooks).
std::atomic<IMSDKCenter*> gFacade{nullptr};
// Repeats the id held in the facade's IMUser as an atomic, so other threads can read it without
// touching that main-thread Ref. 0 means no chat user.
std::atomic<int64_t> gIMUserId{0};
// Read once, when a facade is constructed; changing it has no effect on a facade that already
// exists.
bool gThreadStarts = true;

// A reply handler of a request whose callback runs only without error.
template <class TRep>
std::function<bool(const TRep&)> ErrorOrRun(IMSDKCenter::Action callback) {
  // The callback moves into the closure because the reply arrives after the requesting method has
  // returned. A nonzero err goes to the class-wide error handler instead, and the callback is then
  // dropped.
  return [callback = std::move(callback)](const TRep& reply) {
    if (reply.err() != 0) {
      IMSDKCenter::InvokeErrorCode(static_cast<int32_t>(reply.err()));
    } else if (callback) {
      callback();
    }
    // Also true after an error: the reply was the answer to this request, so the handler is done
    // with it.
    return true;
  };
}

// Common start of the messages built here: a fresh id and the status STATUS_SENDING. A caller
// whose message is not going to be sent sets another status itself, as AppendSystemMessage does.
// The time is the caller's choice, since sent, local and system messages take it from different
// sources.
Ref<Message> NewMessage(const Str& sessionId, int64_t from, int32_t type, int64_t time) {
  auto message = New<Message>();
  message->createMessageId();
  message->channelId = sessionId;
  message->fromUid = from;
  message->messageType = type;
  message->messageTime = time;
  message->status = Message::STATUS_SENDING;
  return message;
}

// Fills both forms of the text, the encoded content and the body object, so that they agree. The
// body's content must be set before encode runs, or the encoded form would lack the text.
void SetTextBody(Message& message, const Str& text) {
  auto body = New<TextBody>();
  body->content = text;
  message.content = body->encode();
  message.body = body;
}

// Gives the message a list of its own, so a caller that later changes or reuses its list does not
// alter the message. A null list stays null.
Ref<Message::IdList> CopyOf(const DBIdList& list) {
  return list ? New<Message::IdList>(*list) : nullptr;
}

Str ProfileOf(const IMSDKCenter& facade) {
  return facade.IMUser ? facade.IMUser->GameUserInfo : Str();
}

}  // namespace

IMSDKCenter::IMSDKCenter() : iMSDKThread(std::make_unique<IMSDKThread>(gThreadStarts)) {}

// Defined here, where IMSDKThread is a complete type; the header just declares that class, and
// unique_ptr cannot delete an incomplete one.
IMSDKCenter::~IMSDKCenter() = default;

// --- lifecycle and settings

IMSDKCenter& IMSDKCenter::Instance() { return *SharedInstance(); }

std::shared_ptr<IMSDKCenter> IMSDKCenter::SharedInstance() {
  auto& owned = Owned();
  if (!owned) {
    // The constructor is private, so make_shared could not reach it; the plain new works because
    // this is a member.
    owned.reset(new IMSDKCenter());
    // Published after construction, so another thread sees either null or a finished facade. The
    // chat thread may already be running here and must cope with null until this store.
    gFacade = owned.get();
  }
  return owned;
}

// Hands out no ownership: the pointer is good until the next Destroy, so callers ask again at each
// use instead of keeping it.
IMSDKCenter* IMSDKCenter::Existing() { return gFacade.load(); }

void IMSDKCenter::Destroy() {
  auto& owned = Owned();
  if (owned) {
    // Joined before the facade goes, so no pass runs against a freed one.
    owned->iMSDKThread->Join();
    // Cleared before the facade is released, so a hook called during its destruction finds null
    // and not a half-destroyed object.
    gFacade = nullptr;
    gIMUserId = 0;
    owned.reset();
  }
  // Stands outside the condition, so the store is closed even when no facade was made.
  DBManager::Destroy();
}

void IMSDKCenter::Outer() {
  // Existing rather than Instance, so that leaving does not create a facade and start its thread.
  if (IMSDKCenter* facade = Existing()) facade->LoginedUserId = 0;
  DBManager::Destroy();
  // A mail written before the next chat login must not land in this
  // user's store.
  FileTools::Clear();
}

void IMSDKCenter::ResetForTests() {
  Destroy();
  // Destroy leaves the handler in place because it is class-wide, so it has to be cleared
  // separately.
  InvokeErrorCodeHandler = nullptr;
  gThreadStarts = false;
}

void IMSDKCenter::ThreadStartsForTests(bool starts) { gThreadStarts = starts; }

void IMSDKCenter::InitIMUser(const Ref<IMUserEntity>& userEntity) {
  const int64_t imUserId = userEntity ? userEntity->IMUserID : 0;
  // Compared before gIMUserId is overwritten below. Going from user 7 to user 7 keeps the cached
  // users, going from 7 to 8 clears them, and a null entity counts as id 0.
  if (imUserId != gIMUserId.load()) IMUserCtrl::ClearForNewUser();
  IMUser = userEntity;
  gIMUserId = imUserId;
  // Cleared even when the same user comes back: the loaders hold pages read before the store was
  // reopened, and sessions must be opened anew.
  openedSession.clear();
  openSessionList.clear();
  // Runs before CreateDB, so the store already has its user id getter and delete handler when it
  // opens. It is repeated for each user because DBManager::Destroy may have run since the last
  // time.
  InstallHooks();
  try {
    // Must come before CreateDB, which opens the store in the folders chosen here.
    FileTools::InitlizedUserFilePath(imUserId);
  } catch (const std::exception& e) {
    Fun::LogErr("IMSDKCenter::InitIMUser", e.what());  // the store stays closed; the login goes on
  }
  DBManager::GetInstance()->CreateDB();
  // Caught apart from the folder step: a failed save is logged and does not end the login.
  try {
    if (userEntity) IMUserCtrl::SaveOrUpdateUser(userEntity);
  } catch (const std::exception& e) {
    Fun::LogErr("IMSDKCenter::InitIMUser", e.what());
  }
}

void IMSDKCenter::InstallHooks() {
  // Every hook asks for the facade when called, so none outlives it.
  IMEntityHooks& hooks = IMEntityHooks::Current();
  hooks.HasOpenedSession = [](const Str& channelId) {
    IMSDKCenter* facade = Existing();
    return facade != nullptr && facade->HasOpenedSession(channelId);
  };
  hooks.IMUser = [] { return CurrentIMUserId(); };
  // Without a facade or a summary action the text comes back unchanged, so the caller still has
  // something to show.
  hooks.GetMessageSimpleDescAction = [](int32_t messageType, const Str& text) {
    IMSDKCenter* facade = Existing();
    if (facade == nullptr || !facade->GetMessageSimpleDescAction) return text;
    return facade->GetMessageSimpleDescAction(messageType, text);
  };
  hooks.FlagImage = [] { return ConstantString::Flag_Image(); };
  hooks.FlagAudio = [] { return ConstantString::Flag_Audio(); };
  SystemMessage::CurrentUserProvider = [] { return CurrentIMUserId(); };
  Ref<DBManager> db = DBManager::GetInstance();
  // A deletion started by the store takes the same path as one asked of the facade, so the
  // session's messages go with it.
  db->SetDeleteSessionHandler([](const Str& sessionId) {
    if (IMSDKCenter* facade = Existing()) facade->DeleteSession(sessionId);
  });
  db->SetLoginUserIdGetter([] { return CurrentIMUserId(); });
}

void IMSDKCenter::RegistIMEvent(IMEventManager::IMEventCallBack eventCallBack) {
  IMEventManager::GetInstance().RegistIMEvent(std::move(eventCallBack));
}

// --- errors and the chat user

void IMSDKCenter::InvokeErrorCode(int32_t err) {
  // Runs the handler on the calling thread, which need not be the main one. Without a handler the
  // code is dropped, as calling an empty std::function would throw.
  if (InvokeErrorCodeHandler) InvokeErrorCodeHandler(err);
}

int64_t IMSDKCenter::CurrentIMUserId() { return gIMUserId.load(); }

// --- login and pushes

void IMSDKCenter::LoginServer(int64_t userId, const Str& gameUserInfo, Action callback) {
  Fun::OutputLog(1, " IM LoginServer");
  // Done before the request goes out, so the previous store is not in use while the login is
  // pending; InitIMUser opens one again through CreateDB.
  DBManager::GetInstance()->Clear();
  // Captures the user id and the callback but not `this`, since the facade may be gone when the
  // reply arrives.
  IMLoginCtrl::Login(userId, gameUserInfo, [userId, callback = std::move(callback)] {
    IMSDKCenter* facade = Existing();
    if (facade == nullptr) return;  // destroyed while the reply was on its way
    facade->LoginedUserId = userId;
    // The success event waits until the channel request calls back, and the caller's callback
    // comes after the event. LoginedUserId is already set by then, so code run from either can
    // read it.
    IMChannelCtrl::RequestAllChannel([callback] {
      IMEventManager::GetInstance().CallEvent(IMEventInfo::EventLoginSuccess::Create());
      if (callback) callback();
    });
  });
}

void IMSDKCenter::LoginServer(int64_t userId, const Str& gameUserInfo) { LoginServer(userId, gameUserInfo, {}); }

void IMSDKCenter::LogoutServer() {
  LoginedUserId = 0;
  IMLoginCtrl::Logout();
}

// Call it once per connection setup: handlers are persistent and add to the existing ones, so a
// second call would make each push run its handler twice. The handlers are static functions and
// hold no facade.
void IMSDKCenter::CatchS2C() {
  IMNet::CatchBySocket<impb::IMChannelNewS2C>(&IMChannelCtrl::NotifyNewChannel);
  IMNet::CatchBySocket<impb::IMDelChannelS2C>(&IMChannelCtrl::NotifyDeleteChannel);
  IMNet::CatchBySocket<impb::IMChannelAddMemberS2C>(&IMChannelCtrl::NotifyChannelAppendMember);
  IMNet::CatchBySocket<impb::IMChannelRemoveMemberS2C>(&IMChannelCtrl::NotifyChannelRemoveMember);
  IMNet::CatchBySocket<impb::IMChannelInfoUpdateS2C>(&IMChannelCtrl::NotifyChannelInfoUpdate);
  IMNet::CatchBySocket<impb::IMFriendApplyS2C>(&IMApplicationCtrl::NotifyFriendApply);
  IMNet::CatchBySocket<impb::IMFriendApplyResultS2C>(&IMUserCtrl::NotifyFriendApplyResult);
  IMNet::CatchBySocket<impb::IMFriendDeleteNoticeS2C>(&IMUserCtrl::NotifyFriendDelete);
  IMNet::CatchBySocket<impb::IMReceiveMessageS2C>(&MessageCtrl::NotifyReceiveMessage);
}

// --- channels and sessions

void IMSDKCenter::RequestDelectChannel(const Str& channelId, Action callback) {
  impb::IMDelChannelReq request;
  request.set_channelid(channelId.str());
  IMNet::SendBySocket<impb::IMDelChannelRep>(request, ErrorOrRun<impb::IMDelChannelRep>(std::move(callback)));
}

void IMSDKCenter::RequestExitChannel(const Str& channelId, Action callback) {
  impb::IMChannelRemoveMemberReq request;
  request.set_channelid(channelId.str());
  // Leaving a channel is the member removal request with the user's own id as its one entry.
  request.add_imuseridlist(CurrentIMUserId());
  IMNet::SendBySocket<impb::IMChannelRemoveMemberRep>(
      request, ErrorOrRun<impb::IMChannelRemoveMemberRep>(std::move(callback)));
}

DBEntityList<IMChannelEntity> IMSDKCenter::GetAllSessions() { return IMChannelCtrl::GetAllChannelEntitys(); }

void IMSDKCenter::OpenSession(const Str& sessionId, bool isRefresh) {
  // The check keeps an id in the list at most once, so one CloseSession is enough: opening "a"
  // twice and closing it once leaves it closed. The id is added before the controller runs, so the
  // HasOpenedSession hook already answers true during that call.
  if (!HasOpenedSession(sessionId)) openedSession.push_back(sessionId);
  IMChannelCtrl::OpenSession(sessionId, isRefresh);
}

void IMSDKCenter::CloseSession(const Str& sessionId) {
  // Closing a session that is not open changes nothing. The page loaders are left alone, since
  // they are kept by classify and not by session.
  auto it = std::find(openedSession.begin(), openedSession.end(), sessionId);
  if (it != openedSession.end()) openedSession.erase(it);
}

bool IMSDKCenter::HasOpenedSession(const Str& sessionId) const {
  return std::find(openedSession.begin(), openedSession.end(), sessionId) != openedSession.end();
}

void IMSDKCenter::GetSessionMembers(const Str& sessionId, UsersHandler callBack) {
  Ref<IMChannelEntity> session = IMChannelCtrl::FromDBGetChannelEntity(sessionId);
  if (!session) return;
  IMUserCtrl::GetUserEntitys(session->members, std::move(callBack));
}

void IMSDKCenter::LoadAllSessions() {
  // The list is read now and travels inside the event, so the caller gets it through the event
  // callback and not as a return value.
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventLoadAllChatSession::Create(GetAllSessions()));
}

// Removes the session and its messages together, so no messages stay behind without a session. The
// store's delete handler also ends up here.
void IMSDKCenter::DeleteSession(const Str& sessionId) {
  IMChannelCtrl::DeleteSession(sessionId, false);
  MessageCtrl::DeleteChannelMessages(sessionId);
}

void IMSDKCenter::clearIMSessionUnReadCount(const Str& sessionId) {
  Ref<IMChannelEntity> session = IMChannelCtrl::FromDBGetChannelEntity(sessionId);
  if (!session) return;
  // The count and the unread marker are reset together, otherwise the marker would still name a
  // message in a session with nothing unread. The save below is what carries the change to the
  // store.
  session->unreadCount = 0;
  session->unreadMessage->messageId = Str::Empty();
  session->unreadMessage->messageTime = 0;
  IMChannelCtrl::SaveOrUpdateSession(session, false, true);
}

// Goes from the classify to its page loader, and from the loader's session id to the stored
// session. Null therefore means either that no page was opened under this classify or that its
// session is not stored.
Ref<IMChannelEntity> IMSDKCenter::getChatSession(const Str& classify) {
  Ref<SessionMessages> loader = SessionLoader(classify);
  if (!loader) return nullptr;
  return IMChannelCtrl::FromDBGetChannelEntity(loader->SessionID());
}

Ref<IMChannelEntity> IMSDKCenter::GetSessionByID(const Str& sessionId) {
  return IMChannelCtrl::FromDBGetChannelEntity(sessionId);
}

Ref<IMChannelEntity> IMSDKCenter::getChatSessionByMembers(int32_t, const DBIdList&) { return nullptr; }

// This method and the five after it form three pairs, each over one setter: true switches the
// setting on, false switches it off.
void IMSDKCenter::TopSession(const Str& sessionId, Action callBack) {
  IMChannelCtrl::SetSessionTopConfig(sessionId, true, std::move(callBack));
}
void IMSDKCenter::CancelTopSession(const Str& sessionId, Action callBack) {
  IMChannelCtrl::SetSessionTopConfig(sessionId, false, std::move(callBack));
}
void IMSDKCenter::ShieldSession(const Str& sessionId, Action callBack) {
  IMChannelCtrl::SetSessionShieldConfig(sessionId, true, std::move(callBack));
}
void IMSDKCenter::CancelShieldSession(const Str& sessionId, Action callBack) {
  IMChannelCtrl::SetSessionShieldConfig(sessionId, false, std::move(callBack));
}
void IMSDKCenter::DisturbSession(const Str& sessionId, Action callBack) {
  IMChannelCtrl::SetSessionDisturbConfig(sessionId, true, std::move(callBack));
}
void IMSDKCenter::CancelDisturbSession(const Str& sessionId, Action callBack) {
  IMChannelCtrl::SetSessionDisturbConfig(sessionId, false, std::move(callBack));
}

// --- message pages

Ref<SessionMessages> IMSDKCenter::SessionLoader(const Str& classify) const {
  // Uses find and not the index operator, which would add an empty entry for each unknown classify
  // and cannot be called on a const map.
  auto it = openSessionList.find(classify.str());
  return it == openSessionList.end() ? nullptr : it->second;
}

void IMSDKCenter::openChatSession(const Str& classify, const Str& sessionId, const Str& messageId,
                                  int64_t messageTime) {
  // The index operator adds a null entry for a new classify, and writing through the reference
  // fills it in the map. Opening another session under the same classify reuses the loader, so
  // there is one loader per classify.
  Ref<SessionMessages>& loader = openSessionList[classify.str()];
  if (!loader) loader = SessionMessages::Create(classify);
  loader->loadSessionMessages(sessionId, messageId, messageTime);
}

void IMSDKCenter::jumpToMessage(const Str& classify, const Str& sessionId, const Str& messageId,
                                int64_t messageTime) {
  // The same load as openChatSession, but without making a loader: a classify that was not opened
  // is ignored, as in the two paging methods below.
  if (Ref<SessionMessages> loader = SessionLoader(classify))
    loader->loadSessionMessages(sessionId, messageId, messageTime);
}

void IMSDKCenter::prviousPage(const Str& classify, const Str& sessionId) {
  if (Ref<SessionMessages> loader = SessionLoader(classify)) loader->prviousPage(sessionId);
}

void IMSDKCenter::nextPage(const Str& classify, const Str& sessionId) {
  if (Ref<SessionMessages> loader = SessionLoader(classify)) loader->nextPage(sessionId);
}

DBEntityList<Message> IMSDKCenter::getSessionMessages(const Str& channelId, int64_t time, int32_t count) {
  // Gives the same result as getSessionMessagesBeforeTime.
  return MessageCtrl::getSessionMessagesBeforeTime(channelId, time, count);
}

DBEntityList<Message> IMSDKCenter::getSessionMessagesBeforeTime(const Str& channelId, int64_t time,
                                                                int32_t count) {
  return MessageCtrl::getSessionMessagesBeforeTime(channelId, time, count);
}

DBEntityList<Message> IMSDKCenter::getSessionMessagesAfterTime(const Str& channelId, int64_t time,
                                                               int32_t count) {
  return MessageCtrl::getSessionMessagesAfterTime(channelId, time, count);
}

Ref<Message> IMSDKCenter::getMessage(const Str& messageId) { return MessageCtrl::GetMessage(messageId); }

void IMSDKCenter::RequestOfflineMessages(Action callback) { MessageCtrl::RequestOfflineMessages(std::move(callback)); }

// --- sending and local messages

Ref<Message> IMSDKCenter::SendTextMessage(const Str& sessionId, int64_t from, const Str& text,
                                          const DBIdList& aitList) {
  // Stamped with ServerTime, while the local messages further down take NowUnixStamp.
  Ref<Message> message = NewMessage(sessionId, from, Message::TYPE_TEXT, TimeHelper::ServerTime());
  std::string quoted = text.str();
  // Each double quote becomes a single one, so say "hi" is sent as say 'hi'. The swap is one for
  // one and works on a copy, leaving the caller's text as it was.
  std::replace(quoted.begin(), quoted.end(), '"', '\'');
  // A null text is passed on as null, since rebuilding it from the std::string would turn it into
  // an empty one.
  SetTextBody(*message, text.IsNull() ? text : Str(std::move(quoted)));
  message->aitList = CopyOf(aitList);
  // The profile is taken at the moment of sending. It has to be set before SendAndRecord, which
  // stores and sends the message as it then stands.
  message->GameUserInfo = ProfileOf(*this);
  MessageCtrl::SendAndRecord(message);
  return message;
}

Ref<Message> IMSDKCenter::SendCustomMessage(const Str& sessionId, int64_t from, const Str& jsonText,
                                            int64_t timeMS) {
  Ref<Message> message = NewMessage(sessionId, from, Message::TYPE_CUSTOM, timeMS);
  // The JSON becomes the content as it is, with no CustomBody around it. The quote replacement of
  // SendTextMessage is left out because JSON needs its double quotes.
  message->content = jsonText;
  message->GameUserInfo = ProfileOf(*this);
  MessageCtrl::SendAndRecord(message);
  return message;
}

Ref<Message> IMSDKCenter::SendMessage(const Str& sessionId, const Ref<Message>& message) {
  if (!message) return nullptr;
  // Changes the caller's own object and returns the same one; its id, sender and time are kept.
  // Setting the status back to sending lets a message that failed earlier go out again.
  message->channelId = sessionId;
  message->status = Message::STATUS_SENDING;
  MessageCtrl::SendAndRecord(message);
  return message;
}

void IMSDKCenter::SendMessage(const Ref<Message>& message, Action callBack) {
  if (!message) return;
  // Unlike the overload above, this takes the message as it stands, so the caller must already
  // have set its channel and status.
  MessageCtrl::SendAndRecord(message, std::move(callBack));
}

Ref<Message> IMSDKCenter::SendLocalTextMessage(const Str& sessionId, int64_t from, const Str& text,
                                               const DBIdList& aitList) {
  Ref<Message> message = NewMessage(sessionId, from, Message::TYPE_TEXT, TimeHelper::NowUnixStamp());
  SetTextBody(*message, text);
  message->aitList = CopyOf(aitList);
  // Goes in by the path of received messages instead of SendAndRecord. The text keeps its double
  // quotes and no profile is attached.
  MessageCtrl::ReceiveMessage(message);
  return message;
}

Ref<Message> IMSDKCenter::SendLocalCustomMessage(const Str& sessionId, int64_t from, const Str& jsonText) {
  Ref<Message> message = NewMessage(sessionId, from, Message::TYPE_CUSTOM, TimeHelper::NowUnixStamp());
  auto body = New<CustomBody>();
  body->content = jsonText;
  // Encoded after the body has its content, for the same reason as in SetTextBody.
  message->content = body->encode();
  message->body = body;
  MessageCtrl::ReceiveMessage(message);
  return message;
}

Ref<Message> IMSDKCenter::SendLocalTextSystemMessage(const Str& sessionId, const Str& content) {
  Ref<Message> message = SystemMessage::CreateTextSystemMsg(sessionId, content);
  MessageCtrl::ReceiveMessage(message);
  return message;
}

void IMSDKCenter::SendLocalMessage(const Ref<Message>& message) {
  if (message) MessageCtrl::ReceiveMessage(message);
}

Ref<Message> IMSDKCenter::AppendSystemMessage(const Str& channelId, int64_t fromUid, int64_t targetUid,
                                              int64_t sendTimeMS, int32_t messageType) {
  if (channelId.IsNullOrEmpty()) return nullptr;
  Ref<Message> message = NewMessage(channelId, fromUid, Message::TYPE_SYSTEM, sendTimeMS);
  // Replaces the sending status from NewMessage: nothing is sent, so no server answer would ever
  // move it on.
  message->status = Message::STATUS_SUCCESS;
  message->targetUid = targetUid;
  // The parameter named messageType is the system word type, while the message's own type is
  // TYPE_SYSTEM. Passing 3 gives a system message with word type 3.
  message->systemWordType = messageType;
  // The operator is the current chat user, whoever fromUid names.
  message->operatorUid = CurrentIMUserId();
  // A new id: nothing to replace, so no look-up.
  DBManager::GetInstance()->SaveMessage(message);
  // Asks for an update of the sender's user data, skipped when the sender is the current user.
  if (fromUid != CurrentIMUserId()) IMUserCtrl::UpdateIMUserEntity(fromUid);
  return message;
}

// --- users and friends

void IMSDKCenter::RequestGetUsers(const DBIdList& users, UsersHandler callback) {
  IMUserCtrl::RequestGetUsers(users, std::move(callback));
}

void IMSDKCenter::RequestAddFriend(int64_t imUserId, Action callback) {
  IMUserCtrl::RequestAddFriend(imUserId, std::move(callback));
}

void IMSDKCenter::RequestRemoveFriend(const DBIdList& imUserIdList, Action callBack) {
  IMUserCtrl::RequestRemoveFriend(imUserIdList, std::move(callBack));
}

void IMSDKCenter::RequestAllFriends(UsersHandler callback) { IMUserCtrl::RequestFriendList(std::move(callback)); }

void IMSDKCenter::AddUser(int64_t userId, const Str&, int32_t relation) {
  auto user = New<IMUserEntity>();
  user->IMUserID = userId;
  user->relation = relation;
  IMUserCtrl::SaveOrUpdateUser(user);
}

DBEntityList<IMUserEntity> IMSDKCenter::GetAllUsers() { return IMUserCtrl::GetAllUsers(); }

DBEntityList<IMUserEntity> IMSDKCenter::GetAllFriends() { return IMUserCtrl::GetAllFriends(); }

Ref<IMUserEntity> IMSDKCenter::GetIMUser(int64_t imUserId, bool isAppendRequests) {
  return IMUserCtrl::GetUserEntity(imUserId, isAppendRequests);
}

void IMSDKCenter::GetIMUsers(const DBIdList& imUserIds, UsersHandler callback) {
  if (!imUserIds || imUserIds->Count() == 0) {
    // The callback receives a null list and not an empty one, so it has to test for null before
    // counting.
    if (callback) callback(nullptr);
    return;
  }
  IMUserCtrl::GetUserEntitys(imUserIds, std::move(callback));
}

void IMSDKCenter::GetIMUserAsync(int64_t imUserId, ReturnIMUserEntityHandler callback) {
  // False keeps the id from also being queued for the chat thread, because the fetch below asks
  // for it anyway. For a known user the callback runs before this method returns.
  if (Ref<IMUserEntity> known = IMUserCtrl::GetUserEntity(imUserId, false)) {
    if (callback) callback(known);
    return;
  }
  auto ids = New<CommonLang::List<int64_t>>();
  ids->Add(imUserId);
  IMUserCtrl::GetUserEntitys(ids, [imUserId, callback = std::move(callback)](const DBEntityList<IMUserEntity>& users) {
    // The order of the tests matters, as each one guards the next: list, count, first entry, then
    // its id. When 7 was asked for, an answer starting with 7 passes, while an empty one or one
    // starting with 8 ends here without a callback.
    if (!users || users->Count() == 0 || !(*users)[0] || (*users)[0]->IMUserID != imUserId) return;
    if (callback) callback((*users)[0]);
  });
}

// --- mail

Ref<MailEntity> IMSDKCenter::CreateMail(int64_t mailId, int64_t receiveTime, int32_t status, int32_t flag,
                                        const Str& content) {
  // Just builds the object; nothing reaches the mail store until it is handed to AppendMail or
  // AppendMails.
  auto mail = New<MailEntity>();
  mail->mailID = mailId;
  mail->receiveTime = receiveTime;
  mail->status = status;
  mail->flag = flag;
  mail->content = content;
  return mail;
}

void IMSDKCenter::AppendMail(const Ref<MailEntity>& mailEntity) { MailCtrl::appendNewMail(mailEntity); }
void IMSDKCenter::AppendMails(const DBEntityList<MailEntity>& list) { MailCtrl::appendMails(list); }
void IMSDKCenter::UpdateMail(const Ref<MailEntity>& mailEntity) { MailCtrl::updateMail(mailEntity); }
void IMSDKCenter::DeleteMail(int64_t mailId) { MailCtrl::deleteMail(mailId); }
void IMSDKCenter::deleteMails(const DBIdList& list) { MailCtrl::deleteMails(list); }
Ref<MailEntity> IMSDKCenter::getMail(int64_t mailId) { return MailCtrl::getMail(mailId); }
DBEntityList<MailEntity> IMSDKCenter::getAllMails() { return MailCtrl::getAllMails(); }
DBEntityList<MailEntity> IMSDKCenter::getMails(int32_t offset, int32_t count) {
  return MailCtrl::getMails(offset, count);
}
DBEntityList<MailEntity> IMSDKCenter::getUnreadMails(int32_t offset, int32_t count) {
  return MailCtrl::getUnreadMails(offset, count);
}
DBEntityList<MailEntity> IMSDKCenter::getReadedMails(int32_t offset, int32_t count) {
  return MailCtrl::getReadedMails(offset, count);
}
DBEntityList<MailEntity> IMSDKCenter::getMailsByFlag(int32_t flag, int32_t offset, int32_t count) {
  return MailCtrl::getMailsByFlag(flag, offset, count);
}

// --- friend applications

DBEntityList<ApplicationEntity> IMSDKCenter::getApplications(int32_t type) {
  return IMApplicationCtrl::GetApplications(type);
}

DBEntityList<ApplicationEntity> IMSDKCenter::getApplications(int32_t type, int32_t operate) {
  return IMApplicationCtrl::GetApplications(type, operate);
}

Ref<ApplicationEntity> IMSDKCenter::getApplication(int64_t applyId) {
  return IMApplicationCtrl::GetApplication(applyId);
}

Ref<ApplicationEntity> IMSDKCenter::getApplicationByUserID(int64_t userId) {
  return IMApplicationCtrl::GetApplication(userId);
}

void IMSDKCenter::RequestOperateApplication(const DBEntityList<ApplicationEntity>& applicationEntities,
                                            int32_t operateType, Action callback) {
  // Tested before the list is looked at; any other operate type goes on to the controller as
  // given.
  if (operateType == 0) return;
  IMApplicationCtrl::RequestOperateAddFriendApplication(applicationEntities, operateType, std::move(callback));
}
