/*
 * Pins the process's clock, zone and language texts to the options, asks the time helpers for
 * their values and prints them. Table and options are checked first, then a scope object saves the
 * current state before anything is changed and puts it back on return or throw. The zone is set
 * before the moment is read, and the device clock and server offset before any helper is asked,
 * since the results depend on them. Values go into the JSON object first, and most text lines read
 * them back from there.
 */
#include "app/cli/clock_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/cli/data_folder.h"
#include "base/files/json_reader.h"
#include "base/lang/exceptions.h"
#include "game_utils/date_time.h"
#include "game_utils/format_tools.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/time_helper.h"
#include "platform/engine/wall_clock.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// 4 MiB, or 4,194,304 bytes, the limit handed to the bounded read.
constexpr uintmax_t kMaxLanguageTableBytes = 4u << 20;

// Moments before now whose chat and offline labels the command shows.
constexpr int64_t kLabelAgesMs[] = {30'000, 5 * 60'000, 3 * 3'600'000, 26 * 3'600'000,
                                    3 * 86'400'000};

std::map<int32_t, std::string> ReadLanguageTable(const std::filesystem::path& file) {
  CommonLang::JsonReader::Fault fault;
  const nlohmann::json table = CommonLang::JsonReader::TryParse(
      ReadBoundedFile(file.string(), kMaxLanguageTableBytes, "language table"), &fault);
  // Too deep nesting gets its own message with the cause; what is left is caught by the object
  // check below.
  if (fault.tooDeep) throw std::runtime_error("language table " + file.string() + ": " + fault.cause);
  if (!table.is_object())
    throw std::runtime_error("language table is not a JSON object of id to text: " + file.string());
  std::map<int32_t, std::string> texts;
  for (const auto& [key, value] : table.items()) {
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // The whole key must be a number that fits: "12a" stops before its end, an empty key has no
    // digits and "99999999999" is out of range. One bad entry refuses the whole table.
    if (ec != std::errc() || end != key.data() + key.size() || !value.is_string())
      throw std::runtime_error(fmt::format("language table {}: entry \"{}\" is not an id with a text",
                                           file.string(), key));
    // Keys are compared as numbers from here on: "007" and "7" are both id 7, and the one visited
    // later wins.
    texts[id] = value.get<std::string>();
  }
  return texts;
}

// What the command changes in the process, put back however it ends.
class ClockScope {
 public:
  // Saves the state on construction, so it has to be created before the first change.
  ClockScope() : mTz(Engine::TimeZone::Current()), mServerSet(TimeHelper::IsServerTimeSet()),
                 mServerOffset(TimeHelper::ServerTimeOffset()) {}
  ~ClockScope() {
    ConfigToolsHooks::GetLanguageValue = nullptr;
    // An offset of 0 is not the same as no server time at all, hence the separate flag.
    if (mServerSet)
      TimeHelper::SetServerTimeOffset(mServerOffset);
    else
      TimeHelper::ClearServerTime();
    Engine::WallClock::UseReal();
    // An exception leaving a destructor ends the process, so a saved zone that cannot be set again
    // falls back to a reset.
    try {
      Engine::TimeZone::Set(mTz);
    } catch (...) {
      Engine::TimeZone::Reset();
    }
  }
  // A copy would put the state back a second time, at the wrong moment.
  ClockScope(const ClockScope&) = delete;
  ClockScope& operator=(const ClockScope&) = delete;

 private:
  std::string mTz;
  bool mServerSet;
  int64_t mServerOffset;
};

}  // namespace

std::filesystem::path DefaultLanguageTable() {
  return std::filesystem::path(TOLVANE_TESTDATA) / "app" / "lang.json";
}

void RunClockCommand(const ClockCommandOptions& options, CommandOutput& out) {
  const std::filesystem::path langFile = options.lang.empty() ? DefaultLanguageTable() : options.lang;
  // Shared so that the language hook below owns the table too and does not depend on this local.
  auto texts = std::make_shared<const std::map<int32_t, std::string>>(ReadLanguageTable(langFile));
  if (!Engine::TimeZone::IsValidRule(options.tz))
    throw std::runtime_error("--tz is not a POSIX time zone rule, " + options.tz);
  if (options.spanMs < 0) throw std::runtime_error("--span must not be negative");

  ClockScope scope;
  // The moment is local to the device, so the zone must be in force before it is parsed: under
  // CST-8, which is 8 hours ahead of UTC, 08:00 is midnight UTC.
  Engine::TimeZone::Set(options.tz);
  int64_t deviceMs = 0;
  try {
    deviceMs = DateTime::Parse(CommonLang::Str(options.now)).ToUnixMilliseconds();
  } catch (const std::exception& e) {
    throw std::runtime_error("--now does not read as a date and time: " + options.now + ": " +
                             CommonLang::ErrorTextWithCauses(e));
  }
  Engine::WallClock::SetFixed(deviceMs);
  TimeHelper::SetServerTimeOffset(options.serverOffsetMs);
  ConfigToolsHooks::GetLanguageValue = [texts](int32_t id) {
    // An id missing from the table gives an empty text, not an error.
    const auto found = texts->find(id);
    return found != texts->end() ? found->second : std::string();
  };

  const Engine::ZoneOffset zone = Engine::TimeZone::OffsetAt(deviceMs / 1000);
  const int64_t serverMs = TimeHelper::ServerTime();
  const DateTime now = DateTime::Now();
  // Whole seconds, the rest cut off: 93,784,000 ms gives 93,784 s, as does 93,784,999 ms.
  const int64_t spanS = options.spanMs / 1000;

  nlohmann::json& json = out.Json();
  json["tz"] = options.tz;
  json["utc_offset_minutes"] = zone.utcOffsetSeconds / 60;
  json["dst"] = zone.isDaylightSaving;
  json["device_ms"] = deviceMs;
  json["device_time"] = TimeHelper::GetDateTime(deviceMs / 1000);
  json["server_ms"] = serverMs;
  json["server_time"] = TimeHelper::GetDateTime(serverMs / 1000);
  json["day_start_ms"] = TimeHelper::GetDayStart(now);
  json["tomorrow_start_ms"] = TimeHelper::GetTomorrowStart();
  json["week_index"] = TimeHelper::GetTimeToWeekIndex();
  json["week_day"] = TimeHelper::GetTimeToWeek(now);
  json["span_ms"] = options.spanMs;
  // The styles differ in unit: SetTimeStyle_Day and UnixStampToSpanTimeStr get milliseconds, the
  // others seconds. The last takes 32 bits, so spans beyond 2,147,483,647 ms, about 24.8 days, are
  // capped there.
  const std::pair<const char*, std::string> countdowns[] = {
      {"SetCountdown_1", FormatTools::SetCountdown_1(spanS)},
      {"SetCountdown_2", FormatTools::SetCountdown_2(spanS)},
      {"SetCountdown", FormatTools::SetCountdown(spanS)},
      {"SetCountdown_3", FormatTools::SetCountdown_3(spanS)},
      {"SetCountdown_4", FormatTools::SetCountdown_4(spanS)},
      {"SetTimeStyle_Day", FormatTools::SetTimeStyle_Day(options.spanMs)},
      {"SetCountdown_OutTime", FormatTools::SetCountdown_OutTime(spanS)},
      {"UnixStampToSpanTimeStr", TimeHelper::UnixStampToSpanTimeStr(
                                     static_cast<int32_t>(std::min<int64_t>(options.spanMs, INT32_MAX)))},
  };
  // This reference is still used after "labels" is added; the JSON object's default map keeps its
  // elements in place on insertion.
  nlohmann::json& countdownJson = json["countdowns"];
  countdownJson = nlohmann::json::object();
  nlohmann::json labels = nlohmann::json::array();
  // The ages run from 30 seconds to 3 days. With the device at 08:00, the 26 hour one falls at
  // 06:00 the day before.
  for (const int64_t age : kLabelAgesMs) {
    const int64_t moment = deviceMs - age;
    labels.push_back({{"ago_ms", age},
                      {"chat", TimeHelper::GetChatSystemMsgTime(moment)},
                      {"offline", TimeHelper::GetOfflineTimeFormat(moment)}});
  }
  json["labels"] = labels;

  // The offset is printed in minutes with its sign, so 28,800 s shows as +480.
  out.Line(fmt::format("zone {} (UTC{:+} min{})", options.tz, zone.utcOffsetSeconds / 60,
                       zone.isDaylightSaving ? ", summer time" : ""));
  out.Line(fmt::format("device {}  server {} (offset {} ms)", json["device_time"].get<std::string>(),
                       json["server_time"].get<std::string>(), options.serverOffsetMs));
  out.Line(fmt::format("day start {}  tomorrow {}  week day {} ({})",
                       json["day_start_ms"].get<int64_t>(), json["tomorrow_start_ms"].get<int64_t>(),
                       json["week_index"].get<int32_t>(), json["week_day"].get<std::string>()));
  out.Line(fmt::format("span of {} ms:", options.spanMs));
  for (const auto& [name, text] : countdowns) {
    countdownJson[name] = text;
    out.Line(fmt::format("  {:<24}{}", name, text));
  }
  out.Line("moments before now: chat label, offline label");
  for (const nlohmann::json& label : labels)
    out.Line(fmt::format("  {:>10} ms  {:<24}{}", label["ago_ms"].get<int64_t>(),
                         label["chat"].get<std::string>(), label["offline"].get<std::string>()));
}

}  // namespace tolvane
