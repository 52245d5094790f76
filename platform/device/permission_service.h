#pragma once

// PermissionService: the device's runtime permissions, named by their
// platform texts ("android.permission.RECEIVE_BOOT_COMPLETED"): whether the
// player has granted one, and a request that asks the player for several
// and answers each with one of three handlers.
//
// ScriptedPermissionService stands in for the device: it holds a set of
// granted permissions, records every request, and answers as scripted (at
// once with a set answer, or later, when the host or test answers the
// oldest pending request). A granted answer adds the permission to the
// granted set. The process-wide service is CurrentPermissionService(); with
// none installed it is a scripted service that grants whatever is asked.
//
// Threading: main thread only; answers come on the main thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Device {

enum class PermissionAnswer { Denied, Granted, DeniedAndDontAskAgain };

// One handler per answer, each called with the permission answered; an
// empty handler is skipped.
struct PermissionRequestHandlers {
  std::function<void(const std::string& permission)> denied;
  std::function<void(const std::string& permission)> granted;
  std::function<void(const std::string& permission)> deniedAndDontAskAgain;
};

class PermissionService {
 public:
  virtual ~PermissionService() = default;
  // Returns true iff the player has granted `permission`.
  virtual bool IsGranted(std::string_view permission) const = 0;
  // Asks the player for each of `permissions`; each is later answered
  // through `handlers` (possibly before this returns).
  virtual void Request(std::vector<std::string> permissions,
                       PermissionRequestHandlers handlers) = 0;
};

class ScriptedPermissionService final : public PermissionService {
 public:
  bool IsGranted(std::string_view permission) const override;
  void Request(std::vector<std::string> permissions, PermissionRequestHandlers handlers) override;

  void Grant(std::string permission) { mGranted.insert(std::move(permission)); }
  // Requests made from now on are answered at once with `answer`; none
  // leaves them pending.
  void SetAnswer(std::optional<PermissionAnswer> answer) noexcept { mAnswer = answer; }
  // Answers the oldest pending request (every permission of it) with
  // `answer`. Returns false when none is pending.
  bool AnswerPending(PermissionAnswer answer);
  size_t PendingCount() const noexcept { return mPending.size(); }
  // The permissions of every request, in request order.
  const std::vector<std::vector<std::string>>& Requests() const noexcept { return mRequests; }

 private:
  struct PendingRequest {
    std::vector<std::string> permissions;
    PermissionRequestHandlers handlers;
  };
  void Answer(const PendingRequest& request, PermissionAnswer answer);

  std::set<std::string, std::less<>> mGranted;
  std::optional<PermissionAnswer> mAnswer;
  std::deque<PendingRequest> mPending;
  std::vector<std::vector<std::string>> mRequests;
};

// The process-wide service.
PermissionService& CurrentPermissionService();
// Installs `service` as the process-wide one (null: a new default); returns
// the service it replaces.
std::shared_ptr<PermissionService> InstallPermissionService(
    std::shared_ptr<PermissionService> service);

}  // namespace Platform::Device
