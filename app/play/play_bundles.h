#pragma once

// The road's resource folder packed as the bundle build packs a game's
// resources, so the road boots on bundles and meets a real hot update:
//  - the package's set ("1.0.0", set "1"): every file of the folder but
//    the channel file, one bundle per top folder, each asset named by its full
//    asset path ("Assets/ABResource/<path><ext>"): text files as text
//    assets, templates under "Prefabs/" as object templates, containers
//    (".asset") entry by entry, their inner names made full paths;
//  - the resource server's newer set for clients of "1.0.0" ("1.0.1", set
//    "2"): the same bundles and one more, kPlayUpdateBundle, holding the
//    text asset kPlayUpdateAsset.
// Both are made from the folder alone, byte for byte the same on every
// run, so a server in another process serves what this process packs.
//
// Threading: any thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

inline constexpr std::string_view kPlayUpdateBundle = "road_update";
// The short path of the text asset only the newer set holds.
inline constexpr std::string_view kPlayUpdateAsset = "Config/Json/RoadUpdate";
inline constexpr std::string_view kPlayDevice = "android";
inline constexpr std::string_view kPlayPackageVersion = "1.0.0";
inline constexpr std::string_view kPlayServerVersion = "1.0.1";

// The files of one set by their place: "Version.dat", "ABVersion.dat",
// "ABMap.dat" and "bundle/<name>" (scrambled as bundle files are).
using PlayBundleFiles = std::map<std::string, std::vector<uint8_t>>;

// Throws std::runtime_error naming a file that cannot be read or packed.
PlayBundleFiles PackPlayPackageSet(const std::filesystem::path& res);
PlayBundleFiles PackPlayServerSet(const std::filesystem::path& res);

// The server's set as the resource server's tree lays it out under
// `prefix` (a path ending in '/'): "<prefix>1.0.0/android/version/Version.dat"
// and "<prefix>1.0.0/android/AB/<the rest>".
std::map<std::string, std::vector<uint8_t>> PlayServerTree(const PlayBundleFiles& set, std::string_view prefix);

// Writes `set` under `folder`; throws std::runtime_error naming a file
// that cannot be written.
void WritePlayBundleFiles(const PlayBundleFiles& set, const std::filesystem::path& folder);

}  // namespace tolvane
