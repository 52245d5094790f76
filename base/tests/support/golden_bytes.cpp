#include "base/tests/support/golden_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include "tolvane_paths.h"

namespace CommonLang::testing {
namespace {

std::vector<uint8_t> ParseHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

using CaseMap = std::map<std::string, std::vector<uint8_t>, std::less<>>;

CaseMap LoadCases(std::string_view file) {
  CaseMap map;
  std::ifstream in(TestDataPath(file));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hex;
    fields >> name >> hex;
    map[name] = ParseHex(hex);
  }
  return map;
}

const CaseMap& Cases() {
  static const auto* cases = new CaseMap(LoadCases("base/streams/record_streams.hex"));
  return *cases;
}

}  // namespace

std::string TestDataPath(std::string_view relative) {
  const char* root = std::getenv("TOLVANE_TESTDATA");
#ifdef TOLVANE_TESTDATA
  if (root == nullptr || *root == '\0') root = TOLVANE_TESTDATA;
#endif
  return std::string(root != nullptr ? root : "testdata") + "/" + std::string(relative);
}

std::vector<uint8_t> ReadTestDataFile(std::string_view relative) {
  std::ifstream in(TestDataPath(relative), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing test data " << TestDataPath(relative);
    return {};
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Golden(std::string_view name) {
  const auto& cases = Cases();
  auto it = cases.find(name);
  if (it == cases.end()) {
    ADD_FAILURE() << "no golden case " << name << " in "
                  << TestDataPath("base/streams/record_streams.hex");
    return {};
  }
  return it->second;
}

std::vector<uint8_t> GoldenIn(std::string_view file, std::string_view name) {
  static std::mutex lock;
  static auto* files = new std::map<std::string, CaseMap, std::less<>>();
  std::lock_guard<std::mutex> guard(lock);
  auto f = files->find(file);
  if (f == files->end()) f = files->emplace(std::string(file), LoadCases(file)).first;
  auto it = f->second.find(name);
  if (it == f->second.end()) {
    ADD_FAILURE() << "no golden case " << name << " in " << TestDataPath(file);
    return {};
  }
  return it->second;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> GoldenCasesIn(std::string_view file) {
  const CaseMap cases = LoadCases(file);
  if (cases.empty()) ADD_FAILURE() << "no golden cases in " << TestDataPath(file);
  return {cases.begin(), cases.end()};
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const uint8_t b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

}  // namespace CommonLang::testing
