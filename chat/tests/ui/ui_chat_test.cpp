#include "chat/ui/ui_chat.h"

#include <gtest/gtest.h>

#include "chat/tests/ui/support/chat_ui_world.h"
#include "platform/engine/render/selectable.h"

class UIChatTest : public ChatUiWorld {};

TEST_F(UIChatTest, OpensHidingTheMap) {
  ASSERT_TRUE(LogIn());
  UI_Chat* window = OpenChat();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->CurrentTab(), UI_Chat::Tab::World);
  EXPECT_EQ(windowEvents.front(), "HideCurrentMap");
}
