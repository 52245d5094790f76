/*
 * Names a command's pictures, hands out their paths and reports them; drawing the files is left to
 * the caller. Next creates the folder on first use, numbers the path and records it, and Drop
 * undoes the last record, so Report lists what remains. The counter and the list move together,
 * one entry per number.
 */
#include "app/cli/picture_folder.h"

#include <fmt/format.h>

#include <stdexcept>
#include <system_error>

#include "app/cli/command_output.h"

namespace tolvane {

std::string PictureFileName(int32_t order, std::string_view what) {
  std::string name = fmt::format("{:02}", order);
  bool gap = true;
  bool lower = false;  // the last character was a lower-case letter or a digit
  for (const char c : what) {
    const bool upper = c >= 'A' && c <= 'Z';
    if (upper || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (gap || (upper && lower)) name += '-';  // "LoginPanel" gives "login-panel"
      name += upper ? static_cast<char>(c - 'A' + 'a') : c;
      gap = false;
      lower = !upper;
    } else {
      gap = true;
      lower = false;
    }
  }
  return name + ".png";
}

PictureFolder::PictureFolder(std::string folder) : mFolder(std::move(folder)) {
  if (mFolder.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(mFolder, ec) && !std::filesystem::is_directory(mFolder, ec))
    throw std::invalid_argument("--png names a folder, not a file, " + mFolder.string());
}

std::filesystem::path PictureFolder::Next(std::string_view what) {
  if (mOrder >= kMaxPictures)
    throw std::runtime_error(fmt::format("--png takes at most {} pictures, {}", kMaxPictures, mFolder.string()));
  // Nothing is created until a picture is wanted. Dropping the first picture brings the order back
  // to 0, and this then runs again on the existing folder.
  if (mOrder == 0) {
    std::error_code ec;
    std::filesystem::create_directories(mFolder, ec);
    if (ec || !std::filesystem::is_directory(mFolder))
      throw std::runtime_error("cannot make the picture folder (" + ec.message() + "), " + mFolder.string());
  }
  const std::filesystem::path path = mFolder / PictureFileName(++mOrder, what);
  mWritten.push_back(path.string());
  return path;
}

void PictureFolder::Drop() {
  if (mWritten.empty()) return;
  mWritten.pop_back();
  --mOrder;  // the next picture takes its number, so the names stay consecutive
}

void ReportPictures(const std::vector<std::string>& paths, CommandOutput& out) {
  out.Json()["pictures"] = paths;
  for (const std::string& path : paths) out.Line("picture " + path);
}

void PictureFolder::Report(CommandOutput& out) const {
  if (On()) ReportPictures(mWritten, out);
}

}  // namespace tolvane
