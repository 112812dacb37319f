#include <gtest/gtest.h>

#include "engine/core/statics.h"

namespace {
// Resets all process-wide state before each test so tests never see each other's leftovers.
class ResetListener final : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { engine::Statics::ResetAll(); }
  void OnTestEnd(const testing::TestInfo&) override { engine::Statics::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
  return RUN_ALL_TESTS();
}
