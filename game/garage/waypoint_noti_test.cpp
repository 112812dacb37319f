// The waypoint notice's cycle beside its marker, and the drive scene's marker on its target.
#include "game/garage/waypoint_noti.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/waypoint_marker.h"
#include "game/drive/drive_test_support.h"
#include "game/garage/periphery_scene_types.h"
#include "game/state/the_manager.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Builds one marker with its notice under a Hud object, using the 3 and 10 second waits that the
// timing tests count on.
class WaypointNotiTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Engine::Boot();
    RegisterPeripheryComponents();
    GameObject* hud = GameObject::Create("Hud");
    GameObject::Create("Other", hud->transform());
    GameObject* markerObject = GameObject::Create("Marker", hud->transform());
    markerObject->SetActive(false);  // fields first, as a scene build sets them
    marker = markerObject->AddComponent<engine::WaypointMarker>();
    noti = markerObject->AddComponent<WaypointNoti>();
    noti->_waypointIndicator = marker;
    noti->_notiTemplate = kWaypointNoticeTemplate;
    noti->_position = {10.f, 120.f};
    noti->_duration = 3.f;
    noti->_replayDuration = 10.f;
    // Start gives up with a warning if the marker or template is not set, so the object goes
    // active only now.
    markerObject->SetActive(true);
    // Lets Start run, so the notice exists and its first showing has begun before a test body
    // looks at it.
    Step();
  }
  bool MarkerShows() const { return marker->showSprite && marker->showObject && marker->showText; }
  // Not the plain opposite of MarkerShows: a marker with just some of its three flags switched
  // fails both checks.
  bool MarkerHidden() const { return !marker->showSprite && !marker->showObject && !marker->showText; }

  engine::WaypointMarker* marker = nullptr;
  WaypointNoti* noti = nullptr;
};

TEST_F(WaypointNotiTest, TheNoticeIsMadeBesideTheMarkerOnTopOfItsSiblings) {
  GameObject* notice = noti->notice();
  ASSERT_NE(notice, nullptr);
  engine::Transform* hud = marker->transform()->parent();
  EXPECT_EQ(notice->transform()->parent(), hud);
  EXPECT_EQ(hud->GetChild(hud->childCount() - 1), notice->transform()) << "drawn last";
  EXPECT_FLOAT_EQ(notice->transform()->localPosition().x, 10.f);
  EXPECT_FLOAT_EQ(notice->transform()->localPosition().y, 120.f);
  EXPECT_FLOAT_EQ(notice->transform()->localPosition().z, 0.f);
  ASSERT_NE(noti->_tweenAnimationGroup.get(), nullptr);
  // Both animations must sit on one object, because Start looks for the hiding one on the object
  // where it found the group.
  EXPECT_EQ(noti->_hideAnimation->gameObject(), noti->_tweenAnimationGroup->gameObject());
}

// A full round is 3 + 10 = 13 seconds. The marks lie 0.1 s to either side of each change, which
// leaves room for the length of a frame.
TEST_F(WaypointNotiTest, TheNoticeShowsForItsDurationThenTheMarkerUntilTheNextOne) {
  // Shown at 0, 13, 26 s of unpaused time, each time for 3 s.
  const struct {
    double at;
    bool notice;
  } marks[] = {{0.1, true}, {2.9, true}, {3.1, false}, {12.9, false}, {13.1, true},
               {15.9, true}, {16.1, false}, {25.9, false}, {26.1, true}};
  double now = 0.0;
  for (const auto& mark : marks) {
    // RunFor takes a span, not a point in time, so only the gap since the previous mark is run.
    RunFor(mark.at - now);
    now = mark.at;
    SCOPED_TRACE(mark.at);
    EXPECT_EQ(noti->showing(), mark.notice);
    EXPECT_EQ(noti->_hideAnimation->IsShow(), mark.notice);
    EXPECT_EQ(MarkerHidden(), mark.notice);
    EXPECT_EQ(MarkerShows(), !mark.notice);
  }
}

TEST_F(WaypointNotiTest, APausedGameHoldsTheCycle) {
  // Uses 2 of the notice's 3 seconds. The 30 seconds at time scale 0 add nothing, and 1.1 more
  // make 3.1, just past the end.
  RunFor(2.0);
  engine::Time::set_timeScale(0.f);
  RunFor(30.0);
  EXPECT_TRUE(noti->showing());
  engine::Time::set_timeScale(1.f);
  RunFor(1.1);
  EXPECT_FALSE(noti->showing());
  EXPECT_TRUE(MarkerShows());
}

TEST_F(WaypointNotiTest, DisablingDuringANoticeLeavesTheMarkerOffAndEnablingDoesNotRestart) {
  RunFor(1.0);
  // Disabling stops the coroutine one second into the notice, so nothing is left to bring the
  // marker back.
  noti->set_enabled(false);
  RunFor(30.0);
  EXPECT_TRUE(MarkerHidden());
  // Start runs once in a component's life, so enabling it again doesn't lead to PlayNoti.
  noti->set_enabled(true);
  RunFor(30.0);
  EXPECT_TRUE(MarkerHidden()) << "the cycle does not start again by itself";
  // An explicit call begins a whole new notice of 3 seconds rather than the 2 that were left,
  // hence the wait of 3.1.
  noti->PlayNoti();
  RunFor(3.1);
  EXPECT_TRUE(MarkerShows());
}

// The drive scene's notice on the speed camera's marker, seen through the drive camera.
class DriveWaypointTest : public testing::DriveTest {};

TEST_F(DriveWaypointTest, TheSpeedCamerasMarkerFollowsItThroughTheDriveCamera) {
  LoadDrive();
  GameObject* markerObject = At("Waypoints/SpeedCamera");
  ASSERT_NE(markerObject, nullptr);
  auto* marker = markerObject->GetComponent<engine::WaypointMarker>();
  auto* notice = markerObject->GetComponent<WaypointNoti>();
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(TheManager::mainGamePlayCam.get(), nullptr);
  // Checks the camera the marker ends up with, which Start takes from TheManager when the scene
  // gave it none.
  EXPECT_EQ(marker->camera.get(), TheManager::mainGamePlayCam.get());
  Step();
  EXPECT_TRUE(notice->showing());
  EXPECT_FALSE(At("Waypoints/SpeedCamera/Arrow")->activeSelf()) << "the notice stands in for the marker";
  // Long enough for the first notice to end and short enough that the next has not begun, so the
  // marker's own parts should be visible.
  RunFor(3.2);
  EXPECT_FALSE(notice->showing());
  // The camera at the start looks down the road toward the speed camera 250 m ahead.
  EXPECT_TRUE(marker->onScreen());
  // The bound sits well below the 250 m, so a small shift of the car or the speed camera doesn't
  // break the test.
  EXPECT_GT(marker->screenPoint().z, 100.f);
  EXPECT_TRUE(At("Waypoints/SpeedCamera/Arrow")->activeSelf());
  EXPECT_TRUE(At("Waypoints/SpeedCamera/Icon")->GetComponent<engine::Image>()->enabled());
}

}  // namespace
}  // namespace game
