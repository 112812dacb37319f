// The course holders: the checkpoint keeper's clean-up and the checkpoint that turns with the camera.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/drive/scene_markers.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Needs only the bare engine, not the drive scene; the tests build the few objects they use.
class CheckpointHoldersTest : public testsupport::EngineTest {};

// "Collider" is created before "Sign" and is therefore child 0, the one that has to go. A second
// checkpoint shows that the clean-up does not stop at the first.
TEST_F(CheckpointHoldersTest, DestroyingTheCheckpointsTakesEachOnesFirstChildAtOnce) {
  auto* keeper = GameObject::Create("Course")->AddComponent<CheckPointKeeper>();
  for (const char* name : {"First", "Second"}) {
    GameObject* checkpoint = GameObject::Create(name, keeper->transform());
    GameObject::Create("Collider", checkpoint->transform());
    GameObject::Create("Sign", checkpoint->transform());
    keeper->checkpoints.emplace_back(checkpoint);
  }
  keeper->DestroyCheckPoint();
  for (const auto& checkpoint : keeper->checkpoints) {
    // No frame has run since the call, so a deferred destroy would still count 2 children here.
    ASSERT_EQ(checkpoint->transform()->childCount(), 1) << "gone before the frame ends";
    EXPECT_EQ(checkpoint->transform()->GetChild(0)->gameObject()->name(), "Sign");
  }
}

// The camera is pitched and rolled as well, at 25 and 10 degrees, and the checkpoint starts with a
// roll of 40. Only the heading of 120 may survive, and a second turn to 300 shows that it is
// followed, not read once.
TEST_F(CheckpointHoldersTest, TheCheckpointTakesTheDrivingCamerasHeadingOnlyFrameByFrame) {
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform()->set_eulerAngles({25.f, 120.f, 10.f});
  TheManager::mainGamePlayCam = cameraObject->AddComponent<engine::Camera>();
  GameObject* checkpoint = GameObject::Create("Checkpoint");
  checkpoint->transform()->set_eulerAngles({0.f, 0.f, 40.f});
  auto* rotator = checkpoint->AddComponent<CheckpointRotator>();
  Step();
  EXPECT_EQ(rotator->ct.get(), cameraObject->transform());
  EXPECT_EQ(checkpoint->transform()->rotation(), engine::Quaternion::Euler(0.f, 120.f, 0.f));
  cameraObject->transform()->set_eulerAngles({-10.f, 300.f, 0.f});
  Step();
  EXPECT_EQ(checkpoint->transform()->rotation(), engine::Quaternion::Euler(0.f, 300.f, 0.f));
}

}  // namespace
}  // namespace game
