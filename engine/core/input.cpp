/*
 * Keeps one process-wide input state in two halves: pending input that the Simulate calls store
 * under a mutex, and the current frame's values that the getters read. BeginFrame moves the first
 * into the second, so simulated input stays unseen until the next frame begins. The getters of
 * frame values take no lock and so rely on not overlapping BeginFrame or a reset.
 */
#include "engine/core/input.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/core/statics.h"

namespace engine {

namespace {
// Held keys and buttons carry over between frames, while the down and up edges last for one.
// Acceleration and mouse position keep just the latest value fed in, and hold it until another
// arrives.
struct InputState {
  std::vector<Touch> touches;
  std::vector<Touch> queuedTouches;
  std::set<KeyCode> held, down, up;
  std::vector<std::pair<KeyCode, bool>> queuedKeys;
  Vector3 acceleration{0, 0, -1};
  Vector3 queuedAcceleration{0, 0, -1};
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  std::vector<std::pair<int, bool>> queuedMouse;
  Vector2 mousePos, queuedMousePos;
  CursorLockMode cursorLock = CursorLockMode::None;
};
std::mutex& M() {
  static std::mutex m;
  return m;
}
// Built on first use and never deleted, so it stays valid during static destruction. The reset
// registered here overwrites the contents in place: the address stays the same, and pending input
// is dropped too.
InputState& S() {
  static InputState* state = [] {
    auto* s = new InputState();
    Statics::OnReset("engine.input", [] {
      // The mutex is not recursive, so a reset must not be triggered by code that already holds
      // it.
      std::lock_guard lock(M());
      S() = InputState{};
    });
    return s;
  }();
  return *state;
}
}  // namespace

CursorLockMode Cursor::lockState() {
  std::lock_guard lock(M());
  return S().cursorLock;
}

void Cursor::set_lockState(CursorLockMode mode) {
  std::lock_guard lock(M());
  S().cursorLock = mode;
}

KeyCode KeyCodeFromName(const std::string& name) {
  static const std::map<std::string, KeyCode> names = [] {
    std::map<std::string, KeyCode> m{{"Escape", KeyCode::Escape}, {"Return", KeyCode::Return},
                                     {"Space", KeyCode::Space},   {"Backspace", KeyCode::Backspace},
                                     {"Tab", KeyCode::Tab},       {"UpArrow", KeyCode::UpArrow},
                                     {"DownArrow", KeyCode::DownArrow}, {"LeftArrow", KeyCode::LeftArrow},
                                     {"RightArrow", KeyCode::RightArrow}, {"LeftShift", KeyCode::LeftShift},
                                     {"RightShift", KeyCode::RightShift}, {"LeftControl", KeyCode::LeftControl},
                                     {"RightControl", KeyCode::RightControl}};
    // These loops need the letters, digits and function keys to stay contiguous in KeyCode: i = 2
    // gives "C" as A + 2, and in the last loop i = 9 gives "F10".
    for (int i = 0; i < 26; ++i)
      m[std::string(1, static_cast<char>('A' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    for (int i = 0; i < 10; ++i)
      m["Alpha" + std::to_string(i)] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
    for (int i = 0; i < 12; ++i)
      m["F" + std::to_string(i + 1)] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
    return m;
  }();
  auto it = names.find(name);
  return it == names.end() ? KeyCode::None : it->second;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  // The default touch returned here has phase Began, so callers must check the count, not the
  // phase, to tell whether a touch exists.
  if (index < 0 || index >= touchCount()) return {};
  return S().touches[static_cast<std::size_t>(index)];
}
// A reference to the live list: the next BeginFrame replaces its contents, so copy what must last
// longer.
const std::vector<Touch>& Input::touches() { return S().touches; }
Vector3 Input::acceleration() { return S().acceleration; }
bool Input::GetKey(KeyCode key) { return S().held.count(key) != 0; }
bool Input::GetKeyDown(KeyCode key) { return S().down.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return S().up.count(key) != 0; }
float Input::GetAxis(const std::string& axisName) {
  auto held = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
  auto axis = [&](KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
    // Either key of a side counts once, and opposite sides cancel: right arrow with A gives 1 - 1
    // = 0.
    return (held(plus, plusAlt) ? 1.f : 0.f) - (held(minus, minusAlt) ? 1.f : 0.f);
  };
  if (axisName == "Horizontal") return axis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
  if (axisName == "Vertical") return axis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
  if (axisName == "Jump") return GetKey(KeyCode::Space) ? 1.f : 0.f;
  return 0.f;
}
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
Vector3 Input::mousePosition() { return Vector3(S().mousePos); }
bool Input::multiTouchEnabled() { return true; }

void Input::SimulateTouch(const Touch& touch) {
  std::lock_guard lock(M());
  S().queuedTouches.push_back(touch);
}
void Input::SimulateKey(KeyCode key, bool down) {
  std::lock_guard lock(M());
  S().queuedKeys.emplace_back(key, down);
}
void Input::SimulateAcceleration(Vector3 a) {
  std::lock_guard lock(M());
  S().queuedAcceleration = a;
}
void Input::SimulateMouse(int button, bool down, Vector2 position) {
  std::lock_guard lock(M());
  S().queuedMouse.emplace_back(button, down);
  S().queuedMousePos = position;
}

void Input::BeginFrame() {
  std::lock_guard lock(M());
  InputState& s = S();
  s.down.clear();
  s.up.clear();
  // Replayed in arrival order, so a press and release queued together set both edges and leave the
  // key not held. Repeating a press, or releasing a key that is not held, raises no edge.
  for (auto [key, isDown] : s.queuedKeys) {
    if (isDown) {
      if (s.held.insert(key).second) s.down.insert(key);
    } else if (s.held.erase(key)) {
      s.up.insert(key);
    }
  }
  s.queuedKeys.clear();
  // Touches do not carry over: a finger that stays down must be queued again for each frame or it
  // leaves the list.
  s.touches = std::move(s.queuedTouches);
  s.queuedTouches.clear();
  s.acceleration = s.queuedAcceleration;
  for (int b = 0; b < 3; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
  for (auto [button, isDown] : s.queuedMouse) {
    // An out-of-range button is dropped, but the position sent with it still takes effect below.
    if (button < 0 || button >= 3) continue;
    if (isDown && !s.mouseHeld[button]) s.mouseDown[button] = true;
    if (!isDown && s.mouseHeld[button]) s.mouseUp[button] = true;
    s.mouseHeld[button] = isDown;
  }
  s.queuedMouse.clear();
  s.mousePos = s.queuedMousePos;
}

}  // namespace engine
