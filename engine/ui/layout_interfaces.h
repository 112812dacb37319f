#pragma once
// What layout code asks of UI components: sizes they would like, and controllers that set rectangles.

namespace engine {

// An element that tells layouts the sizes it would like. Sizes below zero mean "no opinion"; among
// several elements on one object the highest priority with an opinion wins, and within a priority
// the largest value.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called bottom-up before the sizes are read: children have already been measured.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1.f; }
  virtual float preferredWidth() const { return -1.f; }
  virtual float flexibleWidth() const { return -1.f; }
  virtual float minHeight() const { return -1.f; }
  virtual float preferredHeight() const { return -1.f; }
  virtual float flexibleHeight() const { return -1.f; }
  virtual int layoutPriority() const { return 0; }
};

// Sets rectangles during a layout pass, top-down: all widths first, then all heights.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that places its object's children.
class ILayoutGroup : public ILayoutController {};

// A controller that sizes its own object; it runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// An element that may ask the layout above it to leave it alone.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
