#pragma once

// PlayFolder: the resource folder of one run of the whole road, made in a
// new temporary folder: the start's resources (testdata/app/res), the
// demo home's map (testdata/home/res) with its config script as the data
// layer's "Data/HomeConfig", the personal stage's map and art
// (testdata/stage), the battle data with its art (testdata/battle/game)
// and the battle show's screens, the road's own on top (testdata/play/res:
// its scripts, forms and screen layers), the chat screens under
// Prefabs/UI/Chat, each composed of the templates it splices
// (testdata/chat/ui), and the channel file naming the directory host the
// road logs in at, and a place beside it for the package's bundle set.
// Everything goes when the object does.
//
// Threading: made and dropped on one thread.

#include <cstdint>
#include <filesystem>
#include <string>

namespace tolvane {

class PlayFolder {
 public:
  // Throws std::runtime_error naming the folder or file that could not be
  // read or written.
  PlayFolder(const std::string& directoryHost, int32_t directoryPort);
  ~PlayFolder();
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;

  // The composed resource folder.
  std::filesystem::path Res() const { return mRoot / "res"; }
  // A folder for the run's own files (the chat store, preferences).
  std::filesystem::path Data() const { return mRoot / "data"; }
  // Where the package's bundle set goes (play_bundles.h), as an
  // application's asset folder holds it.
  std::filesystem::path Package() const { return mRoot / "package"; }

 private:
  std::filesystem::path mRoot;
};

// testdata/play.
std::filesystem::path PlayTestdata();

}  // namespace tolvane
