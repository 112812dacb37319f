/*
 * Turns size wishes into sizes and positions for UI children in rows, columns and grids. Setters,
 * enable switches and the per-frame check in LateUpdate mark the outermost group in charge, and
 * the marked roots wait in one shared state until the end-of-frame hook lays them out. A pass has
 * a fixed order: gather widths from the leaves up, apply them from the root down, then do the same
 * for heights. Groups cache their child list and totals while gathering and read them back while
 * applying, so the order of these steps must not change.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Axis 0 picks x and any other value picks y. The reference form lets callers change one axis of a
// copy and leave the other as it was.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

// Components of type T on the rectangle's object that take part (live, and switched on when they can be).
template <class T>
std::vector<T*> ActiveParts(const RectTransform* rect) {
  std::vector<T*> out;
  if (!rect) return out;
  for (const auto& c : rect->gameObject()->components()) {
    if (c->destroyPending()) continue;
    auto* part = dynamic_cast<T*>(c.get());
    if (!part) continue;
    // A part that is not a Behaviour has no enabled switch, so it passes this test.
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
    out.push_back(part);
  }
  return out;
}

// The highest priority with an opinion wins, and the largest value wins among equals. For example,
// a wish of -1 at priority 1 beside 30 and 50 at priority 0 gives 50.
float GetLayoutProperty(const RectTransform* rect, const std::function<float(const ILayoutElement&)>& property,
                        float defaultValue) {
  if (!rect) return 0.f;
  float value = defaultValue;
  int maxPriority = INT_MIN;
  for (ILayoutElement* e : ActiveParts<ILayoutElement>(rect)) {
    int priority = e->layoutPriority();
    if (priority < maxPriority) continue;
    float prop = property(*e);
    // This skip comes before maxPriority is raised, so an element without an opinion cannot hide
    // the wishes of lower priorities.
    if (prop < 0) continue;  // no opinion
    if (priority > maxPriority) {
      value = prop;
      maxPriority = priority;
    } else if (prop > value) {
      value = prop;
    }
  }
  return value;
}

bool HasController(const RectTransform* rect) { return !ActiveParts<ILayoutController>(rect).empty(); }
bool HasGroup(const RectTransform* rect) { return !ActiveParts<ILayoutGroup>(rect).empty(); }

// Visits children before the object itself, over a copy of the child list, so an action may change
// the hierarchy's child list without upsetting the loop. A child that is not a RectTransform
// arrives as null and ends that branch.
void PerformLayoutCalculation(RectTransform* rect, const std::function<void(ILayoutElement*)>& action) {
  if (!rect) return;
  auto elements = ActiveParts<ILayoutElement>(rect);
  // Without elements or a group here, this subtree's own groups are roots of their own.
  if (elements.empty() && !HasGroup(rect)) return;
  // Bottom-up: parents read the sizes of their children.
  for (Transform* child : std::vector<Transform*>(rect->children()))
    PerformLayoutCalculation(dynamic_cast<RectTransform*>(child), action);
  for (ILayoutElement* e : elements) action(e);
}

// The walk ends at the first object without an active controller. A group below such an object is
// not reached from above; MarkLayoutForRebuild makes it a root of its own.
void PerformLayoutControl(RectTransform* rect, const std::function<void(ILayoutController*)>& action) {
  if (!rect) return;
  auto controllers = ActiveParts<ILayoutController>(rect);
  if (controllers.empty()) return;
  // Top-down: self-sizing first, then the groups that place children inside that size.
  for (ILayoutController* c : controllers)
    if (dynamic_cast<ILayoutSelfController*>(c)) action(c);
  for (ILayoutController* c : controllers)
    if (!dynamic_cast<ILayoutSelfController*>(c)) action(c);
  for (Transform* child : std::vector<Transform*>(rect->children()))
    PerformLayoutControl(dynamic_cast<RectTransform*>(child), action);
}

// Shared by all marking and rebuilding in this file. The roots are weak references, so one that is
// destroyed before the end of the frame reads as null and is dropped.
struct RebuildState {
  std::vector<WeakRef<RectTransform>> pending;
  // True while a pass runs. MarkLayoutForRebuild returns early then, otherwise the sizes written
  // by a pass would queue the next one without end.
  bool rebuilding = false;
  // Alive while the end-of-frame hook is registered; the engine drops hooks when it resets.
  Subscription hook;
};

RebuildState& State() {
  static RebuildState* s = [] {
    auto* state = new RebuildState();  // kept to the end of the process: hooks may outlive statics
    // Registered once, inside the initialiser of the static. It leaves the hook alone, because
    // EnsureHook checks the connection on the next mark and registers again if needed.
    Statics::OnReset("engine.ui.layout", [state] {
      state->pending.clear();
      state->rebuilding = false;
    });
    return state;
  }();
  return *s;
}

void EnsureHook() {
  RebuildState& s = State();
  if (s.hook.connected()) return;
  s.hook = Engine::AddFrameHook(FramePhase::End, [] { LayoutRebuilder::RebuildPending(); });
}

// A root is queued once however many changes point at it, so several setters called in one frame
// cost a single pass.
void MarkRoot(RectTransform* root) {
  RebuildState& s = State();
  for (const auto& p : s.pending)
    if (p.get() == root) return;
  s.pending.emplace_back(root);
  EnsureHook();
}

}  // namespace

// ---- LayoutUtility ----

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return GetLayoutProperty(
      rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  float pref = GetLayoutProperty(
      rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.preferredWidth() : e.preferredHeight(); }, 0.f);
  // A preferred size of 50 with a minimum of 80 yields 80, so callers can interpolate from minimum
  // to preferred without going backwards.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return GetLayoutProperty(
      rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.flexibleWidth() : e.flexibleHeight(); }, 0.f);
}

// ---- LayoutRebuilder ----

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
  if (!layoutRoot) return;
  RebuildState& s = State();
  // A pass may be started from inside another one. Only the outermost call clears the flag, so
  // marks stay ignored until the whole work is done.
  const bool outer = !s.rebuilding;
  s.rebuilding = true;
  try {
    PerformLayoutCalculation(layoutRoot, [](ILayoutElement* e) { e->CalculateLayoutInputHorizontal(); });
    PerformLayoutControl(layoutRoot, [](ILayoutController* c) { c->SetLayoutHorizontal(); });
    // Heights are gathered only after widths have been applied, because a height may depend on the
    // new width: a flexible grid counts its columns from it.
    PerformLayoutCalculation(layoutRoot, [](ILayoutElement* e) { e->CalculateLayoutInputVertical(); });
    PerformLayoutControl(layoutRoot, [](ILayoutController* c) { c->SetLayoutVertical(); });
  } catch (...) {
    // Without this reset an exception would leave the flag set, and later marks would be ignored.
    if (outer) s.rebuilding = false;
    throw;
  }
  if (outer) s.rebuilding = false;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || State().rebuilding) return;  // a pass's own writes do not ask for another pass
  // Climbs as long as the direct parent has an active group, since a child's size can change the
  // size of each group above it. For a label in a row inside a column, the column is marked. A
  // plain rectangle in between ends the climb.
  RectTransform* root = rect;
  for (;;) {
    auto* parent = dynamic_cast<RectTransform*>(root->parent());
    if (!parent || !HasGroup(parent)) break;
    root = parent;
  }
  // With no group above and no controller here, a pass would have nothing to apply.
  if (root == rect && !HasController(root)) return;
  MarkRoot(root);
}

void LayoutRebuilder::RebuildPending() {
  RebuildState& s = State();
  if (s.pending.empty()) return;
  // The list is taken out before any layout runs, so a root added meanwhile goes into a fresh list
  // and does not disturb the one being walked.
  auto roots = std::move(s.pending);
  s.pending.clear();
  // Deeper roots first, so an outer layout reads the sizes an inner one has just set.
  auto depth = [](const RectTransform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
  };
  std::vector<RectTransform*> live;
  for (const auto& r : roots)
    if (RectTransform* rt = r.get(); rt && !rt->gameObject()->destroyPending()) live.push_back(rt);
  // The stable sort keeps the order of marking among roots of equal depth, so the result does not
  // vary between runs.
  std::stable_sort(live.begin(), live.end(), [&](auto* a, auto* b) { return depth(a) > depth(b); });
  for (RectTransform* rt : live) ForceRebuildLayoutImmediate(rt);
}

// ---- LayoutElement ----

void LayoutElement::SetDirty() {
  // There is no check for being enabled here, so OnDisable also marks the layout and the parent
  // group can drop this element's wishes. An object without a RectTransform is left alone.
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}
void LayoutElement::set_ignoreLayout(bool v) {
  ignoreLayout_ = v;
  SetDirty();
}
// A negative value withdraws the wish: GetLayoutProperty then falls back to other elements on the
// same object. The other size setters follow the same rule.
void LayoutElement::set_minWidth(float v) {
  minWidth_ = v;
  SetDirty();
}
void LayoutElement::set_minHeight(float v) {
  minHeight_ = v;
  SetDirty();
}
void LayoutElement::set_preferredWidth(float v) {
  preferredWidth_ = v;
  SetDirty();
}
void LayoutElement::set_preferredHeight(float v) {
  preferredHeight_ = v;
  SetDirty();
}
void LayoutElement::set_flexibleWidth(float v) {
  flexibleWidth_ = v;
  SetDirty();
}
void LayoutElement::set_flexibleHeight(float v) {
  flexibleHeight_ = v;
  SetDirty();
}
void LayoutElement::set_layoutPriority(int v) {
  layoutPriority_ = v;
  SetDirty();
}

// ---- LayoutGroup ----

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::SetDirty() {
  // Unlike LayoutElement, a group asks for layout only while it is active and enabled.
  if (RectTransform* rt = rectTransform(); rt && isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutGroup::set_padding(RectOffset p) {
  padding_ = p;
  SetDirty();
}
void LayoutGroup::set_childAlignment(TextAnchor a) {
  childAlignment_ = a;
  SetDirty();
}

// Rebuilds the list of children in sibling order, which is also the order of placement. The
// derived groups call this before computing totals, and the three later steps of the pass reuse
// the list.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  RectTransform* self = rectTransform();
  if (!self) return;
  for (Transform* child : self->children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (!rect || !rect->gameObject()->activeInHierarchy() || rect->gameObject()->destroyPending()) continue;
    auto ignorers = ActiveParts<ILayoutIgnorer>(rect);
    // A child is left out only if it has active ignorers and all of them ask to be ignored; a
    // single one that answers false keeps it in.
    bool take = ignorers.empty();
    for (ILayoutIgnorer* i : ignorers)
      if (!i->ignoreLayout()) take = true;
    if (take) rectChildren_.push_back(rect);
  }
}

// A snapshot for change detection: comparing it in order also catches reordered siblings.
// Positions are not part of it, so moving a child by itself triggers no layout. Children that
// ignore layout are included, so resizing one still marks the group.
std::vector<LayoutGroup::ChildState> LayoutGroup::Signature() const {
  std::vector<ChildState> sig;
  if (RectTransform* self = rectTransform())
    for (Transform* child : self->children())
      if (auto* rect = dynamic_cast<RectTransform*>(child); rect && rect->gameObject()->activeInHierarchy()) {
        Vector2 d = rect->sizeDelta();
        Vector3 sc = rect->localScale();
        sig.push_back({rect, d.x, d.y, sc.x, sc.y});
      }
  return sig;
}

void LayoutGroup::LateUpdate() {
  RectTransform* self = rectTransform();
  if (!self) return;
  Rect r = self->rect();
  auto sig = Signature();
  // Sizes written by an end-of-frame pass show up here on the next frame and mark the group once
  // more. It goes quiet when a pass yields the same numbers as before.
  if (sig != lastSignature_ || r.width != lastWidth_ || r.height != lastHeight_) {
    lastSignature_ = std::move(sig);
    lastWidth_ = r.width;
    lastHeight_ = r.height;
    SetDirty();
  }
}

// The totals include the padding, and the axis must be 0 or 1 because it indexes two-element
// arrays.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // Relies on the numbering of TextAnchor, row times 3 plus column. MiddleRight is 5: 5 % 3 = 2
  // gives 1.0 across, and 5 / 3 = 1 gives 0.5 down.
  const int a = static_cast<int>(childAlignment_);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const float available = At(rectTransform()->rect().size(), axis);
  // With a width of 200, paddings of 10 left and 20 right and content of 100, the surplus is 70;
  // centred content starts at 10 + 35 = 45. A negative surplus makes centred content stick out on
  // both sides and right-aligned content on the left.
  const float surplus = available - (requiredSpaceWithoutPadding + padding);
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxisWithScale(child, axis, pos, 1.f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  SetChildAlongAxisWithScale(child, axis, pos, size, 1.f);
}

// Keeps the child's current size. The fourth argument is a scale here but a size in
// SetChildAlongAxis, so the two calls are not interchangeable.
void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float scaleFactor) {
  if (!child) return;
  SetChildAlongAxisWithScale(child, axis, pos, At(child->sizeDelta(), axis), scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size, float scaleFactor) {
  if (!child) return;
  // Both anchors are put on one point, which lets the code below write sizeDelta as the plain size
  // of the child.
  child->set_anchorMin({0, 1});
  child->set_anchorMax({0, 1});
  Vector2 delta = child->sizeDelta();
  At(delta, axis) = size;
  child->set_sizeDelta(delta);
  Vector2 anchored = child->anchoredPosition();
  const float pivot = At(child->pivot(), axis);
  // Positions run right and down from the corner while the y coordinate grows upward, hence the
  // minus signs. For pos 10, size 40, pivot 0.5 and scale 1, the result is 30 on x and -30 on y.
  // The scale stretches the distance from edge to pivot, so the scaled edge lands on pos.
  At(anchored, axis) = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.f - pivot) * scaleFactor;
  child->set_anchoredPosition(anchored);
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::set_spacing(float v) {
  spacing_ = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childForceExpandWidth(bool v) {
  childForceExpandWidth_ = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childForceExpandHeight(bool v) {
  childForceExpandHeight_ = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childControlWidth(bool v) {
  childControlWidth_ = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childControlHeight(bool v) {
  childControlHeight_ = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childScaleWidth(bool v) {
  childScaleWidth_ = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childScaleHeight(bool v) {
  childScaleHeight_ = v;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    // An uncontrolled child counts with its present size as both minimum and preferred, so it
    // neither shrinks nor grows with the group.
    min = At(child->sizeDelta(), axis);
    preferred = min;
    flexible = 0.f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Forced expansion raises the share to at least 1 but keeps a larger one: a child that wishes
  // for 3 still gets three times the extra room of a child at 1.
  if (childForceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
  const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.f;
  // True when the axis runs across the stacking direction: the height of a row or the width of a
  // column.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      const float s = At(child->localScale(), axis);
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    if (alongOtherAxis) {
      // Across the stack the children lie side by side in the same band, so the largest one
      // decides instead of the sum.
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // The loop adds one spacing per child, one more than there are gaps. Widths 50 and 30 with
  // spacing 10 and padding 10 in total reach 110, and become 100 here. An empty group reports just
  // its padding.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  // A negative child scale can turn the order of the two sums around. SetChildrenAlongAxis divides
  // by their difference and expects preferred not to be the smaller.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals that CalcAlongAxis stored for the same axis in this pass, and the group's own
// size as already set by its parent or fitter.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = At(rectTransform()->rect().size(), axis);
  const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
  const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  const float alignment = GetAlignmentOnAxis(axis);
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = rectChildren();
  if (alongOtherAxis) {
    const float innerSize = size - combinedPadding;
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float scale = useScale ? At(child->localScale(), axis) : 1.f;
      // With size 100 and padding 20, a child with minimum 30 and preferred 50 gets 50, or the
      // full 80 if it is flexible. A minimum of 90 wins over the 80 available and overflows. The
      // inner max calls keep the upper bound from falling below the minimum, which std::clamp
      // requires.
      const float required = std::clamp(innerSize, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
      const float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxisWithScale(child, axis, start, required, scale);
      } else {
        // The child keeps its own size and is aligned within its cell: a child of 50 in a cell of
        // 80, centred, moves by 15.
        const float offsetInCell = (required - At(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
  float itemFlexibleMultiplier = 0.f;
  const float totalPreferred = GetTotalPreferredSize(axis);
  const float totalMin = GetTotalMinSize(axis);
  const float totalFlexible = GetTotalFlexibleSize(axis);
  const float surplus = size - totalPreferred;
  // Extra room goes to flexible children in proportion: 100 spare units over shares of 1 and 3
  // give 25 and 75. If nobody is flexible, the whole run of children is shifted by the alignment
  // instead.
  if (surplus > 0) {
    if (totalFlexible == 0)
      pos = GetStartOffset(axis, totalPreferred - combinedPadding);
    else if (totalFlexible > 0)
      itemFlexibleMultiplier = surplus / totalFlexible;
  }
  float minMaxLerp = 0.f;
  // Between the minimum and preferred totals the children grow evenly. Totals of 100 and 200 in a
  // size of 150 give 0.5, so a child with 20 and 60 gets 40. Below the minimum the factor stays 0
  // and the children overflow. Equal totals are skipped to avoid dividing by zero.
  if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.f, 1.f);
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float scale = useScale ? At(child->localScale(), axis) : 1.f;
    float childSize = min + (preferred - min) * minMaxLerp;
    childSize += flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - At(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
    }
    // childSize is unscaled up to here; the advance uses the scaled size to match the totals,
    // which were summed with the scale applied.
    pos += childSize * scale + spacing_;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Must come first, because CalcAlongAxis walks the list that this call rebuilds.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---- GridLayoutGroup ----

void GridLayoutGroup::set_startCorner(Corner c) {
  startCorner_ = c;
  SetDirty();
}
void GridLayoutGroup::set_startAxis(Axis a) {
  startAxis_ = a;
  SetDirty();
}
void GridLayoutGroup::set_cellSize(Vector2 s) {
  cellSize_ = s;
  SetDirty();
}
void GridLayoutGroup::set_spacing(Vector2 s) {
  spacing_ = s;
  SetDirty();
}
void GridLayoutGroup::set_constraint(Constraint c) {
  constraint_ = c;
  SetDirty();
}
void GridLayoutGroup::set_constraintCount(int n) {
  // The count is used as a divisor in the grid's calculations, so zero and negative values become
  // 1.
  constraintCount_ = std::max(1, n);
  SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    // 7 children in 3 rows need 3 columns. The small deduction keeps rounding noise in an exact
    // quotient from adding a column: 6 / 3 still gives 2.
    minColumns = preferredColumns =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
  } else {
    // A free grid can shrink to one column but prefers a roughly square shape: 10 children ask for
    // 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  const float pad = static_cast<float>(padding().horizontal());
  // Each column brings one spacing, and the last is taken off again: 3 cells of 100 with spacing
  // 10 need 320. The -1 states no opinion on flexible size.
  SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                        pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren().size());
  int minRows = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    const float width = rectTransform()->rect().width;
    // One spacing is added to the width because the last cell needs none after it: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The tiny addition keeps an exact
    // fit from being rounded down, and at least one column remains.
    const int cellCountX = std::max(
        1, static_cast<int>(std::floor((width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                       (cellSize_.x + spacing_.x))));
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
  }
  const float minSpace =
      static_cast<float>(padding().vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  const int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes only: positions on both axes are set in the vertical pass, once every width is known.
    for (RectTransform* child : children) {
      child->set_anchorMin({0, 1});
      child->set_anchorMax({0, 1});
      child->set_sizeDelta(cellSize_);
    }
    return;
  }
  const Rect r = rectTransform()->rect();
  int cellCountX = 1, cellCountY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellCountX = constraintCount_;
    // Rounds up in whole numbers: 7 children in 3 columns make 3 rows. With no more children than
    // columns, the single row set above stands.
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellCountY = constraintCount_;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    // If a cell takes up no room along the axis, any number fits; this branch also avoids a zero
    // divisor. The clamps below cut the count down to what the children use.
    cellCountX = cellSize_.x + spacing_.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (r.width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                       (cellSize_.x + spacing_.x))));
    cellCountY = cellSize_.y + spacing_.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (r.height - static_cast<float>(padding().vertical()) + spacing_.y + 0.001f) /
                                       (cellSize_.y + spacing_.y))));
  }
  // Relies on the numbering of Corner: the remainder tells left from right and the quotient upper
  // from lower, so LowerRight, 3, gives 1 and 1.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  // Upper bound for the clamps below, kept at 1 for an empty grid so that it never falls under
  // their lower bound.
  const int lastIndex = std::max(1, count);
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis_ == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Counts the cells in use, not those that would fit, so alignment moves the occupied block: 2
    // children where 5 columns fit are centred as 2 columns.
    actualX = std::clamp(cellCountX, 1, lastIndex);
    actualY = std::clamp(
        cellCountY, 1,
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)))));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, lastIndex);
    actualX = std::clamp(
        cellCountX, 1,
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)))));
  }
  const Vector2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                         static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
  const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis_ == Axis::Horizontal) {
      // In rows of 3, the child at index 7 lands in column 1 of row 2; the vertical start axis
      // swaps the two roles.
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors the cell within the occupied block: with 3 columns, column 0 becomes 2 when filling
    // starts on the right.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(px), cellSize_.x);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(py), cellSize_.y);
  }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::SetDirty() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform()); rt && isActiveAndEnabled())
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}
void ContentSizeFitter::set_horizontalFit(FitMode m) {
  horizontalFit_ = m;
  SetDirty();
}
void ContentSizeFitter::set_verticalFit(FitMode m) {
  verticalFit_ = m;
  SetDirty();
}

// Reads the wishes gathered earlier in the same pass, including the totals of a group on the same
// object, so a column that prefers 220 gets a height of 220. An unconstrained axis keeps its size.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
  if (!rt || fit == FitMode::Unconstrained) return;
  rt->SetSizeWithCurrentAnchors(
      axis, fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis));
}

}  // namespace engine
