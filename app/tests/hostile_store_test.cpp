// Links out of the client's folders, damaged rows, a locked store and
// templates without bounds: each case ends soundly, and says so in a line
// that names the path, the table or the bound. Each case runs in a child
// process of its own, so the process-wide places, the store and the
// preference slot of one case never reach the next, and a case that
// crashes fails alone.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/start/client_start.h"
#include "app/tests/support/quiet_sink.h"
#include "base/lang/console.h"
#include "base/tests/support/temp_dir.h"
#include "chat/ui/chat_ui_templates.h"
#include "im/core/file_tools.h"
#include "im/core/im_channel_entity.h"
#include "im/core/mail_entity.h"
#include "im/store/db_manager.h"
#include "platform/assets/bundle_container.h"
#include "platform/device/preferences.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/screen.h"
#include "resources/ab_file_info.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/ab_stream.h"
#include "resources/asset_bundle_data.h"
#include "resources/bundle_file_install.h"
#include "resources/resource_mainfest.h"
#include "resources/version_update.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using CommonLang::Ref;

// Each case plants a link, a damaged row, a lock or an oversized template in its own folder, runs
// the client code over it and returns one string: the outcome, often followed by the captured
// engine log. HsInChild runs the case in a forked process and carries that string back through a
// pipe, and the test searches it for the expected parts. The store cases set the persistent data
// path and then the user's file paths before they ask for the store file or open the store,
// because both depend on those process-wide settings. Damage to store rows and tables is done with
// HsSql, outside the store's own code.
void HsWrite(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A missing file reads as "", so a check for known content also fails when the file is gone.
std::string HsRead(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The engine log's lines, joined.
std::string HsLog(const Platform::Engine::LogCapture& log) {
  std::string text;
  // The newline after each line keeps the end of one line and the start of the next from forming a
  // false match.
  for (const std::string& line : log.Lines()) text += line + "\n";
  return text;
}

// Both results are words the cases look for. "refused: " also sets a refusal that was caught here
// apart from the "threw: " that HsInChild puts before an exception nobody caught.
std::string HsThrown(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return std::string("refused: ") + e.what();
  }
  return "accepted";
}

// Runs `run` in a child process; what it returned, or why it gave nothing.
std::string HsInChild(const std::function<std::string()>& run) {
  int ends[2];
  // This text and "no fork" hold none of the expected parts, so a case that never ran fails and
  // shows why.
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(ends[0]);
    // The default action of SIGALRM ends the process, which closes its end of the pipe. Without it
    // a hung case would keep the parent in read() for good.
    alarm(120);  // a case that hangs ends here
    std::string text;
    // An exception must not leave this function in the child, or the forked copy would carry on
    // with the parent's test run.
    try {
      text = run();
    } catch (const std::exception& e) {
      text = std::string("threw: ") + e.what();
    }
    // write() may take only part of the text, so the loop goes on from where the last call
    // stopped.
    for (size_t at = 0; at < text.size();) {
      const ssize_t n = write(ends[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    // _exit skips exit handlers, static destructors and the flushing of stdio buffers copied from
    // the parent. It also skips the destructors of the calling frames, so the test's TempDir
    // object is destroyed only in the parent.
    _exit(0);
  }
  // The parent must drop its own write end: read() reports the end of the data only when no
  // process holds the pipe open for writing.
  close(ends[1]);
  std::string text;
  char buffer[4096];
  // The pipe is drained before waitpid. In the other order, a child with more text than the pipe
  // can hold would block in write() while the parent waited for it to end.
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The number is the raw wait status, not the exit code: on Linux a case ended by the alarm shows
  // 14, and an exit code of 1 shows 256. The text is sent only after `run` returns, so a case that
  // crashes inside it leaves just this note.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += " (the case ended with status " + std::to_string(status) + ")";
  return text;
}

// Runs `sql` on a connection of its own; false with the error in `error`.
bool HsSql(const fs::path& file, const std::string& sql, std::string* error = nullptr) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, and the cases that prepare an old or unknown table before
  // the store opens rely on that.
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
  char* message = nullptr;
  if (ok) ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  // `message` is set only by sqlite3_exec; when the open failed, the text comes from the
  // connection, so it has to be read before the close.
  if (!ok && error != nullptr) *error = message != nullptr ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

// The chat store of user 42 under `data`, opened; the manager.
Ref<DBManager> HsOpenStore(const fs::path& data) {
  // The data path comes first, then the paths of user 42, and only then the store.
  Platform::Engine::Application::SetPersistentDataPath(data.string());
  FileTools::InitlizedUserFilePath(42);
  Ref<DBManager> store = DBManager::GetInstance();
  store->CreateDB();
  return store;
}

// The path follows the current user paths, so call this only after InitlizedUserFilePath.
fs::path HsStoreFile() { return fs::path(FileTools::Path_DB().str()) / "IMDataBase"; }

Ref<IMChannelEntity> HsSession(const std::string& id, int64_t sortTime) {
  auto session = CommonLang::New<IMChannelEntity>();
  session->channelId = id;
  session->channelType = 1;  // the country channel: kept by the filtered list
  session->sortTime = sortTime;
  return session;
}

// Sessions read back, by id, in order.
std::string HsSessionIds(DBManager& store) {
  std::string ids;
  // A null list gives "". Each id is followed by a space, so "sessions a d \n" matches only when a
  // and d are the whole list.
  if (const auto all = store.GetAllChannelEntitys())
    for (const Ref<IMChannelEntity>& s : *all) ids += s->channelId.str() + " ";
  return ids;
}

// A template whose children nest `levels` deep.
std::string HsNestedTemplate(int levels) {
  // Builds the text directly, so no template object of that depth is needed. With `levels` 2 it
  // gives L0 holding L1 holding Leaf, three objects deep, since the leaf comes on top of the
  // levels.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

class HostileStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CommonLang::Console::SetSink(std::make_shared<testing::QuietSink>()); }
  static void TearDownTestSuite() { CommonLang::Console::SetSink(nullptr); }
};

TEST_F(HostileStoreTest, LinksOutDamagedRowsLocksAndUnboundTemplatesEndSoundly) {
  // `said` is searched in the whole returned string, in no order; a part may come from the outcome
  // or from the log.
  struct Case {
    const char* name;
    std::function<std::string(const fs::path& dir)> run;  // in a child
    std::vector<std::string> said;                         // parts of what it returns
  } cases[] = {
      {"a bundle file that links out of the bundle folder",
       [](const fs::path& dir) {
         // The path is set before VersionUpdate::Current() is asked for the bundle folder, so the
         // folder lies inside this case's directory.
         Platform::Engine::Application::SetPersistentDataPath((dir / "data").string());
         const fs::path bundles = VersionUpdate::Current().PersistentResourceDir;
         fs::create_directories(bundles);
         // A properly built bundle, so its contents give no reason for a refusal and the link is
         // what is tested.
         const std::vector<uint8_t> bytes = Platform::Assets::BundleBuilder().AddText("Assets/a.txt", "secret").Build();
         {
           // The inner block destroys the stream, and with it the writer, before the file is
           // linked and loaded.
           ABStream stream((dir / "outside.ab").string(), CommonLang::FileMode::Create);
           stream.Write(std::span<const uint8_t>(bytes));
         }
         fs::create_symlink(dir / "outside.ab", bundles / "hostile.ab");
         auto version = std::make_shared<ABResVersion>();
         auto info = std::make_shared<ABFileInfo>();
         // The version record lists the bundle by the link's name and is handed over before
         // LoadMainfest, so the load below asks for a file the records know.
         info->fileName = "hostile.ab";
         version->PutFileInfo(info);
         ResourceMainfest::SetRecords(std::make_shared<ABResMap>(), version);
         ResourceMainfest::LoadMainfest();
         Platform::Engine::LogCapture log;
         AssetBundleData data("hostile.ab");
         const bool loaded = data.Load();
         fs::remove(bundles / "hostile.ab");
         return (loaded ? "loaded\n" : "not loaded\n") + HsLog(log);
       },
       {"not loaded", "hostile.ab", "outside"}},
      {"a bundle download into a folder that links out",
       [](const fs::path& dir) {
         fs::create_directories(dir / "bundle");
         fs::create_directories(dir / "elsewhere");
         // "sub/x.ab" looks like a path inside the bundle folder; only following the link shows
         // that it leads to `elsewhere`.
         fs::create_directory_symlink(dir / "elsewhere", dir / "bundle" / "sub");
         Platform::Engine::LogCapture log;
         const auto path = BundleFileInstall::BundlePath((dir / "bundle").string(), "sub/x.ab");
         return (path ? "placed at " + *path + "\n" : std::string("no place\n")) + HsLog(log);
       },
       {"no place", "sub/x.ab", "outside"}},
      {"a chat store whose file links out of its folder",
       [](const fs::path& dir) {
         Platform::Engine::Application::SetPersistentDataPath((dir / "data").string());
         FileTools::InitlizedUserFilePath(42);
         // An empty file is a valid empty SQLite database, so opening it would succeed and
         // creating tables would make it grow. The expected size of 0 bytes shows that nothing was
         // written through the link.
         HsWrite(dir / "outside.db", "");
         fs::create_symlink(dir / "outside.db", HsStoreFile());
         Platform::Engine::LogCapture log;
         const Ref<DBManager> store = DBManager::GetInstance();
         store->CreateDB();
         const std::string opened = store->Connecting() ? "opened" : "not opened";
         return opened + ", outside " + std::to_string(fs::file_size(dir / "outside.db")) + " bytes\n" + HsLog(log);
       },
       {"not opened, outside 0 bytes", "IMDataBase"}},
      {"a chat store whose folder links out",
       [](const fs::path& dir) {
         Platform::Engine::Application::SetPersistentDataPath((dir / "data").string());
         fs::create_directories(dir / "data" / "IM" / "42");
         fs::create_directories(dir / "elsewhere");
         // The link has to stand before InitlizedUserFilePath runs, so the folder path is spelled
         // out here instead of taken from HsStoreFile.
         fs::create_directory_symlink(dir / "elsewhere", dir / "data" / "IM" / "42" / "DB");
         FileTools::InitlizedUserFilePath(42);
         Platform::Engine::LogCapture log;
         const Ref<DBManager> store = DBManager::GetInstance();
         store->CreateDB();
         const std::string opened = store->Connecting() ? "opened" : "not opened";
         return opened + (fs::exists(dir / "elsewhere" / "IMDataBase") ? ", written outside\n" : ", nothing outside\n") +
                HsLog(log);
       },
       {"not opened, nothing outside", "DB", "outside"}},
      {"a template that links out of the templates",
       [](const fs::path& dir) {
         // The target is a well-formed template, so composing it would succeed if the link were
         // followed.
         HsWrite(dir / "outside.json", R"({"name": "Secret"})");
         HsWrite(dir / "ui" / "Form.json", R"({"name": "Form", "children": [{"name": "P", "splice": "Panel"}]})");
         fs::create_symlink(dir / "outside.json", dir / "ui" / "Panel.json");
         return HsThrown([&] { ComposeChatTemplate(dir / "ui", "Form"); });
       },
       {"refused", "Panel.json", "outside"}},
      {"preferences that link out of their folder",
       [](const fs::path& dir) {
         HsWrite(dir / "outside.json", R"({"secret": 7})");
         fs::create_directories(dir / "prefs");
         fs::create_symlink(dir / "outside.json", dir / "prefs" / "prefs.json");
         std::string read = HsThrown([&] {
           // Reading 7 means the link was followed. The exception thrown then also comes back as
           // "refused" and holds the word "outside", so it is the expected "prefs.json" that tells
           // a real refusal from this one.
           if (Platform::Device::NewFilePreferences(dir / "prefs" / "prefs.json")->GetInt("secret") == 7)
             throw std::runtime_error("read the outside file");
         });
         // The file's temporary name a link out: the write never follows it.
         HsWrite(dir / "outside2.json", "keep");
         fs::create_symlink(dir / "outside2.json", dir / "prefs" / "own.json.tmp");
         // Whether SetInt throws or not makes no difference here; what counts is that
         // outside2.json still reads "keep" afterwards.
         try {
           Platform::Device::NewFilePreferences(dir / "prefs" / "own.json")->SetInt("a", 1);
         } catch (const std::exception&) {
         }
         return read + "\noutside2: " + HsRead(dir / "outside2.json");
       },
       {"refused", "prefs.json", "outside", "outside2: keep"}},
      {"a damaged session row among good ones",
       [](const fs::path& dir) {
         const Ref<DBManager> store = HsOpenStore(dir / "data");
         // The sort times fall from 4 to 1 in the order of saving, so a comes before d whether the
         // list goes by newest first or by insertion.
         store->SaveIMSession(HsSession("a", 4));
         store->SaveIMSession(HsSession("b", 3));
         store->SaveIMSession(HsSession("c", 2));
         store->SaveIMSession(HsSession("d", 1));
         // The rows are saved whole and then spoiled through a second connection: b gets a member
         // list cut off after "[1,", c a last message with 300 open brackets. Both must be left
         // out while a and d are still read.
         HsSql(HsStoreFile(), "UPDATE IMChatSession SET _members='[1,' WHERE _sessionId='b';"
                              "UPDATE IMChatSession SET _lastMessage='{\"messageId\":" + std::string(300, '[') +
                                  "' WHERE _sessionId='c'");
         // Capturing starts after the damage is done, so the log holds only what reading the list
         // reports.
         Platform::Engine::LogCapture log;
         const std::string ids = HsSessionIds(*store);
         return "sessions " + ids + "\n" + HsLog(log);
       },
       {"sessions a d \n", "_members", "b"}},
      {"a legacy session table with a column too few",
       [](const fs::path& dir) {
         Platform::Engine::Application::SetPersistentDataPath((dir / "data").string());
         FileTools::InitlizedUserFilePath(42);
         // The table has 16 columns and one row, and is in place before CreateDB runs. The old row
         // must survive the opening, and the save of "new" shows that the table can be written
         // afterwards.
         HsSql(HsStoreFile(),
               "CREATE TABLE IMChatSession(_sessionId Text primary key,_sessionName Text,_sessionAvatar Text,"
               "_sessionType Integer,_sortTime Integer,_flag Integer,_config Integer,_members Text,_master Integer,"
               "_unreadCount Integer,_lastMessage Text,_unreadMessage Text,_aitMessage Text,_topInfo Integer,"
               "_shieldInfo Integer,_disturbInfo Integer);"
               "INSERT INTO IMChatSession VALUES('old','Old','',1,9,0,0,'[42]',0,0,'','','',0,0,0)");
         const Ref<DBManager> store = DBManager::GetInstance();
         store->CreateDB();
         store->SaveIMSession(HsSession("new", 1));
         return std::string(store->Connecting() ? "opened" : "not opened") + ", sessions " + HsSessionIds(*store);
       },
       {"opened, sessions old new "}},
      {"a table of a form the store does not know",
       [](const fs::path& dir) {
         Platform::Engine::Application::SetPersistentDataPath((dir / "data").string());
         FileTools::InitlizedUserFilePath(42);
         // The table has a name the store uses but a different set of columns; the refusal must
         // name both the table and the column Content.
         HsSql(HsStoreFile(), "CREATE TABLE DBMail(MailId Integer primary key,Time Integer,Content Text)");
         Platform::Engine::LogCapture log;
         const Ref<DBManager> store = DBManager::GetInstance();
         store->CreateDB();
         return std::string(store->Connecting() ? "opened\n" : "not opened\n") + HsLog(log);
       },
       {"not opened", "DBMail", "Content"}},
      {"a store another connection holds locked for a while",
       [](const fs::path& dir) {
         const Ref<DBManager> store = HsOpenStore(dir / "data");
         sqlite3* other = nullptr;
         sqlite3_open(HsStoreFile().c_str(), &other);
         // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write. Returning "no lock"
         // here happens before the thread starts, so nothing is left to join.
         if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return std::string("no lock");
         // The lock is held for about 300 ms, so saveMail meets it and has to wait or try again to
         // succeed.
         std::thread release([other] {
           std::this_thread::sleep_for(std::chrono::milliseconds(300));
           sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
         });
         auto mail = CommonLang::New<MailEntity>();
         mail->mailID = 1;
         // HsThrown keeps a failed save from skipping the join below; destroying a thread that is
         // still joinable would end the process.
         const std::string wrote = HsThrown([&] { store->saveMail(mail); });
         // The thread uses `other` until its COMMIT is done, so the join comes before the close.
         release.join();
         sqlite3_close(other);
         return wrote + (store->getMail(1) != nullptr ? ", stored" : ", not stored");
       },
       {"accepted, stored"}},
      {"a template nested past the bound",
       [](const fs::path& dir) {
         // Eight levels more than the bound, and the leaf on top; the message must state the bound
         // itself.
         HsWrite(dir / "ui" / "Deep.json", HsNestedTemplate(kMaxTemplateDepth + 8));
         return HsThrown([&] { ComposeChatTemplate(dir / "ui", "Deep"); });
       },
       {"refused", "Deep", std::to_string(kMaxTemplateDepth)}},
      {"splices that fan out past the bound",
       [](const fs::path& dir) {
         // Each level splices the next twice: 2^14 splices from 15 files.
         for (int i = 0; i < 15; ++i) {
           // F0 to F13 each splice the next file twice and F14 is the leaf. That is 2 + 4 + ... +
           // 16,384 = 32,766 splices in all, from a chain only 15 files long, so it is the count
           // that grows and not the depth.
           const std::string next = "F" + std::to_string(i + 1);
           HsWrite(dir / "ui" / ("F" + std::to_string(i) + ".json"),
                   i == 14 ? std::string(R"({"name": "Leaf"})")
                           : R"({"name": "F", "children": [{"name": "A", "splice": ")" + next +
                                 R"("}, {"name": "B", "splice": ")" + next + R"("}]})");
         }
         return HsThrown([&] { ComposeChatTemplate(dir / "ui", "F0"); });
       },
       {"refused", "F0", std::to_string(kMaxTemplateSplices)}},
      {"start --bundles over a resource folder holding a link out",
       [](const fs::path& dir) {
         // The link is planted in a copy, so the shared test data stays as it is.
         fs::copy(fs::path(TOLVANE_TESTDATA) / "app" / "res", dir / "res", fs::copy_options::recursive);
         HsWrite(dir / "secret.txt", "secret");
         fs::create_symlink(dir / "secret.txt", dir / "res" / "Config" / "leak.txt");
         StartOptions options;
         options.resources = dir / "res";
         options.bundles = true;
         options.scenario = StartScenario::Quit;
         return HsThrown([&] { RunStart(options); });
       },
       {"refused", "leak.txt", "outside"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is made in the parent, one for each case, and outlives the child that works in
    // it.
    CommonLang::testing::TempDir dir;
    const std::string said = HsInChild([&] { return c.run(dir.Path()); });
    std::string missing;
    for (const std::string& part : c.said)
      if (said.find(part) == std::string::npos) missing += " \"" + part + "\"";
    // The missing parts are gathered first, so one failure lists them all together with the full
    // text the case returned.
    EXPECT_TRUE(missing.empty()) << "without" << missing << " in:\n" << said;
  }
}

}  // namespace
}  // namespace tolvane
