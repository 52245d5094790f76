#pragma once

// UrlOpener: the call that opens an address outside the application (the
// device's browser or store), used to fetch a new client package. The
// application gets no answer: the address is handed over and that is all.
//
// RecordingUrlOpener keeps every address it was asked to open, in order;
// a headless host has nothing to open them with. The process-wide opener
// is CurrentUrlOpener(); with none installed it is a recording one.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

namespace Platform::Device {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenURL(const std::string& url) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
 public:
  void OpenURL(const std::string& url) override { mOpened.push_back(url); }
  const std::vector<std::string>& Opened() const noexcept { return mOpened; }

 private:
  std::vector<std::string> mOpened;
};

// The process-wide opener.
UrlOpener& CurrentUrlOpener();
// Installs `opener` as the process-wide one (null: a new default); returns
// the one it replaces.
std::shared_ptr<UrlOpener> InstallUrlOpener(std::shared_ptr<UrlOpener> opener);

}  // namespace Platform::Device
