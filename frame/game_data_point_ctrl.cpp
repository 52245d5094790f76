/*
 * Turns application and script points into log lines at level 1. The load, run, version and
 * hot-update points build their text first and pass it through DataPointWriteLine, which sets it
 * into kFormat; the first-run and keyed points go straight to Fun::OutputLog and so lack the
 * "GameDataPoint: " prefix. Nothing is kept between calls, so the points may come in any order.
 */
#include "frame/game_data_point_ctrl.h"

#include <string>
#include <string_view>

#include "frame/sdk_text_internal.h"
#include "game_utils/fun.h"

namespace {

// Writes kFormat filled with the text built so far.
void DataPointWriteLine(const SdkPooledText& filling) {
  // A second text, so the filling stays unchanged while it is copied in.
  const SdkPooledText line;
  const std::string_view format = GameDataPointCtrl::kFormat;
  // For "GameDataPoint: {0}" the hole is at 15, so the head is the first 15 characters and the
  // tail from 18 is empty. kFormat must keep its "{0}": without it find gives npos, hole + 3 wraps
  // to 2, and the format from its third character on would follow the text.
  const size_t hole = format.find("{0}");
  *line += format.substr(0, hole);
  *line += *filling;
  *line += format.substr(hole + 3);
  Fun::OutputLog(1, *line);
}

// "[<what>]( deviceId : <id> gameVersion : <version> resVersion : <res>
// platform : <platform>)".
void DataPointWriteVersion(std::string_view what, const std::string& deviceId,
                       const std::string& versionCode, const std::string& resVersion,
                       const std::string& platform) {
  const SdkPooledText text;
  *text += '[';
  *text += what;
  *text += "]( deviceId : " + deviceId + " gameVersion : " + versionCode +
           " resVersion : " + resVersion + " platform : " + platform + ")";
  DataPointWriteLine(text);
}

}  // namespace

void GameDataPointCtrl::OnLoad(const std::string& sdkName) {
  const SdkPooledText text;
  *text += "sdkChannel : " + sdkName;
  // With the name "abc" the line reads "GameDataPoint: sdkChannel : abc".
  DataPointWriteLine(text);
}

void GameDataPointCtrl::OnFirstStartRunApp(const std::string&, const std::string&,
                                           const std::string&, const std::string&,
                                           const std::string&, int32_t, int32_t, int32_t,
                                           const std::string&) {
  Fun::OutputLog(1, "OnFirstStartRunApp  ");
}

void GameDataPointCtrl::OnRunApp(const std::string& deviceId, const std::string& systemos,
                                 const std::string& platform, const std::string& devicemodel,
                                 const std::string& deviceName, int32_t processorCount,
                                 int32_t processorFrequency, int32_t memorySize) {
  const SdkPooledText text;
  *text += "[RunApp]( deviceId : " + deviceId + " systemos : " + systemos +
           " platform : " + platform + " devicemodel : " + devicemodel +
           " deviceName : " + deviceName + " processorCount : " + std::to_string(processorCount) +
           " processorFrequency : " + std::to_string(processorFrequency) +
           " memorySize : " + std::to_string(memorySize) + ")";
  DataPointWriteLine(text);
}

void GameDataPointCtrl::OnUpdateGameVersion(const std::string& onlyDeviceCode,
                                            const std::string& versionCode,
                                            const std::string& lastVersion,
                                            const std::string& platform) {
  // lastVersion fills the helper's resVersion place, so in a GameVersionUpdate line it stands
  // under the label "resVersion".
  DataPointWriteVersion("GameVersionUpdate", onlyDeviceCode, versionCode, lastVersion, platform);
}

void GameDataPointCtrl::OnHotUpdateSuccess(const std::string& onlyDeviceCode,
                                           const std::string& versionCode,
                                           const std::string& resVersionCode,
                                           const std::string& platform) {
  DataPointWriteVersion("HotUpdateSuccess", onlyDeviceCode, versionCode, resVersionCode, platform);
}

void GameDataPointCtrl::OnClientGamePoint(const std::string& key, const SdkPointData&) {
  // Empty keys are logged as well, leaving nothing after the equals sign.
  Fun::OutputLog(1, "OnClientGamePoint  key = " + key);
}

std::shared_ptr<IGameDataPoint> DataPointFactory::Create() {
  // A new controller on each call; as it holds no state, replacing one with another loses nothing.
  return std::make_shared<GameDataPointCtrl>();
}
