#pragma once
// Visible UI elements: a colour on a layout rectangle, as images and texts have.

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

// The base of everything the UI draws: its tint colour.
class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }

 protected:
  explicit Graphic(Color initial) : color_(initial) {}

 private:
  Color color_;
};

// A UI image; white until tinted.
class Image : public Graphic {
 public:
  Image() : Graphic(Color::white()) {}
};

// A UI text label; dark grey until tinted, as the engine's default text is.
class Text : public Graphic {
 public:
  Text() : Graphic(Color(50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f)) {}
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace engine
