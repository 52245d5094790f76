// The quit notice, the screen and input switches and the device facts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/app_lifecycle.h"
#include "platform/device/device_facts.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"

namespace {

TEST(DeviceQuitNoticeTest, HandlersRunOnceAtTheQuitUntilRemoved) {
  Platform::Device::AppLifecycle& lifecycle = Platform::Device::CurrentAppLifecycle();
  // Without a runtime the handler is refused and 0 is returned, so 0 can't be a real id. Had it
  // been kept, it would fail the test when run.
  EXPECT_EQ(lifecycle.AddQuitting([] { FAIL() << "no engine: not kept"; }), 0);
  lifecycle.RemoveQuitting(0);  // harmless

  // Declared before the runtime, so it outlives the handlers that refer to it.
  std::vector<std::string> heard;
  Platform::Engine::Runtime runtime;
  const int64_t kept = lifecycle.AddQuitting([&heard] { heard.push_back("kept"); });
  const int64_t dropped = lifecycle.AddQuitting([&heard] { heard.push_back("dropped"); });
  EXPECT_NE(kept, 0);
  EXPECT_NE(dropped, kept);
  lifecycle.RemoveQuitting(dropped);
  lifecycle.Quit();
  EXPECT_TRUE(heard.empty()) << "only at the end of the frame";
  // Quit just asks; the handlers run as this step ends the frame. The removed handler must stay
  // silent.
  runtime.Step(1.0f / 32);
  EXPECT_EQ(heard, std::vector<std::string>{"kept"});
}

TEST(DeviceScreenTest, SizeSetsTheSafeAreaAndResetRestoresTheDefaults) {
  using Platform::Engine::Screen;
  // The screen values are static and outlast this test, so Reset below also keeps them from
  // reaching later tests. Setting a size makes the safe area cover it all, so a notch must be set
  // after the size.
  Screen::SetSize(1080, 2400);
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::SafeArea().height, 2400.0f) << "a new size has no notch";
  Screen::SetSafeArea({0, 96, 1080, 2250});
  Screen::SetDpi(440);
  Screen::SetSleepTimeout(Screen::NeverSleep);
  Platform::Engine::Input::SetMultiTouchEnabled(true);
  EXPECT_EQ(Screen::SafeArea().y, 96.0f);
  EXPECT_EQ(Screen::Dpi(), 440.0f);
  EXPECT_TRUE(Platform::Engine::Input::MultiTouchEnabled());

  Screen::Reset();
  EXPECT_EQ(Screen::Width(), 1920);
  EXPECT_EQ(Screen::Height(), 1080);
  EXPECT_EQ(Screen::SafeArea().y, 0.0f);
  EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);
  EXPECT_FALSE(Platform::Engine::Input::MultiTouchEnabled());
}

TEST(DeviceFactsTest, SetFactsReadBackUntilReset) {
  Platform::Device::DeviceFacts facts;
  facts.deviceUniqueIdentifier = "id-1";
  facts.systemMemorySize = 4096;
  Platform::Device::SetDeviceFacts(facts);
  EXPECT_EQ(Platform::Device::CurrentDeviceFacts().deviceUniqueIdentifier, "id-1");
  EXPECT_EQ(Platform::Device::CurrentDeviceFacts().systemMemorySize, 4096);
  Platform::Device::ResetDeviceFacts();
  // The default identifier returns, which shows that reset drops the whole record set above.
  EXPECT_EQ(Platform::Device::CurrentDeviceFacts().deviceUniqueIdentifier, "headless");
  EXPECT_GE(Platform::Device::CurrentDeviceFacts().processorCount, 0);
}

}  // namespace
