/*
 * Scripts the answers to permission requests and holds the process-wide service. A request is
 * recorded, then either answered at once through Answer or queued until AnswerPending takes it
 * from the front. Both paths end in Answer, the one place where a request's outcome changes the
 * granted set.
 */
#include "platform/device/permission_service.h"

#include <utility>

#include "platform/device/installed_service.h"

namespace Platform::Device {

namespace {

InstalledService<PermissionService>& PermissionServiceSlot() {
  static InstalledService<PermissionService> slot([]() -> std::shared_ptr<PermissionService> {
    auto service = std::make_shared<ScriptedPermissionService>();
    service->SetAnswer(PermissionAnswer::Granted);  // a headless host has nothing to refuse
    return service;
  });
  return slot;
}

}  // namespace

bool ScriptedPermissionService::IsGranted(std::string_view permission) const {
  // The set's transparent comparator lets find take the string_view without building a string.
  return mGranted.find(permission) != mGranted.end();
}

void ScriptedPermissionService::Request(std::vector<std::string> permissions,
                                        PermissionRequestHandlers handlers) {
  // Copied before the next line moves the list away. The record is kept whether the request is
  // answered now or later.
  mRequests.push_back(permissions);
  PendingRequest request{std::move(permissions), std::move(handlers)};
  // The answer in force now decides; requests queued before SetAnswer was called stay pending
  // until AnswerPending takes them.
  if (mAnswer) {
    Answer(request, *mAnswer);
    return;
  }
  mPending.push_back(std::move(request));
}

bool ScriptedPermissionService::AnswerPending(PermissionAnswer answer) {
  if (mPending.empty()) return false;
  // Taken off first: a handler may make or answer requests itself.
  const PendingRequest request = std::move(mPending.front());
  mPending.pop_front();
  Answer(request, answer);
  return true;
}

void ScriptedPermissionService::Answer(const PendingRequest& request, PermissionAnswer answer) {
  for (const std::string& permission : request.permissions) {
    switch (answer) {
      case PermissionAnswer::Granted:
        // Inserted before the handler runs, so IsGranted is already true inside it, and also when
        // the handler is empty.
        mGranted.insert(permission);
        if (request.handlers.granted) request.handlers.granted(permission);
        break;
      case PermissionAnswer::Denied:
        // A denial leaves the granted set alone: a permission granted earlier still counts as
        // granted.
        if (request.handlers.denied) request.handlers.denied(permission);
        break;
      case PermissionAnswer::DeniedAndDontAskAgain:
        if (request.handlers.deniedAndDontAskAgain)
          request.handlers.deniedAndDontAskAgain(permission);
        break;
    }
  }
}

PermissionService& CurrentPermissionService() {
  return PermissionServiceSlot().Get();
}

std::shared_ptr<PermissionService> InstallPermissionService(
    std::shared_ptr<PermissionService> service) {
  return PermissionServiceSlot().Swap(std::move(service));
}

}  // namespace Platform::Device
