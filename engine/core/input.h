#pragma once
// Touches, tilt and keys for the current frame; the runner and tests feed them in.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

enum class KeyCode {
  None, Escape, Return, Space, Backspace, Tab,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, Mouse0, Mouse1,
};

// Looks a key up by its name ("F10", "Escape", "A"); None when unknown.
KeyCode KeyCodeFromName(const std::string& name);

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static Vector3 acceleration();
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // The keyboard's named axes, -1, 0 or 1 as their keys are held: "Horizontal" (right arrow or D
  // against left arrow or A), "Vertical" (up arrow or W against down arrow or S) and "Jump" (space).
  // Any other name reads 0.
  static float GetAxis(const std::string& axisName);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static bool multiTouchEnabled();

  // Feeding input in: changes take effect at the start of the next frame.
  static void SimulateTouch(const Touch& touch);
  static void SimulateKey(KeyCode key, bool down);
  static void SimulateAcceleration(Vector3 a);
  static void SimulateMouse(int button, bool down, Vector2 position);

  // Called by the frame loop at the start of each frame.
  static void BeginFrame();
};

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

// The mouse cursor's lock, which development cameras take while they steer by the mouse.
class Cursor {
 public:
  static CursorLockMode lockState();
  static void set_lockState(CursorLockMode mode);
};

struct PointerEventData {
  Vector2 position;
  int pointerId = 0;
};

// Implemented by components that react to a tap (the UI's buttons and toggles).
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
