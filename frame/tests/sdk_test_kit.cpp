#include "frame/tests/sdk_test_kit.h"

#include <google/protobuf/message.h>

#include "protocol/gamepb/user_enter_game.pb.h"

bool SdkTestNet::Send(const google::protobuf::Message& request,
                      const google::protobuf::Message& replyPrototype, ReplyHandler onReply) {
  // Traced before the connection check, so a refused send shows up too, though it leaves no wait
  // behind.
  mTrace.push_back("net:Send " + request.GetTypeName() + " {" + request.ShortDebugString() +
                   "} -> " + replyPrototype.GetTypeName());
  if (!connected) return false;
  mWaits.push_back({replyPrototype.GetTypeName(), std::move(onReply)});
  return true;
}

int SdkTestNet::Reply(const google::protobuf::Message& reply) {
  int ended = 0;
  // The waits are moved out first because a handler may call Send, which appends to mWaits; such a
  // new wait is not offered this same reply.
  std::vector<Wait> waits = std::move(mWaits);
  mWaits.clear();
  for (Wait& wait : waits) {
    // A handler runs only when the type name matches, and one that returns false stays waiting for
    // a later reply.
    if (wait.replyType == reply.GetTypeName() && wait.handler(reply)) {
      ++ended;
      continue;
    }
    mWaits.push_back(std::move(wait));
  }
  return ended;
}

void SdkTestUi::ShowQuery(const CommonLang::Str& content, std::function<void()> confirmCallback,
                          std::function<void()> cancelCallback, const CommonLang::Str& title,
                          int32_t showBtnType, const CommonLang::Str& confirmBtnTxt,
                          const CommonLang::Str& cancelBtnTxt, bool hideClose,
                          std::shared_ptr<CommonQueryExtraData> extraData) {
  auto text = [](const CommonLang::Str& s) {
    // Null and empty text stay apart in the trace: null against a pair of quotes.
    return s.IsNull() ? std::string("null") : "\"" + std::string(s.view()) + "\"";
  };
  // The callbacks are only noted as set or none; nothing here calls them.
  mTrace.push_back("ui:ShowQuery " + text(content) + " confirm=" +
                   (confirmCallback ? "set" : "none") + " cancel=" +
                   (cancelCallback ? "set" : "none") + " title=" + text(title) +
                   " btn=" + std::to_string(showBtnType) + " texts=" + text(confirmBtnTxt) + "," +
                   text(cancelBtnTxt) + " hideClose=" + (hideClose ? "true" : "false") +
                   " extra=" + (extraData ? "set" : "none"));
}

void SdkBridgeWorld::SetUp() {
  Sdk().Reset();
  net = std::make_shared<SdkTestNet>(trace);
  NetPort::Install(net);
  UIToolsPort::Install(std::make_shared<SdkTestUi>(trace));
  AccountPort::Install(std::make_shared<SdkTestAccount>());
  InstallDataHooks();
  SdkBuildSettings::Install({"1001", "k3y0fth1sbu1ldxxxxxx", false, false});
  // POSIX zone strings count westward, so CST-8 means eight hours ahead of UTC.
  Platform::Engine::TimeZone::Set("CST-8");
  Platform::Engine::WallClock::SetFixed(1709600400000);  // 2024/03/05 09:00:00 at UTC+8
  TimeHelper::ClearServerTime();
  // The old level is kept so that TearDown can restore it.
  mOldNotice = Fun::NoticeLv.exchange(0);
  capture = std::make_unique<Platform::Engine::LogCapture>();
}

void SdkBridgeWorld::TearDown() {
  capture.reset();
  Fun::NoticeLv = mOldNotice;
  TimeHelper::ClearServerTime();
  Platform::Engine::WallClock::UseReal();
  Platform::Engine::TimeZone::Reset();
  SdkBuildSettings::Reset();
  ClearDataHooks();
  AccountPort::Reset();
  UIToolsPort::Reset();
  NetPort::Reset();
  Sdk().Reset();
}

void SdkBridgeWorld::InstallDataHooks() {
  DataTools::SetPlayerInfo([] {
    auto info = std::make_shared<gamepb::UserInfo>();
    info->set_playerid(88);
    info->set_nick("Nia");
    return std::shared_ptr<const gamepb::UserInfo>(std::move(info));
  });
  DataTools::SetPlayerLv([] { return 31; });
  DataTools::SetPlayerPower([] { return 9000; });
  // Item 1994 counts 500, item 1993 counts 20, and any other id 0.
  DataTools::SetGetItemCount([](int32_t item) { return item == 1994 ? 500 : item == 1993 ? 20 : 0; });
  ConfigToolsHooks::GetVipLv = [] { return 4; };
}

void SdkBridgeWorld::ClearDataHooks() {
  DataTools::SetPlayerInfo(nullptr);
  DataTools::SetPlayerLv(nullptr);
  DataTools::SetPlayerPower(nullptr);
  DataTools::SetGetItemCount(nullptr);
  ConfigToolsHooks::GetVipLv = nullptr;
}

// Reads the live capture, so it is valid only between SetUp and TearDown; matching is by plain,
// case-sensitive substring.
std::vector<std::string> SdkBridgeWorld::LinesWith(const std::string& part) const {
  std::vector<std::string> lines;
  for (const std::string& line : capture->Lines())
    if (line.find(part) != std::string::npos) lines.push_back(line);
  return lines;
}

// Fields derive from the arguments: id "7" and token "t" give userName "name-7", channelToken
// "ch-t" and accessCode "code-t".
Platform::Device::PublisherSdk::UserRecord SdkTestUser(const std::string& id,
                                                       const std::string& token) {
  Platform::Device::PublisherSdk::UserRecord user;
  user.userId = id;
  user.accessToken = token;
  user.userName = "name-" + id;
  user.platform = "android";
  user.channelToken = "ch-" + token;
  user.extendParams = "ext";
  user.isFirstLogin = "1";
  user.serverMessage = "hello";
  user.accessCode = "code-" + token;
  return user;
}
