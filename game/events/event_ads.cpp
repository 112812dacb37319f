#include "game/events/event_ads.h"

#include <memory>
#include <utility>

#include "framework/ads/api/net_caller_api.h"

namespace game {

void ShowInterstitialThen(std::string_view placement, std::function<void()> action) {
  auto pending = std::make_shared<std::function<void()>>(std::move(action));
  auto once = [pending] {
    std::function<void()> run = std::exchange(*pending, nullptr);
    if (run) run();
  };
  // A bound facade that refuses has run the action already; an unbound one runs nothing.
  if (!tarn::NetCallerAPI::FA_Show(placement, once)) once();
}

}  // namespace game
