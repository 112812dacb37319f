// Laying out the challenge courses: the time trial's checkpoint chain along a path of knots, and the
// jump challenge's line of jumps, losing zone, win checkpoint and height profile. The templates are
// copied while authoring (the editor before play) and not at all in the running app.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/spline_container.h"
#include "engine/physics/collider.h"
#include "game/events/check_point_trigger.h"
#include "game/events/jump_challenger_event.h"
#include "game/events/time_trial_event.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Compares each axis on its own to within a millimetre, since positions that went through a
// rotated transform carry rounding errors.
void ExpectNear(Vector3 got, Vector3 expected) {
  EXPECT_NEAR(got.x, expected.x, 1e-3f);
  EXPECT_NEAR(got.y, expected.y, 1e-3f);
  EXPECT_NEAR(got.z, expected.z, 1e-3f);
}

class CourseAuthoringTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { Authoring(); }
  // The editor before play.
  static void Authoring() {
    engine::Application::set_platform(engine::RuntimePlatform::WindowsEditor);
    RegisterTemplates();
  }
  // The app on the phone, running.
  static void RunningApp() {
    // The reset comes before the boot and the registration, so both act on fresh state. The same
    // templates are registered as while authoring, so a course left without copies cannot be put
    // down to a missing template.
    engine::Statics::ResetAll();
    engine::Application::set_platform(engine::RuntimePlatform::Android);
    engine::Engine::Boot();
    RegisterTemplates();
  }
  static void RegisterTemplates() {
    // The trigger sits on a child object and is reached through jump->Trigger, so a builder has to
    // collect it from there and not from the root of the copy.
    engine::Prefab::Register("Course/Jump", [](GameObject* root) {
      auto* jump = root->AddComponent<JumpChallengerObject>();
      jump->Trigger = GameObject::Create("Trigger", root->transform())->AddComponent<CheckPointTrigger>();
    });
    // Here the trigger is on the root itself. Of the two chain templates only "Course/End" has
    // "End" in its name, which is how the chain test tells the last checkpoint from the others.
    for (const char* name : {"Course/Win", "Course/Session", "Course/End"})
      engine::Prefab::Register(name, [](GameObject* root) {
        root->AddComponent<CheckPointTrigger>();
        GameObject::Create("Marker", root->transform());
      });
  }
};

// ---- Jump line ----

class JumpLineTest : public CourseAuthoringTest {
 protected:
  // The base fixture has to run first: it sets the editor platform and registers the templates
  // that Build names.
  void SetUp() override {
    CourseAuthoringTest::SetUp();
    Build();
  }
  // Five jumps 20 m apart along a line that starts at (10, 2, -30) and runs along the world's -Z.
  void Build() {
    GameObject* root = GameObject::Create("JumpChallenger");
    course = root->AddComponent<JumpChallengerEventBuilder>();
    GameObject* parent = GameObject::Create("JumpParent", root->transform());
    // An offset parent makes local and world heights differ: a point at world height 2 has local
    // height 3 here. Code that mixes up the two spaces fails the checks.
    parent->transform()->set_position({0.f, -1.f, 0.f});
    GameObject::Create("Old jump", parent->transform());
    GameObject* line = GameObject::Create("JumpPoint", root->transform());
    line->transform()->set_position({10.f, 2.f, -30.f});
    // A yaw of 90 degrees turns the line's local +X to the world's -Z, so distances along the line
    // are local x values.
    line->transform()->set_eulerAngles({0.f, 90.f, 0.f});
    auto* zone = GameObject::Create("EndZone", line->transform())->AddComponent<engine::BoxCollider>();
    // Only the x values are expected to change when the line is generated. The other axes get
    // distinct values, so overwriting them would show.
    zone->size = {1.f, 2.f, 30.f};
    zone->center = {0.f, -1.f, 4.f};
    course->JumpParent = parent->transform();
    course->JumpPoint = line->transform();
    course->EndCollider = zone;
    course->JumpChallengerObjectTemplate = "Course/Jump";
    course->CheckPointEnd = "Course/Win";
    course->JumpCount = 5;
    course->JumpSpacing = 20.f;
    course->RbgColor = engine::Gradient::Spread({engine::Color::red(), engine::Color::blue()});
  }
  // Where a point lies along the line, in metres.
  Vector3 OnLine(const engine::Transform* t) const { return course->JumpPoint->InverseTransformPoint(t->position()); }

  // Points at the component of the latest Build; a test that calls Build again works on the new
  // course from then on.
  JumpChallengerEventBuilder* course = nullptr;
};

// Checks the whole result of one generation: order, parents, ids, triggers, colours, zone and win
// checkpoint, then a second generation over the first.
TEST_F(JumpLineTest, JumpsStandAtTheirSpacingWithTheZoneUnderTheLineAndTheWinLevelWithTheLast) {
  course->GeneratorJumpPoint();

  ASSERT_EQ(course->AllJumpObject.size(), 5u);
  ASSERT_EQ(course->AllTrigger.size(), 5u);
  EXPECT_EQ(course->GetFinishCheckPoint(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    JumpChallengerObject* jump = course->AllJumpObject[static_cast<std::size_t>(i)].get();
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->transform()->parent(), course->JumpParent.get());
    // The first jump stands one spacing down the line, not at its start: i = 0 gives 20 m and i =
    // 4 gives 100 m.
    ExpectNear(OnLine(jump->transform()), {20.f * static_cast<float>(i + 1), 0.f, 0.f});
    // Ids count from 1 while the list counts from 0.
    EXPECT_EQ(jump->Id, i + 1);
    // AllTrigger runs parallel to AllJumpObject: the same index means the same jump.
    EXPECT_EQ(course->AllTrigger[static_cast<std::size_t>(i)].get(), jump->Trigger.get());
  }
  // The line runs along the world's -Z: the third jump is 60 m down it.
  ExpectNear(course->AllJumpObject[2]->transform()->position(), {10.f, 2.f, -90.f});
  // Colours come from the gradient at i / 5: red for the first, 40% of the way to blue for the third.
  EXPECT_EQ(course->AllJumpObject[0]->Color, engine::Color::red());
  // The third jump has i = 2, so it samples the gradient at 2 / 5 = 0.4, leaving 0.6 of red and
  // 0.4 of blue.
  const engine::Color third = course->AllJumpObject[2]->Color;
  EXPECT_NEAR(third.r, 0.6f, 1e-5f);
  EXPECT_NEAR(third.b, 0.4f, 1e-5f);

  // Five jumps at 20 m make a zone 100 m long. With its centre at 50 it covers 0 to 100, from the
  // line's start to the last jump.
  ExpectNear(course->EndCollider->size, {100.f, 2.f, 30.f});
  ExpectNear(course->EndCollider->center, {50.f, -1.f, 4.f});
  ASSERT_NE(course->WinCheckPoint.get(), nullptr);
  EXPECT_EQ(course->WinCheckPoint->transform()->parent(), course->JumpParent.get());
  ExpectNear(OnLine(course->WinCheckPoint->transform()), {100.f, 0.f, 0.f});
  EXPECT_NEAR(OnLine(course->AllJumpObject[4]->transform()).x, OnLine(course->WinCheckPoint->transform()).x, 1e-3f);

  // The old content went, and generating again replaces the line rather than adding to it.
  EXPECT_EQ(engine::GameObject::FindByPath("JumpChallenger/JumpParent/Old jump"), nullptr);
  // The second run meets its own output instead of the hand-made old content. Five jumps and one
  // win checkpoint make the six children, and the count is read straight after the call, so the
  // old ones must have left the parent by then.
  course->GeneratorJumpPoint();
  EXPECT_EQ(course->JumpParent->childCount(), 6);
  EXPECT_EQ(course->AllJumpObject.size(), 5u);
}

TEST_F(JumpLineTest, TheHeightProfileScalesTheWinCheckpointsHeightByTheCurveAtIOverN) {
  course->GeneratorJumpPoint();
  course->CurveObstacle = engine::AnimationCurve::Linear(0.f, 0.5f, 1.f, 1.5f);
  // Baking may change only the height, so the positions are kept to compare x and z afterwards.
  std::vector<Vector3> before;
  for (const auto& jump : course->AllJumpObject) before.push_back(jump->transform()->localPosition());
  // The win checkpoint stands at the line's height, 2, under a parent at -1.
  ASSERT_NEAR(course->WinCheckPoint->transform()->localPosition().y, 3.f, 1e-4f);

  course->BakeCurveObstacle();

  const float heights[] = {1.5f, 2.1f, 2.7f, 3.3f, 3.9f};  // 3 × (0.5 + i / 5)
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Vector3 local = course->AllJumpObject[i]->transform()->localPosition();
    EXPECT_NEAR(local.y, heights[i], 1e-4f);
    EXPECT_NEAR(local.x, before[i].x, 1e-4f);
    EXPECT_NEAR(local.z, before[i].z, 1e-4f);
  }
}

TEST_F(JumpLineTest, InTheRunningAppTheLineIsClearedButGetsNoJumpsAndBakingDoesNothing) {
  // SetUp has already built a course under the editor platform. The switch resets the engine's
  // statics, so the course is built anew before anything is generated.
  RunningApp();
  Build();
  course->GeneratorJumpPoint();
  EXPECT_TRUE(course->AllJumpObject.empty());
  EXPECT_TRUE(course->AllTrigger.empty());
  EXPECT_EQ(course->JumpParent->childCount(), 0) << "the old content is destroyed all the same";
  EXPECT_EQ(course->WinCheckPoint.get(), nullptr);
  // Sizing the zone needs no template copies, so it happens in the running app too and still
  // follows JumpCount and JumpSpacing.
  ExpectNear(course->EndCollider->size, {100.f, 2.f, 30.f});
  course->CurveObstacle = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 2.f);
  // There are no jumps and no win checkpoint to take a height from, so the call has to cope with
  // both being absent.
  course->BakeCurveObstacle();
  EXPECT_EQ(course->GetFinishCheckPoint(), 0);
}

// ---- Checkpoint chain ----

struct ChainCase {
  // Also becomes the suffix of the generated test name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  int knots;
  int count;
  // Its size is the expected number of checkpoints; an empty list means that none are made.
  std::vector<int> atKnots;  // where the checkpoints stand, in order
};

class CheckpointChainTest : public CourseAuthoringTest, public ::testing::WithParamInterface<ChainCase> {
 protected:
  // A path of knots 10 m apart along Z, its container at (5, 0, 5), with an earlier chain in place.
  TimeTrialEventBuilder* Build(int knots) {
    // The builder's object stays at the origin, and the path is its child, as are the points it
    // generates.
    GameObject* root = GameObject::Create("TimeTrial");
    auto* course = root->AddComponent<TimeTrialEventBuilder>();
    GameObject* pathObject = GameObject::Create("Path", root->transform());
    // Knots are stored relative to the container, so knot k lies at world (5, 0, 5 + 10k). A
    // builder that took them for world positions would miss by this offset.
    pathObject->transform()->set_position({5.f, 0.f, 5.f});
    auto* path = pathObject->AddComponent<engine::SplineContainer>();
    for (int k = 0; k < knots; ++k) path->knots.push_back({0.f, 0.f, 10.f * static_cast<float>(k)});
    GameObject* old = GameObject::Create("Old point", root->transform());
    // Both lists start out filled, so the test also shows that generating replaces their entries
    // instead of appending to them.
    course->Checkpoints.emplace_back(old);
    course->CheckPointColliders.emplace_back(GameObject::Create("Old checkpoint", old->transform()));
    course->CheckPointSessionTemplate = "Course/Session";
    course->CheckPointEndTemplate = "Course/End";
    course->CheckPointCount = GetParam().count;
    return course;
  }
};

// The number of points follows the knots, while the number of checkpoints follows the case's
// count. The checkpoints hang under the points they stand at.
TEST_P(CheckpointChainTest, OnePointPerKnotAndTheCheckpointsSpreadOverThemEndingAtTheLast) {
  const ChainCase& c = GetParam();
  TimeTrialEventBuilder* course = Build(c.knots);
  course->GeneratorCheckPoint();

  EXPECT_EQ(engine::GameObject::FindByPath("TimeTrial/Old point"), nullptr);
  ASSERT_EQ(course->Checkpoints.size(), static_cast<std::size_t>(c.knots));
  for (int k = 0; k < c.knots; ++k) {
    GameObject* point = course->Checkpoints[static_cast<std::size_t>(k)].get();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->name(), "Checkpoint " + std::to_string(k));
    EXPECT_EQ(point->transform()->parent(), course->transform());
    ExpectNear(point->transform()->position(), {5.f, 0.f, 5.f + 10.f * static_cast<float>(k)});
  }
  // The course starts at the point of knot 0; no case expects a checkpoint there.
  EXPECT_EQ(course->GetStartTransform(), course->Checkpoints[0]->transform());

  // Fatal on a mismatch, because the loop below indexes CheckPointColliders by the expected size.
  ASSERT_EQ(course->GetFinishCheckPoint(), static_cast<int>(c.atKnots.size()));
  for (std::size_t i = 0; i < c.atKnots.size(); ++i) {
    SCOPED_TRACE(i);
    GameObject* checkpoint = course->CheckPointColliders[i].get();
    ASSERT_NE(checkpoint, nullptr);
    // The parent tells which knot a checkpoint belongs to, so its position needs no separate
    // check.
    EXPECT_EQ(checkpoint->transform()->parent(),
              course->Checkpoints[static_cast<std::size_t>(c.atKnots[i])]->transform());
    EXPECT_NE(checkpoint->GetComponent<CheckPointTrigger>(), nullptr);
  }
  // The path with a single knot yields no checkpoints, and back() on an empty vector is undefined.
  if (!c.atKnots.empty()) {
    const bool lastIsEnd = course->CheckPointColliders.back()->name().find("End") != std::string::npos;
    EXPECT_TRUE(lastIsEnd) << "the chain ends with the end template";
  }
}

// With nine knots the first checkpoint stands at knot 1 and the last at knot 8, whatever the
// count. Those between advance by equal whole steps: four checkpoints go 1, 3, 5 by twos and then
// to 8, and five go 1, 2, 3, 4 by ones and then to 8. A lone knot leaves no room for any, though
// four are asked for.
INSTANTIATE_TEST_SUITE_P(Chains, CheckpointChainTest,
                         ::testing::Values(ChainCase{"Two", 9, 2, {1, 8}}, ChainCase{"Four", 9, 4, {1, 3, 5, 8}},
                                           ChainCase{"Five", 9, 5, {1, 2, 3, 4, 8}},
                                           ChainCase{"OnlyAStart", 1, 4, {}}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// Points are plain objects and need no template, so they appear on the phone as well; only the
// template copies are left out.
TEST_F(CourseAuthoringTest, InTheRunningAppThePointsAreLaidButGetNoCheckpoints) {
  RunningApp();
  GameObject* root = GameObject::Create("TimeTrial");
  auto* course = root->AddComponent<TimeTrialEventBuilder>();
  auto* path = GameObject::Create("Path", root->transform())->AddComponent<engine::SplineContainer>();
  path->knots = {{0.f, 0.f, 0.f}, {0.f, 0.f, 50.f}, {0.f, 0.f, 100.f}};
  course->CheckPointSessionTemplate = "Course/Session";
  course->CheckPointEndTemplate = "Course/End";
  course->GeneratorCheckPoint();
  EXPECT_EQ(course->Checkpoints.size(), 3u);
  EXPECT_EQ(course->GetFinishCheckPoint(), 0);
  // The last point is where the end checkpoint would hang, so it is the one checked for children.
  EXPECT_EQ(course->Checkpoints[2]->transform()->childCount(), 0);
}

}  // namespace
}  // namespace game
