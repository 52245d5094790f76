/*
 * Checks how libraries loaded at run time report failure and how their function tables are filled.
 * A helper loads a library, takes one function and turns the exception into text, which is
 * compared with the expected start. The curl, Cairo and FreeType tables are then probed for
 * entries, so those libraries must be installed.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/snapshot/cairo_library.h"
#include "platform/web/curl_library.h"

namespace {

using Platform::SharedLibrary;

std::string SharedLibraryFailure(const char* soname, const char* function) {
  try {
    const SharedLibrary library(soname);
    void (*fn)() = nullptr;
    library.Take(fn, function);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // Empty when nothing was thrown, which no expected text matches.
  return {};
}

TEST(SharedLibraryTest, AFailureNamesTheLibraryAndTheMissingFunction) {
  struct Case {
    const char* soname;
    const char* function;
    std::string expected;
  };
  const Case cases[] = {
      {"libtolvane-none.so.1", "none", "libtolvane-none.so.1 cannot be loaded: "},
      {"libcurl.so.4", "curl_no_such_call", "libcurl.so.4 has no curl_no_such_call"},
  };
  for (const Case& c : cases) {
    const std::string what = SharedLibraryFailure(c.soname, c.function);
    // Only the beginning is compared, since the loader's own words may follow the colon.
    EXPECT_EQ(what.substr(0, c.expected.size()), c.expected) << what;
  }
}

TEST(SharedLibraryTest, TheTablesAreWholeAndTheSameFromEveryCall) {
  const Platform::Web::CurlLibrary& curl = Platform::Web::Curl();
  EXPECT_NE(curl.easy_setopt, nullptr);
  EXPECT_NE(curl.slist_free_all, nullptr);
  EXPECT_EQ(&Platform::Web::Curl(), &curl);
  // The last function of each list: a table cut short would miss it.
  EXPECT_NE(Platform::Snapshot::Cairo().surface_write_to_png, nullptr);
  EXPECT_NE(Platform::Snapshot::FreeType().get_char_index, nullptr);
}

}  // namespace
