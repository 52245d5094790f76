#pragma once

// The SDK bridge tests' world: recording fakes of the network, the UI
// tools and the account values, the player-data hooks, the publisher SDK
// stand-in reset, a fixed clock and zone, and the log captured with every
// level let through. Fakes append to one trace, so call order across them
// shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/str.h"
#include "frame/ports/account_port.h"
#include "frame/ports/net_port.h"
#include "frame/ports/ui_tools_port.h"
#include "frame/sdk_build_settings.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/time_helper.h"
#include "platform/device/publisher_sdk.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/wall_clock.h"

using SdkTrace = std::vector<std::string>;

class SdkTestNet final : public INetPort {
 public:
  explicit SdkTestNet(SdkTrace& trace) : mTrace(trace) {}

  bool Send(const google::protobuf::Message& request,
            const google::protobuf::Message& replyPrototype, ReplyHandler onReply) override;
  void KickyBackToLogin(std::function<void()> callback) override {
    mTrace.push_back(callback ? "net:KickyBackToLogin+callback" : "net:KickyBackToLogin");
    kickCallbacks.push_back(std::move(callback));
  }
  void BackToLoginBySdkLogined(std::function<void()> callback) override {
    mTrace.push_back(callback ? "net:BackToLoginBySdkLogined+callback"
                              : "net:BackToLoginBySdkLogined");
  }
  void SendNetStateChanged(NetStateEnum state) override {
    mTrace.push_back(std::string("net:") + NetStateName(state));
  }

  // Hands `reply` to every waiting handler of its type; drops those that
  // answer true. Returns how many answered true.
  int Reply(const google::protobuf::Message& reply);

  bool connected = true;
  std::vector<std::function<void()>> kickCallbacks;

 private:
  struct Wait {
    std::string replyType;
    ReplyHandler handler;
  };
  SdkTrace& mTrace;
  std::vector<Wait> mWaits;
};

class SdkTestUi final : public IUIToolsPort {
 public:
  explicit SdkTestUi(SdkTrace& trace) : mTrace(trace) {}
  void ShowQuery(const CommonLang::Str& content, std::function<void()> confirmCallback,
                 std::function<void()> cancelCallback, const CommonLang::Str& title,
                 int32_t showBtnType, const CommonLang::Str& confirmBtnTxt,
                 const CommonLang::Str& cancelBtnTxt, bool hideClose,
                 std::shared_ptr<CommonQueryExtraData> extraData) override;

 private:
  SdkTrace& mTrace;
};

class SdkTestAccount final : public IAccountPort {
 public:
  int64_t AccountID() override { return 7001; }
  int32_t ServerID() override { return 12; }
  std::string GetServerName(int32_t serverId) override {
    return serverId == 12 ? "Aster" : "Null";
  }
};

class SdkBridgeWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The player-data hooks: player 88 "Nia", level 31, power 9000, VIP 4,
  // 500 of item 1994 and 20 of item 1993.
  static void InstallDataHooks();
  static void ClearDataHooks();

  // Every captured line whose text contains `part`.
  std::vector<std::string> LinesWith(const std::string& part) const;

  static Platform::Device::PublisherSdk& Sdk() { return Platform::Device::PublisherSdk::Instance(); }

  SdkTrace trace;
  std::shared_ptr<SdkTestNet> net;
  std::unique_ptr<Platform::Engine::LogCapture> capture;

 private:
  int32_t mOldNotice = 4;
};

// "Log: " and the level-3 mark-up around `text` (one value).
inline std::string SdkNotice(const std::string& text) {
  return "Log: <color=#A4FFA3>Notice: " + text + "  </color>";
}
// "Log: " and the level-1 mark-up around `text` (one value).
inline std::string SdkLevel1(const std::string& text) {
  return "Log: <color=#FFFF00>" + text + "  </color>";
}

// A user record of the publisher SDK on android.
Platform::Device::PublisherSdk::UserRecord SdkTestUser(const std::string& id,
                                                       const std::string& token);
