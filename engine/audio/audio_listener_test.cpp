/*
 * Checks the listener's loudness rule with a table of cases, then its return to the defaults on a
 * reset. Volume and pause are process-wide, so each case sets both before it asks what is heard.
 */
#include "engine/audio/audio_listener.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/statics.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

// One row: the listener's two settings, the source's volume and the loudness expected from them.
struct HeardCase {
  const char* name;
  float listenerVolume;
  bool paused;
  float sourceVolume;
  float heard;
};

class AudioListenerTest : public testsupport::EngineTest, public ::testing::WithParamInterface<HeardCase> {};

TEST_P(AudioListenerTest, ASourceIsHeardAtItsVolumeTimesTheListenersAndNotAtAllWhilePaused) {
  const HeardCase& c = GetParam();
  AudioListener::set_volume(c.listenerVolume);
  AudioListener::set_pause(c.paused);
  EXPECT_FLOAT_EQ(AudioListener::Heard(c.sourceVolume), c.heard);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The clamped rows show that each volume is limited before the multiplication: a source at 4 under
// a listener at 0.5 gives 1 times 0.5, so 0.5 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioListenerTest,
    ::testing::Values(HeardCase{"AsTheSourceSays", 1.f, false, 0.75f, 0.75f},
                      HeardCase{"HalfTheListener", 0.5f, false, 0.5f, 0.25f},
                      HeardCase{"ListenerSilenced", 0.f, false, 1.f, 0.f},
                      HeardCase{"PausedAtFullVolume", 1.f, true, 1.f, 0.f},
                      HeardCase{"ListenerVolumeClampedAbove", 3.f, false, 0.5f, 0.5f},
                      HeardCase{"ListenerVolumeClampedBelow", -1.f, false, 0.5f, 0.f},
                      HeardCase{"NaNListenerIsSilence", kNaN, false, 1.f, 0.f},
                      HeardCase{"LoudSourceClamped", 0.5f, false, 4.f, 0.5f},
                      HeardCase{"NaNSourceIsSilence", 1.f, false, kNaN, 0.f}),
    [](const ::testing::TestParamInfo<HeardCase>& info) { return std::string(info.param.name); });

TEST(AudioListenerResetTest, AResetStartsTheNextRunAtFullVolumeAndUnpaused) {
  AudioListener::set_volume(0.f);
  AudioListener::set_pause(true);
  // Both settings were moved off their defaults first, so the checks below can pass only if the
  // reset restored them.
  Statics::ResetAll();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
  EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
}  // namespace engine
