#pragma once

// ChannelSettings: what differs between the client's channel builds, as
// one channel file holds it: a JSON object whose values are all JSON
// strings, the two integers ("dir_post", "sid") in decimal text.
//
//   key          required  kept as
//   "region"     yes       text
//   "env_type"   yes       text
//   "res_type"   no        text; absent: empty
//   "use_https"  no        true iff exactly "1"; absent: false
//   "apk_url"    no        text; absent and empty alike
//   "dir_ip"     yes       text
//   "dir_post"   yes       32-bit signed, decimal text
//   "country"    yes       text
//   "sid"        yes       32-bit signed, decimal text
//   "res_url"    yes       text
//
// Other keys are not read. A decimal integer is an optional '-' and one
// or more digits, inside the 32-bit range; no blanks, no '+'.
//
// Read checks the whole file before it returns anything. The keys are
// checked in the order of the table; the first fault throws a
// ChannelSettingsException whose message is one line naming the file and,
// where there is one, the key: never a value, since values (addresses,
// links) are the build's settings and stay out of logs.
//
// Threading: Read is a pure function.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/lang/exceptions.h"

CL_DECLARE_EXCEPTION(ChannelSettingsException, CommonLang::FormatException,
                     "The channel file is faulty.");

struct ChannelSettings {
  std::string region;
  std::string envType;
  std::string resType;
  bool useHttps = false;
  std::string apkUrl;
  std::string dirIp;
  int32_t dirPost = 0;
  std::string country;
  int32_t sid = 0;
  std::string resUrl;

  // Returns the settings of the channel file `text`; `file` names it in
  // errors. Throws ChannelSettingsException (see above).
  static ChannelSettings Read(std::string_view text, std::string_view file);
  // The message of every error about `file`: "channel file '<file>': <cause>".
  static std::string ErrorText(std::string_view file, std::string_view cause);
};
