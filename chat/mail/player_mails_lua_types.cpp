/*
 * Describes the mail model to the Lua layer under one script class name. Most members are bound
 * straight to the C++ field or method; lambdas stand in where a call needs a null check, one
 * signature picked from several, or a reply repackaged. Protocol messages cross as shared pointers
 * to const, through the marshal types declared first. Registration hands the registry a callback
 * that builds the binder and adds the older dotted name as an alias.
 */
#include "chat/mail/player_mails_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "account/account_pb_marshal.h"
#include "base/lang/exceptions.h"
#include "chat/mail/client_mail.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/mail_enums.h"
#include "chat/mail/player_mail_record.h"
#include "chat/mail/player_mails.h"
#include "chat/mail/player_mails_port_impl.h"
#include "im/core/mail_entity.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

// The mail messages cross as views of their own type.
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::Mail>> : LuaPbMessageMarshal<gamepb::Mail> {};
// An explicit specialisation has to be declared before anything instantiates the marshal for that
// type, so these stay above the binder function that uses them.
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::NewMailS2C>> : LuaPbMessageMarshal<gamepb::NewMailS2C> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::MailListS2C>> : LuaPbMessageMarshal<gamepb::MailListS2C> {};
// Travels outward only: it is the argument given to the script's ReqCheckUserID callback.
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::UserDetailInfo>>
    : LuaPbMessageMarshal<gamepb::UserDetailInfo> {};
// Also outward only, for the reply object that ReqGetRewardAndRead builds from a plain reward
// list.
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::OneClickReceiveAndReadRep>>
    : LuaPbMessageMarshal<gamepb::OneClickReceiveAndReadRep> {};

namespace {

using CommonLang::Ref;
using CommonLang::Str;
using Platform::Lua::ClassBinder;
using P = PlayerMails;
using MailRef = Ref<ClientMail>;
using Callback = std::function<void()>;

// Turns a null view from a script into an exception that carries the script-side argument name,
// before the model is touched. The returned reference borrows from the caller's shared pointer, so
// it is good only while that pointer is held; the lambdas here use it within the one call.
template <class M>
const M& PmLuaCheck(const std::shared_ptr<const M>& message, const char* what) {
  if (message == nullptr) throw CommonLang::ArgumentNullException(what);
  return *message;
}

// The quoted names are what scripts look up, so renaming a C++ member leaves scripts working,
// while changing a string breaks them. The lists in braces name the parameters in the order the
// C++ function takes them and have to follow any change to its signature.
ClassBinder<PlayerMails> PmLuaPlayerMailsBinder() {
  ClassBinder<P> b("PlayerMails");
  // Bound as a getter, not as a stored pointer, because DataMain may hold no model at registration
  // time and may hold a different one later.
  b.StaticProperty("Current", [] { return CurrentPlayerMails(); })
      .Constant("ItemMoreTipLanguage", P::kItemMoreTipLanguage)
      .Field("SelectMailID", &P::SelectMailID)
      .Field("SentMailSelectID", &P::SentMailSelectID)
      .Field("MailRecord", &P::MailRecord)
      .Field("SelectMailType", &P::SelectMailType)
      .Field("NewMailType", &P::NewMailType)
      .Field("WriteMailType", &P::WriteMailType)
      .Field("SelectSmallMailType", &P::SelectSmallMailType)
      .Field("showMails", &P::showMails)
      .Field("unReadCountChange", &P::unReadCountChange)
      .Field("MailHeadTitleNormal", &P::MailHeadTitleNormal)
      .Field("MailHeadTitleSelect", &P::MailHeadTitleSelect)
      .Field("MailHeadDescNormal", &P::MailHeadDescNormal)
      .Field("MailHeadDescSelect", &P::MailHeadDescSelect)
      .Field("MailHeadTimeNormal", &P::MailHeadTimeNormal)
      .Field("MailHeadTimeSelect", &P::MailHeadTimeSelect)
      .Field("shows", &P::shows)
      .Field("HadWorkerMoodReward", &P::HadWorkerMoodReward)
      .Property(
          "MailSet", [](const P& p) { return p.MailSet(); },
          [](P& p, const std::string& text) { p.MailSet(text); })
      .Method("Reset", [](P& p) { p.Reset(); })
      .Method("InitMails", [](P& p) { p.InitMails(); })
      .Method("Release", [](P& p) { p.Release(); })
      .Method("LoadAllMails", &P::LoadAllMails)
      .Method("SetMailHeadColor", &P::SetMailHeadColor)
      .Method("SetMailType", &P::SetMailType, {"reset"})
      .Method("SetSelectMail", &P::SetSelectMail, {"mail"})
      // Server lists come as the mail list push; a push as itself.
      .Method(
          "GetNewClientMails",
          [](P& p, const std::shared_ptr<const gamepb::MailListS2C>& list) {
            // Scripts hold the whole push, while the model takes just its repeated mail field, so
            // the field is unwrapped here. A null push throws with the name "mails".
            return p.GetNewClientMails(PmLuaCheck(list, "mails").maillist());
          },
          {"mails"})
      .Method(
          "NotifyNewMail",
          [](P& p, const std::shared_ptr<const gamepb::NewMailS2C>& s2c) { p.NotifyNewMail(PmLuaCheck(s2c, "s2c")); },
          {"s2c"})
      .Method("ReceiveMails", &P::ReceiveMails, {"mails"})
      .Method("ReceiveMail", &P::ReceiveMail, {"clientMail"})
      .Method("AppendMail", &P::AppendMail, {"clientMail"})
      .Method("UpdateMail", [](P& p, const MailRef& mail) { p.UpdateMail(mail); }, {"clientMail"})
      .Method("UpdateMail", [](P& p) { p.UpdateMail(); })
      .Method("UpdateMails", &P::UpdateMails, {"mails"})
      .Static(
          "CreateClientMail",
          [](int64_t id, int64_t receiveTime, int32_t status, int32_t flag, const Str& content) {
            // CreateClientMail is called with two argument shapes, so each entry spells out its
            // call in a lambda; the bare address of an overloaded function would not say which one
            // is meant. The same reasoning covers UpdateMail, with and without a mail.
            return P::CreateClientMail(id, receiveTime, status, flag, content);
          },
          {"id", "receiveTime", "status", "flag", "content"})
      .Static(
          "CreateClientMail", [](const Ref<MailEntity>& entity) { return P::CreateClientMail(entity); }, {"entity"})
      .Method("SendMailAck", &P::SendMailAck, {"mailIdList"})
      .Method("GetShowMail", &P::GetShowMail, {"doSort"})
      .Method("GetSendMails", &P::GetSendMails)
      .Method("GetMailsByType", &P::GetMailsByType, {"type"})
      .Method("GetMailDataByID", &P::GetMailDataByID, {"mailID"})
      .Method("GetClientMailByID", &P::GetClientMailByID, {"mailID"})
      .Method("GetSelectMail", &P::GetSelectMail, {"reset"})
      .Method("GetUnreadCount", &P::GetUnreadCount, {"bigType"})
      .Method("CheckMailCanOutTime", &P::CheckMailCanOutTime, {"mail"})
      .Method("CheckMailOutTime", &P::CheckMailOutTime, {"mail"})
      .Method("GetMailOutTime", &P::GetMailOutTime, {"mail"})
      .Method("CheckMailOutSaveTime", &P::CheckMailOutSaveTime, {"mail"})
      .Method("GetMailOutSaveTime", &P::GetMailOutSaveTime, {"mail"})
      .Method("CheckAwards", &P::CheckAwards, {"currentMailData"})
      .Method("GetPurchaseNotice", &P::GetPurchaseNotice, {"type", "payID", "configID", "currentMailData"})
      .Method("ReadedMail", &P::ReadedMail, {"mail"})
      .Method("ReadedMails", &P::ReadedMails, {"reqMails"})
      .Method("CollectMail", &P::CollectMail, {"mail"})
      .Method("CancelCollectMail", &P::CancelCollectMail, {"mail", "callback"})
      .Method("DeleteMail", &P::DeleteMail, {"mail", "isSent"})
      .Method("DeleteMails", &P::DeleteMails, {"deleteMails", "isSent"})
      .Method("ReqSendMail", &P::ReqSendMail, {"title", "content", "callback", "isReplay", "sendType"})
      // The rewards reach the script as the reply's view (its rewardList).
      .Method(
          "ReqGetRewardAndRead",
          [](P& p, const P::ClientMailList& reqMails,
             std::function<void(std::shared_ptr<const gamepb::OneClickReceiveAndReadRep>)> callback) {
            // The model reports rewards as a bare list, but scripts expect the reply message, so
            // the script's callback is wrapped in one that converts. It is captured by value
            // because the reply may come after this call has returned.
            p.ReqGetRewardAndRead(reqMails, [callback](const P::RewardList& rewards) {
              // A script may pass no callback: the request is still made and the rewards are just
              // not reported. Calling an empty std::function would throw.
              if (!callback) return;
              // A new message is made for each reply and the rewards are copied into it, so a view
              // the script keeps does not depend on the model's list.
              auto rep = std::make_shared<gamepb::OneClickReceiveAndReadRep>();
              *rep->mutable_rewardlist() = rewards;
              callback(rep);
            });
          },
          {"reqMails", "callback"})
      .Method(
          "ReqDeleteMail",
          [](P& p, const P::ClientMailList& reqMails, Callback callback, bool isSent) {
            // This entry and the next share a script name and an argument count; they differ in
            // the first argument, a list of mails here and a single mail there.
            p.ReqDeleteMail(reqMails, std::move(callback), isSent);
          },
          {"reqMails", "callback", "isSent"})
      .Method(
          "ReqDeleteMail",
          [](P& p, const MailRef& mail, Callback callback, bool isSent) {
            // The callback was taken by value, so moving it on spares a copy and leaves nothing of
            // the caller's changed.
            p.ReqDeleteMail(mail, std::move(callback), isSent);
          },
          {"mail", "callback", "isSent"})
      .Method("ReqCollectMail", &P::ReqCollectMail, {"mail", "callback"})
      .Method("ReqReadMail", &P::ReqReadMail, {"mail", "callback"})
      .Method("ReqGetReward", &P::ReqGetReward, {"clientMail", "callback"})
      .Method("ReqCheckNick", &P::ReqCheckNick, {"nick", "callBack"})
      .Method(
          "ReqCheckUserID",
          [](P& p, int64_t userID, std::function<void(std::shared_ptr<const gamepb::UserDetailInfo>)> callBack) {
            // The model gives a raw pointer with no ownership, so the details are copied into a
            // shared message that the script can hold. Null is passed on as null, which means the
            // script's callback still runs when there are no details and has to test for that.
            p.ReqCheckUserID(userID, [callBack](const gamepb::UserDetailInfo* info) {
              if (callBack) callBack(info == nullptr ? nullptr : std::make_shared<gamepb::UserDetailInfo>(*info));
            });
          },
          {"userID", "callBack"})
      .Method(
          "CheckMailIsWorkerMood",
          [](P& p, const std::shared_ptr<const gamepb::Mail>& mail) { p.CheckMailIsWorkerMood(PmLuaCheck(mail, "newMail")); },
          {"newMail"})
      .Method("CheckHadWorkerMood", &P::CheckHadWorkerMood)
      .Static(
          "CheckMailWorkerMood", [](const Str& content) { return P::CheckMailWorkerMood(content); }, {"mailContent"})
      .Method("GetMoodRewardList", &P::GetMoodRewardList)
      .Method("SetWorkerMoodFinish", &P::SetWorkerMoodFinish)
      .Method("AddUnreadCount", &P::AddUnreadCount, {"mailConfigID"})
      .Method("RemoveUnreadCount", &P::RemoveUnreadCount, {"mailConfigId"});
  return b;
}

}  // namespace

// The binder is built inside the callback, so its cost falls when the registry runs that callback.
// Nothing from this function's scope is captured, so the callback can be kept for later.
void RegisterChatMailModelLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Listed without a namespace; Game.DataCenter.PlayerMails stays for the
  // scripts that use it.
  registry.Add("PlayerMails", [](Platform::Lua::LuaTypeTarget& target) {
    target.Bind(PmLuaPlayerMailsBinder());
    target.Alias("Game.DataCenter.PlayerMails");
  });
}
