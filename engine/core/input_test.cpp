/*
 * Feeds keys through the simulated input, steps the engine and reads the named axes, once per
 * table row with the keys held and again after their release.
 */
#include "engine/core/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

struct AxisCase {
  const char* name;
  std::vector<KeyCode> held;
  float horizontal;
  float vertical;
  float jump;
};

class InputAxisTest : public testsupport::EngineTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(InputAxisTest, HeldKeysSetTheNamedAxes) {
  for (KeyCode key : GetParam().held) Input::SimulateKey(key, true);
  Step();
  // Exact comparison is sound, since an axis is a difference of whole ones and zeros.
  EXPECT_EQ(Input::GetAxis("Horizontal"), GetParam().horizontal);
  EXPECT_EQ(Input::GetAxis("Vertical"), GetParam().vertical);
  EXPECT_EQ(Input::GetAxis("Jump"), GetParam().jump);
  EXPECT_EQ(Input::GetAxis("Fire1"), 0.f) << "an axis the keyboard does not have";
  // The release must be queued as well, because held keys persist across frames until an up event
  // arrives.
  for (KeyCode key : GetParam().held) Input::SimulateKey(key, false);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "released keys leave the axes";
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

// OppositeKeysCancel pairs an arrow with a letter on each axis: D against left arrow gives 1 - 1 =
// 0. The closing lambda turns each row's name into the test's suffix, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputAxisTest,
    ::testing::Values(AxisCase{"Nothing", {}, 0.f, 0.f, 0.f},
                      AxisCase{"Arrows", {KeyCode::RightArrow, KeyCode::UpArrow}, 1.f, 1.f, 0.f},
                      AxisCase{"Letters", {KeyCode::A, KeyCode::S}, -1.f, -1.f, 0.f},
                      AxisCase{"OppositeKeysCancel", {KeyCode::LeftArrow, KeyCode::D, KeyCode::W, KeyCode::DownArrow}, 0.f,
                               0.f, 0.f},
                      AxisCase{"BothOfOneSideCountOnce", {KeyCode::LeftArrow, KeyCode::A}, -1.f, 0.f, 0.f},
                      AxisCase{"Space", {KeyCode::Space}, 0.f, 0.f, 1.f}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
