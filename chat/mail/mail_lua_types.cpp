/*
 * Exposes the mail enumerations, records and the config row hook to Lua.
 * RegisterChatMailRecordLuaTypes is the entry point: it hands the registry a push function for
 * each enumeration and a binder function for each record, under the full names scripts use. The
 * binders map script member names to C++ fields and methods, with small lambdas where a plain
 * member pointer does not fit. It also arranges for a script-installed SetMailConfigParam to be
 * dropped when the Lua environment is replaced.
 */
#include "chat/mail/mail_lua_types.h"

#include <cstdint>
#include <utility>

#include "base/lang/exceptions.h"

#include "chat/mail/client_mail.h"
#include "chat/mail/mail_body.h"
#include "chat/mail/mail_data.h"
#include "chat/mail/mail_enums.h"
#include "chat/mail/player_mail_record.h"
#include "config/config_tools.h"
#include "frame/lua_env_manager.h"
#include "game_utils/hook_slot_lua.h"
#include "im/core/im_json.h"
#include "im/core/mail_entity.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;
using Platform::Lua::ClassBinder;

// Leaves one new table on top of the Lua stack, with each name mapped to its pushed value.
template <class E>
void PushEnumTable(lua_State* L, std::initializer_list<std::pair<const char*, E>> values) {
  // The size hint goes to the hash part, since the keys are strings; zero array slots are needed.
  lua_createtable(L, 0, static_cast<int>(values.size()));
  for (const auto& [name, value] : values) {
    // The value now lies at -1 and the table at -2. lua_setfield pops the value, so the table is
    // back on top for the next round.
    Platform::Lua::Push(L, value);
    lua_setfield(L, -2, name);
  }
}

void PushMailBigTagEnum(lua_State* L) {
  using E = MailBigTagEnum;
  // Scripts look values up by these strings. Renaming an enumerator in C++ must leave its string
  // alone, or the script lookup yields nil.
  PushEnumTable<E>(L, {{"MBMes", E::MBMes},
                       {"MBBattle", E::MBBattle},
                       {"MBExpand", E::MBExpand},
                       {"MBSave", E::MBSave},
                       {"MBSent", E::MBSent},
                       {"MBActivity", E::MBActivity},
                       {"MBSystem", E::MBSystem}});
}

void PushMailSmallTagEnum(lua_State* L) {
  using E = MailSmallTagEnum;
  PushEnumTable<E>(L, {{"Mall", E::Mall},
                       {"MPersonal", E::MPersonal},
                       {"MUnion", E::MUnion},
                       {"MPlayer", E::MPlayer},
                       {"MHotActivity", E::MHotActivity},
                       {"MOtherActivity", E::MOtherActivity},
                       {"MPaySystem", E::MPaySystem},
                       {"MOtherSystem", E::MOtherSystem},
                       {"MTips", E::MTips},
                       {"MActivity", E::MActivity}});
}

void PushMailTypeEnum(lua_State* L) {
  using E = MailTypeEnum;
  // A type number that is not listed here has no key in the table, so scripts can compare such a
  // mail's type only as a number. A new enumerator reaches scripts once it gets an entry here.
  PushEnumTable<E>(L, {{"MT_Per_Personal", E::MT_Per_Personal},
                       {"MT_Per_UnionAll", E::MT_Per_UnionAll},
                       {"MT_Un_Creat", E::MT_Un_Creat},
                       {"MT_Un_CreatMark", E::MT_Un_CreatMark},
                       {"MT_Un_Join", E::MT_Un_Join},
                       {"MT_Un_Remove", E::MT_Un_Remove},
                       {"MT_Un_Dis", E::MT_Un_Dis},
                       {"MT_Exp_Cave", E::MT_Exp_Cave},
                       {"MT_Exp_Village", E::MT_Exp_Village},
                       {"MT_Sys_GiftBuy", E::MT_Sys_GiftBuy},
                       {"MT_Sys_CityDepot", E::MT_Sys_CityDepot},
                       {"MT_Sys_Growth", E::MT_Sys_Growth},
                       {"MT_Un_UpLv", E::MT_Un_UpLv},
                       {"MT_Sys_ItemMore", E::MT_Sys_ItemMore},
                       {"MT_Sys_VIPUp", E::MT_Sys_VIPUp},
                       {"MT_Sys_LimitGift", E::MT_Sys_LimitGift},
                       {"MT_Sys_StamBack", E::MT_Sys_StamBack},
                       {"MT_Act_4", E::MT_Act_4},
                       {"MT_Un_JoinFail", E::MT_Un_JoinFail},
                       {"MT_Un_SlowPlayer", E::MT_Un_SlowPlayer},
                       {"MT_Un_DownLv", E::MT_Un_DownLv},
                       {"MT_Un_ChangeLoader", E::MT_Un_ChangeLoader},
                       {"MT_System", E::MT_System},
                       {"MT_MonthlyCard", E::MT_MonthlyCard},
                       {"MailType_ArenaDaily", E::MailType_ArenaDaily},
                       {"MailType_ArenaMoth", E::MailType_ArenaMoth},
                       {"MailType_StageActiveBoxReward", E::MailType_StageActiveBoxReward},
                       {"MailType_PowerInc", E::MailType_PowerInc},
                       {"MailType_Praetor", E::MailType_Praetor},
                       {"MailType_PraetorEnd", E::MailType_PraetorEnd},
                       {"MailType_StageExploreBuild", E::MailType_StageExploreBuild},
                       {"MailType_ResidentsMood", E::MailType_ResidentsMood},
                       {"MailType_StageFinish", E::MailType_StageFinish},
                       {"MailType_ResidOpin", E::MailType_ResidOpin},
                       {"MailType_OverlordGfit", E::MailType_OverlordGfit},
                       {"MailType_ActiveNoGetReward", E::MailType_ActiveNoGetReward},
                       {"MailType_ActiveRankReward", E::MailType_ActiveRankReward}});
}

void PushWriteMailTypeEnum(lua_State* L) {
  using E = WriteMailTypeEnum;
  PushEnumTable<E>(L, {{"Person", E::Person}, {"Union", E::Union}, {"Select", E::Select}});
}

ClassBinder<ContactPerson> MailContactPersonBinder() {
  using C = ContactPerson;
  // Equals is bound through a lambda because the class has overloads of that name, inherited ones
  // included, and because scripts pass a shared reference that may be null. A null person gives
  // false; otherwise the player ids decide.
  ClassBinder<C> b("ContactPerson");
  b.Constructor<>()
      .Field("playerId", &C::playerId)
      .Field("playerName", &C::playerName)
      .Field("unionName", &C::unionName)
      .Field("avatar", &C::avatar)
      .Field("headFrame", &C::headFrame)
      .Field("recordTime", &C::recordTime)
      .Method("encodeToMail", &C::encodeToMail)
      .Method("decodeByMail", &C::decodeByMail, {"json"})
      .Method(
          "Equals",
          [](const C& c, const Ref<C>& person) { return person != nullptr && c.Equals(*person); },
          {"person"});
  return b;
}

ClassBinder<MailAward> MailAwardBinder() {
  using A = MailAward;
  // The id and count constructor is not offered to scripts: they create an empty award and then
  // set ID and Num, or call decode.
  ClassBinder<A> b("MailAward");
  b.Constructor<>()
      .Field("ID", &A::ID)
      .Field("Num", &A::Num)
      .Method("encode", &A::encode)
      .Method("decode", &A::decode, {"json"});
  return b;
}

// A mail's body reaches scripts as a MailBody; its text stays readable and
// writable there, as every body the system makes is a text body.
ClassBinder<MailBody> MailBodyBinder() {
  // No constructor is bound, as MailBody is abstract. The content property has to find out at run
  // time which body it was given, because the base class has no such field.
  ClassBinder<MailBody> b("MailBody");
  b.Method("decode", &MailBody::decode, {"json"})
      .Method("encode", &MailBody::encode)
      .Property(
          "content",
          [](const MailBody& body) {
            const auto* text = dynamic_cast<const MailTextBody*>(&body);
            // A body of another kind reads as a null string instead of raising an error, so merely
            // showing a mail does not fail.
            return text != nullptr ? text->content : Str();
          },
          [](MailBody& body, const Str& content) {
            auto* text = dynamic_cast<MailTextBody*>(&body);
            // Writing is stricter than reading: a body without text has nowhere to keep the value,
            // so the script gets an error rather than a silently lost write.
            if (text == nullptr) throw CommonLang::NotImplementedException();
            text->content = content;
          });
  return b;
}

ClassBinder<MailTextBody> MailTextBodyBinder() {
  ClassBinder<MailTextBody> b("MailTextBody");
  // decode and encode come from the base binder. The content field is bound directly here, as the
  // static type already guarantees a text body and no cast is needed.
  b.Base(MailBodyBinder()).Constructor<>().Field("content", &MailTextBody::content);
  return b;
}

ClassBinder<MailCollectBody> MailCollectBodyBinder() {
  ClassBinder<MailCollectBody> b("MailCollectBody");
  // Bound without a constructor, so the type is known to scripts but this binder gives them no way
  // to create one.
  b.Base(MailBodyBinder());
  return b;
}

ClassBinder<ClientMail> ClientMailBinder() {
  using M = ClientMail;
  // The status and flag constants are bound next to the fields they belong to. Flags are bits and
  // combine: collectMail on flag 2 (FLAG_HAS_ITEMS) gives 3, so scripts must test single bits
  // rather than compare the whole value. Status is a plain value that readMail overwrites. The
  // static factories FromServerMail and FromStored stay on the C++ side.
  ClassBinder<M> b("ClientMail");
  b.Constructor<>()
      .Constant("STATUS_UNREAD", M::STATUS_UNREAD)
      .Constant("STATUS_READED", M::STATUS_READED)
      .Constant("STATUS_OUTTIME", M::STATUS_OUTTIME)
      .Constant("STATUS_DELETE", M::STATUS_DELETE)
      .Constant("FLAG_COLLECT", M::FLAG_COLLECT)
      .Constant("FLAG_HAS_ITEMS", M::FLAG_HAS_ITEMS)
      .Constant("FLAG_SEND", M::FLAG_SEND)
      .Constant("FLAG_REPLY", M::FLAG_REPLY)
      .Constant("FLAG_NOTHAS_ITEMS", M::FLAG_NOTHAS_ITEMS)
      .Field("id", &M::id)
      .Field("receiveTime", &M::receiveTime)
      .Field("flag", &M::flag)
      .Field("status", &M::status)
      .Field("timeStatus", &M::timeStatus)
      .Field("title", &M::title)
      .Field("from", &M::from)
      .Field("to", &M::to)
      .Field("personNameList", &M::personNameList)
      .Field("mailType", &M::mailType)
      .Field("mailBody", &M::mailBody)
      .Field("mailConfigID", &M::mailConfigID)
      .Field("awards", &M::awards)
      .Method("Encode", &M::Encode)
      .Method("decode", &M::decode, {"json"})
      .Method("ToMailEntity", &M::ToMailEntity)
      .Method("collectMail", &M::collectMail)
      .Method("readMail", &M::readMail);
  return b;
}

ClassBinder<PlayerMailRecord> PlayerMailRecordBinder() {
  using R = PlayerMailRecord;
  // Two constructors are bound: one without arguments and one taking the mailSet text. The
  // argument count tells them apart.
  ClassBinder<R> b("PlayerMailRecord");
  b.Constructor<>()
      .Constructor<Str>({"mailSet"})
      .Field("contactList", &R::contactList)
      .Field("lastMailTime", &R::lastMailTime)
      .Field("newMailID", &R::newMailID)
      .Method("decode", &R::decode, {"json"})
      .Method("encode", &R::encode)
      .Method("appendContactPerson", &R::appendContactPerson, {"player"})
      .Method("saveLastTime", &R::saveLastTime, {"lastTime"})
      .Method("saveRecord", &R::saveRecord)
      .Method("CheckPerson", &R::CheckPerson);
  return b;
}

ClassBinder<MailConfigParam> MailConfigParamBinder() {
  using P = MailConfigParam;
  // These fields are the channel through which a script handler fills the row:
  // MailData::ConfigParam creates it, passes it to SetMailConfigParam and later reads Addresser
  // and Title back for the title line. A field that is not bound here could not be set by such a
  // handler.
  ClassBinder<P> b("MailConfigParam");
  b.Constructor<>()
      .Field("Addresser", &P::Addresser)
      .Field("Title", &P::Title)
      .Field("MailContent", &P::MailContent)
      .Field("Function", &P::Function)
      .Field("IsNeedSure", &P::IsNeedSure)
      .Field("InitiativeGet", &P::InitiativeGet)
      .Field("GotDeleteMail", &P::GotDeleteMail)
      .Field("ExpirationTime", &P::ExpirationTime)
      .Field("MailBigTag", &P::MailBigTag)
      .Field("MailType", &P::MailType);
  return b;
}

ClassBinder<MailTitleData> MailTitleDataBinder() {
  using T = MailTitleData;
  // MailData::Title fills this row with finished texts; Time is already formatted, so scripts need
  // no conversion from the mail's milliseconds.
  ClassBinder<T> b("MailTitleData");
  b.Constructor<>().Field("Title", &T::Title).Field("Desc", &T::Desc).Field("Time", &T::Time);
  return b;
}

ClassBinder<WorkerCulltivateAwardData> WorkerCulltivateAwardDataBinder() {
  using W = WorkerCulltivateAwardData;
  ClassBinder<W> b("WorkerCulltivateAwardData");
  b.Constructor<>()
      .Field("quality", &W::quality)
      .Field("hungry", &W::hungry)
      .Field("loyalty", &W::loyalty)
      .Field("social", &W::social);
  return b;
}

// Scripts see the player infos as JSON text; a text that is not JSON is
// refused with a script error.
ClassBinder<MailSoldiersDetailData> MailSoldiersDetailDataBinder() {
  using D = MailSoldiersDetailData;
  // Reading playerInfos writes the JSON value out as text on each access, so a script that needs
  // it repeatedly does well to keep the result. On assignment the parse comes first; if it throws,
  // the old value remains.
  ClassBinder<D> b("MailSoldiersDetailData");
  b.Constructor<>()
      .Property(
          "playerInfos", [](const D& d) { return Str(IMJson::Write(d.playerInfos)); },
          [](D& d, const Str& json) { d.playerInfos = IMJson::Parse(json.view()); })
      .Field("selected", &D::selected);
  return b;
}

ClassBinder<MailData> MailDataBinder() {
  using D = MailData;
  // ConfigParam, Title and Content have getters without setters, and reading one may build and
  // cache its result, hence the non-const D&. The lower-case fields show the caches as they stand,
  // so mailTitle is null until Title has built a row. Setting mailTitle to null makes the next
  // read of Title build it again; configParam works the same way. The lambdas return copies of the
  // references, so a script keeps its row alive even after the cache is replaced.
  ClassBinder<D> b("MailData");
  b.Constructor<>()
      .Constructor<Ref<ClientMail>>({"mail"})
      .Field("Mail", &D::Mail)
      .Property("ConfigParam", [](D& d) { return d.ConfigParam(); })
      .Property("Title", [](D& d) { return d.Title(); })
      .Property("Content", [](D& d) { return d.Content(); })
      .Field("mailTitle", &D::mailTitle)
      .Field("content", &D::content)
      .Field("configParam", &D::configParam)
      .Field("name", &D::name)
      .Field("title", &D::title)
      .Field("unionName", &D::unionName);
  return b;
}

// The row filler is declared with the config hooks but fills a record of
// this library, so its script form is bound here.
void MailLuaForgetScriptHooks() {
  using D = Platform::Lua::Delegate<void(int32_t, Ref<MailConfigParam>)>;
  // The slot is emptied only when its delegate comes from a script; a handler installed by C++
  // code stays. A script delegate must not outlive its Lua environment, since a later call would
  // reach into a state that is gone.
  if (D::ScriptOf(ConfigTools::SetMailConfigParam.Get()) != nullptr)
    ConfigTools::SetMailConfigParam = nullptr;
}

// name and alias are kept as bare pointers in the stored callback, so callers must pass strings
// that outlive the registry entry, such as literals. A null alias registers the full name alone.
void AddEnum(Platform::Lua::LuaTypeRegistry& registry, const char* fullName, const char* name,
             void (*push)(lua_State*), const char* alias = nullptr) {
  // The captures are by value because the parameters are gone once this function returns, while
  // the registry may run the callback afterwards.
  registry.Add(fullName, [name, push, alias](Platform::Lua::LuaTypeTarget& target) {
    target.Put(name, push);
    if (alias != nullptr) target.Alias(alias);
  });
}

}  // namespace

void RegisterChatMailRecordLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static initialiser runs once per process, so calling this function again for another
  // registry does not add the clearing callback twice. The token itself is not used further.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&MailLuaForgetScriptHooks);
  // ConfigToolsHooks is extended here rather than bound anew: this adds the one property whose row
  // type belongs to the mail library, and scripts assign their handler through it.
  registry.AddExtension<ConfigToolsHooks>([](ClassBinder<ConfigToolsHooks>& b) {
    GameUtils::HookSlotProperty(b, "SetMailConfigParam", ConfigTools::SetMailConfigParam);
  });
  // Registers the delegate type of the same slot, so that scripts can name it when they build a
  // handler.
  registry.AddHook<ConfigToolsHookSlots::DelegateSetMailConfigParam>(
      "Game.DataCenter.ConfigTools::DelegateSetMailConfigParam");
  AddEnum(registry, "Game.DataCenter.MailBigTagEnum", "MailBigTagEnum", &PushMailBigTagEnum);
  AddEnum(registry, "Game.DataCenter.MailSmallTagEnum", "MailSmallTagEnum", &PushMailSmallTagEnum);
  AddEnum(registry, "Game.DataCenter.MailTypeEnum", "MailTypeEnum", &PushMailTypeEnum);
  // The list names these without a namespace; scripts also find them in
  // Game.DataCenter, where they stood first.
  AddEnum(registry, "WriteMailTypeEnum", "WriteMailTypeEnum", &PushWriteMailTypeEnum,
          "Game.DataCenter.WriteMailTypeEnum");
  // Binder functions are passed, not finished binders. The names are the ones scripts use to find
  // the types, so they must stay stable even if the C++ classes move.
  registry.AddBinder("Game.DataCenter.ContactPerson", &MailContactPersonBinder);
  registry.AddBinder("Game.DataCenter.MailAward", &MailAwardBinder);
  registry.AddBinder("Game.DataCenter.MailBody", &MailBodyBinder);
  registry.AddBinder("Game.DataCenter.MailTextBody", &MailTextBodyBinder);
  registry.AddBinder("Game.DataCenter.MailCollectBody", &MailCollectBodyBinder);
  // ClientMail goes through Add instead of AddBinder because it needs two names: the plain one it
  // is listed under and the alias in Game.DataCenter. Both lead to the same binding.
  registry.Add("ClientMail", [](Platform::Lua::LuaTypeTarget& target) {
    target.Bind(ClientMailBinder());
    target.Alias("Game.DataCenter.ClientMail");
  });
  registry.AddBinder("Game.DataCenter.PlayerMailRecord", &PlayerMailRecordBinder);
  registry.AddBinder("Game.DataCenter.MailConfigParam", &MailConfigParamBinder);
  registry.AddBinder("Game.DataCenter.MailTitleData", &MailTitleDataBinder);
  registry.AddBinder("Game.DataCenter.WorkerCulltivateAwardData", &WorkerCulltivateAwardDataBinder);
  registry.AddBinder("Game.DataCenter.MailSoldiersDetailData", &MailSoldiersDetailDataBinder);
  registry.AddBinder("Game.DataCenter.MailData", &MailDataBinder);
}
