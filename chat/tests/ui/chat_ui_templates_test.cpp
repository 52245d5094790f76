/*
 * Composes small JSON templates written to a temporary folder and checks the merged tree or the
 * ChatTemplateError that comes back. A child with a "splice" key is the host: the file it names
 * supplies the content, and the host's own keys are laid over it. The tests then move to the
 * limits: splices that loop, malformed input, too much nesting, too many splices and links that
 * leave the folder. Templates are looked up by file name at composition time, so a test can
 * rewrite one file and compose again to see a different result.
 */
#include "chat/ui/chat_ui_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "base/tests/support/temp_dir.h"

class ChatUiTemplatesTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next composition. Writing the same name again replaces the old text.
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
  // The host is composed from three files: "name" stays from Form, "ui" comes from Panel, and the
  // image type comes from Cell through Panel's own splice.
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
  // Both files give sizeDelta and the host's [10, 20] beats Panel's [1, 2]. Only Panel gives
  // anchoredPosition, so [3, 4] comes through.
  EXPECT_EQ(message["sizeDelta"], nlohmann::json({10, 20}));
  EXPECT_EQ(message["anchoredPosition"], nlohmann::json({3, 4}));
}

// A spliced file whose object is a splice itself is resolved through, not
// left with its "splice" key; the outer host places last.
TEST_F(ChatUiTemplatesTest, ASplicedFileThatIsASpliceIsResolvedThrough) {
  Write("Form", R"({"name": "Form", "children": [{"name": "Message", "splice": "Alias", "ui": true}]})");
  Write("Alias", R"({"name": "Alias", "splice": "Panel", "sizeDelta": [1, 2]})");
  Write("Panel", R"({"name": "Panel", "children": [{"name": "Cell"}]})");
  // Panel supplies the children, Alias adds sizeDelta, and Form sets the name and "ui". Comparing
  // the whole object also proves that no "splice" key is left.
  EXPECT_EQ(Compose("Form")["children"][0],
            nlohmann::json::parse(R"({"name": "Message", "ui": true, "sizeDelta": [1, 2], "children": [{"name": "Cell"}]})"));
  Write("Alias", R"({"name": "Alias", "splice": "Form"})");
  EXPECT_THROW(Compose("Form"), ChatTemplateError) << "a loop through the alias";
}

TEST_F(ChatUiTemplatesTest, AbsentFileLeavesThePlacedObject) {
  // No Missing.json is written. The host loses only its "splice" key, whereas an absent root
  // template is an error.
  Write("Form", R"({"name": "Form", "children": [{"name": "Friend", "splice": "Missing", "ui": true}]})");
  EXPECT_EQ(Compose("Form")["children"][0], nlohmann::json({{"name", "Friend"}, {"ui", true}}));
}

TEST_F(ChatUiTemplatesTest, RefusesUnsafeAndLoopingSplices) {
  // An absent spliced file is tolerated, so the entries naming files that were never written must
  // fail on the entry itself: on a path in the name, or on "children" beside a splice.
  const char* refused[] = {
      R"({"name": "Form", "children": [{"name": "X", "splice": "../Form"}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": "sub/Cell"}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": "/etc/passwd"}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": 3}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": "Form"}]})",
      R"({"name": "Form", "children": [{"name": "X", "splice": "Loop"}]})",
      R"({"name": "Form", "children": [)",
      R"({"name": "Form", "children": [{"name": "X", "splice": "Cell", "children": []}]})",
      "2",
      R"([{"name": "Form"}])",
  };
  // Form and Loop splice each other, a cycle that no single file shows.
  Write("Loop", R"({"name": "Loop", "children": [{"name": "Y", "splice": "Form"}]})");
  for (const char* json : refused) {
    SCOPED_TRACE(json);
    Write("Form", json);
    EXPECT_THROW(ComposeChatTemplate(dir.Path(), "Form"), ChatTemplateError);
  }
  EXPECT_THROW(ComposeChatTemplate(dir.Path(), "Nope"), ChatTemplateError);
}

// The composed template's nesting counts spliced files too, and one
// composition makes a bounded number of splices however the files splice
// each other.
TEST_F(ChatUiTemplatesTest, NestingAndSplicesAreBoundedAcrossFiles) {
  // Wraps the leaf in the given number of objects: two levels give N, then N, then the leaf.
  const auto nested = [](int levels, const std::string& leaf) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    text += leaf;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
  };
  // 20 levels here and 12 in the spliced file: 32 objects, the bound.
  Write("Inner", nested(11, R"({"name": "Leaf"})"));
  // S merges with Inner's root and adds no level of its own: 20 wrappers, then Inner's 11 and its
  // leaf. One more wrapper in Inner makes 33.
  Write("Outer", nested(20, R"({"name": "S", "splice": "Inner"})"));
  EXPECT_NO_THROW(Compose("Outer"));
  Write("Inner", nested(12, R"({"name": "Leaf"})"));
  EXPECT_THROW(Compose("Outer"), ChatTemplateError);

  std::string wide = R"({"name": "Wide", "children": [)";
  for (int i = 0; i < kMaxTemplateSplices; ++i) wide += std::string(i ? "," : "") + R"({"name": "C", "splice": "Cell"})";
  Write("Cell", R"({"name": "Cell"})");
  // The array stays open in the string so that one more splice can be appended below, taking the
  // count just past the limit.
  Write("Wide", wide + "]}");
  EXPECT_EQ(Compose("Wide")["children"].size(), static_cast<size_t>(kMaxTemplateSplices));
  Write("Wide", wide + R"(, {"name": "C", "splice": "Cell"}]})");
  try {
    ComposeChatTemplate(dir.Path(), "Wide");
    ADD_FAILURE() << "composed";
  } catch (const ChatTemplateError& e) {
    EXPECT_EQ(std::string(e.what()), "Wide: more than " + std::to_string(kMaxTemplateSplices) + " splices");
  }
}

// A template file is read at its real path: a link inside the folder is
// followed, one that leads out is refused naming the file.
TEST_F(ChatUiTemplatesTest, ATemplateThatLinksOutOfTheFolderIsRefused) {
  CommonLang::testing::TempDir outside;
  std::ofstream(outside.Path() / "Secret.json") << R"({"name": "Secret"})";
  Write("Form", R"({"name": "Form", "children": [{"name": "P", "splice": "Panel"}]})");
  Write("Real", R"({"name": "Real", "ui": true})");
  // The relative target resolves against the link's own folder, so it reaches Real.json beside it.
  std::filesystem::create_symlink("Real.json", dir.Path() / "Panel.json");
  EXPECT_EQ(Compose("Form")["children"][0]["ui"], true);
  std::filesystem::remove(dir.Path() / "Panel.json");
  std::filesystem::create_symlink(outside.Path() / "Secret.json", dir.Path() / "Panel.json");
  // The link is reached once through Form's splice and once as the root template; both must name
  // Panel.json.
  for (const char* name : {"Form", "Panel"}) {
    SCOPED_TRACE(name);
    try {
      ComposeChatTemplate(dir.Path(), name);
      ADD_FAILURE() << "composed";
    } catch (const ChatTemplateError& e) {
      EXPECT_NE(std::string(e.what()).find("template 'Panel.json' resolves to"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("outside the templates folder"), std::string::npos) << e.what();
    }
  }
}
