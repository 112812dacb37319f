#pragma once
// Loads the scene that follows a launch screen, replacing every loaded scene.

#include <string>
#include <string_view>

#include "engine/core/task.h"

namespace AppBootstrap::Splash {

// The launch screens' way to their next scene.
class ISplashSceneTransitionService {
 public:
  virtual ~ISplashSceneTransitionService() = default;
  // True once the scene has loaded; false (with a warning) when the engine gives no load operation.
  // Cancellation of the token raises engine::OperationCanceledException.
  virtual engine::Task<bool> LoadNextSceneAsync(std::string sceneName, engine::CancellationToken token) = 0;
};

// Loads through the engine's asynchronous scene load in single mode.
class SplashSceneTransitionService : public ISplashSceneTransitionService {
 public:
  engine::Task<bool> LoadNextSceneAsync(std::string sceneName, engine::CancellationToken token) override;
};

}  // namespace AppBootstrap::Splash
