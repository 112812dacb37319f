#pragma once
// The MAX back-end's start-up flag, which the facade reports.

namespace tarn {

// The MAX back-end as the rest of the framework sees it. This build carries no MAX SDK, so it never
// reports itself initialised.
class Max_MediationManager {
 public:
  static bool IsInitComplete() { return false; }
};

}  // namespace tarn
