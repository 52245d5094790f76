// Reads arbitrary bytes as a bundle container. Damage must end in one
// BundleFormatException; bytes that parse must write back unchanged
// through the builder, and the bundle made from them must load every entry
// by every kind, with sub-assets, without a crash.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/assets/asset.h"
#include "platform/assets/asset_bundle.h"
#include "platform/assets/bundle_container.h"

namespace {

using Platform::Assets::AssetKind;

// Every entry name is requested under each kind listed here, whatever kind it was stored with, so
// mismatched requests are exercised too.
constexpr AssetKind kFuzzBundleKinds[] = {AssetKind::Any,      AssetKind::Text,     AssetKind::Texture,
                                          AssetKind::Sprite,   AssetKind::Material, AssetKind::Timeline,
                                          AssetKind::Template, AssetKind::SpriteFont};

// Expects bytes that ParseBundleContainer has already accepted, which is why a null bundle counts
// as a failure here and not as a refusal.
void LoadEveryFuzzEntry(const std::vector<uint8_t>& bytes) {
  const auto bundle = Platform::Assets::AssetBundle::LoadFromMemory(std::span<const uint8_t>(bytes));
  if (bundle == nullptr) tolvane_fuzz::Fail("bundle container", "bytes that parse made no bundle");
  for (const auto& name : bundle->GetAllAssetNames()) {
    for (const AssetKind kind : kFuzzBundleKinds) {
      const auto asset = bundle->LoadAsset(name, kind);
      // A null asset passes, as the entry may not fit the requested kind.
      if (asset != nullptr && !Platform::Assets::KindMatches(asset->Kind(), kind))
        tolvane_fuzz::Fail("bundle container", "a load gave an asset of another kind");
      // Here an empty list passes, but a null element inside the list fails.
      for (const auto& sub : bundle->LoadAssetWithSubAssets(name, kind))
        if (sub == nullptr || !Platform::Assets::KindMatches(sub->Kind(), kind))
          tolvane_fuzz::Fail("bundle container", "a load with sub-assets gave a wrong asset");
    }
  }
  bundle->Unload(true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Empty input gives an empty vector and still goes to the parser.
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<Platform::Assets::BundleEntry> entries;
  try {
    entries = Platform::Assets::ParseBundleContainer(bytes);
  } catch (const Platform::Assets::BundleFormatException& e) {
    tolvane_fuzz::CheckRefusal("bundle container", e);
    return 0;
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("bundle container", &e);
  }
  Platform::Assets::BundleBuilder builder;
  // Entries go back in parsed order with the kind as its raw byte, so a change in order, name,
  // kind or payload can show in the comparison.
  for (const auto& entry : entries) builder.AddRaw(entry.name, static_cast<uint8_t>(entry.kind), entry.payload);
  // The comparison covers length as well: if the parser accepted 40 bytes but its entries rebuilt
  // to only 36, the input would fail here.
  if (builder.Build() != bytes)
    tolvane_fuzz::Fail("bundle container", "bytes that parse did not write back unchanged: " + tolvane_fuzz::Hex(bytes));
  LoadEveryFuzzEntry(bytes);
  return 0;
}
