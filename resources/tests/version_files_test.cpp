// The version, bundle-list and asset-map files: bytes against the
// independent generator (testdata/gen/res_files.py), the comparisons, the
// install diff, damaged files, the persistent writer and the places.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "platform/engine/engine_log.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/ab_version_writer.h"
#include "resources/game_app_version.h"
#include "resources/game_cdn_ab_version.h"
#include "resources/local_and_server.h"
#include "resources/res_file_codec.h"
#include "resources/version_update.h"

namespace {

using CommonLang::testing::GoldenIn;

// Looks a named byte run up in the one golden file, so the encoders and the readers are held
// against the same expected bytes.
std::vector<uint8_t> ResGolden(std::string_view name) { return GoldenIn("res_files/golden.txt", name); }

// Opening for output truncates, so a path written twice holds only the later bytes; the damage
// loop relies on this when it reuses one path. Binary mode keeps bytes such as 0x0A from being
// translated. The parent folder has to exist, as a stream does not create it.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The digest is taken as plain text and not computed, so cases can use short marks such as "1" or
// "m" where only equality matters.
std::shared_ptr<ABFileInfo> BundleInfo(std::string name, std::string md5, int32_t size, bool perload = false) {
  auto info = std::make_shared<ABFileInfo>();
  info->fileName = std::move(name);
  info->md5 = std::move(md5);
  info->size = size;
  info->perload = perload;
  return info;
}

// Leaves version and strVersion unset, as the diff cases vary only the map version, the map size
// and the entries.
ABResVersion VersionSet(std::string mapVersion, int32_t mapSize,
                 std::vector<std::tuple<std::string, std::string, int32_t>> entries) {
  ABResVersion v;
  v.device = "android";
  v.mapFileVersion = std::move(mapVersion);
  v.mapFileSize = mapSize;
  for (auto& [name, md5, size] : entries) v.PutFileInfo(BundleInfo(name, md5, size));
  return v;
}

TEST(VersionFilesTest, EncodesTheGoldenBytes) {
  ABResVersion empty;
  empty.device = "d";
  EXPECT_EQ(empty.EncodeFile(), ResGolden("ab_version_empty"));
  // The count can be checked by hand: a 4-byte length, then a 13-byte payload made of "d" (2 bytes
  // with its length), three empty texts (1 byte each), the map size (4) and the entry count (4).
  EXPECT_EQ(empty.EncodeFile().size(), 17u);

  ABResVersion two;
  two.device = "android";
  two.version = "v7";
  two.strVersion = "1.2.3";
  two.mapFileVersion = "m3";
  two.mapFileSize = 1024;
  two.PutFileInfo(BundleInfo("ui.ab", "0cc175b9c0f1b6a831c399e269772661", 2048, true));
  two.PutFileInfo(BundleInfo("sub/map.ab", "92eb5ffee6ae2fec3ad71c777531578f", 300));
  EXPECT_EQ(two.EncodeFile(), ResGolden("ab_version_two"));

  ResFileWriter text;
  text.WriteText(std::string(200, 'x'));
  EXPECT_EQ(text.Bytes(), ResGolden("text_200"));
  // A text's length is written seven bits at a time, low bits first, with the top bit set while
  // more follow. 200 is 0x48 in the low seven bits with 1 left over, so the bytes are 0x48 | 0x80
  // = 0xC8, then 0x01.
  EXPECT_EQ(text.Bytes()[0], 0xC8);
  EXPECT_EQ(text.Bytes()[1], 0x01);

  GameAppVersion app;
  app.device = "android";
  app.version = "1.2.3";
  ResFileWriter appWriter;
  app.Encode(appWriter);
  // Encode writes the payload only, so the length has to be put in front here; EncodeFile on the
  // bundle list already returns the wrapped form.
  EXPECT_EQ(WrapResPayload(appWriter.Bytes()), ResGolden("version_file"));
}

TEST(VersionFilesTest, ReadsTheGoldenFiles) {
  CommonLang::testing::TempDir dir;
  WriteFileBytes(dir.File("Version.dat"), ResGolden("version_file"));
  const auto app = GameAppVersion::ReadVersionFile(dir.File("Version.dat"));
  EXPECT_EQ(app->device, "android");
  // No Parse call is needed after ReadVersionFile: the reader has already split the version text
  // into its numbers.
  EXPECT_EQ(app->StrResVersion(), "1.2.3");
  EXPECT_EQ(app->StrMainVersion(), "1.2");

  // Bytes inside the length past the payload, and after it, are ignored.
  WriteFileBytes(dir.File("Padded.dat"), ResGolden("version_padded"));
  const auto padded = GameAppVersion::ReadVersionFile(dir.File("Padded.dat"));
  EXPECT_EQ(padded->MidV, 10);

  WriteFileBytes(dir.File("ABVersion.dat"), ResGolden("ab_version_two"));
  const auto set = ABResVersion::ReadFile(dir.File("ABVersion.dat"));
  ASSERT_EQ(set->allFileInfos.Count(), 2);
  EXPECT_EQ(set->strVersion, "1.2.3");
  EXPECT_EQ(set->mapFileSize, 1024);
  EXPECT_EQ(set->FileSize("ui.ab"), 2048);
  // A name that is not listed gives -1 for the size and null for the digest, so a size of 0 stays
  // distinct from "not listed".
  EXPECT_EQ(set->FileSize("none.ab"), -1);
  // Stops the test on null, since the next line dereferences the result.
  ASSERT_NE(set->FileMd5("sub/map.ab"), nullptr);
  EXPECT_EQ(*set->FileMd5("sub/map.ab"), "92eb5ffee6ae2fec3ad71c777531578f");
  EXPECT_EQ(set->FileMd5("none.ab"), nullptr);
  EXPECT_TRUE(set->GetFileInfo("ui.ab")->perload);
  // Writing the decoded set back must give the same bytes, which also covers what the checks above
  // leave out, such as the order of the entries.
  EXPECT_EQ(set->EncodeFile(), ResGolden("ab_version_two"));

  GameCDNABVersion cdn;
  // This file has no length in front: Decode takes the raw bytes, two single bytes followed by an
  // i16. That is why the three-byte case among the damaged files fails on the i16 and not on a
  // length.
  cdn.Decode(ResGolden("cdn_version"));
  EXPECT_EQ(cdn.BV, 1);
  EXPECT_EQ(cdn.MV, 2);
  EXPECT_EQ(cdn.SV, 4);
}

TEST(VersionFilesTest, NestedMapRoundTrips) {
  CommonLang::testing::TempDir dir;
  WriteFileBytes(dir.File("ABMap.dat"), ResGolden("ab_map_nested"));
  const auto map = ABResMap::ReadFile(dir.File("ABMap.dat"));
  // The size checks that guard an index are ASSERTs, so a short list ends the test before an
  // element past its end is touched.
  ASSERT_EQ(map->allMaps.size(), 2u);
  const auto& top = *map->allMaps[0];
  EXPECT_EQ(top.shortPath, "Assets/ABResource/Prefabs/Map/GameMap");
  EXPECT_EQ(top.BundleName, "map.ab");
  ASSERT_EQ(top.DependAsset.size(), 2u);
  ASSERT_EQ(top.DependAsset[0]->DependAsset.size(), 1u);
  EXPECT_EQ(top.DependAsset[0]->DependAsset[0]->BundleName, "shader.ab");
  EXPECT_TRUE(top.DependAsset[1]->DependAsset.empty());
  // An empty bundle name is accepted in the asset map, while the bundle list refuses an empty file
  // name.
  EXPECT_EQ(map->allMaps[1]->BundleName, "");

  // The build side recomputes the short paths and hashes the same way.
  ResFileWriter writer;
  map->Encode(writer);
  EXPECT_EQ(WrapResPayload(writer.Bytes()), ResGolden("ab_map_nested"));
}

TEST(VersionFilesTest, CompareIsDecidedByTheFirstDifferingNumber) {
  using R = GameAppVersion::CompaResult;
  struct Case {
    const char* self;
    const char* other;
    R expected;
  } cases[] = {
      {"1.2.3", "1.2.5", R::NewSmlV}, {"1.2.3", "1.1.9", R::OldMidV}, {"1.2.3", "2.0.0", R::NewBigV},
      {"1.9.0", "1.10.0", R::NewMidV}, {"1.10.0", "1.9.0", R::OldMidV}, {"1.2.3", "1.2.3", R::Equals},
      {"2.0.0", "1.9.9", R::OldBigV},  {"1.2.3", "1.2.1", R::OldSmlV}, {"1.2.3", "1.3.0.7", R::NewMidV},
  };
  for (const Case& c : cases) {
    GameAppVersion a, b;
    a.version = c.self;
    b.version = c.other;
    // The version texts were set by hand and not through ReadVersionFile, so each side has to be
    // parsed before the comparison.
    a.Parse();
    b.Parse();
    EXPECT_EQ(a.Compare(b), c.expected) << c.self << " vs " << c.other;
  }
}

TEST(VersionFilesTest, VersionThatIsNotThreeNumbersFails) {
  // Covers too few parts, an empty part in the middle or at the end, letters, an empty text, a
  // number too large for 32 bits and a minus sign. Each has to throw instead of being read as 0 or
  // cut short.
  for (const char* text : {"1.2", "1..3", "a.b.c", "1.2.", "", "1.2.99999999999", "-1.2.3"}) {
    GameAppVersion v;
    v.version = text;
    EXPECT_THROW(v.Parse(), CommonLang::FormatException) << text;
  }
  CommonLang::testing::TempDir dir;
  WriteFileBytes(dir.File("Version.dat"), ResGolden("version_two_numbers"));
  try {
    GameAppVersion::ReadVersionFile(dir.File("Version.dat"));
    // Reached only when the read did not throw; without it a reader that accepted "1.2" would pass
    // unnoticed.
    ADD_FAILURE() << "read a two-number version";
  } catch (const CommonLang::FormatException& e) {
    // The error from a file read has to carry both the file's name and the rejected text, so that
    // a log line alone tells which file is bad.
    EXPECT_NE(std::string(e.what()).find("Version.dat: version '1.2'"), std::string::npos) << e.what();
  }
  // A file that is not there is an IOException, not a FormatException, so a caller can tell
  // "absent" from "damaged".
  EXPECT_THROW(GameAppVersion::ReadVersionFile(dir.File("missing.dat")), CommonLang::IOException);
}

TEST(VersionFilesTest, IsNewVersionComparesUnsignedBytesThenSignedShort) {
  // True means the object is newer than the three numbers passed in; equal numbers are not newer.
  // The first difference decides, so 1.2.3 beats 0.255.32767. The case with 200 against 100 needs
  // unsigned bytes: read as signed, 200 would be -56 and lose.
  struct Case {
    uint8_t bv, mv;
    int16_t sv;
    uint8_t qbv, qmv;
    int16_t qsv;
    bool expected;
  } cases[] = {
      {1, 2, 4, 1, 2, 3, true},    {1, 2, 3, 1, 2, 3, false},   {1, 2, 3, 0, 255, 32767, true},
      {0, 255, 32767, 1, 2, 3, false}, {1, 2, -1, 1, 2, -2, true}, {200, 0, 0, 100, 9, 9, true},
  };
  for (const Case& c : cases) {
    GameCDNABVersion v;
    v.Set(c.bv, c.mv, c.sv);
    EXPECT_EQ(v.IsNewVersion(c.qbv, c.qmv, c.qsv), c.expected)
        << int(c.bv) << "." << int(c.mv) << "." << c.sv << " vs " << int(c.qbv) << "." << int(c.qmv) << "."
        << c.qsv;
  }
}

TEST(VersionFilesTest, UpdateSetAndSize) {
  const ABResVersion server = VersionSet("m2", 1024, {{"a", "1", 100}, {"b", "2", 200}, {"c", "3", 400}});
  // The size and the file list are worked out by different rules. With an empty local map version
  // the size counts every server file, 100 + 200 + 400 = 700, and leaves the map out, while the
  // list still skips the matching "a". Otherwise the size is the sum of the listed files, plus the
  // map if its version differs: 200 for "b" + 1024 = 1224. The map is judged by version alone, so
  // a local map size of 0 under "m2" adds nothing. Entries that only the local set has are
  // ignored.
  struct Case {
    const char* what;
    ABResVersion local;
    int64_t size;
    std::vector<std::string> files;
  } cases[] = {
      {"empty map version counts all, no map", VersionSet("", 0, {{"a", "1", 100}}), 700, {"b", "c"}},
      {"no entries", VersionSet("m2", 0, {}), 700, {"a", "b", "c"}},
      {"identical", VersionSet("m2", 1024, {{"a", "1", 100}, {"b", "2", 200}, {"c", "3", 400}}), 0, {}},
      {"changed digest, new map", VersionSet("m1", 1024, {{"a", "1", 100}, {"b", "X", 200}, {"c", "3", 400}}), 1224,
       {"b"}},
      {"missing and extra", VersionSet("m2", 0, {{"a", "1", 100}, {"z", "9", 5}}), 600, {"b", "c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(server.TotalUpdateSize(c.local), c.size) << c.what;
    std::vector<std::string> names;
    for (const auto& f : server.GetUpdateFiles(c.local)) names.push_back(f->fileName);
    // Compares whole vectors, so the order of the files counts as well as their names.
    EXPECT_EQ(names, c.files) << c.what;
  }
  // Digests compare exactly, case included.
  ABResVersion upper = VersionSet("m2", 0, {{"a", "1", 100}});
  ABResVersion lower = VersionSet("m2", 0, {{"a", "1", 100}});
  // The entry is changed in place through the shared pointer; name and size stay equal, so only
  // the letter case of the digest can put the file in the list.
  upper.GetFileInfo("a")->md5 = "AB";
  lower.GetFileInfo("a")->md5 = "ab";
  EXPECT_EQ(upper.GetUpdateFiles(lower).size(), 1u);

  // Sizes past 2 GiB stay positive.
  const ABResVersion big = VersionSet("m", 0, {{"x", "1", 0x7FFFFFFF}, {"y", "1", 0x7FFFFFFF}});
  // The sum is 4294967294, which a signed 32-bit total would turn into -2. The empty local map
  // version makes both files count.
  EXPECT_EQ(big.TotalUpdateSize(VersionSet("", 0, {})), int64_t{0x7FFFFFFF} * 2);
}

TEST(VersionFilesTest, EqualsLooksAtDeviceAndVersionOnly) {
  ABResVersion a = VersionSet("m", 0, {{"a", "1", 1}});
  // Differs from the first set in map version, map size and entries, yet has to compare equal once
  // the version texts match.
  ABResVersion b = VersionSet("n", 9, {});
  a.version = b.version = "v";
  EXPECT_TRUE(a.Equals(b));
  b.device = "ios";
  EXPECT_FALSE(a.Equals(b));

  a.currentUpdateFile = "a";
  a.updateing = true;
  // Finishing a file other than the current one leaves the flag set; only the name held in
  // currentUpdateFile clears it.
  a.UpdateFinish("b");
  EXPECT_TRUE(a.updateing);
  a.UpdateFinish("a");
  EXPECT_FALSE(a.updateing);
}

// Joins hand-made pieces into one payload. A bare {0} among the arguments is a vector holding one
// zero byte, not an empty one.
std::vector<uint8_t> CatBytes(std::initializer_list<std::vector<uint8_t>> chunks) {
  std::vector<uint8_t> out;
  for (const auto& p : chunks) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Gives the length followed by the characters, so an empty text is still one byte.
std::vector<uint8_t> TextBytes(const std::string& s) {
  ResFileWriter w;
  w.WriteText(s);
  return w.Take();
}

// Used for sizes and counts inside a payload, and unwrapped to forge the length at the front of a
// file.
std::vector<uint8_t> Int32Bytes(int32_t v) {
  ResFileWriter w;
  w.WriteInt32(v);
  return w.Take();
}

// Builds a list with a single entry: device, three empty texts, map size 0, count 1, then the
// name, digest "m", size 1 and a zero flag byte. All but the name is well formed, so a failure can
// only come from the name check.
std::vector<uint8_t> AbVersionWith(const std::string& name) {
  return WrapResPayload(CatBytes({TextBytes("d"), TextBytes(""), TextBytes(""), TextBytes(""), Int32Bytes(0), Int32Bytes(1), TextBytes(name), TextBytes("m"), Int32Bytes(1), {0}}));
}

// Builds the nesting from the inside out: the first pass makes a record with no dependencies, and
// each later pass wraps the previous one as its single dependency. A depth of 3 thus gives one top
// record with two levels below it. Each level adds 20 bytes: path 4, hash 8, two short texts 2
// each, count 4.
std::vector<uint8_t> DeepMapFile(int depth) {
  std::vector<uint8_t> record;
  for (int i = 0; i < depth; ++i) {
    record = CatBytes({TextBytes("a.x"), std::vector<uint8_t>(8, 0), TextBytes("a"), TextBytes("b"), Int32Bytes(record.empty() ? 0 : 1), record});
  }
  return WrapResPayload(CatBytes({Int32Bytes(1), record}));
}

TEST(VersionFilesTest, DamagedFilesFailWithTheirKind) {
  // Two pairs of cases differ finely. The huge text's five length bytes decode to 0xFFFFFFFF, a
  // complete but impossible length; the endless one still has its continuation bit set in the
  // fifth byte, so the length itself is refused. The cut record leaves 6 bytes after the count,
  // under the 15 that the smallest record takes (three empty texts, an 8-byte hash, a 4-byte
  // count), so the count fails. The cut hash leaves exactly 15, passes that check and runs out in
  // the hash.
  struct Case {
    const char* what;
    // Picks the reader to run and is also the prefix that the error message must start with.
    std::string_view kind;
    std::vector<uint8_t> file;
    // A fragment specific to the expected check, so that a file refused for some other reason does
    // not pass.
    const char* message;
  } cases[] = {
      {"shorter than its length", ABResVersion::FileName, CatBytes({Int32Bytes(40), TextBytes("d")}), "payload length 40"},
      {"negative length", ABResVersion::FileName, Int32Bytes(-1), "is negative"},
      {"no length", ABResVersion::FileName, {1, 2}, "i32 needs 4 bytes"},
      {"huge count", ABResVersion::FileName,
       WrapResPayload(CatBytes({TextBytes("d"), TextBytes(""), TextBytes(""), TextBytes(""), Int32Bytes(0), Int32Bytes(0x7FFFFFFF)})), "bundle file count"},
      {"negative count", ABResVersion::FileName,
       WrapResPayload(CatBytes({TextBytes("d"), TextBytes(""), TextBytes(""), TextBytes(""), Int32Bytes(0), Int32Bytes(-3)})), "is negative"},
      {"huge text", ABResVersion::FileName, WrapResPayload(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "text of"},
      {"endless text length", ABResVersion::FileName, WrapResPayload(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
       "text length"},
      {"dot dot", ABResVersion::FileName, AbVersionWith("../x.ab"), "'../x.ab'"},
      {"absolute", ABResVersion::FileName, AbVersionWith("/etc/x"), "'/etc/x'"},
      {"backslash", ABResVersion::FileName, AbVersionWith("a\\b"), "bundle file name"},
      {"NUL", ABResVersion::FileName, AbVersionWith(std::string("a\0b", 3)), "bundle file name"},
      {"drive", ABResVersion::FileName, AbVersionWith("C:x"), "bundle file name"},
      {"empty name", ABResVersion::FileName, AbVersionWith(""), "bundle file name"},
      {"listed twice", ABResVersion::FileName,
       WrapResPayload(CatBytes({TextBytes("d"), TextBytes(""), TextBytes(""), TextBytes(""), Int32Bytes(0), Int32Bytes(2), TextBytes("a"), TextBytes("m"), Int32Bytes(1), {0},
                           TextBytes("a"), TextBytes("m"), Int32Bytes(1), {0}})),
       "listed twice"},
      {"deep nesting", ABResMap::FileName, DeepMapFile(70), "nest deeper than 64"},
      {"huge dependency count", ABResMap::FileName,
       WrapResPayload(CatBytes({Int32Bytes(1), TextBytes("a.x"), std::vector<uint8_t>(8, 0), TextBytes("a"), TextBytes("b"), Int32Bytes(1 << 30)})),
       "dependency count"},
      {"bundle name leaves", ABResMap::FileName,
       WrapResPayload(CatBytes({Int32Bytes(1), TextBytes("a.x"), std::vector<uint8_t>(8, 0), TextBytes("a"), TextBytes("../b"), Int32Bytes(0)})),
       "bundle name '../b'"},
      {"asset path absolute", ABResMap::FileName,
       WrapResPayload(CatBytes({Int32Bytes(1), TextBytes("/a.x"), std::vector<uint8_t>(8, 0), TextBytes("a"), TextBytes("b"), Int32Bytes(0)})),
       "asset path"},
      {"cut record", ABResMap::FileName, WrapResPayload(CatBytes({Int32Bytes(1), TextBytes("a.x"), {1, 2}})), "asset count 1 exceeds"},
      {"cut hash", ABResMap::FileName, WrapResPayload(CatBytes({Int32Bytes(1), TextBytes("abcdefghij.x"), {1, 2}})),
       "u64 needs 8"},
      {"cut CDN file", GameCDNABVersion::FileName, {1, 2, 3}, "i16 needs 2"},
  };
  CommonLang::testing::TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.File("case.dat");
    WriteFileBytes(path, c.file);
    try {
      if (c.kind == ABResVersion::FileName) {
        ABResVersion::ReadFile(path);
      } else if (c.kind == ABResMap::FileName) {
        ABResMap::ReadFile(path);
      } else {
        // Decodes the bytes in memory; the file written above is not read for this kind.
        GameCDNABVersion().Decode(c.file);
      }
      ADD_FAILURE() << c.what << ": no error";
    } catch (const CommonLang::FormatException& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can only match at the very start, so this tests that
      // the message begins with the kind and a colon.
      EXPECT_EQ(message.rfind(std::string(c.kind) + ": ", 0), 0u) << c.what << ": " << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
  }
  // A nesting just inside the cap reads.
  WriteFileBytes(dir.File("deep.dat"), DeepMapFile(64));
  // The count is 1 because all 64 levels hang below a single top record.
  EXPECT_EQ(ABResMap::ReadFile(dir.File("deep.dat"))->allMaps.size(), 1u);
}

// The device text serves as a label that tells which save reached the disk. With "d" and
// everything else unset, the record encodes to the empty golden file.
std::shared_ptr<ABResVersion> SavedRecord(const std::string& device) {
  auto record = std::make_shared<ABResVersion>();
  record->device = device;
  return record;
}

TEST(VersionFilesTest, WriterReplacesTheFileWhole) {
  CommonLang::testing::TempDir dir;
  const std::string target = dir.File("ABVersion.dat");
  ABVersionWriter writer(target);
  auto record = SavedRecord("d");
  writer.SaveLocalABVersion(record);
  // The target does not exist before this first save. The file can be read as soon as the call
  // returns, so the save has run to its end inside the call.
  EXPECT_EQ(ReadResFileBytes(target, "test"), ResGolden("ab_version_empty"));

  record->PutFileInfo(BundleInfo("a.ab", "m", 7));
  writer.SaveLocalABVersion(record);
  EXPECT_EQ(ABResVersion::ReadFile(target)->FileSize("a.ab"), 7);
  // The new content goes through a file beside the target, and a finished save must not leave it
  // behind.
  EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
  EXPECT_FALSE(writer.IsSaving());
}

TEST(VersionFilesTest, FailedSaveKeepsThePreviousFileAndLogs) {
  CommonLang::testing::TempDir dir;
  const std::string target = dir.File("ABVersion.dat");
  ABVersionWriter writer(target);
  writer.SaveLocalABVersion(SavedRecord("d"));
  // A folder where the temporary file goes: the next save cannot write.
  std::filesystem::create_directories(target + ".tmp/x");
  // Starts after the good save, so that only the failing one's entries are counted.
  Platform::Engine::LogCapture log;
  writer.SaveLocalABVersion(SavedRecord("lost"));
  // The failed save throws nothing to the caller; the old bytes stay and the single error entry is
  // the sign of the loss.
  EXPECT_EQ(ReadResFileBytes(target, "test"), ResGolden("ab_version_empty"));
  // The flag has to drop after a failure too, since a save asked for while it is set is put off.
  EXPECT_FALSE(writer.IsSaving());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, Platform::Engine::LogType::Error);
  EXPECT_NE(log.Entries()[0].text.find("Save ABVersion.dat failed"), std::string::npos);
}

TEST(VersionFilesTest, SaveAskedDuringASaveRunsAfterItWithTheNewestRecord) {
  CommonLang::testing::TempDir dir;
  const std::string target = dir.File("ABVersion.dat");
  std::filesystem::create_directories(target + ".tmp/x");
  ABVersionWriter writer(target);
  // The failing save's error entry is the one moment a save is running.
  bool asked = false;
  const int64_t token = Platform::Engine::EngineLog::Subscribe([&](const Platform::Engine::LogEntry&) {
    // The listener runs for each later log entry as well; the guard limits the requests to the
    // first one.
    if (asked) return;
    asked = true;
    EXPECT_TRUE(writer.IsSaving());
    // Unblocks the temporary path, so that the put-off save can succeed where the running one
    // failed.
    std::filesystem::remove_all(target + ".tmp");
    writer.SaveLocalABVersion(SavedRecord("older"));
    // Asked for second during the same save, so this record has to win over "older" in the final
    // file.
    writer.SaveLocalABVersion(SavedRecord("newest"));
  });
  writer.SaveLocalABVersion(SavedRecord("first"));
  // The listener holds references to locals of this test, so it has to go before they do.
  Platform::Engine::EngineLog::Unsubscribe(token);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(writer.IsSaving());
  // The put-off save has finished by the time the outer call returns, with no further call needed
  // to start it.
  EXPECT_EQ(ABResVersion::ReadFile(target)->device, "newest");
}

TEST(VersionFilesTest, PlacesAndServerAddresses) {
  // The first argument is the persistent folder and the second the package. An .apk path becomes a
  // jar address that leads into its assets folder.
  const auto p = VersionUpdate::Compute("/data/p", "/app/base.apk");
  EXPECT_EQ(p.StreamingAssetsPath, "jar:file:///app/base.apk!/assets/");
  EXPECT_EQ(p.StreammingABVersionPath, "jar:file:///app/base.apk!/assets/ABVersion.dat");
  EXPECT_EQ(p.StreammingResourceDir, "jar:file:///app/base.apk!/assets/bundle");
  EXPECT_EQ(p.PersistentResourceDir, "/data/p/bundle");
  EXPECT_EQ(p.TempVersionABVersionPath, "/data/p/temp/ABVersion.dat");
  EXPECT_EQ(p.TempCDNABVersionPath, "/data/p/cdn/CDNABVersion.dat");
  EXPECT_EQ(p.TempBundlesDir, "/data/p/temp/bundle");
  // A folder that already ends in a slash does not get a second one.
  EXPECT_EQ(VersionUpdate::Join("/data/p/", "x"), "/data/p/x");

  // The address is static state shared by the whole process, so it is reset before the default is
  // checked and again at the end for whatever runs next.
  LocalAndServer::TEST_Reset();
  EXPECT_EQ(LocalAndServer::RES_BUNDLE_URL(), std::string(LocalAndServer::kDefaultResUrl) + "android/AB/bundle/");
  LocalAndServer::SetResUrl("https://cdn.example/res/");
  EXPECT_EQ(LocalAndServer::RES_VERSION_FILE_URL(), "https://cdn.example/res/android/version/Version.dat");
  // Puts the client version behind the base address as a folder of its own; the addresses below
  // are built from the result.
  LocalAndServer::ResetResUrl("1.2.3");
  EXPECT_EQ(LocalAndServer::RES_MAP_FILE_URL(), "https://cdn.example/res/1.2.3/android/AB/ABMap.dat");
  EXPECT_EQ(LocalAndServer::RES_ABVERSION_FILE_URL(), "https://cdn.example/res/1.2.3/android/AB/ABVersion.dat");
  EXPECT_EQ(LocalAndServer::RES_CDNABVERSION_FILE_URL(),
            "https://cdn.example/res/1.2.3/android/version/CDNABVersion.dat");
  // The argument goes into the file name only; the folder stays that of the client version set
  // above, 1.2.3.
  EXPECT_EQ(LocalAndServer::AppUrl("1.3.0"), "https://cdn.example/res/1.2.3/android/app/Tolvane_Rising-1.3.0.apk");
  // Space, # and ? are percent-encoded, as a bare # or ? would end the path part of the address.
  // The slash is kept, since it separates folders.
  EXPECT_EQ(LocalAndServer::BundleUrl("sub/a b#?.ab"), "https://cdn.example/res/1.2.3/android/AB/bundle/sub/a%20b%23%3F.ab");
  // A second call swaps the version folder and does not add to it: the result holds 1.2.4 alone,
  // not 1.2.3/1.2.4.
  LocalAndServer::ResetResUrl("1.2.4");
  EXPECT_EQ(LocalAndServer::RES_BUNDLE_URL(), "https://cdn.example/res/1.2.4/android/AB/bundle/");
  LocalAndServer::TEST_Reset();
}

TEST(VersionFilesTest, Md5OfAFileOrEmpty) {
  CommonLang::testing::TempDir dir;
  WriteFileBytes(dir.File("a.bin"), {'a'});
  // The digest is lower-case hex. The case matters, because the update diff compares digests
  // exactly.
  EXPECT_EQ(VersionUpdate::GetMD5(dir.File("a.bin")), "0cc175b9c0f1b6a831c399e269772661");
  // A missing file gives an empty text and no exception, which cannot equal the 32 digits of a
  // real digest.
  EXPECT_EQ(VersionUpdate::GetMD5(dir.File("none.bin")), "");
}

}  // namespace
