#pragma once
// Everyday static helpers: screen facts and the Android display density, time and rich texts, the
// analytics text cleaner, object lookups, canvases, pivots and UI event-trigger wiring.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/ui/event_trigger.h"

namespace engine {
class Canvas;
class Prefab;
class Graphic;
class RectTransform;
class SpriteRenderer;
}  // namespace engine

namespace tarn {

class Master {
 public:
  // The Android display density of the current activity (1 at 160 dpi); 0 when any step fails, and
  // outside Android.
  static float GetScreenDensity();
  // "landscape" when wider than high, "portrait" when higher than wide; a square screen is "portrait"
  // when held in either portrait orientation, else "landscape".
  static std::string GetOrientationString();
  // Turns a name into an analytics value: first digit dropped, spaces to "_", only ASCII letters,
  // digits and "_" kept, lower case, at most 30 characters.
  static std::string ConvertString(std::string_view inputString);
  // True on Android and in the Windows editor.
  static bool IsAndroid();
  static bool IsPortrait();

  // "59", "01:00", "01:00:00", "1d 01:01:01".
  static std::string ConvertSecond(int second);
  // Minutes and seconds within the hour: "mm:ss".
  static std::string ConvertSecond2(int second);
  // "45s", "05m 07s", "01h 01m 01s", "> 2 days" from a day on.
  static std::string ConvertSecondWithPara(int second);
  // "59m", "1h 1m", "2h", "1d 1h 1m".
  static std::string ConvertMinute(int minute);
  static std::string ColorRichText(std::string_view st, std::string_view hexaColor);

  // Sets the colour's alpha, keeping red, green and blue.
  static void ChangeAlpha(engine::Graphic* graphic, float a);
  static void ChangeAlpha(engine::SpriteRenderer* sprite, float a);
  // A present, non-empty list none of whose entries is empty.
  static bool IsValidStringArray(std::span<const std::string> arr);
  // The first object of that name, depth first from parent itself, inactive objects included.
  static engine::GameObject* GetChildByName(engine::GameObject* parent, std::string_view childName);
  // Every T on the active scene's root objects and their descendants, inactive ones too, root by root.
  template <class T>
  static std::vector<T*> FindAllObjectsOfType() {
    std::vector<T*> out;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
  }
  // The outermost or the nearest canvas on the component's object and its ancestors; nullptr when none.
  static engine::Canvas* GetTopmostCanvas(const engine::Component* component);
  static engine::Canvas* GetNearestCanvas(const engine::Component* component);
  // True while the first touch or the left mouse button is held down.
  static bool HasTouchScreen();
  // Changes the pivot without moving the rectangle on screen.
  static void SetPivot(engine::RectTransform* rectTransform, engine::Vector2 pivot);

  using TriggerCallback = std::function<void(const engine::BaseEventData&)>;
  // Adds the callback to the trigger's first entry of that kind, appending an entry when there is none.
  static void AddEventTriggerListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                      engine::HandlerKey key, TriggerCallback callback);
  // The same for a callback without an identity of its own; the answer removes it.
  static engine::HandlerKey AddEventTriggerListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                                    TriggerCallback callback);
  // Removes the callback from the first entry of that kind, when there is one.
  static void RemoveEventTriggerListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                         const engine::HandlerKey& key);
  // Removes every entry of that kind.
  static void RemoveAllEventTriggerListener(engine::EventTrigger* trigger, engine::EventTriggerType eventType);
  // No check for broken scene-data listeners: ours are bound in code to live objects, never by class
  // and method names, so there is nothing to look up.
};

// Runs an action over each element of a sequence, in order.
class Extensions {
 public:
  template <class Range, class F>
  static void ForEach(Range&& ie, F&& action) {
    for (auto&& element : ie) action(element);
  }
};

// The editor's template tool for course authoring: a copy of the template under the parent while
// authoring (the editor, not playing); in the running app it makes nothing and answers nullptr.
class TemplateUtility {
 public:
  static engine::GameObject* InstantiateTemplate(const engine::Prefab* templateObject, engine::Transform* parent);
};

}  // namespace tarn
