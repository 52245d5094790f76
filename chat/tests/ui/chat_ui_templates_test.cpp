#include "chat/ui/chat_ui_templates.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "base/tests/support/temp_dir.h"

class ChatUiTemplatesTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(dir.Path() / (name + ".json")) << json;
  }
  nlohmann::json Compose(const std::string& name) {
    return nlohmann::json::parse(ComposeChatTemplate(dir.Path(), name));
  }
  CommonLang::testing::TempDir dir;
};

TEST_F(ChatUiTemplatesTest, SplicesKeepTheNameAndNest) {
  Write("Form", R"({"name": "Form", "children": [{"name": "Message", "splice": "Panel"}, {"name": "Plain"}]})");
  Write("Panel", R"({"name": "Panel", "ui": true, "children": [{"name": "Cell", "splice": "Cell"}]})");
  Write("Cell", R"({"name": "Cell", "components": [{"type": "Image"}]})");
  const nlohmann::json form = Compose("Form");
  const nlohmann::json& message = form["children"][0];
  EXPECT_EQ(message["name"], "Message");
  EXPECT_EQ(message["ui"], true);
  EXPECT_FALSE(message.contains("splice"));
  EXPECT_EQ(message["children"][0]["components"][0]["type"], "Image");
  EXPECT_EQ(form["children"][1], nlohmann::json({{"name", "Plain"}}));
}

TEST_F(ChatUiTemplatesTest, PlacementBesideTheSpliceWins) {
  Write("Form", R"({"name": "Form", "children": [{"name": "Message", "splice": "Panel", "sizeDelta": [10, 20]}]})");
  Write("Panel", R"({"name": "Panel", "ui": true, "sizeDelta": [1, 2], "anchoredPosition": [3, 4]})");
  const nlohmann::json message = Compose("Form")["children"][0];
  EXPECT_EQ(message["sizeDelta"], nlohmann::json({10, 20}));
  EXPECT_EQ(message["anchoredPosition"], nlohmann::json({3, 4}));
}

TEST_F(ChatUiTemplatesTest, AbsentFileLeavesThePlacedObject) {
  Write("Form", R"({"name": "Form", "children": [{"name": "Friend", "splice": "Missing", "ui": true}]})");
  EXPECT_EQ(Compose("Form")["children"][0], nlohmann::json({{"name", "Friend"}, {"ui", true}}));
}

TEST_F(ChatUiTemplatesTest, RefusesUnsafeAndLoopingSplices) {
  const char* refused[] = {
      R"({"name": "Form", "children": [{"name": "X", "splice": "../Form"}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": "sub/Cell"}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": "/etc/passwd"}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": 3}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": "Form"}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": "Loop"}]})",
      R"({"name": "Form", "children": [)",
      R"({"name": "Form", "children": [{"name": "X", "splice": "Cell", "children": []}]})",
  };
  Write("Loop", R"({"name": "Loop", "children": [{"name": "Y", "splice": "Form"}]})");
  for (const char* json : refused) {
    SCOPED_TRACE(json);
    Write("Form", json);
    EXPECT_THROW(ComposeChatTemplate(dir.Path(), "Form"), ChatTemplateError);
  }
  EXPECT_THROW(ComposeChatTemplate(dir.Path(), "Nope"), ChatTemplateError);
}
