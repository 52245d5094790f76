/*
 * Checks how a data root is turned into a template catalogue and scenes, from lists of file names
 * through XML or binary files to registered objects. Some tests use an in-memory loader that notes
 * each request, others the bundled roots or edited copies of them. Two process-wide settings steer
 * the reads, the resource loader and the binary flag, and a scope object sets them before a load
 * and resets them afterwards. Unreadable files must end up in a summary while the rest still
 * loads, whereas a template with ID 0 stops the load.
 */
#include "zone/editor/editor_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/containers/atomic_cells.h"
#include "base/io/memory_stream.h"
#include "base/io/resource.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "zone/data/buff_template.h"
#include "zone/data/config.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/terrain_definition_map.h"
#include "zone/data/unit_info.h"
#include "zone/editor/scene_data.h"
#include "tolvane_paths.h"

namespace CommonAI::Zone::ZoneEditor {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

const std::string kTestData = TOLVANE_TESTDATA;

// An in-memory data root that records every path asked for.
class MemoryLoader : public CommonLang::IResourceLoader {
 public:
  // The lock covers only the list of requests, not the files, so files must be put in while no
  // load is running.
  void Put(const std::string& path, std::string bytes) { mFiles[path] = std::move(bytes); }
  bool ExistData(const Str& path) override {
    // Probing and reading are noted under different words, so a test can tell that a file was
    // looked for but not read.
    Record("exist " + path.str());
    return mFiles.count(path.str()) != 0;
  }
  Ref<CommonLang::ByteArray> LoadData(const Str& path) override {
    Record("load " + path.str());
    auto it = mFiles.find(path.str());
    // A null result stands for a missing file, and it is noted as a request all the same.
    if (it == mFiles.end()) return nullptr;
    auto bytes = New<CommonLang::ByteArray>(static_cast<int32_t>(it->second.size()));
    std::copy(it->second.begin(), it->second.end(), bytes->Span().begin());
    return bytes;
  }
  Ref<CommonLang::Stream> LoadDataAsStream(const Str&) override { return nullptr; }
  std::vector<std::string> Asked() {
    std::lock_guard<std::mutex> g(mLock);
    return mAsked;
  }
  int Count(const std::string& entry) {
    // Loads may ask from several threads, so the shared list is locked while it is counted.
    std::lock_guard<std::mutex> g(mLock);
    return static_cast<int>(std::count(mAsked.begin(), mAsked.end(), entry));
  }

 private:
  void Record(std::string entry) {
    std::lock_guard<std::mutex> g(mLock);
    mAsked.push_back(std::move(entry));
  }
  std::mutex mLock;
  std::map<std::string, std::string> mFiles;
  std::vector<std::string> mAsked;
};

// Installs a loader for one test and restores the defaults afterwards.
class LoaderScope {
 public:
  explicit LoaderScope(std::shared_ptr<CommonLang::IResourceLoader> loader, bool binary = true) {
    CommonLang::Resource::SetLoader(std::move(loader));
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = binary;
  }
  // Runs at each way out of a test, including a failed ASSERT. It also clears loadXmlAs, which the
  // constructor does not set, because a test may install one while the scope is active.
  ~LoaderScope() {
    CommonLang::Resource::SetLoader(nullptr);
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = true;
    EditorTemplates::loadXmlAs = nullptr;
  }
};

std::string Bytes(const Ref<CommonLang::ByteArray>& b) { return std::string(b->Span().begin(), b->Span().end()); }

// Binary mode keeps line endings and other bytes as they are. A file that cannot be opened gives
// an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What every binary root holds besides its lists: the configs and the
// terrain definition of editor_min_bin, under /root.
void PutBaseFiles(MemoryLoader& files) {
  for (const char* name : {"config", "config_ext", "terrain_definition.xml"})
    files.Put(std::string("/root/") + name, FileText(kTestData + "/zone/editor_min_bin/" + name));
}

// A minimal scene in the binary form, written with the same codec that the loaders under test are
// given.
std::string SceneBin(int32_t id) {
  auto scene = New<SceneData>();
  scene->ID = id;
  scene->Name = "Arena";
  return Bytes(EditorTemplates::DataToBin(scene, &TemplateManager::MessageCodec()));
}

TEST(EditorTemplatesTest, ListLinesNameFilesInsideTheirFolder) {
  auto files = std::make_shared<MemoryLoader>();
  // The file name is what follows the last semicolon: "A;B;1002" gives 1002 with its carriage
  // return cut off, and " 1003 " is trimmed. The blank line and the line without a semicolon are
  // skipped and not counted as failures.
  files->Put("/root/units/.list",
             "Boss;1001\nno separator\nA;B;1002\r\nx;../escape\nx;/abs\nx;sub/dir\nx;c:evil\n;\n\nLast; 1003 \n"
             "Again;1001\n");
  LoaderScope scope(files);
  EditorTemplates loader("/root", &TemplateManager::MessageCodec());
  const auto list = loader.LoadList("/units");
  ASSERT_EQ(list->Length(), 3);
  EXPECT_EQ((*list)[0], "/root/units/1001.xml");
  EXPECT_EQ((*list)[1], "/root/units/1002.xml");
  EXPECT_EQ((*list)[2], "/root/units/1003.xml");  // 1001 listed again is read once
  // Four refused names (and the empty one) are reported, not read.
  EXPECT_EQ(loader.LastLoadSummary().Failures.size(), 5u);
  // A refused name must not even be probed for, so the whole request list is searched and not only
  // the reads.
  for (const auto& asked : files->Asked()) EXPECT_EQ(asked.find("escape"), std::string::npos) << asked;

  // A missing list file is an empty list.
  EXPECT_EQ(loader.LoadList("/items")->Length(), 0);
}

TEST(EditorTemplatesTest, FilePathsTriedForTemplatesAndScenes) {
  auto files = std::make_shared<MemoryLoader>();
  PutBaseFiles(*files);
  files->Put("/root/units/.list", "Knight;1001\n");
  files->Put("/root/scenes/.list", "");
  LoaderScope scope(files);
  EditorTemplates loader("/root", &TemplateManager::MessageCodec());
  const auto& summary = loader.LoadAllTemplates();
  // The listed name 1001 becomes units/1001.xml, and the binary form is looked for with a further
  // ".xml" added to that. Scenes use ".bin" for the same purpose.
  EXPECT_EQ(files->Count("exist /root/units/1001.xml.xml"), 1);
  EXPECT_EQ(files->Count("exist /root/terrain_definition.xml"), 1);
  EXPECT_EQ(files->Count("load /root/units/1001.xml"), 0);  // no XML in binary mode
  // There are no lists for the other template kinds, and a missing list is not a failure.
  ASSERT_EQ(summary.Failures.size(), 1u);  // the absent unit file
  // An absent file is reported under its XML path, while a binary file that exists but cannot be
  // read is reported under its own path.
  EXPECT_EQ(summary.Failures[0].path, "/root/units/1001.xml");

  // A scene: the binary form beside the XML form first, then the XML form.
  files->Put("/root/scenes/7.xml.bin", SceneBin(7));
  const auto scene = loader.LoadScene(7);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->ID, 7);
  EXPECT_EQ(files->Count("exist /root/scenes/7.xml.bin"), 1);
  EXPECT_EQ(files->Count("load /root/scenes/7.xml"), 0);
  EXPECT_EQ(loader.LoadScene(8), nullptr);
  // Scene 8 has neither form, so the XML path is tried once and the result is null, not an
  // exception.
  EXPECT_EQ(files->Count("load /root/scenes/8.xml"), 1);
}

TEST(EditorTemplatesTest, ACorruptFileIsCountedAndLoadingGoesOn) {
  auto files = std::make_shared<MemoryLoader>();
  auto good = New<UnitInfo>();
  good->ID = 1002;
  good->Name = "Goblin";
  const std::string bin = Bytes(EditorTemplates::DataToBin(good, &TemplateManager::MessageCodec()));
  PutBaseFiles(*files);
  files->Put("/root/units/.list", "a;1001\nb;1002\nc;1003\n");
  files->Put("/root/units/1001.xml.xml", bin.substr(0, bin.size() / 2));  // truncated
  files->Put("/root/units/1002.xml.xml", bin);
  // The explicit length is needed because the bytes include zeros, at which a plain string literal
  // would end.
  files->Put("/root/units/1003.xml.xml", std::string("\x02\x40\x00\x00\xff\xff\xff\x7f", 8));  // absurd
  LoaderScope scope(files);
  EditorTemplates loader("/root", &TemplateManager::MessageCodec());
  const auto& summary = loader.LoadAllTemplates();
  EXPECT_EQ(loader.Templates().getUnit(1002)->Name, "Goblin");
  EXPECT_EQ(loader.Templates().getAllUnits()->Count(), 1);
  // All three listed files count as listed, only the middle one as loaded. It sits between two
  // unreadable files, so the loader must go on after a failure.
  EXPECT_EQ(summary.Listed, 3);
  EXPECT_EQ(summary.Loaded, 1);
  ASSERT_EQ(summary.Failures.size(), 2u);
  EXPECT_EQ(summary.Failures[0].path, "/root/units/1001.xml.xml");
  // rfind with start position 0 tests for a prefix: the message begins with this line and the
  // cause follows.
  EXPECT_EQ(summary.Failures[0].message.view().rfind("LoadData Error : /root/units/1001.xml.xml\n", 0), 0u);
}

TEST(EditorTemplatesTest, ItemsAreRegisteredAndDelegatesReplaceFileAccess) {
  auto files = std::make_shared<MemoryLoader>();
  auto item = New<ItemTemplate>();
  item->ID = 5001;
  item->Name = "Potion";
  // This root has no config or terrain files. Those gaps do not keep the item from being
  // registered.
  files->Put("/root/items/.list", "Potion;5001\n");
  files->Put("/root/items/5001.xml.xml", Bytes(EditorTemplates::DataToBin(item, &TemplateManager::MessageCodec())));
  LoaderScope scope(files);
  EditorTemplates loader("/root", &TemplateManager::MessageCodec());
  loader.LoadAllTemplates();
  ASSERT_NE(loader.Templates().getItem(5001), nullptr);
  EXPECT_EQ(loader.Templates().getItem(5001)->Name, "Potion");

  // Asynchronous readers: the completion registers what arrives; none is
  // ignored.
  std::vector<std::function<void()>> pending;
  loader.loadTemplateAsync = [&](const Str& file, std::function<void(Ref<CommonLang::Object>)> done) {
    // file and done are captured by value, because this closure runs after the delegate call has
    // returned.
    pending.push_back([file, done] {
      if (file.view().find("none") != std::string_view::npos) return done(nullptr);
      auto unit = New<UnitInfo>();
      unit->ID = 77;
      done(unit);
    });
  };
  loader.LoadTemplateAsync(UnitInfo::StaticType(), "/root/units/77.xml");
  loader.LoadTemplateAsync(UnitInfo::StaticType(), "/root/units/none.xml");
  EXPECT_EQ(loader.Templates().getUnit(77), nullptr);
  // The completion does the registering, so unit 77 appears only now. The null result of the other
  // request is passed over.
  for (auto& run : pending) run();
  EXPECT_NE(loader.Templates().getUnit(77), nullptr);

  loader.loadSceneAsync = [&](const Str& file, std::function<void(Ref<CommonLang::Stream>)> done) {
    // The delegate is given the XML path, yet it may answer with a stream in the binary scene
    // form.
    EXPECT_EQ(file, "/root/scenes/9.xml");
    const std::string bin = SceneBin(9);
    // done is called while bin is still in scope, so the bytes are valid for as long as the read
    // takes.
    done(New<CommonLang::MemoryStream>(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bin.data()), bin.size())));
  };
  Ref<SceneData> arrived;
  loader.LoadScene(9, [&](Ref<SceneData> scene) { arrived = scene; });
  // This delegate answers before it returns, so the scene is here already, without any waiting.
  ASSERT_NE(arrived, nullptr);
  EXPECT_EQ(arrived->ID, 9);
  // A scene that came through the delegate is kept in the cache like one read from a file.
  EXPECT_TRUE(loader.ExistSceneInCache(9));
}

// Every way a file of a root can fail to read lands in the summary naming
// the file (and, in XML, the member), while the rest still loads.
TEST(EditorTemplatesTest, EveryKindOfUnreadableFileIsInTheSummary) {
  namespace fs = std::filesystem;
  using Edit = std::function<void(const fs::path&)>;
  const auto rewrite = [](const fs::path& file, const std::function<std::string(std::string)>& edit) {
    // The text has to be read before the stream is opened, because opening with trunc empties the
    // file.
    const std::string text = FileText(file.string());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << edit(text);
  };
  const auto replace = [&](const fs::path& file, const std::string& from, const std::string& to) {
    rewrite(file, [&](std::string text) {
      const size_t at = text.find(from);
      // If the bundled file no longer contains the searched text, the case fails here and does not
      // quietly load an unedited root.
      EXPECT_NE(at, std::string::npos) << from;
      return at == std::string::npos ? text : text.replace(at, from.size(), to);
    });
  };
  // One fault for one copy of a root: how to cause it, then the path, member and part of the
  // message that the summary must show. An empty cause matches any message.
  struct Case {
    const char* what;
    bool binary;
    Edit edit;
    std::string file;    // relative to the root
    std::string member;  // empty: none named
    std::string cause;   // a part of the message
  };
  // Binary cases expect the path ending in ".xml.xml", XML cases the one ending in ".xml". "5OO"
  // is written with two letters O, so it does not convert, and "junk" is the 4 bytes that the
  // message counts. A missing terrain definition is reported without an extension, although the
  // file on disk has one.
  const std::vector<Case> cases = {
      {"truncated binary", true,
       [&](const fs::path& r) { rewrite(r / "units/1001.xml.xml", [](std::string t) { return t.substr(0, t.size() / 2); }); },
       "units/1001.xml.xml", "", "LoadData Error"},
      {"bytes after a binary record", true,
       [&](const fs::path& r) { rewrite(r / "units/1001.xml.xml", [](std::string t) { return t + "junk"; }); },
       "units/1001.xml.xml", "", "4 bytes follow the record of type CommonAI.Zone.UnitInfo"},
      {"an unknown record type", true,
       [&](const fs::path& r) { rewrite(r / "units/1001.xml.xml", [](std::string t) { return t.replace(0, 4, "\xff\xff\xff\x7f"); }); },
       "units/1001.xml.xml", "", "no known record type"},
      {"unparseable XML", false,
       [&](const fs::path& r) { rewrite(r / "units/1001.xml", [](std::string t) { return t.substr(0, t.size() / 2); }); },
       "units/1001.xml", "", "LoadXml Error"},
      {"a number that does not convert", false,
       [&](const fs::path& r) { replace(r / "units/1001.xml", "<HealthPoint>500<", "<HealthPoint>5OO<"); },
       "units/1001.xml", "UnitInfo/HealthPoint", "Input string was not in a correct format."},
      {"an enumeration name the type lacks", false,
       [&](const fs::path& r) { replace(r / "units/1001.xml", "TYPE_PLAYER", "TYPE_DRAGON"); },
       "units/1001.xml", "UnitInfo/UType", "'TYPE_DRAGON' is no value of"},
      {"a config member that does not convert", false,
       [&](const fs::path& r) { replace(r / "config", "<GLOBAL_GRAVITY>9.80<", "<GLOBAL_GRAVITY>heavy<"); },
       "config", "Config/GLOBAL_GRAVITY", ""},
      {"no config", true, [](const fs::path& r) { fs::remove(r / "config"); }, "config", "", "Could not find file"},
      {"no config_ext", false, [](const fs::path& r) { fs::remove(r / "config_ext"); }, "config_ext", "",
       "Could not find file"},
      {"a config_ext of another type", false,
       [&](const fs::path& r) { std::ofstream(r / "config_ext") << "<Config type=\"CommonAI.Zone.Config\" />"; },
       "config_ext", "Config", "is not a"},
      {"no terrain definition", true, [](const fs::path& r) { fs::remove(r / "terrain_definition.xml"); },
       "terrain_definition", "", "no terrain definition"},
      {"a listed file that is missing", false, [](const fs::path& r) { fs::remove(r / "units/1001.xml"); },
       "units/1001.xml", "", "Could not find file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so that one fault cannot leak into the next case.
    CommonLang::testing::TempDir temp;
    const fs::path root = temp.Path() / "root";
    fs::copy(kTestData + (c.binary ? "/zone/editor_min_bin" : "/zone/editor_min"), root, fs::copy_options::recursive);
    c.edit(root);
    // A null loader means the built-in file access, which is needed here because the root lies on
    // disk.
    LoaderScope scope(nullptr, c.binary);
    EditorTemplates loader(Str(root.string()), &TemplateManager::MessageCodec());
    const auto& summary = loader.LoadAllTemplates();
    // Exactly one entry: a single fault must not cause follow-up failures elsewhere.
    ASSERT_EQ(summary.Failures.size(), 1u) << summary.Describe();
    const auto& f = summary.Failures[0];
    EXPECT_EQ(f.path.str(), (root / c.file).string());
    // An exact comparison, so for cases with an empty member it also checks that none is named.
    EXPECT_EQ(f.member.str(), c.member);
    EXPECT_NE(f.message.view().find(c.cause), std::string_view::npos) << f.message.str();
    const std::string line = summary.Describe();
    EXPECT_NE(line.find((root / c.file).string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.member), std::string::npos) << line;
    // The description has to fit on one log line, although a single message can contain a line
    // break.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(loader.Templates().getUnit(1002), nullptr);  // the rest still loads
  }
}

// A file full of faults is named with its first ones and a count, and the
// read does not walk the siblings of every one of them.
TEST(EditorTemplatesTest, AFileFullOfFaultsGivesABoundedSummary) {
  namespace fs = std::filesystem;
  CommonLang::testing::TempDir temp;
  const fs::path root = temp.Path() / "root";
  fs::copy(kTestData + "/zone/editor_min", root, fs::copy_options::recursive);
  std::string text = FileText((root / "units/1001.xml").string());
  std::string skills;
  // "x" is no number, so each of the 20000 elements adds one member that fails to read.
  for (int i = 0; i < 20000; ++i) skills += "<element><SkillID>x</SkillID></element>";
  const std::string empty = "<Skills element_type=\"CommonAI.Zone.LaunchSkill\" />";
  // Without this check a changed bundled file would make the replace below throw for a bad
  // position.
  ASSERT_NE(text.find(empty), std::string::npos);
  text.replace(text.find(empty), empty.size(),
               "<Skills element_type=\"CommonAI.Zone.LaunchSkill\">" + skills + "</Skills>");
  std::ofstream(root / "units/1001.xml", std::ios::trunc) << text;
  LoaderScope scope(nullptr, false);
  EditorTemplates loader(Str(root.string()), &TemplateManager::MessageCodec());
  // Drops the text it is given. The default sink is put back right after the load, so later tests
  // print as usual.
  struct QuietSink : CommonLang::ConsoleSink {
    void WriteLine(std::string_view) override {}
  };
  CommonLang::Console::SetSink(std::make_shared<QuietSink>());  // 20000 warnings
  const auto& summary = loader.LoadAllTemplates();
  CommonLang::Console::SetSink(nullptr);
  // The first 16 faults are named one by one and a last entry counts the rest: 20000 - 16 = 19984.
  ASSERT_EQ(summary.Failures.size(), 17u);
  // The member path gives the position in the list, counted from 0.
  EXPECT_EQ(summary.Failures[0].member.str(), "UnitInfo/Skills/element[0]/SkillID");
  EXPECT_NE(summary.Failures[16].message.view().find("19984 more members failed to read"), std::string_view::npos)
      << summary.Failures[16].message.str();
}

TEST(EditorTemplatesTest, ATemplateWithIdZeroStopsTheLoad) {
  auto files = std::make_shared<MemoryLoader>();
  auto bad = New<UnitInfo>();
  bad->ID = 0;
  files->Put("/root/units/.list", "a;1\n");
  // The file itself reads without error. The refusal comes when the template is registered, which
  // is why it throws and is not just noted in the summary.
  files->Put("/root/units/1.xml.xml", Bytes(EditorTemplates::DataToBin(bad, &TemplateManager::MessageCodec())));
  LoaderScope scope(files);
  EditorTemplates loader("/root", &TemplateManager::MessageCodec());
  try {
    loader.LoadAllTemplates();
    // FAIL returns from the test, so it does not end up in the handler below.
    FAIL() << "id 0 accepted";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message().rfind("LoadTemplate : /root/units/1.xml", 0), 0u) << e.Message();
  }
}

TEST(EditorTemplatesTest, ScenesForPlayAreCopiesOfOneRead) {
  auto files = std::make_shared<MemoryLoader>();
  files->Put("/root/scenes/7.xml.bin", SceneBin(7));
  files->Put("/root/scenes/.list", "a;12.xml\nb;x\\13\nc;abc\n");
  LoaderScope scope(files);
  EditorTemplates loader("/root", &TemplateManager::MessageCodec());
  // With these arguments the loader returns a copy, so two callers can change their scenes
  // independently.
  const auto a = loader.LoadScene(7, true, false, true);
  const auto b = loader.LoadScene(7, true, false, true);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // The second copy is made from the cached scene, not from another read of the file.
  EXPECT_EQ(files->Count("load /root/scenes/7.xml.bin"), 1);
  EXPECT_TRUE(loader.ExistSceneInCache(7));
  EXPECT_NE(loader.LoadScene(7), a);  // the cached original is never handed out as a copy
}

TEST(EditorTemplatesTest, ListScenesParsesFileNames) {
  auto files = std::make_shared<MemoryLoader>();
  LoaderScope scope(files);
  EditorTemplates loader("/root", &TemplateManager::MessageCodec());
  // Stands in for reading the list file. The loader is given whole paths here, in both slash
  // styles.
  loader.loadList = [](const Str&) {
    auto list = New<CommonLang::Array<Str>>(3);
    (*list)[0] = "data\\scenes\\12.xml";
    (*list)[1] = "data\\scenes\\13";
    (*list)[2] = "data/scenes/abc";
    return list;
  };
  const auto ids = loader.ListScenes();
  // Only the last path part counts, with or without ".xml": the first two give 12 and 13. "abc" is
  // no number and is left out, with no placeholder.
  ASSERT_EQ(ids->Count(), 2);
  EXPECT_EQ((*ids)[0], 12);
  EXPECT_EQ((*ids)[1], 13);
}

TEST(EditorTemplatesTest, LoadXmlAsFallsBackOrAsksTheDelegate) {
  auto files = std::make_shared<MemoryLoader>();
  LoaderScope scope(files, false);
  auto fallback = New<Config>();
  // The file does not exist, so the very object passed as fallback comes back, not a copy.
  EXPECT_EQ(EditorTemplates::LoadXmlAs(Config::StaticType(), "/root/none", fallback), fallback);
  // Once installed, the delegate's answer is final: its null is returned and the fallback is not
  // used in its place.
  EditorTemplates::loadXmlAs = [](const Str&, const Ref<CommonLang::Object>&) { return Ref<CommonLang::Object>(); };
  EXPECT_EQ(EditorTemplates::LoadXmlAs(Config::StaticType(), "/root/none", fallback), nullptr);
}

// ---- The bundled data roots ----

std::string XmlOf(const Ref<CommonLang::Object>& o) { return EditorTemplates::DataToXmlText(o).str(); }

// The binary form of an XML-loaded template, read back: what the binary
// route must give.
std::string ThroughBinary(const Ref<CommonLang::Object>& o) {
  Str xml, retxml;
  // Fills both texts, and only the one taken after the binary trip is returned.
  EditorTemplates::ValidateBin(o, &TemplateManager::MessageCodec(), xml, retxml);
  return retxml.str();
}

template <class T>
void ExpectSameTemplates(const Ref<CommonLang::List<Ref<T>>>& fromXml, const Ref<CommonLang::List<Ref<T>>>& fromBin) {
  // Stops on different counts, since the loop below uses one index for both lists.
  ASSERT_EQ(fromXml->Count(), fromBin->Count());
  // Templates are compared by position, so both routes must also list them in the same order. The
  // ID in the message tells which one differs.
  for (int32_t i = 0; i < fromXml->Count(); i++)
    EXPECT_EQ(ThroughBinary((*fromXml)[i]), XmlOf((*fromBin)[i])) << (*fromXml)[i]->ID;
}

TEST(EditorTemplatesTest, XmlAndBinaryRootsGiveEqualCatalogues) {
  EditorTemplates fromXml(Str(kTestData + "/zone/editor_min"), &TemplateManager::MessageCodec());
  EditorTemplates fromBin(Str(kTestData + "/zone/editor_min_bin"), &TemplateManager::MessageCodec());
  {
    // Both loaders exist before this line, so the flag must take effect when loading and not at
    // construction. The scope ends with the block, and the second loader then reads with the
    // binary default restored.
    LoaderScope scope(nullptr, false);
    EXPECT_TRUE(fromXml.LoadAllTemplates().Ok());
  }
  EXPECT_TRUE(fromBin.LoadAllTemplates().Ok());

  TemplateManager& x = fromXml.Templates();
  TemplateManager& b = fromBin.Templates();
  EXPECT_EQ(x.ResourceVersion, "1.0.3");
  EXPECT_EQ(b.ResourceVersion, "1.0.3");
  // XML text serves as a deep comparison of whole object trees.
  EXPECT_EQ(XmlOf(x.CFG()), XmlOf(b.CFG()));
  EXPECT_EQ(XmlOf(x.TerrainDefinition()), XmlOf(b.TerrainDefinition()));
  EXPECT_EQ(x.TerrainDefinition()->Brushes->Count(), 3);
  EXPECT_EQ(x.getAllUnits()->Count(), 2);
  ExpectSameTemplates(x.getAllUnits(), b.getAllUnits());
  ExpectSameTemplates(x.getAllSkills(), b.getAllSkills());
  ExpectSameTemplates(x.getAllSpells(), b.getAllSpells());
  ExpectSameTemplates(x.getAllBuffs(), b.getAllBuffs());
  ASSERT_NE(x.getUnit(1001), nullptr);
  EXPECT_EQ(x.getUnit(1001)->Name, "Knight");
  EXPECT_NE(x.getSpell(3001), nullptr);

  // Both routes index the same serial-numbered records.
  EXPECT_GT(x.RehashAll(), 0);
  // The first catalogue is indexed a second time here, so repeating the call must give the same
  // count.
  EXPECT_EQ(x.RehashAll(), b.RehashAll());
}

TEST(EditorTemplatesTest, LocalisationTableRoundTripsAndRefusesOtherFields) {
  EditorTemplates loader(Str(kTestData + "/zone/editor_min_bin"), &TemplateManager::MessageCodec());
  loader.LoadAllTemplates();
  auto data = loader.AllTemplatesExcludeScenes();
  const Str table = EditorTemplates::GenLocalizationCsv(*data);
  // One row is the quoted type name, the ID, the quoted field path ending in a semicolon, and the
  // text.
  EXPECT_NE(table.view().find("\"CommonAI.Zone.UnitInfo\",1001,\"Name;\",Knight\n"), std::string_view::npos)
      << table.str();
  const std::string before = XmlOf(data->Units->Get(1001));
  // Reading back the table just generated must leave the unit as it was.
  EditorTemplates::LoadLocalizationCsv(*data, table);
  EXPECT_EQ(XmlOf(data->Units->Get(1001)), before);

  CommonLang::AtomicInteger progress(0);
  // Only the third row is applied, and it is read although no line break follows it. The first
  // lacks its text cell, and the second names a field outside the table's scope.
  EditorTemplates::LoadLocalizationCsv(*data,
                                       "\"CommonAI.Zone.UnitInfo\",1001,\"Name;\"\n"             // three cells
                                       "\"CommonAI.Zone.UnitInfo\",1001,\"FileName;\",hacked\n"  // not localised
                                       "\"CommonAI.Zone.UnitInfo\",1001,\"Name;\",Chevalier",
                                       &progress);
  // Skipped rows count as progress too, so the counter reaches the number of rows.
  EXPECT_EQ(progress.Value(), 3);
  EXPECT_EQ(data->Units->Get(1001)->Name, "Chevalier");
  EXPECT_NE(data->Units->Get(1001)->FileName, "hacked");

  const Str csv = CommonLang::Resource::LoadAllText(Str(kTestData + "/zone/editor_min/loc.csv"));
  ASSERT_FALSE(csv.IsNull());
  EditorTemplates::LoadLocalizationCsv(*data, csv);
  EXPECT_NE(data->Units->Get(1001)->Name, "Knight");
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
