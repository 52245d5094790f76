#pragma once

// A fresh directory under the system's temporary folder, removed when the
// object goes away. Names are unique per process and call, so tests may
// run in parallel.

#include <filesystem>
#include <string>

namespace CommonLang::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return mPath; }
  std::string File(const std::string& name) const { return (mPath / name).string(); }

 private:
  std::filesystem::path mPath;
};

}  // namespace CommonLang::testing
