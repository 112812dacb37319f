/*
 * Tries sprite rectangles at and beyond the borders of an 8 by 4 texture, and counts the error
 * lines that refusals leave.
 */
#include "engine/render/sprite.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

class SpriteTest : public testsupport::EngineTest {};

TEST_F(SpriteTest, CoversOnlyRectanglesWithinItsTexture) {
  auto texture = std::make_shared<Texture2D>(8, 4);
  const auto whole = Sprite::Create(texture, Rect(0, 0, 8, 4), Vector2(0, 0));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->texture(), texture);
  EXPECT_EQ(whole->rect(), Rect(0, 0, 8, 4));
  EXPECT_EQ(whole->pivot().x, 0.f);
  // Touching the far edges is allowed: 2 + 6 = 8 and 1 + 3 = 4.
  EXPECT_TRUE(Sprite::Create(texture, Rect(2, 1, 6, 3), Vector2(0.5f, 0.5f)));
  EXPECT_TRUE(log.Messages().empty());

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In turn: too wide, starting left of the texture, reaching row 5 of 4, without width, and not a
  // number.
  const std::vector<Rect> refused = {Rect(0, 0, 9, 4), Rect(-1, 0, 2, 2), Rect(0, 3, 1, 2),
                                     Rect(0, 0, 0, 4), Rect(nan, 0, 1, 1)};
  for (const Rect& r : refused) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.width << "x" << r.height);
    EXPECT_FALSE(Sprite::Create(texture, r, Vector2(0, 0)));
  }
  EXPECT_FALSE(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0, 0)));
  // One error for each refused rectangle plus one for the null texture.
  EXPECT_EQ(log.Messages(LogType::Error).size(), refused.size() + 1);
}

}  // namespace
}  // namespace engine
