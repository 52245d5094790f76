/*
 * Sends the boot's config notice through the port that InstallUiPorts puts in place and checks
 * that the form manager's callback hears it once.
 */
#include "ui/ui_ports.h"

#include <gtest/gtest.h>

#include "frame/ports/float_text_port.h"
#include "frame/ports/main_panel_port.h"
#include "frame/ports/ui_tools_port.h"
#include "resources/ports/boot_services_port.h"
#include "resources/res_main.h"
#include "ui/ports/ui_sound_port.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

TEST(UiPortsTest, TheConfigNoticeOfTheBootReachesTheRunningFormManager) {
  UiTestSupport::UIManagerWorld w;
  InstallUiPorts();
  int heard = 0;
  UIManager::OnConfigLoadSuccess = [&heard] { ++heard; };
  Resource::BootServicesPort::Get().UIManagerConfigLoadSuccess();
  EXPECT_EQ(heard, 1);
  // The callback refers to the local counter, so it must be gone before the test returns.
  UIManager::OnConfigLoadSuccess = nullptr;
  Resource::BootServicesPort::Install(nullptr);
  UISoundPort::Reset();
  MainPanelPort::Reset();
  UIToolsPort::Reset();
  FloatText::Reset();
}

}  // namespace
