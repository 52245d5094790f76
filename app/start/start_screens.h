#pragma once

// StartScreens: the screens of the start, one each time the panels and
// forms on the UI root's layers change, each with the UI root's scene tree
// and, with a snapshot folder, its picture, named by PictureFileName after
// the top panel ("03-uilayer-ui-login.png").
//
// Threading: main thread, once a frame.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/start/client_start.h"

namespace Platform::Engine {
class Runtime;
}

namespace tolvane {

// Its panels joined by ", "; "nothing" for an empty screen.
std::string StartScreenText(const StartScreen& screen);

class StartScreens {
 public:
  explicit StartScreens(std::filesystem::path pngFolder);

  // Records a screen when what the layers show differs from the last one
  // and returns it (null: the same screen). Throws std::runtime_error when
  // its snapshot cannot be written.
  const StartScreen* Look(Platform::Engine::Runtime& runtime);
  std::vector<StartScreen> Take() { return std::move(mScreens); }

 private:
  std::filesystem::path mPngFolder;
  std::vector<StartScreen> mScreens;
};

}  // namespace tolvane
