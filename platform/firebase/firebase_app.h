#pragma once
// The Firebase App entry point our code calls: the Google Play services dependency check.

#include <optional>
#include <string_view>

#include "platform/firebase/future.h"

namespace platform {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// Firebase App as our code sees it.
class IFirebaseApp {
 public:
  virtual ~IFirebaseApp() = default;
  virtual Future<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
};

}  // namespace platform
