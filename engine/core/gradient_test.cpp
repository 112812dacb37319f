/*
 * Checks gradient evaluation at, between and beyond the keys, and the even placing of colours by
 * the spread factory.
 */
#include "engine/core/gradient.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GradientTest, BlendsBetweenKeysAndHoldsTheEndsOutside) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 0};
  const Gradient g({{white, 1.f}, {red, 0.f}, {blue, 0.5f}});  // given out of order
  struct Case {
    float time;
    Color expected;
  };
  // At 0.75 the blue key at 0.5 and the white one at 1 mix half and half, (0.75 - 0.5) / 0.5, so
  // alpha also falls from 1 to 0.5.
  const Case cases[] = {{-1.f, red}, {0.f, red}, {0.25f, {0.5f, 0, 0.5f, 1}}, {0.5f, blue},
                        {0.75f, {0.5f, 0.5f, 1, 0.5f}}, {1.f, white}, {2.f, white}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const Color got = g.Evaluate(c.time);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
    EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
    EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
    EXPECT_NEAR(got.a, c.expected.a, 1e-6f);
  }
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white());
}

TEST(GradientTest, SpreadPlacesColoursEvenlyFromZeroToOne) {
  const Gradient g = Gradient::Spread({Color::red(), Color::green(), Color::blue()});
  ASSERT_EQ(g.colorKeys().size(), 3u);
  EXPECT_FLOAT_EQ(g.colorKeys()[1].time, 0.5f);
  EXPECT_FLOAT_EQ(g.colorKeys()[2].time, 1.f);
  EXPECT_EQ(g.Evaluate(0.5f), Color::green());
  // A lone colour sits at 0, so 0.8 lies past the last key and holds its colour.
  EXPECT_EQ(Gradient::Spread({Color::red()}).Evaluate(0.8f), Color::red());
}

}  // namespace
}  // namespace engine
