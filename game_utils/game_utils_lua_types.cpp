/*
 * Builds the Lua bindings of the game utilities and enters them in a LuaTypeRegistry: Fun's
 * logging, random, bit, text and container helpers, then time, JSON, vector and curve classes and
 * the script hooks. The binder functions fill and return a ClassBinder, and
 * RegisterGameUtilsLuaTypes hands those functions over under native type names before it adds the
 * delegate types. A script call lands in a bound function or in a lambda that picks an overload,
 * converts arguments or wraps the result. Arrays and other described objects travel as
 * FunScriptObject, so its Marshal specialization has to stand before the first binding that uses
 * it.
 */
#include "game_utils/game_utils_lua_types.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "game_utils/bei_sai_er_bezier.h"
#include "game_utils/common_query_extra_data.h"
#include "game_utils/c_vector.h"
#include "game_utils/client_json.h"
#include "game_utils/externs_lua_types.h"
#include "game_utils/fun.h"
#include "game_utils/fun_ui_lua_types.h"
#include "game_utils/hook_slot_lua.h"
#include "game_utils/json_tools.h"
#include "game_utils/loom.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/time_helper.h"
#include "base/lang/exceptions.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/equipment.pb.h"
#include "protocol/gamepb/home_facilities.pb.h"
#include "protocol/gamepb/home_state.pb.h"
#include "protocol/gamepb/shop_tavern_merchant.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

// A described object (records, formations, arrays) as scripts hold it:
// through the generic object binding, which shows its described members
// and indexes arrays 1..#.
struct FunScriptObject {
  // Pushing moves it out: an object nobody else holds then belongs to the
  // script's handle, while one native code holds is reached weakly.
  mutable CommonLang::Ref<CommonLang::Object> object;
};

}  // namespace

// Teaches the binder to pass FunScriptObject in and out of Lua. A specialization has to be written
// in a namespace that encloses the primary template, so the unnamed namespace is closed before it
// and opened again after it.
template <>
struct Platform::Lua::Marshal<FunScriptObject> {
  // The value arrives const, and the move still empties it because the member is mutable; without
  // that, std::move would copy and a second reference would be alive during the push. After the
  // call the source holds null, so one FunScriptObject can deliver its object only once.
  static void Push(lua_State* L, const FunScriptObject& value) { PushDyn(L, CommonLang::Dyn(std::move(value.object))); }
  // Nil or a missing argument reads as an empty FunScriptObject and not as an error, so whoever
  // receives one has to handle a null object. GetLevelStr tests for it, and GameUtilsIntsOf fails
  // its cast on it.
  static FunScriptObject Read(lua_State* L, int idx, const ArgContext& ctx) {
    // This test has to come first: nil is no native handle, so the next line would reject it as a
    // bad value.
    if (lua_isnoneornil(L, idx)) return {};
    // A table, number or string ends here with an error that names the argument through ctx. The
    // kind of object behind a handle is not looked at; that is left to the bound function.
    if (!IsNativeHandle(L, idx)) ThrowBadValue(ctx, ExpectedText(L, idx, "native object"));
    // A handle can outlive the object it points to. A null here therefore means a dead handle, and
    // it is reported apart from nil so that the script sees the difference between "nothing
    // passed" and "gone".
    FunScriptObject value{ToObject(L, idx)};
    if (value.object == nullptr) ThrowBadValue(ctx, "destroyed object");
    return value;
  }
  // Scores an argument for choosing between overloads: 2 for a native handle, 1 for nil, 0 for no
  // match. For GetRandomByWeight a plain table scores 0 here, which leaves it to the form taking a
  // vector. Only the presence of a handle counts, so an array of the wrong element type still
  // scores 2 and fails later in GameUtilsIntsOf.
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    return IsNativeHandle(L, idx) ? 2 : 0;
  }
};

namespace {

using Platform::Lua::ClassBinder;
using CommonLang::Str;

// Binds Loom's static members only. No constructor is bound, so scripts get no Loom object from
// this class table.
ClassBinder<Loom> GameUtilsLoomBinder() {
  ClassBinder<Loom> b("Loom");
  // The two forms of QueueOnMainThread share one script name and differ by argument count: with an
  // action alone the first runs, with a time added the second. The action is taken by value and
  // moved on, so the queue gets the lambda's own copy. CurrentTime is offered as a function that
  // loads the value at the moment of the call; scripts that want a fresh time have to call it
  // again.
  b.Static("QueueOnMainThread", [](Loom::Action action) { Loom::QueueOnMainThread(std::move(action)); },
           {"action"})
      .Static("QueueOnMainThread",
              [](Loom::Action action, float time) { Loom::QueueOnMainThread(std::move(action), time); },
              {"action", "time"})
      .Static("IsMainThread", [] { return Loom::IsMainThread(); })
      .Static("Initialize", &Loom::Initialize)
      .Static("CurrentTime", [] { return Loom::CurrentTime.load(); });
  return b;
}

// Wraps a typed array as a plain described object. The element type is lost from the static type
// but stays in the object, which is what lets GameUtilsIntsOf find it again when a script passes
// the array back.
template <class T>
FunScriptObject GameUtilsScriptArray(CommonLang::Ref<CommonLang::Array<T>> array) {
  // Moving converts the reference to one of the base type without adding a holder. If the caller
  // passed in the last reference, the script's handle ends up as the owner once Push has run.
  return {std::move(array)};
}

// The described array of int that `object` holds; throws for another kind.
std::vector<int32_t> GameUtilsIntsOf(const FunScriptObject& object) {
  // The cast gives null for an array of another element type and also for an empty
  // FunScriptObject, so a nil argument ends in the same exception as a wrong array.
  const auto array = std::dynamic_pointer_cast<CommonLang::Array<int32_t>>(object.object);
  // The parameter name in the exception is fixed to that of GetRandomByWeight, the one caller. A
  // further caller with another argument name would need it passed in.
  if (array == nullptr) throw CommonLang::ArgumentException("An array of int was expected.", "weights");
  // The elements are copied, so the weights in use do not change if the script's array is written
  // to afterwards.
  return std::vector<int32_t>(array->begin(), array->end());
}

// `name`: the array of a list proxy's elements (through `fromList`) or of
// a table's sequence.
template <class T>
void GameUtilsArrayFromList(ClassBinder<Fun>& b, const std::string& name,
                            CommonLang::Ref<CommonLang::Array<T>> (*fromList)(
                                const CommonLang::Ref<CommonLang::List<T>>&)) {
  // Adds two overloads under one name: a list proxy goes through fromList, a table is read into a
  // vector first. T is deduced from the function pointer, so the function passed in also fixes the
  // element type of the table form. The pointer is captured by value because the lambda outlives
  // this call.
  b.Static(name,
           [fromList](const CommonLang::Ref<CommonLang::List<T>>& list) {
             // The conversion is left to Fun's own function here, so a change there reaches list
             // proxies but not tables, which take the other lambda.
             return GameUtilsScriptArray(fromList(list));
           },
           {"list"})
      .Static(name,
              [](const std::vector<T>& list) {
                // Builds the array straight from the vector's elements without calling fromList,
                // so a table of three numbers gives an array of length 3. The span needs
                // contiguous storage, which rules out bool as T, since std::vector<bool> packs its
                // elements.
                return GameUtilsScriptArray(CommonLang::New<CommonLang::Array<T>>(std::span<const T>(list)));
              },
              {"list"});
}

// Turns a script string into the single char that Fun::GetSplitStr takes; Lua has no character
// type of its own.
char GameUtilsSeparator(const std::string& separator) {
  // size() counts bytes, not characters: "," has size 1 and passes, an empty string has size 0,
  // and a non-ASCII character in UTF-8 has at least 2, so both of these throw.
  if (separator.size() != 1) throw CommonLang::ArgumentException("The separator is one ASCII character.", "separator");
  return separator[0];
}

// The members scripts reach; see the header for the forms chosen.
ClassBinder<Fun> GameUtilsFunBinder() {
  using Platform::Engine::Color;
  using Platform::Engine::Vector3;
  // One binder collects members from three places: the chain below, GameUtilsArrayFromList and
  // AddFunUiLuaMembers. Functions whose arguments and result need no conversion are mostly bound
  // by address; the lambdas choose an overload, convert a type or load an atomic. The strings in
  // braces name the arguments in order and have to follow any change to a parameter list.
  ClassBinder<Fun> b("Fun");
  // The script name OutputLog leads to Fun::OutputLogToLua, and Log and LogBack wrap their plain
  // tag in Fun::Tag. Some integer casts further down matter at the edges: BitULong keeps all 64
  // bits, so -1 becomes 18446744073709551615, while GetEnumValue and CheckEnumCompare keep the low
  // 32 bits, so 4294967297 becomes 1. CheckEnumCompare narrows the value before it compares, so
  // both sides are 32-bit.
  b.Static("OutputLog", [](int32_t level, const std::string& text) { Fun::OutputLogToLua(level, text); },
           {"level", "text"})
      .Static("Log", [](const std::string& tag, const std::string& text) { Fun::Log(Fun::Tag{tag}, text); },
              {"tag", "text"})
      .Static("LogBack",
              [](const std::string& tag, const std::string& text) { Fun::LogBack(Fun::Tag{tag}, text); },
              {"tag", "text"})
      .Static("LogErr", [](const std::string& text) { Fun::LogErr(text); }, {"text"})
      .Static("SetNoticeLv", &Fun::SetNoticeLv, {"level"})
      .Static("GetNoticeLv", [] { return Fun::NoticeLv.load(); })
      .Static("UseLog", [] { return Fun::UseLog(); })
      .Static("BeginProfiler", [](const std::string& name) { Fun::BeginProfiler(name); }, {"name"})
      .Static("EndProfiler", [] { Fun::EndProfiler(); })
      // Colours.
      .StaticField("Color_Friendly", &Fun::Color_Friendly)
      .StaticField("Color_Enemy", &Fun::Color_Enemy)
      .Static("GetColor", [](const std::string& text) { return Fun::GetColor(text); }, {"text"})
      // Random numbers.
      .Static("SetRandomSeed", &Fun::SetRandomSeed, {"seed"})
      .Static("rand", &Fun::rand, {"n"})
      .Static("RandomNex", &Fun::RandomNex, {"min", "max"})
      .Static("RandomRange", &Fun::RandomRange, {"min", "max"})
      .Static("GetRandomByWeight", [](const std::vector<int32_t>& weights) { return Fun::GetRandomByWeight(weights); },
              {"weights"})
      .Static("GetRandomByWeight",
              [](const FunScriptObject& weights) { return Fun::GetRandomByWeight(GameUtilsIntsOf(weights)); },
              {"weights"})
      // Bits. A script integer is 64-bit: Bit is the 64-bit form, IntBit
      // the 32-bit one, and BitULong reads the integer's 64 bits unsigned.
      .Static("BitULong", [](int64_t value, int32_t bit) { return Fun::BitULong(static_cast<uint64_t>(value), bit); },
              {"value", "bit"})
      .Static("BitLong", &Fun::BitLong, {"value", "bit"})
      .Static("BitUInt", &Fun::BitUInt, {"value", "bit"})
      .Static("BitInt", &Fun::BitInt, {"value", "bit"})
      .Static("Bit", [](int64_t value, int32_t bit) { return Fun::Bit(value, bit); }, {"value", "bit"})
      .Static("IntBit", &Fun::IntBit, {"value", "bit"})
      .Static("BitRemove", &Fun::BitRemove, {"value", "bit"})
      .Static("ParseBitInt", &Fun::ParseBitInt, {"value"})
      // Texts.
      .Constant("RegexNumAndLetter", std::string(Fun::RegexNumAndLetter))
      .Static("GetStringLength", [](const std::string& text) { return Fun::GetStringLength(text); }, {"text"})
      .Static("GetEncodingByteValue",
              [](const std::string& text) { return GameUtilsScriptArray(Fun::GetEncodingByteValue(text)); }, {"text"})
      .Static("GetSplitStr",
              [](const std::string& text, const std::string& separator) {
                // The separator is checked before the split starts, so a bad one throws and no
                // partial result reaches the script.
                return Fun::GetSplitStr(text, GameUtilsSeparator(separator));
              },
              {"text", "separator"})
      .Static("GetReplaceStr",
              [](const std::string& text, const std::string& from, const std::string& to) {
                // The one-character rule of GetSplitStr does not apply here: both texts are passed
                // on at whatever length they have, empty included.
                return Fun::GetReplaceStr(text, from, to);
              },
              {"text", "old", "new"})
      .Static("GetStringSubstring",
              [](const std::string& text) { return GameUtilsScriptArray(Fun::GetStringSubstring(text)); }, {"text"})
      .Static("GetStringToCharArray",
              [](const std::string& text) { return GameUtilsScriptArray(Fun::GetStringToCharArray(text)); }, {"text"})
      .Static("GetStringToChar", [](uint16_t character) { return Fun::GetStringToChar(character); }, {"character"})
      .Static("CheckUnionForShortRegex",
              [](uint16_t character) { return Fun::CheckUnionForShortRegex(character); }, {"character"})
      .Static("GetLevelStr",
              [](const std::string& fieldName, const FunScriptObject& row, int32_t level) {
                // Nil reads as an empty object, and the next line dereferences it to get the
                // reference that Fun::GetLevelStr takes. The test turns that into an error the
                // script can see instead of undefined behaviour.
                if (row.object == nullptr) throw CommonLang::ArgumentNullException("row");
                return Fun::GetLevelStr(fieldName, *row.object, level);
              },
              {"fieldName", "row", "level"})
      // Paths.
      .Static("GetSpritePath", &Fun::GetSpritePath, {"key"})
      .Static("GetTeamStatusPath", &Fun::GetTeamStatusPath, {"status"})
      // Enumerations: script values of an enumeration are its integers.
      .Static("RankEnum2Int", &Fun::RankEnum2Int, {"value"})
      .Static("Int2RankEnum", &Fun::Int2RankEnum, {"value"})
      .Static("GetEnumValue", [](int64_t value) { return static_cast<int32_t>(value); }, {"value"})
      .Static("CheckEnumCompare", [](int64_t value, int32_t number) { return static_cast<int32_t>(value) == number; },
              {"value", "number"})
      .Static("AddHeroAttrBuffDic", &Fun::AddHeroAttrBuffDic, {"dic", "attr", "amount"})
      // Creators.
      .Static("CreateEmptyIntegerList", &Fun::CreateEmptyIntegerList)
      .Static("CreateEmptyIongList", &Fun::CreateEmptyIongList)
      .Static("CreateEmptyStringList", &Fun::CreateEmptyStringList)
      .Static("CreateEmptyIntArray",
              [](int32_t length) { return GameUtilsScriptArray(Fun::CreateEmptyIntArray(length)); }, {"length"})
      .Static("CreateEmptyLongArrayByLength",
              [](int32_t length) { return GameUtilsScriptArray(Fun::CreateEmptyLongArrayByLength(length)); },
              {"length"})
      .Static("CreateEmptyFloatArray",
              [](int32_t length) { return GameUtilsScriptArray(Fun::CreateEmptyFloatArray(length)); }, {"length"})
      .Static("CreateEmptyVector3Array",
              [](int32_t length) {
                // Unlike the other array creators, this one does not return a FunScriptObject. The
                // elements are copied into a shared vector of Vector3 and the array is let go on
                // return.
                const auto array = Fun::CreateEmptyVector3Array(length);
                // The vector is built from the array's whole range, so it has as many elements as
                // the array, and a length of 0 gives an empty vector rather than nil.
                return std::make_shared<std::vector<Vector3>>(array->begin(), array->end());
              },
              {"length"})
      .Static("CreateEmptyFormationArray",
              [](int32_t length) { return GameUtilsScriptArray(Fun::CreateEmptyFormationArray(length)); }, {"length"})
      .Static("CreateEmptyHeroIdDic", &Fun::CreateEmptyHeroIdDic)
      .Static("CreateEmtpyLongStringDic", &Fun::CreateEmtpyLongStringDic)
      .Static("CreateEmptyIntIntDic", &Fun::CreateEmptyIntIntDic)
      .Static("CreateHeroAttrBuffDic", &Fun::CreateHeroAttrBuffDic)
      .Static("CreateAdventureDispatchList", &Fun::CreateAdventureDispatchList)
      .Static("CreateRewardItemList", &Fun::CreateRewardItemList)
      .Static("CreatePBEquipItems", &Fun::CreatePBEquipItems)
      .Static("CreatePBHomeBuildingRewardInfos", &Fun::CreatePBHomeBuildingRewardInfos)
      .Static("CreatePBEventRewardSelects", &Fun::CreatePBEventRewardSelects)
      .Static("CreatePBVentureBonfires", &Fun::CreatePBVentureBonfires)
      .Static("CreatePBVentureUnitBuild", &Fun::CreatePBVentureUnitBuild)
      .Static("CreatePBVentureMonster", &Fun::CreatePBVentureMonster)
      .Static("CreateEmptyFormation", [] { return FunScriptObject{Fun::CreateEmptyFormation()}; })
      .Static("CreateEmptyStageScene", [] { return FunScriptObject{Fun::CreateEmptyStageScene()}; })
      .Static("CreateQueryExtraData", &Fun::CreateQueryExtraData)
      .Static("CreateEmptyGameObject", &Fun::CreateEmptyGameObject);
  // These two names stand outside the chain because each gets a pair of overloads from the helper,
  // which takes the binder by reference. Passing the function by address is what settles the
  // element type of both forms.
  GameUtilsArrayFromList(b, "CreateEmptyIntegerArray", &Fun::CreateEmptyIntegerArray);
  GameUtilsArrayFromList(b, "CreateEmptyLongArray", &Fun::CreateEmptyLongArray);
  // The UI members go into this same binder, so scripts find them on Fun beside the members above.
  // It has to run before the binder is returned, as the returned one is what the registry
  // receives.
  AddFunUiLuaMembers(b);
  return b;
}

// Binds a plain data holder that scripts can construct empty and then fill.
ClassBinder<CommonQueryExtraData> GameUtilsQueryExtraDataBinder() {
  ClassBinder<CommonQueryExtraData> b("CommonQueryExtraData");
  // The two fields are bound through member pointers, so a script's write goes straight into the
  // object with no setter or check between.
  b.Constructor<>()
      .Field("finishTime", &CommonQueryExtraData::finishTime)
      .Field("showContent", &CommonQueryExtraData::showContent);
  return b;
}

// A map Fun makes for scripts: Get gives the value's default (0, nil) for
// a missing key, Add throws for a present one, Keys lists the keys in the
// map's order.
template <class M>
ClassBinder<M> GameUtilsDicBinder(const char* name) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  // Works for a map type that has key_type and mapped_type and the members called below; the key
  // and value types of the script methods follow from it. The name is a parameter because one
  // template serves several classes, each needing its own script name.
  ClassBinder<M> b(name);
  // The word template is required: b's type depends on M, and without it the compiler would read
  // the < after Constructor as less-than. Set and Add differ in the call they make: Set goes to
  // Put, Add to the map's own Add, so a script that may meet an existing key needs Set.
  b.template Constructor<>()
      .Property("Count", [](const M& self) { return self.Count(); })
      .Method("ContainsKey", [](const M& self, K key) { return self.ContainsKey(key); }, {"key"})
      .Method("Get", [](const M& self, K key) { return self.Get(key); }, {"key"})
      .Method("Set", [](M& self, K key, V value) { self.Put(key, std::move(value)); }, {"key", "value"})
      .Method("Add", [](M& self, K key, V value) { self.Add(key, std::move(value)); }, {"key", "value"})
      .Method("Remove", [](M& self, K key) { return self.Remove(key); }, {"key"})
      .Method("Clear", [](M& self) { self.Clear(); })
      .Method("Keys",
              [](const M& self) {
                // The keys are copied into a vector of their own, so a script can walk the result
                // and remove entries from the map meanwhile; the result does not follow later
                // changes.
                std::vector<K> keys;
                for (const K& key : self.Keys()) keys.push_back(key);
                return keys;
              });
  return b;
}

// Binds time constants, the server clock and the formatting functions, all as static members; no
// constructor is bound.
ClassBinder<TimeHelper> GameUtilsTimeHelperBinder() {
  using T = TimeHelper;
  ClassBinder<T> b("TimeHelper");
  // Units differ between neighbours and only the argument names tell them apart: GetDateTime takes
  // seconds, GetDateTimeByMS_YMD_1 milliseconds. UnixStampToSpanTimeStr has forms with 1, 3 and 5
  // arguments, and the casts are needed because the address of an overloaded function is
  // ambiguous. Its one-argument form takes an int32 of milliseconds, so it reaches at most
  // 2147483647, a little under 24.9 days.
  b.StaticField("OneWeekMS", &T::OneWeekMS)
      .StaticField("OneDayMS", &T::OneDayMS)
      .StaticField("OneHourMS", &T::OneHourMS)
      .StaticField("OneMinuteMS", &T::OneMinuteMS)
      .StaticField("OneSecondMS", &T::OneSecondMS)
      .StaticField("nowRunTimeMS", &T::nowRunTimeMS)
      .Static("SetServerTime", &T::SetServerTime, {"serverTime"})
      .Static("SetServerTimeOffset", &T::SetServerTimeOffset, {"offsetMs"})
      .Static("ServerTime", [] { return T::ServerTime(); })
      .Static("ClearServerTime", [] { T::ClearServerTime(); })
      .Static("IsServerTimeSet", [] { return T::IsServerTimeSet(); })
      .Static("ServerTimeOffset", [] { return T::ServerTimeOffset(); })
      .Static("NowUnixStamp", &T::NowUnixStamp)
      .Static("CurrentTimeStamp", &T::CurrentTimeStamp, {"isMinseconds"})
      .Static("SetNowRunMS", &T::SetNowRunMS)
      .Static("GetTimeByStr", &T::GetTimeByStr, {"time"})
      .Static("ConvertStringDateTimeInt", &T::ConvertStringDateTimeInt, {"timeStr"})
      .Static("ConvertStringDateTimeInt_Lua", &T::ConvertStringDateTimeInt_Lua, {"timeStr"})
      .Static("GetDateTime", &T::GetDateTime, {"seconds"})
      .Static("GetDateTime_YMD", &T::GetDateTime_YMD, {"seconds"})
      .Static("GetDataTime", &T::GetDataTime, {"seconds"})
      .Static("GetDateTime_Y_M_D", &T::GetDateTime_Y_M_D, {"seconds"})
      .Static("GetNowDateTime", &T::GetNowDateTime, {"seconds"})
      .Static("GetNowDateTimeToMin", &T::GetNowDateTimeToMin, {"seconds"})
      .Static("GetNowDateTime_Y_M_D", &T::GetNowDateTime_Y_M_D, {"seconds"})
      .Static("GetDateTimeByMS_YMD_1", &T::GetDateTimeByMS_YMD_1, {"milliseconds"})
      .Static("ToTimeStringByMS_MD", &T::ToTimeStringByMS_MD, {"milliseconds"})
      .Static("GetTodaysDate_MDHM", &T::GetTodaysDate_MDHM)
      .Static("GetSevenDaysToString", &T::GetSevenDaysToString, {"seconds"})
      .Static("UnixStampToSpanTimeStr", static_cast<std::string (*)(int32_t)>(&T::UnixStampToSpanTimeStr),
              {"milliseconds"})
      .Static("UnixStampToSpanTimeStr",
              static_cast<std::string (*)(int32_t, int32_t, int32_t)>(&T::UnixStampToSpanTimeStr),
              {"hours", "minutes", "seconds"})
      .Static("UnixStampToSpanTimeStr",
              static_cast<std::string (*)(int32_t, int32_t, int32_t, int32_t, int32_t)>(
                  &T::UnixStampToSpanTimeStr),
              {"days", "hours", "minutes", "seconds", "milliseconds"})
      .Static("GetDaysInMonth", &T::GetDaysInMonth)
      .Static("CheckIsToday", &T::CheckIsToday, {"dayCount", "milliseconds"})
      .Static("GetTomorrowStart", &T::GetTomorrowStart)
      .Static("GetTimeToWeekIndex", &T::GetTimeToWeekIndex)
      .Static("GetDateTimeCompareBySecond", &T::GetDateTimeCompareBySecond, {"dateTime", "compareTime"})
      .Static("GetDateTimeCompareByMillSecond", &T::GetDateTimeCompareByMillSecond,
              {"dateTime", "compareTime"})
      .Static("GetOfflineTimeFormat", &T::GetOfflineTimeFormat, {"milliseconds"})
      .Static("GetOutTimeFormat", &T::GetOutTimeFormat, {"milliseconds"})
      .Static("GetOfflineTime", &T::GetOfflineTime, {"milliseconds"})
      .Static("GetChatSystemMsgTime", &T::GetChatSystemMsgTime, {"milliseconds"});
  return b;
}

using ClientJsonRef = CommonLang::Ref<ClientJson>;

// Binds a JSON builder that scripts use through chained calls on one object.
ClassBinder<ClientJson> GameUtilsClientJsonBinder() {
  // The appending members give the builder back, so calls chain.
  ClassBinder<ClientJson> b("ClientJson");
  // Members that return the builder take self as a reference-counted ClientJsonRef, while the
  // others take a plain reference or are bound by address. AppendJson returns nothing, so it ends
  // a chain and the next call has to start from the builder again.
  b.Constructor<>()
      .Method("AppendStrValue",
              [](const ClientJsonRef& self, const Str& key, const Str& value) {
                // Appends to the object the script already holds and returns that same reference.
                // In Lua, json:AppendStrValue("a", "b"):AppendIntValue("n", 1) thus writes both
                // entries into one builder.
                self->AppendStrValue(key, value);
                return self;
              },
              {"key", "value"})
      .Method("AppendIntValue",
              [](const ClientJsonRef& self, const Str& key, int32_t value) {
                // The integer, text and boolean forms have separate names instead of being
                // overloads, so the script states the type by the method it calls. The value is
                // 32-bit here.
                self->AppendIntValue(key, value);
                return self;
              },
              {"key", "value"})
      .Method("AppendBoolValue",
              [](const ClientJsonRef& self, const Str& key, bool value) {
                // A boolean needs its own method so that it reaches the builder as a bool and not
                // as a number.
                self->AppendBoolValue(key, value);
                return self;
              },
              {"key", "value"})
      .Method("AppendJson", [](ClientJson& self, const ClientJsonRef& other) { self.AppendJson(other); },
              {"cJson"})
      .Method("Finished",
              [](const ClientJsonRef& self) {
                // Returns the builder like the appending members, so a chain can run on from
                // Finished into ToJsonString.
                self->Finished();
                return self;
              })
      .Method("ToJsonString", &ClientJson::ToJsonString)
      .Method("Clear", &ClientJson::Clear)
      .Method("IsSupport", [](const ClientJson& self) { return self.IsSupport(); });
  return b;
}

// Offers a single static creator and no constructor, so the class serves scripts as a namespace.
ClassBinder<JsonTools> GameUtilsJsonToolsBinder() {
  ClassBinder<JsonTools> b("JsonTools");
  b.Static("CreateJson", &JsonTools::CreateJson);
  return b;
}

// The members the three vectors share.
template <class V>
void GameUtilsVectorCommon(ClassBinder<V>& b) {
  // Called by the binders of CVector2, CVector3 and CVector4 to add what works alike for them; a
  // member added here has to exist in all three. In this shared part, other is of the same type as
  // self, so a CVector2 is compared with a CVector2. CopyTo writes into its argument and leaves
  // self alone, which is why other is the one non-const parameter there. Put takes its own
  // reference and moves it on.
  b.Field("x", &V::x)
      .Field("y", &V::y)
      .Static("Get", [] { return V::Get(); })
      .Static("Put", [](CommonLang::Ref<V> v) { V::Put(std::move(v)); }, {"v"})
      .Method("Clear", [](V& self) { self.Clear(); })
      .Method("Distance", [](const V& self, const V& other) { return self.Distance(other); }, {"other"})
      .Method("Direction", [](const V& self, const V& other) { return self.Direction(other); }, {"other"})
      .Method("DirectionTo", [](const V& self, const V& other) { return self.DirectionTo(other); }, {"other"})
      .Method("CopyTo", [](const V& self, V& other) { self.CopyTo(other); }, {"other"})
      .Method("Equals", [](const V& self, const V& other) { return self.Equals(other); }, {"v"})
      .Method("ToVector3", [](const V& self) { return self.ToVector3(); });
}

// Adds to the shared members the forms that only make sense with two components.
ClassBinder<CVector2> GameUtilsCVector2Binder() {
  ClassBinder<CVector2> b("CVector2");
  // Constructed without arguments or with both components; there is no form for x alone.
  b.Constructor<>().Constructor<float, float>({"x", "y"});
  GameUtilsVectorCommon(b);
  // Repeated names add overloads and do not replace: Distance and Equals already have a form
  // taking a vector from the shared part and gain one taking x and y. Set tells its vector forms
  // apart by argument type. The static four-float Distance gets the script name DistanceOf, which
  // keeps it apart from the instance methods, and the cast selects it among the C++ overloads.
  b.Method("Set", [](CVector2& self, float x, float y) { self.Set(x, y); }, {"x", "y"})
      .Method("Set", [](CVector2& self, const CVector2& v) { self.Set(v); }, {"v"})
      .Method("Set", [](CVector2& self, const CVector3& v) { self.Set(v); }, {"v"})
      .Method("Set", [](CVector2& self, const Platform::Engine::Vector3& v) { self.Set(v); }, {"v"})
      .Method("Distance", [](const CVector2& self, float x, float y) { return self.Distance(x, y); }, {"x", "y"})
      .Method("IsInRange", &CVector2::IsInRange, {"x", "y", "halfW", "halfH"})
      .Method("Equals", [](const CVector2& self, float x, float y) { return self.Equals(x, y); }, {"x", "y"})
      .Static("DistanceOf", static_cast<float (*)(float, float, float, float)>(&CVector2::Distance),
              {"x1", "y1", "x2", "y2"});
  return b;
}

// Adds the third component, the static vector arithmetic and the list creator to the shared
// members.
ClassBinder<CVector3> GameUtilsCVector3Binder() {
  ClassBinder<CVector3> b("CVector3");
  // The forms differ by argument count: none, x and y, or all three.
  b.Constructor<>().Constructor<float, float>({"x", "y"}).Constructor<float, float, float>({"x", "y", "z"});
  GameUtilsVectorCommon(b);
  // Equals ends up with three forms: a CVector3 from the shared part, three floats, or two floats.
  // Set takes three floats, a CVector3 or an engine Vector3; it has no two-float form and takes no
  // CVector2, unlike Set of CVector4. GetDistance is static and takes four plain floats, with no z
  // among them.
  b.Field("z", &CVector3::z)
      .Method("Set", [](CVector3& self, float x, float y, float z) { self.Set(x, y, z); }, {"x", "y", "z"})
      .Method("Set", [](CVector3& self, const CVector3& v) { self.Set(v); }, {"v"})
      .Method("Set", [](CVector3& self, const Platform::Engine::Vector3& v) { self.Set(v); }, {"v"})
      .Method("IsInRange", &CVector3::IsInRange, {"x", "y", "halfW", "halfH"})
      .Method("Equals", [](const CVector3& self, float x, float y, float z) { return self.Equals(x, y, z); },
              {"x", "y", "z"})
      .Method("Equals", [](const CVector3& self, float x, float y) { return self.Equals(x, y); }, {"x", "y"})
      .Static("GetDistance", &CVector3::GetDistance, {"x", "y", "ox", "oy"})
      .Static("CreateCVector3List", &CVector3::CreateCVector3List)
      .Static("AddCVector3", &CVector3::AddCVector3, {"a", "b"})
      .Static("MinusCVector3", &CVector3::MinusCVector3, {"a", "b"})
      .Static("RideCVector3", &CVector3::RideCVector3, {"v", "factor"});
  return b;
}

// Adds z and w and the accumulating Add to the shared members.
ClassBinder<CVector4> GameUtilsCVector4Binder() {
  ClassBinder<CVector4> b("CVector4");
  // One constructor for each useful argument count: none, or two to four floats in the order x, y,
  // z, w.
  b.Constructor<>()
      .Constructor<float, float>({"x", "y"})
      .Constructor<float, float, float>({"x", "y", "z"})
      .Constructor<float, float, float, float>({"x", "y", "z", "w"});
  GameUtilsVectorCommon(b);
  // The float forms of Set and Add are picked by argument count, so Add(1, 2) runs the two-float
  // form and Add(1, 2, 3) the three-float one. Set also takes any of the three C vectors, but no
  // engine Vector3; Add takes floats only.
  b.Field("z", &CVector4::z)
      .Field("w", &CVector4::w)
      .Method("Set", [](CVector4& self, float x, float y, float z, float w) { self.Set(x, y, z, w); },
              {"x", "y", "z", "w"})
      .Method("Set", [](CVector4& self, float x, float y, float z) { self.Set(x, y, z); }, {"x", "y", "z"})
      .Method("Set", [](CVector4& self, float x, float y) { self.Set(x, y); }, {"x", "y"})
      .Method("Set", [](CVector4& self, const CVector4& v) { self.Set(v); }, {"v"})
      .Method("Set", [](CVector4& self, const CVector3& v) { self.Set(v); }, {"v"})
      .Method("Set", [](CVector4& self, const CVector2& v) { self.Set(v); }, {"v"})
      .Method("Add", [](CVector4& self, float x, float y, float z, float w) { self.Add(x, y, z, w); },
              {"x", "y", "z", "w"})
      .Method("Add", [](CVector4& self, float x, float y, float z) { self.Add(x, y, z); }, {"x", "y", "z"})
      .Method("Add", [](CVector4& self, float x, float y) { self.Add(x, y); }, {"x", "y"});
  return b;
}

// Routes reach scripts as list proxies (nil for no route); control points
// come in as a table of Vector3 values.
using BezierScriptRoute = CommonLang::Ref<CommonLang::List<Platform::Engine::Vector3>>;

// Copies a route array into a list, the form in which scripts receive it. The result is
// independent of the array, so a script may change it freely.
BezierScriptRoute GameUtilsBezierRouteForScripts(const CommonLang::Ref<BeiSaiErBezier::Vector3Array>& route) {
  // The test has to precede Length(), and the null is handed on so that the script can tell "no
  // route" from a route without points.
  if (route == nullptr) return nullptr;
  auto list = CommonLang::New<CommonLang::List<Platform::Engine::Vector3>>(route->Length());
  // Takes over all points in the order of the route; an empty route gives an empty list, not null.
  list->AddRange(route->Span());
  return list;
}

// The reverse way: turns the points read from a script table into the list type that
// BeiSaiErBezier takes.
BeiSaiErBezier::Vector3List GameUtilsBezierControls(const std::vector<Platform::Engine::Vector3>& points) {
  // The list is sized with an int32, hence the cast from the vector's size_t. An empty table gives
  // an empty list, which is passed on as it is.
  BeiSaiErBezier::Vector3List list(static_cast<int32_t>(points.size()));
  list.AddRange(points);
  return list;
}

// Binds the curve functions as static members, with routes and control points converted on the way
// through.
ClassBinder<BeiSaiErBezier> GameUtilsBeiSaiErBezierBinder() {
  using B = BeiSaiErBezier;
  using V = Platform::Engine::Vector3;
  ClassBinder<B> b("BeiSaiErBezier");
  // GetBeiSaiErRoute has two forms: five arguments with inflection and padding, or four with a
  // centre point. The third argument differs too, a number in the first and a Vector3 in the
  // second, so swapping pointCount and centerPoint does not fit either form.
  b.Static("GetBeiSaiErRoute",
           [](const V& startPoint, const V& finalPoint, int32_t pointCount, float inflection, float padding) {
             // The lambda is needed twice over: it picks the overload and it converts the
             // resulting array, which a function bound by address would not do.
             return GameUtilsBezierRouteForScripts(
                 B::GetBeiSaiErRoute(startPoint, finalPoint, pointCount, inflection, padding));
           },
           {"startPoint", "finalPoint", "pointCount", "inflection", "padding"})
      .Static("GetBeiSaiErRoute",
              [](const V& startPoint, const V& finalPoint, const V& centerPoint, int32_t pointCount) {
                return GameUtilsBezierRouteForScripts(
                    B::GetBeiSaiErRoute(startPoint, finalPoint, centerPoint, pointCount));
              },
              {"startPoint", "finalPoint", "centerPoint", "pointCount"})
      .Static("GetBezier",
              [](int32_t pointNum, const std::vector<V>& v3List) {
                // Converts on both sides: the table becomes a control list for the call, and the
                // returned array becomes a list for the script. Bezier below converts only its
                // input, as its result is returned directly.
                return GameUtilsBezierRouteForScripts(B::GetBezier(pointNum, GameUtilsBezierControls(v3List)));
              },
              {"pointNum", "v3List"})
      .Static("Bezier", [](float t, const std::vector<V>& p) { return B::Bezier(t, GameUtilsBezierControls(p)); },
              {"t", "p"})
      .Static("CalculateCatMullRomPoint", &B::CalculateCatMullRomPoint, {"t", "p0", "p1", "p2", "p3"})
      .Static("GetBezierRoute",
              [](const CommonLang::Ref<CVector3::CVector3List>& routes, int32_t partCount) {
                // The input is a reference to a CVector3 list here, not a table of Vector3 values
                // as in GetBezier, so it is passed on unconverted; only the result is.
                return GameUtilsBezierRouteForScripts(B::GetBezierRoute(routes, partCount));
              },
              {"routes", "partCount"});
  return b;
}

// The class scripts know as ConfigTools: the config layer adds the rest
// of its hooks as extensions.
ClassBinder<ConfigToolsHooks> GameUtilsConfigToolsBinder() {
  // Scripts see the class as ConfigTools although the C++ type is ConfigToolsHooks.
  ClassBinder<ConfigToolsHooks> b("ConfigTools");
  // The hooks appear as properties of the class, unlike those of DataTools, which scripts install
  // through setter functions. The delegate types of both slots are registered at the end of
  // RegisterGameUtilsLuaTypes.
  GameUtils::HookSlotProperty(b, "GetLanguageValue", ConfigToolsHooks::GetLanguageValue);
  GameUtils::HookSlotProperty(b, "GetVipLv", ConfigToolsHooks::GetVipLv);
  return b;
}

// The player-info hook is not offered: it answers a server message that
// scripts cannot build yet.
ClassBinder<DataTools> GameUtilsDataToolsBinder() {
  // Readers and setters come in pairs: SetPlayerLv goes with PlayerLv, SetPlayerPower with
  // PlayerPower, and SetGetItemCount with GetItemCount, where the doubled verb comes from the name
  // of the reader. The function-open handler has a register and a clear member but no reader here.
  ClassBinder<DataTools> b("DataTools");
  b.Static("PlayerLv", &DataTools::PlayerLv)
      .Static("PlayerPower", &DataTools::PlayerPower)
      .Static("GetItemCount", &DataTools::GetItemCount, {"itemConfigId"})
      .Static("HasPlayerInfo", &DataTools::HasPlayerInfo)
      .Static("SetPlayerLv", &DataTools::SetPlayerLv, {"hook"})
      .Static("SetPlayerPower", &DataTools::SetPlayerPower, {"hook"})
      .Static("SetGetItemCount", &DataTools::SetGetItemCount, {"hook"})
      .Static("RegistIsFunctionOpenHandler", &DataTools::RegistIsFunctionOpenHandler, {"handler"})
      .Static("ClearIsFunctionOpenHandler", &DataTools::ClearIsFunctionOpenHandler);
  return b;
}

}  // namespace

// Takes the binder functions themselves, not finished binders, so a class table is described only
// when the registry calls its function.
void RegisterGameUtilsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The string is the native type name and may differ from the script name that the binder sets:
  // this entry is entered with its full path, while the binder calls the class ConfigTools.
  registry.AddBinder("Game.DataCenter.ConfigTools", &GameUtilsConfigToolsBinder);
  registry.AddBinder("Game.DataCenter.DataTools", &GameUtilsDataToolsBinder);
  registry.AddBinder("Loom", &GameUtilsLoomBinder);
  registry.AddBinder("Fun", &GameUtilsFunBinder);
  // The map binder needs a name argument and AddBinder is given functions without one, so a lambda
  // supplies it. Each map type is a separate instantiation and needs an entry of its own.
  registry.AddBinder("Fun::HeroIdDic", [] { return GameUtilsDicBinder<Fun::HeroIdDic>("HeroIdDic"); });
  registry.AddBinder("Fun::LongStringDic", [] { return GameUtilsDicBinder<Fun::LongStringDic>("LongStringDic"); });
  registry.AddBinder("Fun::IntIntDic", [] { return GameUtilsDicBinder<Fun::IntIntDic>("IntIntDic"); });
  registry.AddBinder("Fun::HeroAttrBuffDic",
                     [] { return GameUtilsDicBinder<Fun::HeroAttrBuffDic>("HeroAttrBuffDic"); });
  registry.AddBinder("CommonQueryExtraData", &GameUtilsQueryExtraDataBinder);
  registry.AddBinder("TimeHelper", &GameUtilsTimeHelperBinder);
  registry.AddBinder("JsonTools", &GameUtilsJsonToolsBinder);
  registry.AddBinder("ClientJson", &GameUtilsClientJsonBinder);
  registry.AddBinder("CVector3", &GameUtilsCVector3Binder);
  registry.AddBinder("CVector2", &GameUtilsCVector2Binder);
  registry.AddBinder("CVector4", &GameUtilsCVector4Binder);
  registry.AddBinder("BeiSaiErBezier", &GameUtilsBeiSaiErBezierBinder);
  // Adds further types to the same registry, so one call to this function covers them as well.
  RegisterExternsLuaTypes(registry);

  // Enters the delegate types by C++ type and name, which is separate from the classes above: the
  // binders offer the places where a script function is installed, these entries name the types of
  // such functions.
  registry.AddHook<ConfigToolsHooks::DelegateGetLanguageValue>("Game.DataCenter.ConfigTools::DelegateGetLanguageValue");
  registry.AddHook<ConfigToolsHooks::DelegateGetVipLv>("Game.DataCenter.ConfigTools::DelegateGetVipLv");
  // PlayerValueHandler is entered twice, here for the level and next for the power, because two
  // delegate names share one C++ signature. A change to that type therefore affects both.
  registry.AddHook<DataTools::PlayerValueHandler>("Game.DataCenter.DataTools::DelegatePlayerLv");
  registry.AddHook<DataTools::PlayerValueHandler>("Game.DataCenter.DataTools::DelegateGetPlayerPower");
  registry.AddHook<DataTools::ItemCountHandler>("Game.DataCenter.DataTools::DelegateGetItemCount");
}
