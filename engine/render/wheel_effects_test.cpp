/*
 * Takes one wheel through two skids, a sound and a switch-off, checking flags and counters after
 * each stage.
 */
#include "engine/render/wheel_effects.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

using WheelEffectsTest = testsupport::EngineTest;

TEST_F(WheelEffectsTest, OneSkidIsOneTrailUntilItEndsAndSwitchingOffSilencesIt) {
  auto* wheel = GameObject::Create("Wheel")->AddComponent<WheelEffects>();
  wheel->EmitTyreSmoke();
  wheel->EmitTyreSmoke();
  EXPECT_TRUE(wheel->Skidding());
  EXPECT_EQ(wheel->skidTrails(), 1);
  EXPECT_EQ(wheel->smokePuffs(), 2);
  wheel->EndSkidTrail();
  wheel->EmitTyreSmoke();
  EXPECT_EQ(wheel->skidTrails(), 2);

  wheel->PlayAudio();
  EXPECT_TRUE(wheel->PlayingAudio());
  // The second skid is still open here and the sound still on, so both checks below depend on
  // OnDisable clearing its flags.
  wheel->gameObject()->SetActive(false);
  EXPECT_FALSE(wheel->PlayingAudio());
  EXPECT_FALSE(wheel->Skidding());
}

}  // namespace
}  // namespace engine
