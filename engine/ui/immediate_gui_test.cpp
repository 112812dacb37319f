/*
 * Checks that labels last for one frame and are accepted only during an interface pass. A Counter
 * adds one label per pass with its own running number, so a label's text tells which behaviour
 * made it and in which of its passes.
 */
#include "engine/ui/immediate_gui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

// Lays out one label per pass, numbered by the passes it has seen.
class Counter : public GUIBehaviour {
 public:
  std::string name;
  int passes = 0;

 protected:
  void OnGUI() override {
    ++passes;
    GUI::Label({0.f, 10.f * passes, 50.f, 10.f}, name + " " + std::to_string(passes), {TextAnchor::UpperLeft, 12, {1.f, 0.f, 0.f, 1.f}});
  }
};

class ImmediateGuiTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { Engine::Boot(); }
  static Counter* Make(const char* name) {
    auto* counter = GameObject::Create(name)->AddComponent<Counter>();
    counter->name = name;
    return counter;
  }
};

TEST_F(ImmediateGuiTest, EachFrameKeepsTheLabelsOfItsOwnPassOnly) {
  Counter* first = Make("A");
  Counter* second = Make("B");
  Step();
  ASSERT_EQ(GUI::labels().size(), 2u);
  EXPECT_EQ(GUI::labels()[0].text, "A 1");
  EXPECT_EQ(GUI::labels()[1].text, "B 1");
  EXPECT_EQ(GUI::labels()[1].style.fontSize, 12);
  // The y is 10 times the behaviour's own pass count, so B's first label sits at 10 although A ran
  // before it.
  EXPECT_FLOAT_EQ(GUI::labels()[1].position.y, 10.f);

  Step();
  ASSERT_EQ(GUI::labels().size(), 2u) << "the previous frame's labels are gone";
  EXPECT_EQ(GUI::labels()[0].text, "A 2");

  // A disabled or inactive behaviour has no pass.
  second->set_enabled(false);
  Step();
  ASSERT_EQ(GUI::labels().size(), 1u);
  EXPECT_EQ(GUI::labels()[0].text, "A 3");
  first->gameObject()->SetActive(false);
  Step();
  // The stored list still holds the label of the frame before, as no pass came to clear it;
  // labels() answers empty because the frame numbers differ.
  EXPECT_TRUE(GUI::labels().empty()) << "no pass this frame: nothing is shown";
  EXPECT_EQ(first->passes, 3);
}

TEST_F(ImmediateGuiTest, ALabelOutsideAPassIsDropped) {
  GUI::Label({0.f, 0.f, 1.f, 1.f}, "stray", {});
  Step();
  EXPECT_TRUE(GUI::labels().empty());
  Make("A");
  // Dropped at once, not kept for the coming pass, even though a behaviour with a pass now exists.
  GUI::Label({0.f, 0.f, 1.f, 1.f}, "stray", {});
  Step();
  ASSERT_EQ(GUI::labels().size(), 1u);
  EXPECT_EQ(GUI::labels()[0].text, "A 1");
}

}  // namespace
}  // namespace engine
