#pragma once
// Visible UI elements: a colour on a layout rectangle, as images and texts have.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

class RectTransform;
class Sprite;

// The base of everything the UI draws: its tint colour and whether taps stop on it.
class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  // Whether a tap on this graphic's rectangle stops here.
  bool raycastTarget() const { return raycastTarget_; }
  void set_raycastTarget(bool v) { raycastTarget_ = v; }

  // The object's layout rectangle, or nullptr when it has a plain transform.
  RectTransform* rectTransform() const;

 protected:
  explicit Graphic(Color initial) : color_(initial) {}
  // The preferred size changed: layouts above this element are laid out again.
  void SetLayoutDirty() const;

 private:
  Color color_;
  bool raycastTarget_ = true;
};

// A UI image: a sprite by name, white until tinted, optionally filled in part.
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  Image() : Graphic(Color::white()) {}

  // The sprite's resource name; empty for none.
  const std::string& sprite() const { return sprite_; }
  // Another name drops the picture of the sprite before.
  void set_sprite(std::string name);
  // The sprite's picture, when the image has one in memory (read from a file or made in code);
  // sprites are otherwise names only.
  const std::shared_ptr<Sprite>& spritePicture() const { return picture_; }
  void set_spritePicture(std::shared_ptr<Sprite> picture) { picture_ = std::move(picture); }
  Type type() const { return type_; }
  void set_type(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void set_fillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void set_fillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void set_fillClockwise(bool v) { fillClockwise_ = v; }
  // The shown part of a filled image, 0..1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void set_preserveAspect(bool v) { preserveAspect_ = v; }
  // The offset of the main texture in the material the image draws with (scrolling textures).
  Vector2 mainTextureOffset() const { return mainTextureOffset_; }
  void set_mainTextureOffset(Vector2 offset) { mainTextureOffset_ = offset; }

  // Headless sprites carry no pixel size: an image asks layouts for no room of its own.
  float minWidth() const override { return 0.f; }
  float preferredWidth() const override { return 0.f; }
  float minHeight() const override { return 0.f; }
  float preferredHeight() const override { return 0.f; }

 private:
  std::string sprite_;
  std::shared_ptr<Sprite> picture_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.f;
  bool preserveAspect_ = false;
  Vector2 mainTextureOffset_;
};

// A UI text label; dark grey until tinted, as the engine's default text is. Rich-text tags stay in the
// text as they were written; only measuring reads them.
class Text : public Graphic, public ILayoutElement {
 public:
  // Headless font metrics: each character advances half its font size; a line is one font size high
  // times the line spacing.
  static constexpr float kAdvancePerEm = 0.5f;

  Text() : Graphic(Color(50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f)) {}
  const std::string& text() const { return text_; }
  void set_text(std::string text);
  int fontSize() const { return fontSize_; }
  void set_fontSize(int size);
  float lineSpacing() const { return lineSpacing_; }
  void set_lineSpacing(float spacing);
  // Whether <b>, <i>, <size=n>, <color=c> and <material=m> tags are read as markup when measuring.
  bool supportRichText() const { return supportRichText_; }
  void set_supportRichText(bool v);

  // The width and height the text needs on one line per line break, with the headless metrics.
  float minWidth() const override { return 0.f; }
  float preferredWidth() const override;
  float minHeight() const override { return 0.f; }
  float preferredHeight() const override;
  // The width another text would need with this label's settings.
  float PreferredWidthOf(std::string_view text) const;

 private:
  std::string text_;
  int fontSize_ = 14;
  float lineSpacing_ = 1.f;
  bool supportRichText_ = true;
};

}  // namespace engine
