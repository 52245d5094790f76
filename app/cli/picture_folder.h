#pragma once

// PictureFolder: where a command's --png pictures go. --png always names
// a folder (made when missing, never a file); each picture in it is
// "NN-what.png", NN counting the pictures in the order the command writes
// them from 01 and `what` saying what the picture shows ("01-units.png",
// "02-result-display.png"). The command prints the paths it wrote.
//
// Not thread-safe; one command owns it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class CommandOutput;

// The file name of picture `order` (from 1) showing `what`: the order as
// two digits at least, then `what` in lower case with a '-' before each
// word ("UI_LoginPanel" gives "01-ui-login-panel.png"): runs of characters
// other than ASCII letters and digits part words, and so does a capital
// after a small letter or a digit.
std::string PictureFileName(int32_t order, std::string_view what);

// Adds the pictures `paths`: a "pictures" list to the JSON and one
// "picture PATH" line each.
void ReportPictures(const std::vector<std::string>& paths, CommandOutput& out);

class PictureFolder {
 public:
  // Most pictures one command writes.
  static constexpr int32_t kMaxPictures = 999;

  // `folder` empty: no pictures. Throws std::invalid_argument
  // ("--png names a folder, not a file, PATH") when `folder` is a file.
  explicit PictureFolder(std::string folder);

  bool On() const { return !mFolder.empty(); }
  // Returns the path of the next picture, showing `what`, and counts it
  // as written; makes the folder first. Throws std::runtime_error when
  // the folder cannot be made or past kMaxPictures.
  // REQUIRES: On().
  std::filesystem::path Next(std::string_view what);
  // Takes back the last picture Next gave (its drawing failed); the next
  // picture takes its number.
  void Drop();
  const std::vector<std::string>& Written() const { return mWritten; }

  // Reports the pictures written (ReportPictures), when On().
  void Report(CommandOutput& out) const;

 private:
  std::filesystem::path mFolder;
  int32_t mOrder = 0;
  std::vector<std::string> mWritten;
};

}  // namespace tolvane
