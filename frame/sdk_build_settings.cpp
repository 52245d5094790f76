/*
 * Keeps one process-wide settings object, which Install replaces only after both identifiers pass
 * their format checks.
 */
#include "frame/sdk_build_settings.h"

#include <algorithm>
#include <utility>

#include "base/lang/exceptions.h"

namespace {

SdkBuildSettings& TheSdkBuildSettings() {
  static SdkBuildSettings settings;
  return settings;
}

bool SdkSettingIsDigits(const std::string& text) {
  // The empty test is needed because all_of is true for an empty range.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SdkSettingIsProductKey(const std::string& text) {
  return text.size() == 20 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
         });
}

}  // namespace

const SdkBuildSettings& SdkBuildSettings::Current() { return TheSdkBuildSettings(); }

void SdkBuildSettings::Install(SdkBuildSettings settings) {
  // Only both being empty counts as unset; with just one given, both checks run and the empty one
  // is refused.
  const bool unset = settings.productId.empty() && settings.productKey.empty();
  if (!unset && !SdkSettingIsDigits(settings.productId))
    throw CommonLang::ArgumentException("The product id must be decimal digits.", "productId");
  if (!unset && !SdkSettingIsProductKey(settings.productKey))
    throw CommonLang::ArgumentException("The product key must be 20 lower-case letters and digits.",
                                        "productKey");
  // Reached only when nothing threw, so a refused install leaves the previous settings in place.
  TheSdkBuildSettings() = std::move(settings);
}
