#pragma once
// The store's in-app review as the game reaches it (a review manager that requests the review flow
// and launches it), the registry that hands out the installed one (the simulation unless a test put a
// fake in its place), and the simulation.
//
// Scenario: the "review" section:
//   "request":        "ok" (default), or the error of the request: "PlayStoreNotFound",
//                     "ErrorRequestingFlow", "NoActiveRequest"
//   "requestLatency": seconds of real time before the request answers (default 0.3)
//   "launch":         "ok" (default), or the error of the launch: "ErrorLaunchingFlow", "NoActiveRequest"
//   "launchLatency":  seconds of real time before the launch answers (default 1)
//   "never":          true to never answer a request
// Answers come on the SDK's own thread after their latency and are delivered to the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/delegate.h"

namespace platform {

// The outcome of a review operation.
enum class ReviewErrorCode : std::int32_t {
  NoError = 0,
  PlayStoreNotFound = 1,
  NoActiveRequest = 2,
  ErrorRequestingFlow = 3,
  ErrorLaunchingFlow = 4,
};

// The code's name, as logs show it.
std::string_view ToString(ReviewErrorCode code);

// What a successful request hands back, to be passed to the launch; it stands for one request.
struct ReviewInfo {
  std::uint64_t requestId = 0;
};

// One review manager of the store.
class IReviewManager {
 public:
  virtual ~IReviewManager() = default;
  // Asks the store for a review flow; done runs on the main thread, with the info when there is no error.
  virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> done) = 0;
  // Launches the flow the info stands for; done runs on the main thread. The store decides whether its
  // dialog shows and never tells whether a review was written.
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;
};

// The store's review service.
class IInAppReview {
 public:
  virtual ~IInAppReview() = default;
  virtual std::shared_ptr<IReviewManager> CreateReviewManager() = 0;
};

// How the simulated service answers.
struct InAppReviewScript {
  ReviewErrorCode request = ReviewErrorCode::NoError;
  double requestLatency = 0.3;
  ReviewErrorCode launch = ReviewErrorCode::NoError;
  double launchLatency = 1.0;
  bool never = false;
};

// The simulation: every call and answer is recorded under the SDK "InAppReview".
class SimInAppReview final : public IInAppReview {
 public:
  static constexpr std::string_view kSdk = "InAppReview";

  std::shared_ptr<IReviewManager> CreateReviewManager() override;

  void SetScript(InAppReviewScript script);
  InAppReviewScript script() const;
  // Reads the "review" section; raises platform::ScriptError.
  void Configure(const nlohmann::json& section);
  void Reset();

 private:
  mutable std::mutex mutex_;
  InAppReviewScript script_;
  std::uint64_t nextRequest_ = 0;
  friend class SimReviewManager;
};

class InAppReview {
 public:
  static constexpr std::string_view kSection = "review";
  static IInAppReview& Current();
  static SimInAppReview& Simulated();
  // Puts a fake in the simulation's place until the subscription ends or the next statics reset.
  // The fake must outlive the subscription.
  [[nodiscard]] static engine::Subscription Use(IInAppReview& fake);
};

}  // namespace platform
