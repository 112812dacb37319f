#pragma once
// Whether the device really reaches the internet, checked periodically while the monitor is enabled.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/text/date_time.h"

namespace tarn {

// Checks the link and the internet in a loop (game-time pauses) and publishes each result.
class NetworkMonitor : public engine::MonoBehaviour {
 public:
  // One check's result.
  struct NetStatus {
    bool hasLink = false;
    bool hasInternet = false;
    std::int64_t latencyMs = 0;
    std::string error;  // empty on success
    engine::text::DateTime utcTime;

    // The engine's reachability now, not when the check ran.
    engine::NetworkReachability Reachability() const;
    // Online: some live reachability and the check found the internet.
    bool CheckNetwork() const;
  };

  // Handlers of a status event: added and removed from any thread, raised on the main thread.
  class StatusEvent {
   public:
    using Fn = std::function<void(const NetStatus&)>;

    StatusEvent();
    StatusEvent(const StatusEvent&) = delete;
    StatusEvent& operator=(const StatusEvent&) = delete;

    void Add(engine::HandlerKey key, Fn fn);
    engine::HandlerKey Add(Fn fn);
    template <class C>
    void Add(C* target, void (C::*method)(const NetStatus&)) {
      Add(engine::HandlerKey::Of(target, method), [target, method](const NetStatus& s) { (target->*method)(s); });
    }
    // Removes the last registration with this identity; answers whether there was one.
    bool Remove(const engine::HandlerKey& key);
    template <class C>
    bool Remove(C* target, void (C::*method)(const NetStatus&)) {
      return Remove(engine::HandlerKey::Of(target, method));
    }
    // The handler stays until the subscription ends; the event may go first.
    [[nodiscard]] engine::Subscription Subscribe(Fn fn);

    // Calls the handlers registered when the raise began, in order. A handler that throws is logged
    // and the others still run, so one bad subscriber cannot end the monitor's loop.
    void Invoke(const NetStatus& status) const;
    std::size_t Count() const;

   private:
    struct Handler {
      engine::HandlerKey key;
      Fn fn;
    };
    using List = std::vector<Handler>;
    struct State {
      mutable std::mutex mutex;
      std::shared_ptr<const List> list = std::make_shared<List>();
    };
    static bool RemoveFrom(State& state, const engine::HandlerKey& key);
    std::shared_ptr<State> state_;
  };

  // The probe endpoints, tried in this order.
  static constexpr std::array<std::string_view, 4> Urls = {
      "https://connectivitycheck.gstatic.com/generate_204",
      "https://www.google.com/generate_204",
      "https://clients3.google.com/generate_204",
      "https://www.cloudflare.com/cdn-cgi/trace",
  };

  // The last result of any monitor; all false, zero and empty until a check ends. Outlives monitors.
  static NetStatus Current();

  // Settings: the pause between checks in seconds of game time (read when the first pause begins), and
  // each probe's time-out in whole seconds.
  float intervalSeconds = 10.f;
  int timeoutSeconds = 3;

  StatusEvent OnStatusUpdated;  // after every check
  StatusEvent OnStatusChanged;  // after a check whose link or internet flag differs from the last one's

  bool hasLink() const { return hasLink_; }
  bool hasInternet() const { return hasInternet_; }
  std::int64_t latencyMs() const { return latencyMs_; }
  const std::string& lastError() const { return lastError_; }
  bool running() const { return loop_.running(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Loop();
  engine::Routine Check();
  void Apply(const NetStatus& status);

  bool hasLink_ = false;
  bool hasInternet_ = false;
  std::int64_t latencyMs_ = 0;
  std::string lastError_;
  engine::Coroutine loop_;
};

}  // namespace tarn
