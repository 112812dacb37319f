/*
 * Implements the static helpers, which keep no state of their own: each reads the engine's current
 * screen, input or platform, or works on the object passed in. The object helpers check their main
 * pointer first and then do nothing or answer nullptr, so callers may pass null there. The time
 * texts share one two-digit formatter, and the event-trigger helpers work together through an
 * entry's kind and a handler key.
 */
#include "framework/common/master.h"

#include <cctype>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/prefab.h"
#include "engine/core/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/numbers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "platform/android/android_runtime.h"

namespace tarn {

namespace {

// Pads to two digits, so 7 becomes "07"; a larger number keeps all its digits.
std::string D2(int v) { return engine::text::ToString(v, "D2"); }

}  // namespace

float Master::GetScreenDensity() {
  if (engine::Application::platform() != engine::RuntimePlatform::Android) return 0.f;
  try {
    // The bridge call can throw, and the catch-all turns any C++ exception into 0, so callers test
    // for 0 and need no handler.
    return platform::AndroidRuntime::Current().CurrentActivityDisplayDensity();
  } catch (...) {
    return 0.f;
  }
}

std::string Master::GetOrientationString() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (w > h) return "landscape";
  if (h > w) return "portrait";
  // Only a square screen gets here, where the shape alone can't decide.
  const auto o = engine::Screen::orientation();
  return o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown ? "portrait"
                                                                                                          : "landscape";
}

std::string Master::ConvertString(std::string_view inputString) {
  if (inputString.empty()) return {};
  std::string_view rest = inputString;
  // Only the very first character is tested, and only one digit goes: "123" gives "23", while " 9
  // Lives!" keeps its 9 because a space comes first.
  if (std::isdigit(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
  std::string out;
  for (char c : rest) {
    if (c == ' ') c = '_';
    const auto u = static_cast<unsigned char>(c);
    // The byte is unsigned because the cctype functions are undefined for negative values. The
    // 0x80 test drops every byte of a multi-byte UTF-8 letter, whatever the locale says.
    if (u < 0x80 && (std::isalnum(u) || c == '_')) out += static_cast<char>(std::tolower(u));
  }
  // The cut follows the filtering, so dropped characters don't count towards the 30.
  if (out.size() > 30) out.resize(30);
  return out;
}

bool Master::IsAndroid() {
  const auto p = engine::Application::platform();
  return p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::WindowsEditor;
}

bool Master::IsPortrait() { return engine::Screen::width() < engine::Screen::height(); }

std::string Master::ConvertSecond(int second) {
  if (second < 60) return D2(second);
  if (second < 3600) return D2(second / 60) + ":" + D2(second % 60);
  if (second < 86400) return D2(second / 3600) + ":" + D2(second % 3600 / 60) + ":" + D2(second % 60);
  // Days are split off first. For 200000 that is 2 days and 27200 seconds, giving "2d 07:33:20".
  const int rest = second % 86400;
  return std::to_string(second / 86400) + "d " + D2(rest / 3600) + ":" + D2(rest % 3600 / 60) + ":" + D2(rest % 60);
}

std::string Master::ConvertSecond2(int second) { return D2(second / 60 % 60) + ":" + D2(second % 60); }

std::string Master::ConvertSecondWithPara(int second) {
  if (second < 60) return std::to_string(second) + "s";
  if (second < 3600) return D2(second / 60) + "m " + D2(second % 60) + "s";
  if (second >= 86400) return "> 2 days";
  return D2(second / 3600) + "h " + D2(second % 3600 / 60) + "m " + D2(second % 60) + "s";
}

std::string Master::ConvertMinute(int minute) {
  if (minute < 60) return std::to_string(minute) + "m";
  std::string out;
  if (minute < 1440) {
    out = std::to_string(minute / 60) + "h";
  } else {
    out = std::to_string(minute / 1440) + "d";
    // A zero hour part is left out, not written as "0h": 1441 gives "1d 1m".
    if (minute % 1440 / 60 != 0) out += " " + std::to_string(minute % 1440 / 60) + "h";
  }
  if (minute % 60 != 0) out += " " + std::to_string(minute % 60) + "m";
  return out;
}

std::string Master::ColorRichText(std::string_view st, std::string_view hexaColor) {
  return "<color=#" + std::string(hexaColor) + ">" + std::string(st) + "</color>";
}

void Master::ChangeAlpha(engine::Graphic* graphic, float a) {
  if (!graphic) return;
  engine::Color c = graphic->color();
  c.a = a;
  graphic->set_color(c);
}

void Master::ChangeAlpha(engine::SpriteRenderer* sprite, float a) {
  if (sprite) sprite->color.a = a;
}

bool Master::IsValidStringArray(std::span<const std::string> arr) {
  if (arr.empty()) return false;
  for (const auto& s : arr)
    if (s.empty()) return false;
  return true;
}

engine::GameObject* Master::GetChildByName(engine::GameObject* parent, std::string_view childName) {
  if (!parent) return nullptr;
  engine::GameObject* found = nullptr;
  parent->VisitHierarchy(true, [&](const engine::GameObject* go) {
    if (go->name() == childName) found = const_cast<engine::GameObject*>(go);
    // Returning false once something is found ends the walk, so a later object of the same name
    // can't replace the first.
    return found == nullptr;
  });
  return found;
}

engine::Canvas* Master::GetTopmostCanvas(const engine::Component* component) {
  engine::Canvas* top = nullptr;
  // The climb doesn't stop at the first canvas; each one met replaces the last, which leaves the
  // outermost. A null component gives a null start and the loop never runs.
  for (engine::Transform* t = component ? component->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) top = c;
  return top;
}

engine::Canvas* Master::GetNearestCanvas(const engine::Component* component) {
  return component ? component->GetComponentInParent<engine::Canvas>(true) : nullptr;
}

bool Master::HasTouchScreen() {
  if (engine::Input::touchCount() > 0) {
    const auto phase = engine::Input::GetTouch(0).phase;
    // A touch that has just ended doesn't answer false by itself; the mouse button still decides.
    if (phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled) return true;
  }
  return engine::Input::GetMouseButton(0);
}

void Master::SetPivot(engine::RectTransform* rectTransform, engine::Vector2 pivot) {
  if (!rectTransform) return;
  // Size, old pivot and scale are read before the pivot changes, because the shift depends on the
  // old pivot.
  const engine::Vector2 size = rectTransform->rect().size();
  const engine::Vector2 old = rectTransform->pivot();
  const engine::Vector3 scale = rectTransform->localScale();
  // The vector from the new pivot to the old one, in scaled units. A 200 by 100 rectangle at scale
  // (1.5, 2) going from pivot (0.5, 0.5) to (0, 1) gives (150, -100), so its position moves by
  // (-150, 100) when unrotated.
  const engine::Vector3 delta{size.x * (old.x - pivot.x) * scale.x, size.y * (old.y - pivot.y) * scale.y, 0};
  // The rectangle sits in its parent's space, so its own local rotation turns the shift.
  const engine::Vector3 offset = rectTransform->localRotation() * delta;
  rectTransform->set_pivot(pivot);
  rectTransform->set_localPosition(rectTransform->localPosition() - offset);
}

void Master::AddEventTriggerListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                     engine::HandlerKey key, TriggerCallback callback) {
  // An empty callback is refused here, since calling an empty std::function throws.
  if (!trigger || !callback) return;
  for (auto& entry : trigger->triggers()) {
    if (entry && entry->eventID == eventType) {
      entry->callback.Add(key, std::move(callback));
      // Returning here keeps the callback to one entry and avoids using it again after the move.
      return;
    }
  }
  auto entry = std::make_shared<engine::EventTrigger::Entry>();
  entry->eventID = eventType;
  entry->callback.Add(key, std::move(callback));
  trigger->triggers().push_back(std::move(entry));
}

engine::HandlerKey Master::AddEventTriggerListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                                   TriggerCallback callback) {
  // The key is made and returned even when the trigger is null or the callback empty; it then
  // matches no listener.
  engine::HandlerKey key = engine::HandlerKey::Unique();
  AddEventTriggerListener(trigger, eventType, key, std::move(callback));
  return key;
}

void Master::RemoveEventTriggerListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                        const engine::HandlerKey& key) {
  if (!trigger) return;
  for (auto& entry : trigger->triggers()) {
    if (entry && entry->eventID == eventType) {
      // The entry itself stays in the list, even without callbacks, and a later add of that kind
      // reuses it.
      entry->callback.Remove(key);
      return;
    }
  }
}

void Master::RemoveAllEventTriggerListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType) {
  if (!trigger) return;
  // Null entries are swept out along with the matching ones.
  std::erase_if(trigger->triggers(), [eventType](const auto& e) { return !e || e->eventID == eventType; });
}

engine::GameObject* TemplateUtility::InstantiateTemplate(const engine::Prefab* templateObject, engine::Transform* parent) {
  const bool authoring = engine::Application::isEditor() && !engine::Application::isPlaying();
  if (!authoring || !templateObject) return nullptr;
  return engine::Instantiate(templateObject, parent);
}

}  // namespace tarn
