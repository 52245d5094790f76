#include "base/tests/support/temp_dir.h"

#include <unistd.h>

#include <atomic>

namespace CommonLang::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  mPath = std::filesystem::temp_directory_path() /
          ("tolvane-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(mPath);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(mPath, ec);
}

}  // namespace CommonLang::testing
