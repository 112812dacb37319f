/*
 * Drives VideoCameraManager over simulated frames on a small built scene and checks what its shots
 * do to a cinematic camera, a virtual camera and a tracked dolly. SetUp builds that rig and the
 * groups of paths; a test then calls Play, lets time pass with RunFor or RunShot, and reads the
 * dolly's path position and the enabled flags of both cameras. Play hands back a coroutine, and
 * its running state tells whether the shot is still going, has ended, or was stopped or replaced.
 */
#include "game/drive/video_camera_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using EVideoOption = VideoCameraManager::EVideoOption;

// A rig with a VIEW group of three paths: a 5-waypoint normal shot, the same shot timed per
// waypoint, and a custom shot of two stretches; the MUSIC group has one shot without a profile.
class VideoCameraManagerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    GameObject* root = GameObject::Create("VideoCameraManager");
    // The root is inactive while it is being filled, so the manager wakes only at SetActive(true)
    // below, when its cameras, curve and groups are already assigned.
    root->SetActive(false);
    manager = root->AddComponent<VideoCameraManager>();
    GameObject* rig = GameObject::Create("VirtualCamera", root->transform());
    virtualCamera = rig->AddComponent<engine::VirtualCamera>();
    // The dolly sits on the virtual camera's own object and is not handed to the manager, which
    // has to find it there by itself.
    dolly = rig->AddComponent<engine::TrackedDolly>();
    camera = GameObject::Create("CinematicCamera", rig->transform())->AddComponent<engine::Camera>();
    target = GameObject::Create("Car")->transform();
    target->set_position({0.f, 0.f, 0.f});

    manager->_virtualCamera = virtualCamera;
    manager->_camera = camera;
    // A straight curve makes the path position grow evenly with time, which the half-way checks
    // rely on.
    manager->_curve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    VideoGroup view;
    view.VideoOption = EVideoOption::VIEW;
    view.DollySmoothPaths = {NormalPath("Normal", VideoProfileBase::EViewType::DURATION),
                             NormalPath("PerWaypoint", VideoProfileBase::EViewType::DURATION_FOR_PATH_LENGTH),
                             CustomPath("Custom")};
    VideoGroup music;
    music.VideoOption = EVideoOption::MUSIC;
    music.DollySmoothPaths = {Path("Bare")};
    // START gets no group, so the tests can use it as the option that is not there.
    manager->_videoGroups = {view, music};
    root->SetActive(true);
  }

  // The waypoints lie one unit apart along x, relative to an object at z = 10. Path position p is
  // therefore close to the world point (p, 1, 10), and positions run from 0 to 4.
  engine::SmoothPath* Path(const std::string& name) {
    auto* path = GameObject::Create(name)->AddComponent<engine::SmoothPath>();
    path->transform()->set_position({0.f, 0.f, 10.f});
    for (int i = 0; i < 5; ++i) path->m_Waypoints.push_back({{static_cast<float>(i), 1.f, 0.f}, 0.f});
    return path;
  }
  engine::SmoothPath* NormalPath(const std::string& name, VideoProfileBase::EViewType viewType) {
    engine::SmoothPath* path = Path(name);
    auto* profile = path->gameObject()->AddComponent<NormalVideoProfile>();
    profile->ViewType = viewType;
    // With DURATION the 2 s cover the whole path; with DURATION_FOR_PATH_LENGTH they count once
    // per waypoint, so five waypoints take 10 s.
    profile->DurationValue = 2.f;
    profile->LookAt = target;
    profile->CameraUpModel = engine::TrackedDolly::CameraUpMode::PathNoRoll;
    return path;
  }
  engine::SmoothPath* CustomPath(const std::string& name) {
    engine::SmoothPath* path = Path(name);
    auto* profile = path->gameObject()->AddComponent<CustomVideoProfile>();
    // An entry holds a curve, its seconds and the path positions where it begins and ends. The
    // second begins where the first ends, so the dolly does not jump between them.
    profile->CustomVideos = {{engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f), 1.f, 0.f, 2.f},
                             {engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f), 1.f, 2.f, 4.f}};
    return path;
  }

  // Runs frames until the shot's routine has ended; answers the seconds it took on the clock asked for.
  double RunShot(engine::Coroutine shot, bool realTime = false, double limit = 30.0) {
    const double start = realTime ? engine::Time::realtimeSinceStartupAsDouble() : engine::Time::timeAsDouble();
    // The limit turns a shot that does not end into a failed expectation instead of an endless
    // loop.
    EXPECT_TRUE(engine::Engine::RunUntil([&] { return !shot.running(); }, limit));
    return (realTime ? engine::Time::realtimeSinceStartupAsDouble() : engine::Time::timeAsDouble()) - start;
  }

  VideoCameraManager* manager = nullptr;
  engine::VirtualCamera* virtualCamera = nullptr;
  engine::TrackedDolly* dolly = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(VideoCameraManagerTest, AtCreationBothCamerasAreOffAndTheDollyIsTaken) {
  EXPECT_FALSE(camera->enabled());
  EXPECT_FALSE(virtualCamera->enabled());
  EXPECT_EQ(manager->_dollyTracked.get(), dolly);
  // VIEW holds three paths, so index 2 is the last valid one and 3 is just past the end.
  EXPECT_TRUE(manager->HasVideo(EVideoOption::VIEW, 2));
  EXPECT_FALSE(manager->HasVideo(EVideoOption::VIEW, 3));
  EXPECT_FALSE(manager->HasVideo(EVideoOption::START, 0));
  EXPECT_EQ(manager->GetVideoGroup(EVideoOption::START), nullptr);
  ASSERT_NE(manager->GetVideoGroup(EVideoOption::MUSIC), nullptr);
}

// Here length is the share of the path after which the shot ends, seconds the time it should take,
// and lastPosition where the dolly should then stand.
struct ShotCase {
  std::string name;
  int index;
  float length;
  double seconds;
  float lastPosition;
};

class VideoShotTimingTest : public VideoCameraManagerTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(VideoShotTimingTest, AShotTakesItsProfilesTimeAlongTheCurve) {
  const ShotCase& c = GetParam();
  // The first flag asks for the cinematic camera to go off at the end; the second chooses real
  // time over game time.
  engine::Coroutine shot = manager->Play(EVideoOption::VIEW, c.index, c.length, true, false);
  ASSERT_TRUE(shot.running());
  EXPECT_TRUE(camera->enabled());
  EXPECT_TRUE(virtualCamera->enabled());
  EXPECT_EQ(dolly->m_Path.get(),
            manager->GetVideoGroup(EVideoOption::VIEW)->DollySmoothPaths[static_cast<std::size_t>(c.index)].get());

  RunFor(c.seconds / 2.0);
  // A shortened shot keeps its speed, so the divisor is the full duration and not c.seconds:
  // "Half" is checked at 0.5 s, where 4 * 0.5 / 2 = 1. "PerWaypoint" gives 4 * 5 / 10 = 2, and the
  // custom shot stands at the seam of its stretches, also 2.
  EXPECT_NEAR(dolly->m_PathPosition,
              c.index == 2 ? 2.f : 4.f * static_cast<float>(c.seconds / 2.0 / (c.index == 1 ? 10.0 : 2.0)), 0.1f)
      << "half-way";
  // RunShot measures only what is left of the shot, so the half already run is added.
  const double took = c.seconds / 2.0 + RunShot(shot);
  // A shot ends on the step after its end, with the frame that step falls in.
  EXPECT_NEAR(took, c.seconds, 0.07);
  EXPECT_NEAR(dolly->m_PathPosition, c.lastPosition, 0.05f);
  EXPECT_FALSE(virtualCamera->enabled());
  EXPECT_FALSE(camera->enabled()) << "switched off as asked";
}

// A 2 s shot on a 5-waypoint path runs 0 to 4; per waypoint it takes 5 times as long; half its length
// ends it half-way; the custom shot runs two 1 s stretches, 0 to 2 and 2 to 4.
INSTANTIATE_TEST_SUITE_P(Shots, VideoShotTimingTest,
                         ::testing::Values(ShotCase{"Whole", 0, 1.f, 2.0, 4.f},
                                           ShotCase{"PerWaypoint", 1, 1.f, 10.0, 4.f},
                                           ShotCase{"Half", 0, 0.5f, 1.0, 2.f}, ShotCase{"Custom", 2, 1.f, 2.0, 4.f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(VideoCameraManagerTest, ACustomShotMovesOnOnceItReachesItsLength) {
  engine::Coroutine shot = manager->Play(EVideoOption::VIEW, 2, 0.25f, false, false);
  // A length of 0.25 ends the shot at position 0.25 * 4 = 1. The first stretch goes from 0 to 2 in
  // one second and gets there after 0.5 s; the tolerance leaves room for the frames on which the
  // stretches end.
  EXPECT_NEAR(RunShot(shot), 0.54, 0.05) << "the first stretch reaches 1 of 4 half-way, the second starts past it";
  EXPECT_TRUE(camera->enabled()) << "kept on for the next shot";
  EXPECT_FALSE(virtualCamera->enabled());
}

TEST_F(VideoCameraManagerTest, ARealTimeShotRunsWhileTheGameIsStopped) {
  engine::Time::set_timeScale(0.f);
  engine::Coroutine stopped = manager->Play(EVideoOption::VIEW, 0, 1.f, true, false);
  // Three seconds are more than the shot's two, so it would be over by now if it did not follow
  // the stopped game clock.
  RunFor(3.0);
  EXPECT_TRUE(stopped.running()) << "a game-time shot waits for the game";
  EXPECT_NEAR(dolly->m_PathPosition, 0.f, 1e-4f);

  engine::Coroutine shot = manager->Play(EVideoOption::VIEW, 0, 1.f, true, true);
  EXPECT_FALSE(stopped.running()) << "a new shot replaces the running one";
  // The duration has to be taken on the real clock, because the game clock stands still at a time
  // scale of 0.
  EXPECT_NEAR(RunShot(shot, true), 2.0, 0.07);
  EXPECT_NEAR(dolly->m_PathPosition, 4.f, 0.05f);
}

TEST_F(VideoCameraManagerTest, StoppingAShotLeavesBothCamerasOff) {
  // The shot is asked to leave the cinematic camera on, which shows that StopVideo switches it off
  // regardless of that flag.
  engine::Coroutine shot = manager->Play(EVideoOption::VIEW, 0, 1.f, false, false);
  RunFor(0.5);
  manager->StopVideo();
  EXPECT_FALSE(shot.running());
  EXPECT_FALSE(camera->enabled());
  EXPECT_FALSE(virtualCamera->enabled());

  manager->ToggleCamera(true);
  EXPECT_TRUE(camera->enabled());
  EXPECT_FALSE(virtualCamera->enabled()) << "the switch is the cinematic camera's only";
}

TEST_F(VideoCameraManagerTest, TheVirtualCameraFollowsTheDollyAndLooksAtTheTarget) {
  manager->Play(EVideoOption::VIEW, 0, 1.f, true, false);
  // Play applies the profile's settings at once; no frame has run before these two checks.
  EXPECT_EQ(dolly->m_CameraUp, engine::TrackedDolly::CameraUpMode::PathNoRoll);
  EXPECT_EQ(virtualCamera->LookAt.get(), target);
  RunFor(1.0);
  const engine::Vector3 at = virtualCamera->transform()->position();
  EXPECT_NEAR(at.x, dolly->m_PathPosition, 0.05f);
  EXPECT_NEAR(at.y, 1.f, 1e-3f);
  EXPECT_NEAR(at.z, 10.f, 1e-3f);
  const engine::Vector3 toTarget = (target->position() - at).normalized();
  // For unit vectors a dot product above 0.999 means an angle of less than about 2.6 degrees.
  EXPECT_GT(engine::Vector3::Dot(virtualCamera->transform()->forward(), toTarget), 0.999f);
}

TEST_F(VideoCameraManagerTest, TheEndOfAPathMovesToAWorldPositionKeepingItsRoll) {
  engine::SmoothPath* path = manager->GetVideoGroup(EVideoOption::VIEW)->DollySmoothPaths[0].get();
  // A roll other than zero is needed to tell a kept roll from one that was reset.
  path->m_Waypoints.back().roll = 15.f;
  manager->SetEndPathPosition(EVideoOption::VIEW, 0, {3.f, 2.f, 12.f});
  // Waypoints are stored relative to the path's object at z = 10, so world z 12 becomes 2 here,
  // while EvaluatePosition below answers in world space.
  EXPECT_EQ(path->m_Waypoints.back().position, engine::Vector3(3.f, 2.f, 2.f));
  EXPECT_FLOAT_EQ(path->m_Waypoints.back().roll, 15.f);
  EXPECT_EQ(path->EvaluatePosition(4.f), engine::Vector3(3.f, 2.f, 12.f));
}

TEST_F(VideoCameraManagerTest, AShotThatIsNotThereStartsNothing) {
  EXPECT_FALSE(manager->Play(EVideoOption::START, 0));
  EXPECT_FALSE(manager->Play(EVideoOption::MUSIC, 0)) << "a path without a profile";
  EXPECT_FALSE(camera->enabled());
  // Each of the two refused calls logs one error.
  EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 2u);
}

TEST_F(VideoCameraManagerTest, AProfileSetToTheCarLooksAtThePlayersCar) {
  GameObject* car = GameObject::Create("PlayerCar");
  car->SetActive(false);
  TheManager::vehicle_controller = car->AddComponent<VehicleController>();
  engine::SmoothPath* path = manager->GetVideoGroup(EVideoOption::VIEW)->DollySmoothPaths[0].get();
  path->gameObject()->AddComponent<SetTargetProfile>();
  // The look-at target is read after a frame has run. The fixture had pointed it at another
  // object, so finding the player's car proves it was replaced.
  Step();
  EXPECT_EQ(path->GetComponent<NormalVideoProfile>()->LookAt.get(), car->transform());
}

}  // namespace
}  // namespace game
