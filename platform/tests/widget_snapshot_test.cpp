/*
 * Checks that writing a widget as a PNG reports success or failure correctly, and that a reason is
 * given exactly when it fails. One object with a canvas and an image is drawn again for each case.
 */
#include "platform/snapshot/widget_snapshot.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tests/support/temp_dir.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Snapshot::SnapshotFrame;
using Platform::Snapshot::WriteWidgetPng;

TEST(WidgetSnapshotTest, RefusesSizesItCannotDrawAndFilesItCannotWrite) {
  Platform::Engine::Runtime runtime;
  const auto root = runtime.CreateUIObject("Root");
  root->AddComponent<Platform::Engine::Canvas>();
  root->AddComponent<Platform::Engine::Image>();
  CommonLang::testing::TempDir folder;
  // Each refused row changes one thing from the accepted first row, so its failure has one cause:
  // zero width, a height of 16385, or a folder that was not created.
  const struct {
    int32_t width, height;
    std::string file;
    bool ok;
  } cases[] = {
      {64, 32, folder.File("a.png"), true},
      {0, 32, folder.File("b.png"), false},
      {64, 16385, folder.File("c.png"), false},
      {64, 32, folder.File("no/such/folder/d.png"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    SnapshotFrame frame;
    frame.width = c.width;
    frame.height = c.height;
    frame.safeArea = Platform::Engine::ScreenRect{0, 0, 64, 28};
    // Fresh for each case, so a reason cannot carry over from an earlier refusal.
    std::string why;
    EXPECT_EQ(WriteWidgetPng(*root, frame, c.file, &why), c.ok);
    EXPECT_EQ(why.empty(), c.ok) << why;
  }
}

}  // namespace
