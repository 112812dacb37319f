#include "app/runner/session.h"
#include "engine/core/scene.h"

namespace app {

void ComposeApp() {
  // The first scene. The launch sequence fills it; until then it is the empty stage the app starts on.
  engine::SceneManager::RegisterScene(kFirstScene, [] {});
}

}  // namespace app
