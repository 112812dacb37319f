/*
 * Measures texts without a font and marks layouts for rebuilding when a change may alter an
 * element's preferred size. The Text setters store their value and then call SetLayoutDirty; the
 * preferred sizes are not cached but measured anew on each call, through MeasureText.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "engine/text/utf8.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// The markup tags a rich text may carry; anything else between angle brackets is plain text.
bool IsRichTag(std::string_view tag, float& sizeOut, bool& isSizeOpen, bool& isSizeClose) {
  isSizeOpen = isSizeClose = false;
  if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" || tag == "/material") return true;
  if (tag == "/size") {
    isSizeClose = true;
    return true;
  }
  // The length checks demand a value after the equals sign, so "<color=>" is measured as plain
  // text.
  if (tag.starts_with("color=") && tag.size() > 6) return true;
  if (tag.starts_with("material=") && tag.size() > 9) return true;
  if (tag.starts_with("size=") && tag.size() > 5) {
    std::string_view number = tag.substr(5);
    float value = 0.f;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the whole value: "40px" stops at the p, so that tag counts as letters.
    if (ec != std::errc() || end != number.data() + number.size() || value < 0.f) return false;
    sizeOut = value;
    isSizeOpen = true;
    return true;
  }
  return false;
}

struct Measure {
  float width = 0.f;
  int lines = 1;
};

// Line widths of the text with the headless metrics; markup tags take no room when rich text is on.
Measure MeasureText(std::string_view text, float fontSize, bool rich) {
  Measure m;
  // A stack of sizes, so that nested size tags return to the enclosing one. In
  // "<size=40>BIG</size>ok" at size 20, three letters advance 20 and two advance 10, 80 in all.
  std::vector<float> sizes{fontSize};
  float line = 0.f;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (rich && text[pos] == '<') {
      std::size_t close = text.find('>', pos + 1);
      if (close != std::string_view::npos) {
        float size = 0.f;
        bool open = false, closeSize = false;
        if (IsRichTag(text.substr(pos + 1, close - pos - 1), size, open, closeSize)) {
          if (open) sizes.push_back(size);
          // The base size stays at the bottom, so a stray closing tag cannot empty the stack that
          // sizes.back() reads.
          if (closeSize && sizes.size() > 1) sizes.pop_back();
          pos = close + 1;
          continue;
        }
      }
    }
    // Also reached by a '<' that opens no known tag. Decoding moves pos past the whole code point,
    // which is what advances the loop.
    char32_t cp = text::detail::DecodeUtf8(text, pos);
    if (cp == U'\n') {
      m.width = std::max(m.width, line);
      line = 0.f;
      ++m.lines;
      continue;
    }
    line += sizes.back() * Text::kAdvancePerEm;
  }
  // The last line has no break after it, so it is compared here.
  m.width = std::max(m.width, line);
  return m;
}

}  // namespace

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Graphic::SetLayoutDirty() const {
  // An object with a plain transform takes no part in layout, so there is nothing to mark.
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Image::set_sprite(std::string name) {
  // Compared before the name is overwritten; setting the same name again keeps the picture.
  if (name != sprite_) picture_.reset();
  sprite_ = std::move(name);
  SetLayoutDirty();
}

void Image::set_fillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

void Text::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetLayoutDirty();
}

void Text::set_fontSize(int size) {
  fontSize_ = size;
  SetLayoutDirty();
}

void Text::set_lineSpacing(float spacing) {
  lineSpacing_ = spacing;
  SetLayoutDirty();
}

void Text::set_supportRichText(bool v) {
  supportRichText_ = v;
  SetLayoutDirty();
}

float Text::preferredWidth() const { return PreferredWidthOf(text_); }

float Text::PreferredWidthOf(std::string_view text) const {
  return MeasureText(text, static_cast<float>(fontSize_), supportRichText_).width;
}

float Text::preferredHeight() const {
  // Needed because measuring counts at least one line, even for an empty text.
  if (text_.empty()) return 0.f;
  const int lines = MeasureText(text_, static_cast<float>(fontSize_), supportRichText_).lines;
  // Size tags widen a line but do not raise it: the height uses the label's own font size.
  return static_cast<float>(lines) * static_cast<float>(fontSize_) * lineSpacing_;
}

}  // namespace engine
