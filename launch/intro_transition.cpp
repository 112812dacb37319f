#include "launch/intro_transition.h"

#include "engine/core/scene.h"
#include "launch/splash_logger.h"

namespace AppBootstrap::Splash {

engine::Task<bool> SplashSceneTransitionService::LoadNextSceneAsync(std::string sceneName,
                                                                    engine::CancellationToken token) {
  SplashLogger::Log("Loading next scene sceneName=" + sceneName);
  std::shared_ptr<engine::AsyncOperation> operation =
      engine::SceneManager::HasScene(sceneName) ? engine::SceneManager::LoadSceneAsync(sceneName) : nullptr;
  if (!operation) {
    SplashLogger::Warn("Failed to create load operation for next scene sceneName=" + sceneName);
    co_return false;
  }
  auto done = [operation] { return operation->isDone(); };
  co_await engine::WaitUntilAsync(done, token);
  SplashLogger::Log("Next scene loaded sceneName=" + sceneName);
  co_return true;
}

}  // namespace AppBootstrap::Splash
