#pragma once
// Pointer events beyond the tap: press, release and drags, and the dispatch that delivers any of them
// to the handlers on one object, as the runner delivers taps.

#include "engine/core/game_object.h"
#include "engine/core/input.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// Marks the scene's UI event system, the object through which pointer and key input reaches the UI.
// Headless taps are delivered by path, so it carries no state of its own.
class EventSystem : public Behaviour {};

// The event system's input from the mouse, touches and keys; forced active, it runs even where the
// device reports no pointer.
class StandaloneInputModule : public Behaviour {
 public:
  bool forceModuleActive = false;
};

// Delivers one pointer event to every handler of its kind on the object (not its parents), in
// component order, when the object is active. Each answers how many handlers received it.
class ExecuteEvents {
 public:
  static int PointerClick(GameObject* target, const PointerEventData& data);
  static int PointerDown(GameObject* target, const PointerEventData& data);
  static int PointerUp(GameObject* target, const PointerEventData& data);
  static int BeginDrag(GameObject* target, const PointerEventData& data);
  static int Drag(GameObject* target, const PointerEventData& data);
  static int EndDrag(GameObject* target, const PointerEventData& data);

 private:
  template <class Handler, class Call>
  static int Execute(GameObject* target, Call&& call);
};

}  // namespace engine
