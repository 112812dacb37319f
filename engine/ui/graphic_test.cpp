#include "engine/ui/graphic.h"

#include <gtest/gtest.h>

#include "testsupport/engine_fixture.h"

namespace {

class GraphicTest : public testsupport::EngineTest {};

TEST_F(GraphicTest, TextsKeepTheirMarkupAndMeasureOnlyWhatShows) {
  const struct {
    const char* text;
    bool rich;
    float width;  // at font size 20: 10 per letter
    float height;
  } cases[] = {
      {"", true, 0, 0},
      {"Cash", true, 40, 20},
      {"<color=#FFCC00>+250</color> <b>cash</b>", true, 90, 20},
      {"<size=40>BIG</size>ok", true, 60 + 20, 20},
      {"<b>bold</b>", false, 110, 20},  // markup off: the tags are letters
      {"a<unknown>b", true, 110, 20},   // not a tag we read: plain letters
      {"<size=x>1", true, 90, 20},      // a size that is not a number is no tag
      {"two\nlines\n!", true, 50, 60},
      {"€ 1", true, 30, 20},  // code points, not bytes
  };
  auto* text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  text->set_fontSize(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    text->set_supportRichText(c.rich);
    text->set_text(c.text);
    EXPECT_EQ(text->text(), c.text);
    EXPECT_FLOAT_EQ(text->preferredWidth(), c.width);
    EXPECT_FLOAT_EQ(text->preferredHeight(), c.height);
  }
}

TEST_F(GraphicTest, FillAmountStaysWithinZeroAndOne) {
  auto* image = engine::GameObject::Create("Bar")->AddComponent<engine::Image>();
  EXPECT_EQ(image->fillAmount(), 1.f);
  for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-1.f, 0.f}, {7.f, 1.f}}) {
    image->set_fillAmount(in);
    EXPECT_EQ(image->fillAmount(), out);
  }
}

}  // namespace
