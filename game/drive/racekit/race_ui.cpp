/*
 * Runs the race from the grid to the finish and drives its cameras, dashboard and pause menu.
 * UiManager::Awake holds the cars and starts the light sequence; when StartingGridDollyCam reaches
 * the grid it calls IniciaStartGird, which starts that sequence over. Once StartWait has released
 * the cars, each Update refreshes the display, ranks the player by route progress and calls Finish
 * when the laps are done. The static MenuPause::paused flag is shared by the menu classes and
 * UiManager, and must be cleared before the scene is loaded again.
 */
#include "game/drive/racekit/race_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/text/rounding.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/drive/racekit/car_engine.h"
#include "game/drive/racekit/race_route.h"
#include "game/state/the_manager.h"

namespace game::racekit {

using engine::Vector3;

namespace {

void SetShown(const engine::WeakRef<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->set_text(text);
}

}  // namespace

// Counts the cars strictly ahead, so equal progress shares a place: 50 against 70, 50 and 20 is
// position 2.
int RacePosition(float progress, const std::vector<float>& others) {
  return 1 + static_cast<int>(std::count_if(others.begin(), others.end(), [progress](float o) { return o > progress; }));
}

std::string FinishText(int position) {
  static constexpr const char* kOrdinals[] = {"1st", "2nd", "3rd", "4th"};
  // Clamping keeps the index inside the table: position 7 reads as 4th and 0 as 1st.
  const int index = std::clamp(position, 1, 4) - 1;
  return std::string("You finished ") + kOrdinals[index] + ".";
}

std::string KphText(int kph) {
  // Pads to three digits so the readout keeps its width: 7 gives 007, 42 gives 042 and 142 stays
  // as it is.
  std::string digits = std::to_string(kph);
  if (kph < 10) return "00" + digits;
  if (kph < 100) return "0" + digits;
  return digits;
}

void UiManager::Awake() {
  // The cars drive on the game's vehicle controller, which the garage leaves frozen for its menu and
  // the drift modes retune.
  TheManager::menu = false;
  TheManager::boosting = false;
  TheManager::driftMode = false;
  TheManager::driftExtremeMode = false;
  MakeMenuUnlessPresent(templateMenu);
  SetShown(speedometer, false);
  SetShown(interiorHigh, false);
  SetShown(interiorLow, true);
  SetText(cameraLabel, "Change camera");
  running = false;
  trackers_.clear();
  for (const auto& ref : cars) {
    CarEngine* car = ref.get();
    if (!car) continue;
    car->_start = false;
    // Trackers are stored in car order, so the first one belongs to the player. ShowPosition and
    // Update rely on that.
    trackers_.emplace_back(car->GetComponent<TrackManager>());
  }
  startRoutine_ = StartCoroutine(StartWait());
  if (engine::Renderer* light = startLight.get()) light->material()->set_color(engine::Color{1.f, 0.f, 0.f, 1.f});
  SetLamps(0);
}

void UiManager::SetLamps(int lit) {
  // Lamps count from 1, so exactly the given one is shown, and 0 turns them all off.
  for (std::size_t i = 0; i < lamps.size(); ++i) SetShown(lamps[i], static_cast<int>(i) + 1 == lit);
}

// The green light comes after 5 seconds plus three times waitTime, so 8 seconds for a waitTime of
// 1. The cars get their _start flag in the same step that sets running, so ranking begins together
// with the race.
engine::Routine UiManager::StartWait() {
  co_await engine::WaitForSeconds{5.f};
  SetLamps(1);
  engine::Debug::Log("[UiManager] Start lamp 1");
  co_await engine::WaitForSeconds{waitTime};
  SetLamps(2);
  engine::Debug::Log("[UiManager] Start lamp 2");
  co_await engine::WaitForSeconds{waitTime};
  SetLamps(3);
  engine::Debug::Log("[UiManager] Start lamp 3");
  co_await engine::WaitForSeconds{waitTime};
  if (engine::Renderer* light = startLight.get()) light->material()->set_color(engine::Color{0.f, 1.f, 0.f, 1.f});
  running = true;
  for (const auto& ref : cars)
    if (CarEngine* car = ref.get()) car->_start = true;
  engine::Debug::Log([&] { return "[UiManager] Go: " + std::to_string(totalLaps) + " laps"; });
}

void UiManager::IniciaStartGird() {
  engine::Debug::Log("[UiManager] On the grid");
  currentCamera_ = 0;
  for (std::size_t i = 0; i < cameras.size(); ++i) SetShown(cameras[i], i == 0);
  // One start sequence at a time: the grid view starts it over.
  if (startRoutine_) StopCoroutine(startRoutine_);
  startRoutine_ = StartCoroutine(StartWait());
  SetShown(cameraButton, true);
  SetShown(speedometer, true);
  SetShown(interiorLow, true);
  SetShown(interiorHigh, false);
}

void UiManager::NextCamera() {
  if (cameras.empty()) return;
  // Wraps round to the first camera: with three cameras, index 2 is followed by 0.
  currentCamera_ = (currentCamera_ + 1) % static_cast<int>(cameras.size());
  for (std::size_t i = 0; i < cameras.size(); ++i) SetShown(cameras[i], static_cast<int>(i) == currentCamera_);
  engine::GameObject* shown = cameras[static_cast<std::size_t>(currentCamera_)].get();
  const std::string name = shown ? shown->name() : std::string();
  SetText(cameraLabel, name);
  // The inside view is recognised by the camera object's name, so renaming that object would leave
  // the dashboard in its outside state. An empty slot gives an empty name and counts as outside.
  const bool inside = name == "Driver Camera";
  if (CarEngine* player = cars.empty() ? nullptr : cars.front().get()) player->interiorActive = inside ? 1 : 0;
  SetShown(interiorHigh, inside);
  SetShown(speedometer, !inside);
  SetShown(interiorLow, !inside);
}

void UiManager::SceneLoad() {
  // The menu's own restart, which gives back the time scale and the sound a pause took.
  if (MainMenu* menu = engine::FindObjectOfType<MainMenu>(true)) {
    menu->SceneLoad();
    return;
  }
  // With no menu to undo a pause, the time scale and the flag are put back here; otherwise the
  // reloaded scene could begin frozen or marked as paused.
  engine::Time::set_timeScale(1.f);
  MenuPause::paused = false;
  engine::SceneManager::LoadScene(engine::SceneManager::GetSceneAt(0).name());
}

void UiManager::Quit() { engine::Application::Quit(); }

void UiManager::ShowSpeed(CarEngine& car) {
  const float mph = car.GetCurrentMPH();
  const float kph = car.GetCurrentKPH();
  if (mph > 0.f || kph > 0.f) {
    if (car.speedType == SpeedType::MPH) {
      const std::string whole = std::to_string(engine::text::SaturateToInt(mph));
      SetText(speedUnitLabel, "mph");
      SetText(speedText, whole);
      SetText(panelText, whole + " mph");
    } else {
      const std::string whole = KphText(engine::text::SaturateToInt(kph));
      SetText(speedUnitLabel, "Km/h");
      SetText(speedText, whole);
      SetText(panelText, whole + " Km/h");
    }
  } else {
    SetText(speedText, "000");
  }
  const int gear = car.GetCurrentGear();
  // A gear without a sprite leaves the last picture in place; seven sprites cover gears 0 to 6.
  if (engine::Image* image = gearImage.get())
    if (gear >= 0 && gear < static_cast<int>(gearSprites.size())) image->set_sprite(gearSprites[static_cast<std::size_t>(gear)]);
  const float rpm = car.GetCurrentRPM();
  if (engine::Slider* slider = revsSlider.get()) slider->set_value(rpm);
  SetText(revsText, std::to_string(engine::text::SaturateToInt(rpm)));
}

void UiManager::ShowPosition() {
  if (trackers_.empty()) return;
  const TrackManager* player = trackers_.front().get();
  if (!player) return;
  // Starts at index 1 to leave the player out. A tracker that is gone is skipped and so cannot
  // count as ahead.
  std::vector<float> others;
  for (std::size_t i = 1; i < trackers_.size(); ++i)
    if (const TrackManager* t = trackers_[i].get()) others.push_back(t->_progressDistance);
  position = RacePosition(player->_progressDistance, others);
  SetText(positionText, std::to_string(position));
  if (TrackManager* t = trackers_.front().get()) t->_startPosition = position;
  // The closing sentence is kept current during the race, so Finish only has to show the menu.
  SetText(finalText, FinishText(position));
}

void UiManager::Update() {
  CarEngine* player = cars.empty() ? nullptr : cars.front().get();
  if (!player) return;
  ShowSpeed(*player);
  // Ranking comes before the lap test, so that Finish logs the position worked out in this same
  // update.
  if (running) ShowPosition();
  if (const TrackManager* t = trackers_.empty() ? nullptr : trackers_.front().get()) lap = t->CurrentLap();
  SetText(lapText, std::to_string(lap));
  // With 3 laps the race ends as the count turns to 4. The flag keeps Finish from running again on
  // later frames, when the condition still holds.
  if (lap > totalLaps && !finished_) Finish();
}

void UiManager::Finish() {
  finished_ = true;
  SetShown(cameraButton, false);
  SetShown(finalMenu, true);
  SetShown(finalCamera, true);
  for (const auto& camera : cameras) SetShown(camera, false);
  engine::Debug::Log([&] { return "[UiManager] Race over after " + std::to_string(totalLaps) + " laps: " + FinishText(position); });
}

void StartingGridDollyCam::Awake() {
  startPosition_ = transform()->position();
  startRotation_ = transform()->rotation();
  started_ = true;
}

void StartingGridDollyCam::OnEnable() {
  // An enable that comes before Awake has no recorded pose to return to. Later ones put the camera
  // back at its start, so the approach can be played again.
  if (!started_) return;
  transform()->set_position(startPosition_);
  transform()->set_rotation(startRotation_);
  looking_ = false;
}

void StartingGridDollyCam::LateUpdate() {
  engine::Transform* aim = target.get();
  if (!aim) return;
  // The offset is turned with the target, so the goal stays on the same side of it whichever way
  // it faces.
  const Vector3 goal = aim->position() + aim->TransformDirection(targetOffSet);
  transform()->set_position(Vector3::MoveTowards(transform()->position(), goal, speed * engine::Time::deltaTime()));
  const float distance = Vector3::Distance(transform()->position(), goal);
  // Once set, this stays set until the next enable, so the camera keeps facing the target even if
  // the goal moves away again.
  if (distance < lookDistance) looking_ = true;
  if (looking_) transform()->LookAt(aim->position());
  if (distance < stopDistance) {
    if (UiManager* ui = uiManager.get()) ui->IniciaStartGird();
    // Switching itself off makes the hand-over happen once. If it ran every frame, each call would
    // restart the light sequence and its first 5-second wait would never end.
    set_enabled(false);
  }
}

void StaticCam::LateUpdate() {
  if (engine::Transform* aim = target.get(); aim && TrackTarget) transform()->LookAt(aim->position());
}

void DriverCam::Start() {
  // Kept as a fixed base: FixedUpdate adds the speed to this value and not to the current field of
  // view, which would otherwise grow with every step.
  if (engine::Camera* camera = GetComponent<engine::Camera>()) startFieldOfView_ = camera->fieldOfView;
}

void DriverCam::FixedUpdate() {
  engine::Transform* aim = target.get();
  if (!aim) return;
  transform()->set_position(aim->position());
  // The position follows at once but the rotation closes only this share of the difference per
  // step: damping 5, sensitivity 1 and a 0.02 s step give 0.1.
  const float t = _rotationalDamping * _virtualSensitivy * engine::Time::fixedDeltaTime();
  transform()->set_rotation(engine::Quaternion::Slerp(transform()->rotation(), aim->rotation(), t));
  if (engine::Camera* camera = GetComponent<engine::Camera>()) {
    const float speed = car ? car->CurrentSpeed() : 0.f;
    // From a base of 40, a speed of 5 gives 45 and a speed of 20 stops at the limit of 50. A base
    // above 50 is brought down to it.
    camera->fieldOfView = std::min(startFieldOfView_ + speed, 50.f);
  }
}

void ArielCam::Start() {
  angle_ = InitialAngle;
  if (!Target) engine::Debug::LogError("Ariel Cam Error: A Target Game Object must be assigned.");
}

void ArielCam::LateUpdate() {
  engine::Transform* aim = Target.get();
  if (!aim) return;
  angle_ = std::fmod(angle_ + OrbitSpeed * engine::Time::deltaTime(), 360.f);
  // fmod keeps the sign, so a backward orbit at -10 becomes 350 and the angle stays within one
  // turn.
  if (angle_ < 0.f) angle_ += 360.f;
  const Vector3 centre = aim->position();
  transform()->set_position(centre + engine::Quaternion::AngleAxis(angle_, Vector3::up()) * Offset);
  transform()->LookAt(centre);
}

void MenuPause::Awake() {
  // The callback holds this object's pointer, so OnDestroy has to disconnect it or a toggle that
  // lives longer would call into a destroyed object.
  if (engine::Toggle* t = toggle.get())
    toggled_ = t->onValueChanged().Subscribe([this](bool on) { OnMenuStatusChange(on); });
}

void MenuPause::Start() {
  const engine::Image* image = GetComponent<engine::Image>();
  const engine::Sprite* picture = image ? image->spritePicture().get() : nullptr;
  const engine::Texture2D* texture = picture ? picture->texture().get() : nullptr;
  if (!texture) {
    engine::Debug::LogError(kNeedsReadableTexture);
    return;
  }
  // Reads one pixel only to find out at startup whether the texture can be read, so the problem is
  // logged before the first click. Hit testing still works without it, using the whole rectangle.
  try {
    (void)texture->GetPixel(0, 0);
  } catch (const engine::UnreadableTextureError& e) {
    engine::Debug::LogError(e.what());
    engine::Debug::LogError(kNeedsReadableTexture);
  }
}

bool MenuPause::IsRaycastLocationValid(engine::Vector2 screenPoint) const {
  const engine::Image* image = GetComponent<engine::Image>();
  const engine::RectTransform* area = image ? image->rectTransform() : nullptr;
  if (!area) return false;
  const Vector3 local = area->InverseTransformPoint({screenPoint.x, screenPoint.y, 0.f});
  const engine::Rect rect = area->rect();
  // Empty rectangles are ruled out here because the mapping below divides by the width and height.
  if (rect.width <= 0.f || rect.height <= 0.f || !rect.Contains({local.x, local.y})) return false;
  const engine::Sprite* picture = image->spritePicture().get();
  const engine::Texture2D* texture = picture ? picture->texture().get() : nullptr;
  if (!texture || !texture->isReadable() || texture->width() <= 0 || texture->height() <= 0) return true;
  // The point's place in the rectangle, then in the sprite's part of its texture.
  const engine::Rect cut = picture->rect();
  // For a rectangle starting at -50 and 100 wide, a local x of 0 is halfway across. In a sprite
  // cut starting at 128 and 64 wide, in a texture 256 wide, that is (128 + 32) / 256 = 0.625.
  const float u = (cut.x + (local.x - rect.x) / rect.width * cut.width) / static_cast<float>(texture->width());
  const float v = (cut.y + (local.y - rect.y) / rect.height * cut.height) / static_cast<float>(texture->height());
  return texture->GetPixelBilinear(u, v).a > kHitAlpha;
}

void MenuPause::OnDestroy() { toggled_.Disconnect(); }

void MenuPause::MenuOn() {
  // Both settings must be saved before they are set to 0, or MenuOff would have only silence and a
  // stopped clock to give back.
  timeScaleRef = engine::Time::timeScale();
  volumeRef = engine::AudioListener::volume();
  engine::Time::set_timeScale(0.f);
  engine::AudioListener::set_volume(0.f);
  paused = true;
}

void MenuPause::MenuOff() {
  engine::Time::set_timeScale(timeScaleRef);
  engine::AudioListener::set_volume(volumeRef);
  paused = false;
}

void MenuPause::OnMenuStatusChange(bool on) {
  // Testing the flag stops a repeated "on" from saving the zeros of a running pause over the real
  // settings.
  if (on && !paused) MenuOn();
  else if (!on && paused) MenuOff();
}

void MainMenu::Awake() {
  if (!menuPause) menuPause = GetComponentInChildren<MenuPause>(true);
  // The menu's buttons need an event system; a scene without one gets it here.
  if (!engine::FindObjectOfType<engine::EventSystem>()) {
    engine::GameObject* events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>()->forceModuleActive = true;
  }
}

void MainMenu::Resume() {
  if (MenuPause* menu = menuPause.get()) menu->MenuOff();
  // Cleared here as well, because without a MenuPause nothing else would reset the flag.
  MenuPause::paused = false;
}

void MainMenu::SceneLoad() {
  // Resuming first matters because the time scale is global: loaded from a pause, the scene would
  // otherwise start with time stopped.
  Resume();
  engine::SceneManager::LoadScene(engine::SceneManager::GetSceneAt(0).name());
}

void MainMenu::Quit() { engine::Application::Quit(); }

void MakeMenuUnlessPresent(const std::string& templateMenu) {
  // Both UiManager and Menu call this from Awake; whichever comes second finds the existing
  // MainMenu and leaves it alone. An empty name means no menu is wanted and gives no warning.
  if (templateMenu.empty() || engine::FindObjectOfType<MainMenu>(true)) return;
  if (const engine::Prefab* menu = engine::Prefab::Find(templateMenu)) engine::Instantiate(menu);
  else engine::Debug::LogWarning([&] { return "[UiManager] No menu template \"" + templateMenu + "\""; });
}

void Menu::Awake() { MakeMenuUnlessPresent(templateMenu); }

// NextCamera needs the race link and Resume the menu link. SceneLoad and Quit go to whichever is
// set, and to both when both are.
void RaceButton::OnPointerClick(const engine::PointerEventData& /*data*/) {
  if (UiManager* ui = race.get()) {
    if (operation == "NextCamera") ui->NextCamera();
    if (operation == "SceneLoad") ui->SceneLoad();
    if (operation == "Quit") ui->Quit();
  }
  if (MainMenu* m = menu.get()) {
    if (operation == "Resume") m->Resume();
    if (operation == "SceneLoad") m->SceneLoad();
    if (operation == "Quit") m->Quit();
  }
}

}  // namespace game::racekit
