// Reads arbitrary text as one of the server directory's three JSON files;
// the first byte picks which (server list, directory list, address file).
// No text may crash a parser or throw out of it; what parses must leave
// the tables consistent: every listed server stands once in its class's
// group, a group holds only listed servers, and every directory server's
// base URL has the directory's scheme.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "account/server_data.h"
#include "fuzz/fuzz_support.h"

namespace {

void CheckDirectoryServerList(const DataCenter::ServerData& data) {
  for (const auto& [sid, info] : data.allServers) {
    if (info == nullptr || info->sid != sid) tolvane_fuzz::Fail("server list", "an entry under another id");
    const auto group = data.allGroupServers.find(info->classID);
    if (group == data.allGroupServers.end()) tolvane_fuzz::Fail("server list", "a server without its group");
    if (std::count(group->second.begin(), group->second.end(), sid) != 1)
      tolvane_fuzz::Fail("server list", "a server not once in its group");
    if (!data.allClassName.contains(info->classID)) tolvane_fuzz::Fail("server list", "a class without a name");
  }
  for (const auto& [classId, servers] : data.allGroupServers)
    for (const int32_t sid : servers)
      if (!data.allServers.contains(sid)) tolvane_fuzz::Fail("server list", "a group names an unlisted server");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  DataCenter::ServerData::Destroy();
  DataCenter::ServerData& directory = DataCenter::ServerData::Instance();
  switch (data[0] % 3) {
    case 0:
      if (directory.ParseServerListStr(text)) CheckDirectoryServerList(directory);
      break;
    case 1:
      if (directory.ParseServerDirListStr(text)) {
        const std::string scheme = DataCenter::ServerData::Scheme() + "://";
        for (const std::string& url : directory.allLoginAddress)
          if (url.rfind(scheme, 0) != 0 || url.back() != '/') tolvane_fuzz::Fail("directory list", "a bad base URL");
        if (!directory.allLoginGameServerAddress.empty() && directory.GetGameServerLoginUrl().IsNullOrEmpty())
          tolvane_fuzz::Fail("directory list", "a login server without a URL");
      }
      break;
    default:
      if (const auto address = directory.ParseServerAddress(text); address != nullptr && address->imAddress.port != 0)
        tolvane_fuzz::Fail("address file", "a chat address filled");
      break;
  }
  return 0;
}
