#pragma once
// The lap race's flow and read-outs: the start lamps, the HUD of the player's car, the race position
// and lap, the finish; its cameras and its pause menu.

#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/event_systems.h"

namespace engine {
class Camera;
class Image;
class Renderer;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game::racekit {

class CarEngine;
class TrackManager;

// The race position of a car with this progress among the others: 1 + the cars strictly ahead, so a
// car level with another shares the better place.
int RacePosition(float progress, const std::vector<float>& others);
// "You finished 1st." ... "You finished 4th."
std::string FinishText(int position);
// The speed read-out of a whole speed: km/h is shown with three digits.
std::string KphText(int kph);

// Runs the race: holds the cars, lights the start lamps, releases the cars and follows the player's
// car (car 0) to the finish.
class UiManager : public engine::MonoBehaviour {
 public:
  std::vector<engine::WeakRef<CarEngine>> cars;  // car 0 is the player's
  std::vector<engine::WeakRef<engine::GameObject>> cameras;
  std::vector<engine::WeakRef<engine::GameObject>> lamps;  // three
  engine::WeakRef<engine::Renderer> startLight;
  engine::WeakRef<engine::GameObject> speedometer;
  engine::WeakRef<engine::GameObject> interiorHigh;
  engine::WeakRef<engine::GameObject> interiorLow;
  engine::WeakRef<engine::GameObject> cameraButton;
  engine::WeakRef<engine::GameObject> finalMenu;
  engine::WeakRef<engine::GameObject> finalCamera;
  engine::WeakRef<engine::Text> cameraLabel;
  engine::WeakRef<engine::Text> speedUnitLabel;
  engine::WeakRef<engine::Text> speedText;
  engine::WeakRef<engine::Text> panelText;
  engine::WeakRef<engine::Image> gearImage;
  std::vector<std::string> gearSprites;  // one per gear
  engine::WeakRef<engine::Slider> revsSlider;
  engine::WeakRef<engine::Text> revsText;
  engine::WeakRef<engine::Text> lapText;
  engine::WeakRef<engine::Text> positionText;
  engine::WeakRef<engine::Text> finalText;
  std::string templateMenu;  // the menu's template, copied when the scene holds no menu
  float waitTime = 2.f;      // seconds between start lamps
  int totalLaps = 2;
  bool running = false;
  int lap = 1;
  int position = 1;

  // From the grid camera once it reaches the grid: the race view and a new start sequence.
  void IniciaStartGird();
  void NextCamera();
  void SceneLoad();
  void Quit();
  bool finished() const { return finished_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine StartWait();
  void ShowSpeed(CarEngine& car);
  void ShowPosition();
  void Finish();
  void SetLamps(int lit);

  std::vector<engine::WeakRef<TrackManager>> trackers_;
  int currentCamera_ = 0;
  engine::Coroutine startRoutine_;
  bool finished_ = false;
};

// Moves from its place towards the grid, then hands over to the race view.
class StartingGridDollyCam : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> target;
  engine::Vector3 targetOffSet;
  engine::WeakRef<UiManager> uiManager;
  float speed = 4.f;
  float stopDistance = 3.f;
  float lookDistance = 10.f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Vector3 startPosition_;
  engine::Quaternion startRotation_;
  bool looking_ = false;
  bool started_ = false;
};

// Stands where it is and turns to follow its target.
class StaticCam : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> target;
  bool TrackTarget = true;

 protected:
  void LateUpdate() override;
};

// Rides in the car, turning after it and widening its view with speed.
class DriverCam : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> target;
  engine::WeakRef<CarEngine> car;
  float _rotationalDamping = 15.f;
  float _virtualSensitivy = 1.f;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  float startFieldOfView_ = 60.f;
};

// Circles its target from above.
class ArielCam : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> Target;
  engine::Vector3 Offset{0.f, 20.f, -20.f};
  float InitialAngle = 0.f;
  float OrbitSpeed = 10.f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float angle_ = 0.f;
};

// Pauses the race: time and sound stand still until the menu closes, and what was there comes back.
// Its image takes a pointer only where the picture is drawn.
class MenuPause : public engine::MonoBehaviour {
 public:
  // The error line of an image without a picture whose pixels can be read.
  static constexpr const char* kNeedsReadableTexture = "This script need an Image with a readbale Texture2D to work.";
  // A pixel less opaque than this lets a pointer through.
  static constexpr float kHitAlpha = 0.1f;

  float timeScaleRef = 1.f;  // the time scale and listener volume to restore
  float volumeRef = 1.f;
  static inline bool paused = false;
  engine::WeakRef<engine::Toggle> toggle;

  void MenuOn();
  void MenuOff();
  void OnMenuStatusChange(bool on);
  // Whether a pointer at that screen point hits the image: inside its rectangle, where the sprite's
  // pixel under it (blended from its neighbours) is more than kHitAlpha opaque. Without a picture
  // to read, the whole rectangle counts.
  bool IsRaycastLocationValid(engine::Vector2 screenPoint) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Subscription toggled_;
};

// The race's menu: resume, reload the race, quit.
class MainMenu : public engine::MonoBehaviour {
 public:
  engine::WeakRef<MenuPause> menuPause;

  void Resume();
  void SceneLoad();
  void Quit();

 protected:
  void Awake() override;
};

// Makes the race's menu from its template when the scene holds none.
class Menu : public engine::MonoBehaviour {
 public:
  std::string templateMenu;

 protected:
  void Awake() override;
};

// The race's menu from its template, unless the scene holds one already.
void MakeMenuUnlessPresent(const std::string& templateMenu);

// Runs a race or menu operation by its name when tapped.
class RaceButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<UiManager> race;
  engine::WeakRef<MainMenu> menu;
  std::string operation;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

}  // namespace game::racekit
