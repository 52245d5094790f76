#pragma once

// TimeHelper: the client's one source of server time, and the date,
// duration and relative-time texts of the native side and the scripts.
// Every member is static.
//
// Time bases:
// - Unix time: milliseconds (or seconds) since 1970-01-01 00:00 UTC on the
//   device's wall clock (Platform::Engine::WallClock).
// - Device local time: the device zone's reading of the instant, daylight
//   saving included (DateTime::Now, DateTime::Today).
// - Epoch-offset local time: UTC moved by the offset the device zone had at
//   the Unix epoch, the same offset for every instant, local kind. At UTC+8
//   the epoch reads 1970-01-01 08:00; in a zone with daylight saving its
//   summer readings are an hour behind the wall clock. ToUnixStamp and
//   GetDateTimeByMilliseconds convert in this base and invert each other.
//
// Server clock: one offset, server time minus device Unix time, or unset.
// ServerTime is the device's Unix time plus the offset (the device time
// alone while unset), so a change of the device clock after a set moves the
// server time with it; SetServerTime(T) keeps T − 100 as the server time of
// that moment.
//
// Texts: dates in the invariant culture (platform/engine/wall_clock.h);
// language texts through ConfigToolsHooks::GetLanguageValue, "{0}" texts filled
// by FormatTools::FormatStringMore: 910030221 elapsed minutes {0},
// 910030231 elapsed hours {0}, 910030241 elapsed days {0}, 910811121 the
// offline label under a minute (no placeholder), 910310221 the chat label
// of yesterday ({0} = "HH:mm"), 910030321 to 910030327 the week days
// Monday to Sunday.
//
// Failure: texts that do not parse raise CommonLang::FormatException (or
// CommonLang::OverflowException for a stamp too long); a date-time outside
// the years 1 to 9999 raises CommonLang::ArgumentOutOfRangeException; a
// malformed language text raises FormatTools' error.
// Threading: the server clock members (SetServerTime, SetServerTimeOffset,
// ClearServerTime, ServerTime, IsServerTimeSet, ServerTimeOffset) and the
// clock reads are safe from any thread: a reader meets the clock before or
// after a concurrent change, never half of one. The rest is for the main
// thread (scripts, UI).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "game_utils/date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"

class TimeHelper {
 public:
  TimeHelper() = delete;

  template <class T>
  class CountdownTimeText;

  // For the scripts, which read and may overwrite them; native code does
  // not read them.
  static inline int64_t OneWeekMS = 604800000;
  static inline int64_t OneDayMS = 86400000;
  static inline int64_t OneHourMS = 3600000;
  static inline int64_t OneMinuteMS = 60000;
  static inline int64_t OneSecondMS = 1000;
  // The run time in milliseconds at the last SetNowRunMS. Main thread.
  static inline int64_t nowRunTimeMS = 0;
  // The epoch of CurrentTimeStamp, unspecified kind.
  static constexpr DateTime FirstDataTime = DateTime::UnixEpoch();

  // --- server clock and Unix time ---

  // Sets the server clock: from now on ServerTime reads `serverTime` − 100
  // plus the device time elapsed since this call. Throws
  // CommonLang::ArgumentOutOfRangeException for the one offset that cannot
  // be stored (−2^63 ms, a server time some 292 million years off).
  static void SetServerTime(int64_t serverTime);
  // Sets the server clock to read the device's Unix time plus `offsetMs`
  // (no 100 ms reduction): for tools and tests that state the offset
  // itself. Throws as SetServerTime for −2^63.
  static void SetServerTimeOffset(int64_t offsetMs);
  // Unix ms on the server clock; NowUnixStamp() while unset.
  static int64_t ServerTime() noexcept;
  // Back to unset.
  static void ClearServerTime() noexcept;
  static bool IsServerTimeSet() noexcept;
  // Server minus device time in ms; 0 while unset.
  static int64_t ServerTimeOffset() noexcept;

  // The device's Unix milliseconds: CurrentTimeStamp(true).
  static int64_t NowUnixStamp();
  // Device UTC now minus FirstDataTime, in milliseconds (true) or seconds
  // (false), rounded to the nearest whole number, halves to even.
  static int64_t CurrentTimeStamp(bool isMinseconds);
  // nowRunTimeMS = the engine's unscaled time since start-up (single
  // precision seconds) × 1000 in single precision, cut toward zero; 0 with
  // no runtime. The application root calls it once per frame.
  static void SetNowRunMS();

  // --- Unix stamps and date-time values ---

  // 1970-01-01 00:00 UTC plus `seconds`, UTC kind.
  static DateTime GetDateTimeBySeconds(int64_t seconds);
  // The epoch's epoch-offset local reading plus `milliseconds`, local kind.
  static DateTime GetDateTimeByMilliseconds(int64_t milliseconds);
  // Milliseconds from the epoch's epoch-offset local reading to `time`'s
  // clock reading, whatever its kind, cut toward zero.
  static int64_t ToUnixStamp(const DateTime& time);
  static int64_t ToUnixStampLong(const DateTime& time);
  // Unix seconds of the instant: `dateTime` converted to UTC, whole seconds
  // cut toward zero.
  static int64_t ToUts(const DateTime& dateTime);
  // ToUnixStamp of the text read by DateTime::Parse.
  static int64_t GetTimeByStr(const CommonLang::Str& time);
  // 0 for a null or empty text or one that is "0" once trimmed; otherwise
  // the text read exactly as "yyyyMMddHHmmss", measured like ToUnixStamp.
  static int64_t ConvertStringDateTimeInt(const CommonLang::Str& timeStr);
  // The same; logs "Check Time To Long : " and the text at level 1 just
  // before it reads a text.
  static int64_t ConvertStringDateTimeInt_Lua(const CommonLang::Str& timeStr);
  // The epoch's epoch-offset local reading plus `timeStamp` whole seconds
  // (the text with "0000000" appended read as a signed 64-bit tick count;
  // blanks and a sign before the digits allowed; a null text reads as 0).
  static DateTime StampToDateTime(const CommonLang::Str& timeStamp);

  // --- texts of stamps and date-time values ---

  // Unix seconds in device local time.
  static std::string GetDateTime(int64_t seconds);       // "yyyy/MM/dd HH:mm:ss"
  static std::string GetDateTime_YMD(int64_t seconds);   // "yyyy/MM/dd"
  static std::string GetDataTime(int64_t seconds);       // "yyyy/MM/dd"
  static std::string GetDateTime_Y_M_D(int64_t seconds); // "yyyy-MM-dd"
  // Unix milliseconds (the parameter's name notwithstanding), epoch-offset.
  static std::string GetNowDateTime(int64_t seconds);       // "yyyy/MM/dd HH:mm:ss"
  static std::string GetNowDateTimeToMin(int64_t seconds);  // "yyyy/MM/dd HH:mm"
  static std::string GetNowDateTime_Y_M_D(int64_t seconds); // "yyyy-MM-dd-HH-mm-ss"
  static std::string GetDateTimeByMS_YMD_1(int64_t milliseconds);  // "yyyy/MM/dd"
  static std::string ToTimeStringByMS_MD(int64_t milliseconds);    // "MM/dd"
  // The value's own reading.
  static std::string CheckCountry_YMD_1(const DateTime& dateTime);    // "yyyy/MM/dd"
  static std::string DateTimeToString_YMD(const DateTime& dateTime);  // "yyyy/MM/dd"
  static std::string ToString_HM(const DateTime& dt);                 // hour and minute, "09:05"
  static std::string GetTimeToM_D_Str(const DateTime& dateTime);      // "3/5" for 5 March
  // Device-local today as "MM/dd", a blank, the hour, ':' and the minute
  // of now without leading zeros: "03/05 9:5" at 09:05 on 5 March.
  static std::string GetTodaysDate_MDHM();
  // The "MM.dd" texts of the UTC dates of `seconds` − k × 86400 for k = 0
  // to 6, newest first.
  static std::vector<std::string> GetSevenDaysToString(int64_t seconds);

  // --- durations ---

  // "mm:ss": the total minutes rounded down (single precision), then the
  // seconds component.
  static std::string ToString_MS(const TimeSpan& ts);
  // "hh:mm:ss": the total hours rounded down (single precision; 26:03:04
  // past a day), the minutes and seconds components.
  static std::string ToString_HMS(const TimeSpan& ts);
  // "hh:mm": the total hours rounded down (single precision), the minutes
  // component.
  static std::string ToString_HM(const TimeSpan& ts);
  // ToString_HMS of the span. The counts throw
  // CommonLang::ArgumentOutOfRangeException when the span does not fit.
  static std::string UnixStampToSpanTimeStr(int32_t milliseconds);
  static std::string UnixStampToSpanTimeStr(int32_t hours, int32_t minutes, int32_t seconds);
  static std::string UnixStampToSpanTimeStr(int32_t days, int32_t hours, int32_t minutes,
                                            int32_t seconds, int32_t milliseconds);

  // --- calendar, days and weeks ---

  // Days of the current device-local month.
  static int32_t GetDaysInMonth();
  // The 1st of the current device-local month, 00:00, unspecified kind.
  static DateTime GetMonthFirstDay();
  // 00:00 of the last day of the current device-local month.
  static DateTime GetMonthLastDay();
  // True iff the value's date is device-local today's.
  static bool IsToday(const DateTime& dateTime);
  static bool IsSameDay(const DateTime& dateTime, const DateTime& checkTime);
  // True iff the device-local date of the moment `milliseconds` (Unix ms)
  // is device-local today plus `dayCount` days.
  static bool CheckIsToday(int32_t dayCount, int64_t milliseconds);
  // Unix seconds: the date written as "yyyy-MM-dd 00:00:00", read back by
  // DateTime::Parse, measured by ToUnixStamp, divided by 1000.
  static int64_t GetDayStartTime(const DateTime& dateTime);
  // ToUnixStamp (ms) of the value's date at 00:00.
  static int64_t GetDayStart(const DateTime& dateTime);
  // ToUnixStamp (ms) of device-local tomorrow, 00:00.
  static int64_t GetTomorrowStart();
  // ToUnixStamp (ms) of the value's date at 00:00 plus a day minus 1 ms.
  static int64_t GetDayEnd(const DateTime& dateTime);
  // The whole days of `dateTime1` − `dateTime` (cut toward zero) plus 1.
  static int32_t GetDiffToDay(const DateTime& dateTime, const DateTime& dateTime1);
  // The week day of ServerTime in epoch-offset local time: Monday 1 ...
  // Sunday 7.
  static int32_t GetTimeToWeekIndex();
  // The week-day language text of the value's day.
  static std::string GetTimeToWeekStr(const DateTime& dateTime);
  // The week-day text followed directly by the value's "HH:mm".
  static std::string GetTimeToWeek(const DateTime& dateTime);

  // --- comparisons: -1, 0 or 1 by clock reading, kinds ignored ---

  static int32_t GetDateTimeCompare(const DateTime& dateTime, const DateTime& compareTime) noexcept;
  static int32_t GetDateTimeCompareBySecond(int64_t dateTime, int64_t compareTime);
  static int32_t GetDateTimeCompareByMillSecond(int64_t dateTime, int64_t compareTime);

  // --- relative-time texts ---

  // Text 910811121 for `milliseconds` ≤ 0 or a moment under a minute away
  // from the device clock (either way); else CheckOutTimeFormat of the
  // distance.
  static std::string GetOfflineTimeFormat(int64_t milliseconds);
  // CheckOutTimeFormat of the distance from the device clock, or text
  // 910030221 with 1 under a minute.
  static std::string GetOutTimeFormat(int64_t milliseconds);
  // Text 910030241 with the whole total days when a day or more, else
  // 910030231 with the whole hours, else 910030221 with the whole minutes,
  // else the empty text.
  static std::string CheckOutTimeFormat(const TimeSpan& timeSpan);
  // Minutes (fractional) from the moment to the device's now; −1 for
  // `milliseconds` below 1.
  static double GetOfflineTime(int64_t milliseconds);
  // The chat label of a message at `milliseconds`, read in epoch-offset
  // local time against device-local today: "HH:mm" today; text 910310221
  // with "HH:mm" when the message is of the same year and month and its day
  // is today's minus one; else "yyyy-MM-dd HH:mm" (so on the 1st of a
  // month, the previous day gets the full date).
  static std::string GetChatSystemMsgTime(int64_t milliseconds);
};

// Counts down to a moment and drives a text target through two callbacks.
// The owner calls OnUpdate once per frame and drops the countdown when it
// returns false. Main thread (the target is an engine component).
template <class T>
class TimeHelper::CountdownTimeText : public CommonLang::Object {
  static_assert(std::is_base_of_v<Platform::Engine::Component, T>,
                "a countdown drives a component");

 public:
  // Called with the target and the time remaining.
  using ShowCallback = std::function<void(T& target, const TimeSpan& overTime)>;
  using OverCallback = std::function<void(T& target)>;

  // Ends `milliseconds` after device-local now. Either callback may be
  // empty.
  CountdownTimeText(int32_t milliseconds, Platform::Engine::Handle<T> target, ShowCallback onShow,
                    bool overHide, OverCallback onOver)
      : m_onShow(std::move(onShow)),
        m_onOver(std::move(onOver)),
        m_target(std::move(target)),
        m_targetTime(DateTime::Now().AddMilliseconds(milliseconds)),
        m_overHide(overHide) {}

  // Returns false at once when the target is absent or destroyed (neither
  // callback runs). Otherwise shows the time remaining (OnShow) and
  // returns true iff some remains. `deltaTime` is not used.
  virtual bool OnUpdate(float deltaTime) {
    static_cast<void>(deltaTime);
    T* target = m_target.Get();
    if (target == nullptr) return false;
    const TimeSpan remaining = m_targetTime - DateTime::Now();
    OnShow(*target, remaining);
    return remaining.Ticks() > 0;
  }

  // With overHide, shows the target's object exactly while time remains.
  // Then, at the end (nothing remains) with an over callback: calls it
  // alone; otherwise calls the show callback, if any.
  virtual void OnShow(T& target, const TimeSpan& overTime) {
    const bool remains = overTime.Ticks() > 0;
    if (m_overHide) {
      Platform::Engine::SceneObject& object = target.GetSceneObject();
      if (object.ActiveSelf() != remains) object.SetActive(remains);
    }
    if (!remains && m_onOver) {
      m_onOver(target);
      return;
    }
    if (m_onShow) m_onShow(target, overTime);
  }

  const Platform::Engine::Handle<T>& Target() const noexcept { return m_target; }
  void SetTarget(Platform::Engine::Handle<T> target) noexcept { m_target = std::move(target); }
  const DateTime& TargetTime() const noexcept { return m_targetTime; }
  void SetTargetTime(const DateTime& targetTime) noexcept { m_targetTime = targetTime; }

 protected:
  ShowCallback m_onShow;
  OverCallback m_onOver;
  Platform::Engine::Handle<T> m_target;
  DateTime m_targetTime;  // device local
  bool m_overHide;
};
