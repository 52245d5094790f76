#pragma once

// LocalEmptyAndServer: the server comparison for installed data without a
// bundle set (the package had none, or a new package came over data
// without one). It runs LocalAndServer's road with these differences: it
// is entered at the network test; a needed new client shows its dialog at
// once, without a step of its own; after the server's "ABVersion.dat" it
// always fetches the server's asset map into the persistent folder (a
// failure's retry enters the step afresh) and then goes to the download,
// the installed record taking the server's `device` and `mapFileVersion`
// first so the map is not fetched twice.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "resources/local_and_server.h"

class LocalEmptyAndServer final : public LocalAndServer {
 public:
  using LocalAndServer::LocalAndServer;

  // The retry of a failed version download: the network test, unlogged.
  void Start() override { CheckNet(); }

 private:
  std::string_view LogName() const override { return "LocalEmptyAndServer"; }
  void VersionDownloadFinished() override;
  void ToDownloadNewClient() override { StartDownloadNewClient(); }
  void AfterServerABVersion() override { DownloadMapFile(); }
  void ToDownloadFromServer() override;
  void DownloadMapFile();
  void DownloadMapProgress(const std::string& /*key*/, float /*progress*/) {}
  void DownloadMapComplete();
};
