#pragma once
// Automatic layout of UI rectangles: rows, columns and grids of children, size fitting, per-element
// size wishes, and the rebuild pass that applies them with the engine's layout rules.

#include <array>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

class RectTransform;

// Inner margins of a layout group, in the units of its rectangle.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

// Where content sits inside a larger area: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// Reads the combined size wishes of the layout elements on a rectangle's object.
class LayoutUtility {
 public:
  // axis 0 is the width, 1 the height.
  static float GetMinSize(const RectTransform* rect, int axis);
  // Never below the minimum size.
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
};

// Runs layout passes. Changes mark the outermost layout group above them; marked roots are laid out
// at the end of the frame (after every LateUpdate), or at once on request.
class LayoutRebuilder {
 public:
  // Lays out the subtree of the rectangle now: widths bottom-up then top-down, then heights.
  static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
  // Marks the layout that the rectangle belongs to for the end-of-frame pass.
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Lays out every marked root that still exists (what the end-of-frame pass runs).
  static void RebuildPending();
};

// Size wishes set by hand on one element; they beat those of its image or text (priority 1).
class LayoutElement : public MonoBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void set_ignoreLayout(bool v);
  float minWidth() const override { return minWidth_; }
  void set_minWidth(float v);
  float minHeight() const override { return minHeight_; }
  void set_minHeight(float v);
  float preferredWidth() const override { return preferredWidth_; }
  void set_preferredWidth(float v);
  float preferredHeight() const override { return preferredHeight_; }
  void set_preferredHeight(float v);
  float flexibleWidth() const override { return flexibleWidth_; }
  void set_flexibleWidth(float v);
  float flexibleHeight() const override { return flexibleHeight_; }
  void set_flexibleHeight(float v);
  int layoutPriority() const override { return layoutPriority_; }
  void set_layoutPriority(int v);

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void SetDirty();
  bool ignoreLayout_ = false;
  float minWidth_ = -1.f, minHeight_ = -1.f;
  float preferredWidth_ = -1.f, preferredHeight_ = -1.f;
  float flexibleWidth_ = -1.f, flexibleHeight_ = -1.f;
  int layoutPriority_ = 1;
};

// The base of the groups that place their object's active children (those that do not ignore layout).
// It also reports the room the children need, so groups nest and fitters can size to them.
class LayoutGroup : public MonoBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& padding() const { return padding_; }
  void set_padding(RectOffset p);
  TextAnchor childAlignment() const { return childAlignment_; }
  void set_childAlignment(TextAnchor a);

  // Gathers the children that take part; the derived groups then compute the room they need.
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override = 0;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  RectTransform* rectTransform() const;

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  // Notices children added, removed, switched on or off or resized, and a resize of its own.
  void LateUpdate() override;

  void SetDirty();
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Where content of that size starts along the axis: the padding plus its share of the free room.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Anchors the child to the upper-left corner and places it pos from the left (or top) edge.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float scaleFactor);
  static void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size, float scaleFactor);

 private:
  struct ChildState {
    const RectTransform* rect;
    float w, h, sx, sy;
    bool operator==(const ChildState&) const = default;
  };
  std::vector<ChildState> Signature() const;

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> rectChildren_;
  std::array<float, 2> totalMin_{};
  std::array<float, 2> totalPreferred_{};
  std::array<float, 2> totalFlexible_{};
  std::vector<ChildState> lastSignature_;
  float lastWidth_ = -1.f, lastHeight_ = -1.f;
};

// A row or a column of children with spacing, optional control of their sizes and expansion.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void set_spacing(float v);
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void set_childForceExpandWidth(bool v);
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void set_childForceExpandHeight(bool v);
  // Whether the group sets its children's widths (heights) from their size wishes.
  bool childControlWidth() const { return childControlWidth_; }
  void set_childControlWidth(bool v);
  bool childControlHeight() const { return childControlHeight_; }
  void set_childControlHeight(bool v);
  // Whether the children's scales count in their sizes.
  bool childScaleWidth() const { return childScaleWidth_; }
  void set_childScaleWidth(bool v);
  bool childScaleHeight() const { return childScaleHeight_; }
  void set_childScaleHeight(bool v);

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                     float& preferred, float& flexible) const;
  float spacing_ = 0.f;
  bool childForceExpandWidth_ = true;
  bool childForceExpandHeight_ = true;
  bool childControlWidth_ = true;
  bool childControlHeight_ = true;
  bool childScaleWidth_ = false;
  bool childScaleHeight_ = false;
};

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

// Children stacked top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

// Children in cells of one size, filled row by row or column by column from a chosen corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner() const { return startCorner_; }
  void set_startCorner(Corner c);
  Axis startAxis() const { return startAxis_; }
  void set_startAxis(Axis a);
  Vector2 cellSize() const { return cellSize_; }
  void set_cellSize(Vector2 s);
  Vector2 spacing() const { return spacing_; }
  void set_spacing(Vector2 s);
  Constraint constraint() const { return constraint_; }
  void set_constraint(Constraint c);
  // At least 1.
  int constraintCount() const { return constraintCount_; }
  void set_constraintCount(int n);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Vector2 cellSize_{100.f, 100.f};
  Vector2 spacing_{};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

// Sizes its own rectangle to the minimum or preferred size of what it holds, per axis.
class ContentSizeFitter : public MonoBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit() const { return horizontalFit_; }
  void set_horizontalFit(FitMode m);
  FitMode verticalFit() const { return verticalFit_; }
  void set_verticalFit(FitMode m);

  void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
  void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void SetDirty();
  void HandleSelfFittingAlongAxis(int axis);
  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
