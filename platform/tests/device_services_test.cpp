// The device stand-ins: the preference store (in memory and in a JSON
// file), the scripted permission service and the quit request, and how
// each process-wide service is installed and put back.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/files/json_reader.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "platform/device/app_lifecycle.h"
#include "platform/device/permission_service.h"
#include "platform/device/preferences.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Device::PermissionAnswer;

// A folder of its own for one test, removed afterwards.
class DevicePrefsFolder {
 public:
  // Must be built inside a running test, since current_test_info is null elsewhere. The test name
  // and process id keep tests and parallel runs apart.
  DevicePrefsFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    mPath = std::filesystem::path(testing::TempDir()) /
            ("device_prefs_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so the test starts with an
    // empty folder.
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
  }
  // remove_all deletes symbolic links themselves and does not follow them, so a link pointing out
  // of the folder leaves its target alone.
  ~DevicePrefsFolder() { std::filesystem::remove_all(mPath); }
  // A copy would delete the same folder in its own destructor while the other object still used
  // it.
  DevicePrefsFolder(const DevicePrefsFolder&) = delete;
  DevicePrefsFolder& operator=(const DevicePrefsFolder&) = delete;

  std::filesystem::path File(const std::string& name) const { return mPath / name; }
  void Write(const std::string& name, const std::string& text) const {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when Write returns. Binary mode keeps the bytes exactly as given.
    std::ofstream(File(name), std::ios::binary) << text;
  }
  // A file that can't be opened reads as an empty string, so a missing file shows up as a failed
  // comparison.
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path mPath;
};

// What a store answers about the keys "n" and "t" after "n" was set to 1
// and "t" to "x".
void ExpectDeviceStoreKinds(Platform::Device::Preferences& store) {
  // The store must arrive without "n" and "t", since the first checks need the fallbacks: 0 when
  // none is given, else the caller's value.
  EXPECT_FALSE(store.HasKey("n"));
  EXPECT_EQ(store.GetInt("n"), 0);
  EXPECT_EQ(store.GetInt("n", 7), 7);
  EXPECT_EQ(store.GetString("n", "d"), "d");
  store.SetInt("n", 1);
  store.SetString("t", "x");
  EXPECT_TRUE(store.HasKey("n"));
  EXPECT_TRUE(store.HasKey("t"));
  EXPECT_EQ(store.GetInt("n", 7), 1);
  EXPECT_EQ(store.GetString("n", "d"), "d");  // an int is no text
  EXPECT_EQ(store.GetInt("t", 7), 7);         // nor a text an int
  EXPECT_EQ(store.GetString("t"), "x");
  // An empty text is a stored value, not a missing one: HasKey stays true and GetString gives ""
  // instead of the fallback "d", while GetInt now falls back to 7.
  store.SetString("n", "");  // the other kind replaces it
  EXPECT_TRUE(store.HasKey("n"));
  EXPECT_EQ(store.GetInt("n", 7), 7);
  EXPECT_EQ(store.GetString("n", "d"), "");
}

TEST(DevicePreferencesTest, BothStoresKeepOneKindAKey) {
  {
    SCOPED_TRACE("memory");
    // The returned owner is a temporary that lives until the full expression ends, so the
    // reference stays good during the call.
    ExpectDeviceStoreKinds(*Platform::Device::NewMemoryPreferences());
  }
  {
    SCOPED_TRACE("file");
    const DevicePrefsFolder folder;
    ExpectDeviceStoreKinds(*Platform::Device::NewFilePreferences(folder.File("prefs.json")));
  }
}

TEST(DevicePreferencesTest, FileStoreIsWrittenAtEachChangeAndReadBack) {
  const DevicePrefsFolder folder;
  {
    auto store = Platform::Device::NewFilePreferences(folder.File("prefs.json"));
    store->SetInt("PermissionAgree", 1);
    store->SetString("Language", "de");
    // Read while the store is still open, which shows that the write does not wait for its
    // destruction. Keys come out sorted: Language was set second but stands first.
    EXPECT_EQ(folder.Read("prefs.json"), R"({"Language":"de","PermissionAgree":1})");
  }
  // No temporary file may be left next to the finished one.
  EXPECT_FALSE(std::filesystem::exists(folder.File("prefs.json.tmp")));
  auto again = Platform::Device::NewFilePreferences(folder.File("prefs.json"));
  EXPECT_EQ(again->GetInt("PermissionAgree"), 1);
  EXPECT_EQ(again->GetString("Language"), "de");
}

TEST(DevicePreferencesTest, FaultyFilesAreRefusedNamingTheFile) {
  // One row per reason for refusal. 2147483648 is one more than the largest 32-bit integer, and
  // fractions, booleans and null are refused with the same text.
  const struct {
    const char* text;
    const char* cause;
  } cases[] = {
      {"{\"a\":", "not JSON"},
      {"[1]", "not a JSON object"},
      {R"({"a":1.5})", "the value of \"a\" is neither a text nor a 32-bit integer"},
      {R"({"a":2147483648})", "the value of \"a\" is neither a text nor a 32-bit integer"},
      {R"({"a":true})", "the value of \"a\" is neither a text nor a 32-bit integer"},
      {R"({"a":null})", "the value of \"a\" is neither a text nor a 32-bit integer"},
  };
  const DevicePrefsFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    folder.Write("prefs.json", c.text);
    try {
      Platform::Device::NewFilePreferences(folder.File("prefs.json"));
      // Reached only when loading did not throw, so a file that is accepted by mistake fails the
      // test.
      ADD_FAILURE() << "loaded";
    } catch (const CommonLang::IOException& e) {
      EXPECT_EQ(e.Message(),
                "preferences file '" + folder.File("prefs.json").string() + "': " + c.cause);
    }
  }
  // The lowest 32-bit value must still load. The expected number is written as -2147483647 - 1
  // because the literal 2147483648 does not fit an int before the minus sign is applied.
  folder.Write("prefs.json", R"({"a":-2147483648,"b":"x"})");
  EXPECT_EQ(Platform::Device::NewFilePreferences(folder.File("prefs.json"))->GetInt("a"),
            -2147483647 - 1);
}

// The file is read only at a real path inside its folder, and a text nested
// past the reader's bound is refused while it is read.
TEST(DevicePreferencesTest, ALinkOutOrADeepFileIsRefusedNamingTheFile) {
  const DevicePrefsFolder folder;
  const CommonLang::testing::TempDir outside;
  // The target holds a valid preferences object, so the refusal can come only from where it lies,
  // not from what it says.
  std::ofstream(outside.Path() / "secret.json") << R"({"secret":7})";
  std::filesystem::create_symlink(outside.Path() / "secret.json", folder.File("prefs.json"));
  try {
    Platform::Device::NewFilePreferences(folder.File("prefs.json"));
    ADD_FAILURE() << "loaded";
  } catch (const CommonLang::IOException& e) {
    // The message gives the path the caller asked for, not the target of the link.
    EXPECT_NE(e.Message().find("preferences file '" + folder.File("prefs.json").string() + "'"), std::string::npos);
    EXPECT_NE(e.Message().find("outside the preferences folder"), std::string::npos) << e.Message();
  }
  // The relative target is resolved from the folder that holds the link. The link may be made
  // before inner.json exists, since it is followed only on loading.
  std::filesystem::create_symlink("inner.json", folder.File("alias.json"));  // a link that stays inside
  folder.Write("inner.json", R"({"a":3})");
  EXPECT_EQ(Platform::Device::NewFilePreferences(folder.File("alias.json"))->GetInt("a"), 3);

  // The brackets are balanced and the text is well-formed JSON, so its depth of 100000 arrays is
  // the only thing to refuse.
  folder.Write("deep.json", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
  try {
    Platform::Device::NewFilePreferences(folder.File("deep.json"));
    ADD_FAILURE() << "loaded";
  } catch (const CommonLang::IOException& e) {
    EXPECT_EQ(e.Message(),
              "preferences file '" + folder.File("deep.json").string() + "': " + CommonLang::JsonReader::TooDeepCause());
  }
}

TEST(DevicePreferencesTest, FailedWriteKeepsTheStoreAsItWas) {
  const DevicePrefsFolder folder;
  // Opening a store in a missing folder succeeds and gives an empty store; the fault shows at the
  // first write.
  auto store =
      Platform::Device::NewFilePreferences(folder.File("gone/prefs.json"));  // no such folder
  EXPECT_THROW(store->SetInt("PermissionAgree", 1), CommonLang::IOException);
  // The failed write must not leave the value in memory, or the store would answer with something
  // the file never held.
  EXPECT_FALSE(store->HasKey("PermissionAgree"));

  auto kept = Platform::Device::NewFilePreferences(folder.File("prefs.json"));
  kept->SetString("Language", "en");
  // The byte 0xff can't occur in UTF-8 text. The refused change must leave both the value in
  // memory and the file at "en".
  EXPECT_THROW(kept->SetString("Language", "\xff"), CommonLang::IOException);  // no JSON text
  EXPECT_EQ(kept->GetString("Language"), "en");
  EXPECT_EQ(folder.Read("prefs.json"), R"({"Language":"en"})");
}

TEST(DevicePermissionServiceTest, RequestsAreRecordedAndAnsweredAsScripted) {
  Platform::Device::ScriptedPermissionService service;
  std::vector<std::string> heard;
  // The handlers are given by position: denied, granted, denied for good. They hold heard by
  // reference, so it must outlive the pending requests.
  const auto handlers = [&heard] {
    return Platform::Device::PermissionRequestHandlers{
        [&heard](const std::string& p) { heard.push_back("denied " + p); },
        [&heard](const std::string& p) { heard.push_back("granted " + p); },
        [&heard](const std::string& p) { heard.push_back("never " + p); }};
  };
  service.Grant("p0");
  EXPECT_TRUE(service.IsGranted("p0"));
  EXPECT_FALSE(service.IsGranted("p1"));

  service.Request({"p1", "p2"}, handlers());  // no answer set: pending
  service.Request({"p3"}, handlers());
  EXPECT_TRUE(heard.empty());
  // Pending is counted by request and not by permission: three permissions were asked for in two
  // calls.
  EXPECT_EQ(service.PendingCount(), 2u);
  // One answer settles the whole oldest request, so p1 and p2 are both reported granted. The next
  // answer goes to p3, and the third call finds nothing waiting and returns false.
  EXPECT_TRUE(service.AnswerPending(PermissionAnswer::Granted));  // the oldest
  EXPECT_TRUE(service.AnswerPending(PermissionAnswer::DeniedAndDontAskAgain));
  EXPECT_FALSE(service.AnswerPending(PermissionAnswer::Denied));

  // From here on requests are answered at once instead of waiting, so p4 is heard without
  // AnswerPending.
  service.SetAnswer(PermissionAnswer::Denied);
  service.Request({"p4"}, handlers());  // answered before it returns
  service.Request({"p5"}, {});          // empty handlers are skipped
  EXPECT_EQ(heard, (std::vector<std::string>{"granted p1", "granted p2", "never p3", "denied p4"}));
  // Recorded are all requests, whether answered later, at once or without handlers, each with its
  // permissions grouped as they were asked.
  EXPECT_EQ(service.Requests(),
            (std::vector<std::vector<std::string>>{{"p1", "p2"}, {"p3"}, {"p4"}, {"p5"}}));
  // A granted answer also changes what IsGranted says, while both kinds of denial leave it false.
  EXPECT_TRUE(service.IsGranted("p1"));
  EXPECT_FALSE(service.IsGranted("p3"));
  EXPECT_FALSE(service.IsGranted("p4"));
}

TEST(DeviceServicesTest, InstallReturnsThePreviousAndNullPutsADefault) {
  auto mine = std::make_shared<Platform::Device::ScriptedPermissionService>();
  const auto previous = Platform::Device::InstallPermissionService(mine);
  EXPECT_EQ(&Platform::Device::CurrentPermissionService(), mine.get());
  // Installing null hands back mine and puts a new default in its place.
  EXPECT_EQ(Platform::Device::InstallPermissionService(nullptr), mine);

  // The default grants what is asked, at once.
  Platform::Device::PermissionService& fresh = Platform::Device::CurrentPermissionService();
  // mine is still held here, so its address can't have been reused and differing addresses mean
  // differing objects.
  EXPECT_NE(&fresh, mine.get());
  int granted = 0;
  // The handler captures a local by reference, which works because the default answers before
  // Request returns.
  fresh.Request({"p"}, {nullptr, [&granted](const std::string&) { ++granted; }, nullptr});
  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(fresh.IsGranted("p"));
  // The service is shared by the whole process, so the one found at the start is put back for
  // later tests. The preferences below are handled the same way.
  Platform::Device::InstallPermissionService(previous);

  const auto store =
      std::shared_ptr<Platform::Device::Preferences>(Platform::Device::NewMemoryPreferences());
  const auto oldStore = Platform::Device::InstallPreferences(store);
  EXPECT_EQ(&Platform::Device::CurrentPreferences(), store.get());
  Platform::Device::InstallPreferences(nullptr);
  EXPECT_NE(&Platform::Device::CurrentPreferences(), store.get());
  EXPECT_FALSE(Platform::Device::CurrentPreferences().HasKey("PermissionAgree"));
  Platform::Device::InstallPreferences(oldStore);
}

TEST(DeviceAppLifecycleTest, QuitIsCountedAndReachesTheRuntime) {
  auto lifecycle = std::make_shared<Platform::Device::EngineAppLifecycle>();
  const auto previous = Platform::Device::InstallAppLifecycle(lifecycle);
  // Quit without a runtime must not fail; it just raises the count to 1.
  Platform::Device::CurrentAppLifecycle().Quit();  // no runtime: counted only
  EXPECT_EQ(lifecycle->QuitRequests(), 1);
  {
    // While this object lives, Quit reaches it without being told which runtime to use. The block
    // ends its life before the old lifecycle is put back.
    Platform::Engine::Runtime runtime;
    Platform::Device::CurrentAppLifecycle().Quit();
    EXPECT_TRUE(runtime.IsQuitRequested());
    EXPECT_TRUE(runtime.IsPlaying());  // until the end of the frame
    // The request takes effect when the frame is finished: IsPlaying stays true until this step
    // has run.
    runtime.Step(1.0f / 32);
    EXPECT_FALSE(runtime.IsPlaying());
  }
  // One call without a runtime and one with it make 2.
  EXPECT_EQ(lifecycle->QuitRequests(), 2);
  Platform::Device::InstallAppLifecycle(previous);
}

}  // namespace
