#pragma once
// Test fixture: a clean engine on the virtual clock with the engine log captured.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : logRegistration_(engine::Logger::Instance().AddSink(&log)) {}
  ~EngineTest() override = default;

  // Objects are destroyed here, while the test's own members are still alive for their callbacks.
  void TearDown() override { engine::Statics::ResetAll(); }

  void Step(int frames = 1) { engine::Engine::RunFrames(frames); }
  void RunFor(double seconds) { engine::Engine::RunFor(seconds); }

  engine::MemoryLogSink log;

 private:
  engine::LogSinkRegistration logRegistration_;
};

}  // namespace testsupport
