/*
 * Packs a resource folder into scrambled bundles plus the index files that describe them.
 * PbPackFolder feeds a sorted file list to a PbPacker, which gathers assets by bundle; its Files
 * method then builds the bytes and derives the asset map, the set version and the app version from
 * them. The package set and the server set take the same path, but differ in version numbers and
 * in one extra text asset. The resulting map of relative names to bytes can be rearranged into a
 * server tree or written to a folder.
 */
#include "app/play/play_bundles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "base/ext/c_md5.h"
#include "base/files/whole_file_write.h"
#include "platform/assets/bundle_container.h"
#include "resources/ab_file_info.h"
#include "resources/ab_map.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/ab_stream.h"
#include "resources/game_app_version.h"
#include "resources/res_file_codec.h"

namespace tolvane {

namespace fs = std::filesystem;
using Platform::Assets::AssetKind;
using Platform::Assets::BundleBuilder;
using Platform::Assets::BundleEntry;

namespace {

// Add puts this before each asset path, and AddContainer before the texture paths that entries
// refer to; the two must agree for a reference to match its asset's name.
constexpr std::string_view kPbRoot = "Assets/ABResource/";

std::string PbRead(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The extension the bundle build gives an asset of `kind`.
std::string_view PbExtension(AssetKind kind) {
  switch (kind) {
    case AssetKind::Texture:
    case AssetKind::Sprite: return ".png";
    case AssetKind::Material: return ".mat";
    case AssetKind::Timeline: return ".playable";
    case AssetKind::Template: return ".prefab";
    // Text and SpriteFont entries land here, so a text inside a container is named .asset, whereas
    // most loose files keep their own extension.
    default: return ".asset";
  }
}

struct PbBundle {
  BundleBuilder builder;
  std::vector<std::string> assets;  // full asset paths, in the order added
};

class PbPacker {
 public:
  // Needs a dot in the path, which PbPackFolder ensures; without one the second substr would
  // throw. For example, "Prefabs/UI/Main.json" goes to bundle "prefabs" as the template
  // "Assets/ABResource/Prefabs/UI/Main.prefab", while "Config/a.json" stays a text under its own
  // name.
  void AddFile(const fs::path& res, const std::string& relative) {
    const fs::path file = res / relative;
    const size_t dot = relative.rfind('.');
    const std::string shortPath = relative.substr(0, dot);
    const std::string extension = relative.substr(dot);
    PbBundle& bundle = BundleOf(relative);
    if (extension == ".asset") {
      AddContainer(bundle, file, shortPath);
    } else if (extension == ".json" && relative.starts_with("Prefabs/")) {
      Add(bundle, shortPath + ".prefab", [&](const std::string& name) { bundle.builder.AddTemplate(name, PbRead(file)); });
    } else {
      Add(bundle, relative, [&](const std::string& name) { bundle.builder.AddText(name, PbRead(file)); });
    }
  }

  void AddText(std::string_view bundleName, const std::string& assetPath, std::string_view text) {
    // Joins the bundle of that name if the folder already produced one, and otherwise creates it.
    PbBundle& bundle = mBundles[std::string(bundleName)];
    Add(bundle, assetPath, [&](const std::string& name) { bundle.builder.AddText(name, text); });
  }

  PlayBundleFiles Files(std::string_view appVersion, std::string_view setVersion) const {
    PlayBundleFiles files;
    ABResMap map;
    ABResVersion set;
    set.device = std::string(kPlayDevice);
    set.version = std::string(setVersion);
    set.strVersion = std::string(appVersion);
    set.mapFileVersion = std::string(setVersion);
    for (const auto& [name, bundle] : mBundles) {
      std::vector<uint8_t> bytes = bundle.builder.Build();
      // Scrambling comes before the hash and the size are taken, so both describe the bytes as
      // they are delivered. Swapping the steps would make the recorded MD5 differ from that of the
      // delivered file.
      ABStream::Scramble(bytes);
      auto info = std::make_shared<ABFileInfo>();
      info->fileName = name;
      info->md5 = CommonLang::CMD5::CalculateMD5(std::span<const uint8_t>(bytes)).str();
      info->size = static_cast<int32_t>(bytes.size());
      set.PutFileInfo(std::move(info));
      for (const std::string& asset : bundle.assets) {
        auto record = std::make_shared<BundleManager::ABMap>();
        record->AssetPath = asset;
        record->BundleName = name;
        map.allMaps.push_back(std::move(record));
      }
      // The move has to come last, as the hash and size above still read the buffer.
      files["bundle/" + name] = std::move(bytes);
    }
    ResFileWriter mapWriter;
    map.Encode(mapWriter);
    std::vector<uint8_t> mapFile = WrapResPayload(mapWriter.Bytes());
    // The size is that of the wrapped file, and it must be set before EncodeFile below turns the
    // set into ABVersion.dat. The map in turn is encoded only after the loop, when every bundle
    // has added its records.
    set.mapFileSize = static_cast<int32_t>(mapFile.size());
    files["ABMap.dat"] = std::move(mapFile);
    files["ABVersion.dat"] = set.EncodeFile();
    GameAppVersion version;
    version.device = std::string(kPlayDevice);
    version.version = std::string(appVersion);
    ResFileWriter versionWriter;
    version.Encode(versionWriter);
    files["Version.dat"] = WrapResPayload(versionWriter.Bytes());
    return files;
  }

 private:
  // One bundle a top folder, named as the bundle build names them.
  PbBundle& BundleOf(const std::string& relative) {
    // "Config/a.json" gives "config". A file directly in the root has no slash, so its whole
    // lowercased file name becomes the bundle name.
    std::string name = relative.substr(0, relative.find('/'));
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold for non-ASCII bytes.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return mBundles[name];
  }

  template <class Adder>
  static void Add(PbBundle& bundle, const std::string& assetPath, Adder add) {
    const std::string name = std::string(kPbRoot) + assetPath;
    // The adder runs first, so an asset whose adder throws is not listed in the bundle.
    add(name);
    bundle.assets.push_back(name);
  }

  // A container's entries keep their kinds; each is named by its full
  // asset path: the entry named as the file by the file's own path, the
  // others beside it, and what draws on them follows the new names.
  static void AddContainer(PbBundle& bundle, const fs::path& file, const std::string& shortPath) {
    const std::string bytes = PbRead(file);
    std::vector<BundleEntry> entries;
    try {
      entries = Platform::Assets::ParseBundleContainer(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
      throw std::runtime_error(file.string() + ": " + e.what());
    }
    // For "UI/Icons/Coins" the folder is "UI/Icons/" and the own name "Coins". A texture entry
    // "Coins" then becomes "UI/Icons/Coins.png" and a sprite entry "gold" becomes
    // "UI/Icons/gold.png", both under the root prefix.
    const size_t slash = shortPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : shortPath.substr(0, slash + 1);
    const std::string own = shortPath.substr(slash == std::string::npos ? 0 : slash + 1);
    std::map<std::string, AssetKind> kinds;
    // Kinds are collected in a pass of their own, because an entry may refer to a texture that
    // comes later in the container. If a name occurs twice, the later kind wins.
    for (const BundleEntry& entry : entries) kinds[entry.name] = entry.kind;
    const auto pathOf = [&](const std::string& name) {
      const auto kind = kinds.find(name);
      // A name the container does not hold is taken for a texture and gets .png.
      const std::string_view extension = PbExtension(kind == kinds.end() ? AssetKind::Texture : kind->second);
      return (name == own ? shortPath : folder + name) + std::string(extension);
    };
    for (const BundleEntry& entry : entries) {
      Add(bundle, pathOf(entry.name), [&](const std::string& name) {
        BundleBuilder& b = bundle.builder;
        // Worked out for each entry, but used only by the Sprite and SpriteFont cases.
        const std::string texture = std::string(kPbRoot) + pathOf(entry.textureName);
        switch (entry.kind) {
          case AssetKind::Text:
            b.AddText(name, std::string_view(reinterpret_cast<const char*>(entry.payload.data()), entry.payload.size()));
            break;
          case AssetKind::Texture: b.AddTexture(name, entry.width, entry.height, entry.spriteNames); break;
          case AssetKind::Sprite: b.AddSprite(name, texture); break;
          case AssetKind::Material: b.AddMaterial(name, entry.shaderName, entry.properties); break;
          case AssetKind::Timeline: b.AddTimeline(name, entry.durationMs); break;
          case AssetKind::Template:
            b.AddTemplate(name,
                          std::string_view(reinterpret_cast<const char*>(entry.payload.data()), entry.payload.size()));
            break;
          case AssetKind::SpriteFont: b.AddSpriteFont(name, texture, entry.spriteNames); break;
          default: throw std::runtime_error(fmt::format("{}: entry {} of no packable kind", file.string(), entry.name));
        }
      });
    }
  }

  // Being ordered, the map makes Files visit bundles by name, whatever order they were added in.
  std::map<std::string, PbBundle> mBundles;
};

PbPacker PbPackFolder(const fs::path& res) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(res, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // The generic form has forward slashes on every platform, which the prefix tests and the
    // bundle naming rely on.
    const std::string relative = it->path().lexically_relative(res).generic_string();
    // The channel file is built in.
    if (relative == "Config/channel_list.json") continue;
    if (relative.find('.') == std::string::npos) continue;
    files.push_back(relative);
  }
  // The loop stops both at the end of the tree and at a failed step, and only ec tells them apart.
  // A folder that cannot be opened also ends here, so a partial listing is not packed.
  if (ec) throw std::runtime_error(fmt::format("cannot list {}: {}", res.string(), ec.message()));
  // Directory iteration has no specified order; sorting fixes the order in which assets enter
  // their bundles.
  std::sort(files.begin(), files.end());
  PbPacker packer;
  for (const std::string& relative : files) packer.AddFile(res, relative);
  return packer;
}

}  // namespace

PlayBundleFiles PackPlayPackageSet(const fs::path& res) {
  return PbPackFolder(res).Files(kPlayPackageVersion, "1");
}

PlayBundleFiles PackPlayServerSet(const fs::path& res) {
  PbPacker packer = PbPackFolder(res);
  // Doubled braces are fmt's escape for literal ones, so a version of 1.2.0 would give
  // {"version":"1.2.0", followed by the note.
  packer.AddText(kPlayUpdateBundle, std::string(kPlayUpdateAsset) + ".json",
                 fmt::format(R"({{"version":"{}","note":"the road's hot update"}})", kPlayServerVersion));
  return packer.Files(kPlayServerVersion, "2");
}

// The path carries the package version even for a server set. The prefix is joined as it stands,
// so it must bring its own trailing slash if one is wanted. "Version.dat" goes under "version/",
// and "bundle/ui" ends up as "AB/bundle/ui".
std::map<std::string, std::vector<uint8_t>> PlayServerTree(const PlayBundleFiles& set, std::string_view prefix) {
  std::map<std::string, std::vector<uint8_t>> tree;
  const std::string base = fmt::format("{}{}/{}/", prefix, kPlayPackageVersion, kPlayDevice);
  for (const auto& [name, bytes] : set)
    tree[base + (name == "Version.dat" ? "version/" : "AB/") + name] = bytes;
  return tree;
}

void WritePlayBundleFiles(const PlayBundleFiles& set, const fs::path& folder) {
  for (const auto& [name, bytes] : set) {
    const fs::path file = folder / name;
    std::error_code ec;
    // Names such as "bundle/ui" contain a folder, so the parent is created for each file. Its
    // error code is not examined here; the write that follows reports failure through its returned
    // text.
    fs::create_directories(file.parent_path(), ec);
    if (const std::string failed =
            CommonLang::WriteFileWhole(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        !failed.empty())
      throw std::runtime_error("cannot write " + file.string() + ": " + failed);
  }
}

}  // namespace tolvane
