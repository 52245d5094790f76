#pragma once

// Expected bytes written by the independent generators under
// testdata/gen/ (record_streams.py, stream_collections.py). Tests find testdata through the
// TOLVANE_TESTDATA environment variable, else the folder compiled in.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CommonLang::testing {

// The path of `relative` under testdata/.
std::string TestDataPath(std::string_view relative);
// The whole file; fails the test (and returns empty) when it is missing.
std::vector<uint8_t> ReadTestDataFile(std::string_view relative);
// The bytes of case `name` in base/streams/record_streams.hex; fails the
// test when there is no such case.
std::vector<uint8_t> Golden(std::string_view name);
// The bytes of case `name` in the case file `file` (relative to
// testdata/, "name hex" per line); fails the test when there is none.
std::vector<uint8_t> GoldenIn(std::string_view file, std::string_view name);
// Every case of the case file `file`, ordered by name.
std::vector<std::pair<std::string, std::vector<uint8_t>>> GoldenCasesIn(std::string_view file);
// "01 AB ..." for failure messages.
std::string Hex(const std::vector<uint8_t>& bytes);

}  // namespace CommonLang::testing
