/*
 * Runs the garage scene: it builds a display copy and a list row for each catalogue car, shows one
 * car at a time, and handles granting, repairing, previewing rims and leaving for the drive. Awake
 * builds everything and Start then chooses between the first car's reveal and the ordinary opening
 * screen. The cars, the rows and the catalogue share one index, and the list's currentNumber says
 * which is shown. Buttons arrive by name through RunOperation, row clicks through subscriptions.
 * Work that finishes later, after an ad or a flash, holds a weak reference and does nothing once
 * the garage is gone.
 */
#include "game/garage/home_garage.h"

#include <exception>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/assets/resources.h"
#include "engine/text/numbers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/audio/audio_channel_so.h"
#include "framework/common/load_scene_manager.h"
#include "framework/common/tween_helper.h"
#include "game/drive/car_collision.h"
#include "game/drive/vehicle_controller.h"
#include "game/drive/vehicle_wheel.h"
#include "game/garage/car_health.h"
#include "game/garage/car_upgrade.h"
#include "game/garage/garage_peers.h"
#include "game/garage/splash_curtain.h"
#include "game/save/mission_mileage_data.h"
#include "game/save/user_data_save.h"
#include "game/save/user_mission.h"
#include "game/save/user_tracking.h"
#include "game/garage/customize_update.h"
#include "game/state/car_parts.h"
#include "game/state/game_manager.h"
#include "game/state/lens_flare_dimmers.h"
#include "game/state/template_spawn.h"
#include "game/state/the_manager.h"
#include "game/ui/loading/loading_manager.h"
#include "game/ui/screens/popup_base.h"
#include "game/ui/scrollers/snap_scroll.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "game/ui/widgets/custom_text.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using Anim = Kestrum::TweenAnimation::TweenAnimation;

constexpr const char* kFlash = "SPLASH_FLASH";
constexpr const char* kDriveScene = "Freeroam_Newmap";
// In seconds. The reveals wait twice this, 0.1875 s, to cover a whole flash.
constexpr float kHalfFlash = 0.09375f;
constexpr float kBeat = 0.5f;

// Weak, so a destroyed garage reads as null and does not leave a dangling pointer.
engine::WeakRef<HomeGarage>& Instance() {
  static engine::WeakRef<HomeGarage> instance;
  return instance;
}

// Null when there is no GameStats. Callers keep pointers to its elements, such as scp and
// TheManager::carProperties, so the vector must not grow or be reordered while a garage is alive.
std::vector<GameStats::CarProperties>* Catalogue() {
  GameStats* stats = GameStats::Ins();
  return stats ? &stats->ListCarProperties : nullptr;
}

int CatalogueSize() {
  const auto* cars = Catalogue();
  return cars ? static_cast<int>(cars->size()) : 0;
}

// The car's id is itself the preference key, and 1 marks it as owned. GetCar writes it, and so
// does the first run for the default car.
bool Owned(const std::string& carId) { return PlayerPrefs::GetInt(carId, 0) == 1; }

// A flash of the loading overlay, hidden again as soon as it has shown.
void Flash(std::function<void()> afterShow = nullptr) {
  try {
    LoadingManager::ShowLoading(kFlash, [afterShow = std::move(afterShow)] {
      // A failed hide is logged here so that afterShow still runs; the reveals are started from
      // it.
      try {
        LoadingManager::HideLoading(kFlash);
      } catch (const std::exception& e) {
        engine::Debug::LogException(e);
      }
      if (afterShow) afterShow();
    });
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
    if (afterShow) afterShow();
  }
}

void PlayButton(Anim* button) {
  if (!button) return;
  // Switched off first, so Show finds the button hidden even if it was already on screen.
  button->gameObject()->SetActive(false);
  button->Show();
}

void HideButton(Anim* button) {
  if (button) button->gameObject()->SetActive(false);
}

}  // namespace

HomeGarage* HomeGarage::Ins() { return Instance().get(); }

// ---- wake ----

void HomeGarage::Awake() {
  // Set before the building below, so code called from there can already find the garage through
  // Ins.
  Instance() = this;
  ++timeAtScene;
  TheManager::menu = true;
  garageLoaded = false;
  engine::Application::set_targetFrameRate(80);
  TheManager::currentScene = "Garage";

  // The count stops at the largest int and does not overflow.
  PlayerPrefs::SetInt("MainGarageOpenedNew", engine::AddSaturated(PlayerPrefs::GetInt("MainGarageOpenedNew", 0), 1));

  // First run of the game: stores the default preferences and makes the default car owned and
  // current. GameStatus becomes 1 at the end, so later runs keep the player's own choices.
  if (PlayerPrefs::GetInt("GameStatus", 0) == 0) {
    PlayerPrefs::SetInt("CurrentGraphicsLevel", 1);
    PlayerPrefs::SetString("DistanceUnit", "KM");
    PlayerPrefs::SetFloat("SoundFxVolume", 0.75f);
    PlayerPrefs::SetFloat("AudioVolume", 0.75f);
    PlayerPrefs::SetFloat("CarViewDistanceMultiplier", 1.f);
    GameStats* stats = GameStats::Ins();
    scp = stats ? stats->GetCarPropertiesById(stats->defaultCar) : nullptr;
    if (scp) {
      PlayerPrefs::SetString("CurrentCarID", scp->carID);
      // Has to happen before BuildCars, which sets up an owned car from its saved values and
      // others from stock ones.
      PlayerPrefs::SetInt(scp->carID, 1);
      TheManager::set_currentCarID(scp->carID);
      SetCarPrefs(*scp);
    } else {
      engine::Debug::LogError("[HomeGarage] The catalogue has no default car");
    }
    PlayerPrefs::SetInt("GameStatus", 1);
  }

  // A pause elsewhere (a menu that silenced the game) must not leave the garage mute.
  engine::AudioListener::set_pause(false);
  // The shared materials include the stored car's brake lights, so they load once a car is stored.
  TheManager::GetMaterials();
  TheManager::set_currentCarID(GameStats::StoredCurrentCarID());

  // BuildCars compares ids with the current car, which is why that id is set above. It also stores
  // the start position in the list, which BuildList then scrolls to, so the two calls cannot be
  // swapped.
  BuildCars();
  BuildList();
  TheManager::SetBrakeMaterial(0.5f);

  garage_peers::InitDailyLogin(DailyLoginManager.get());

  if (engine::Text* km = distanceKm.get())
    km->set_text(engine::text::ToString(UserMission::GetKilometer(), "0.0") + " KM");

  // Logged once per save: the flag is completed right after the event.
  if (!UserTracking::GetTrackFirstOpenGarage()) {
    tarn::NetCallerAPI::LogEvent("gamestep_completeload");
    UserTracking::CompleteTrackFirstOpenGarage();
  }
}

void HomeGarage::OnDestroy() {
  // Another garage may have woken before this one is destroyed, and its registration must stay.
  if (Instance().get() == this) Instance() = nullptr;
  // The pulse loops without end and drives the repair button, so it has to be stopped by hand.
  repairPulse_.Kill();
  rowClicks_.clear();
  try {
    // IEViewNewCar may have registered a callback that holds this object. It is taken back if the
    // screen is still there, or opening that screen later would call into a destroyed garage.
    if (UIAnyWhere::Get(EUIName::UNLOCK_CAR))
      UIAnyWhere::UnRegisterCallBackUIOpen(EUIName::UNLOCK_CAR, this, &HomeGarage::CallBack_OnShowUnlockComplete);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  }
}

// Writes the stock setup under keys that begin with the car's id, for example the id followed by
// "CurrentCamberValue". It overwrites what is there, so it belongs to the moment a car is granted.
void HomeGarage::SetCarPrefs(const GameStats::CarProperties& properties) {
  const std::string& id = properties.carID;
  PlayerPrefs::SetFloat(id + "CurrentSuspensionHeightValue", properties.stockSuspensionHeight);
  PlayerPrefs::SetFloat(id + "CurrentCamberValue", properties.stockCamber);
  PlayerPrefs::SetFloat(id + "StockCarViewDistance", properties.stockCarViewDistance);
  PlayerPrefs::SetFloat(id + "CurrentCarPointMultiplier", properties.stockLevelPointMultiplier);
}

void HomeGarage::BuildCars() {
  // A request from elsewhere to show a certain car. It is deleted once read, so the next visit
  // opens as usual.
  carShowing = PlayerPrefs::GetString("Showing Car", "");
  if (!carShowing.empty()) PlayerPrefs::DeleteKey("Showing Car");

  auto* catalogue = Catalogue();
  cars.clear();
  if (!catalogue) return;
  GameObject* spot = carPosition.get();
  if (!spot) {
    engine::Debug::LogError("[HomeGarage] No showroom spot (carPosition)");
    return;
  }
  SnapScroll* list = listCarSnapScroll.get();

  for (int i = 0; i < static_cast<int>(catalogue->size()); ++i) {
    GameStats::CarProperties& entry = (*catalogue)[static_cast<std::size_t>(i)];
    const std::string& id = entry.carID;
    // The template's name is the car's id followed by "_Car". The copy stands at the showroom spot
    // and becomes its child, so local position zero is the spot itself.
    GameObject* car = detail::SpawnTemplate("CarTemplates/" + id + "_Car", spot->transform()->position(),
                                            spot->transform()->rotation(), spot->transform());
    // A car that could not be spawned still takes its place as null. Skipping it would shift the
    // later cars away from their catalogue entries and list rows.
    cars.emplace_back(car);
    if (!car) continue;
    car->set_name(id);

    carKeeper = car->GetComponentInChildren<CarKeeper>(true);
    PartKeeperSimple* parts = car->GetComponentInChildren<PartKeeperSimple>(true);
    currentPartsPosition = parts ? parts->partsParentPosition : nullptr;
    VehicleController* controller = car->GetComponentInChildren<VehicleController>(true);
    // SetSuspension and SetBrakeMaterial take no car, so TheManager has to point at the one being
    // built before they are called. After the loop it points at the last car built, and
    // ShowBuiltCar moves it to the one on show.
    TheManager::vehicle_controller = controller;
    TheManager::carProperties = &entry;
    TheManager::set_carObject(car);
    TheManager::EnableCarSounds(false);

    // Measured on the freshly spawned car, before SetSuspension runs on it, and kept in the
    // catalogue entry as the stock positions. Without both right-hand colliders the entry keeps
    // the values it had.
    if (controller && controller->FrontRightWheelCollider && controller->RearRightWheelCollider) {
      entry.stockFrontPositionX = controller->FrontRightWheelCollider->transform()->localPosition().x;
      entry.stockRearPositionX = controller->RearRightWheelCollider->transform()->localPosition().x;
    }
    TheManager::stockFrontPositionX = entry.stockFrontPositionX;
    TheManager::stockRearPositionX = entry.stockRearPositionX;

    float camber = entry.stockCamber;
    float height = entry.stockSuspensionHeight;
    // An owned car is set up from its saved camber and height, which SetCarPrefs wrote when it was
    // granted. Others use the catalogue's stock values.
    if (Owned(id)) {
      TheManager::GetCurrentCarValues(id);
      camber = PlayerPrefs::GetFloat(id + "CurrentCamberValue", 0.f);
      height = PlayerPrefs::GetFloat(id + "CurrentSuspensionHeightValue", 0.f);
    } else {
      TheManager::currentTireSizeID = entry.stockTireSizeID;
    }
    if (controller) TheManager::SetSuspension(camber, height);

    if (controller) {
      // Stops the body from sliding across the floor while leaving vertical movement free, so the
      // car can still settle on its suspension.
      if (engine::Rigidbody* body = controller->rigid.get())
        body->constraints = engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ;
      // Leaves the steering partly turned for the display.
      controller->steerInput = -0.5f;
    }
    if (CarCollision* collision = car->GetComponentInChildren<CarCollision>(true)) collision->set_enabled(false);

    LensFlaresArray* flares = car->GetComponentInChildren<LensFlaresArray>(true);
    // Headlights stay on and the other groups go off. The brake lights come back further down,
    // once this car's brake material has been loaded and set.
    if (flares) {
      for (GameObject* group : {flares->reverselights.get(), flares->backlights.get(), flares->brakelights.get(),
                                flares->indicators.get()})
        if (group) group->SetActive(false);
      if (GameObject* head = flares->headlights.get()) head->SetActive(true);
    }

    if (CarKeeper* keeper = carKeeper.get()) {
      if (GameObject* shadow = keeper->shadowProjector.get()) {
        engine::Transform* from = shadow->transform();
        // The projector for the car's underglow copies the shadow projector: same parent and
        // rotation, 0.1 lower and 15% larger. A shadow size of 2 gives 2.3. Without a source
        // projector the new one keeps its default size.
        GameObject* led = GameObject::Create("LedProjector", from->parent());
        led->transform()->set_position(from->position() - engine::Vector3{0.f, 0.1f, 0.f});
        led->transform()->set_rotation(from->rotation());
        auto* projector = led->AddComponent<engine::Projector>();
        if (const auto* source = shadow->GetComponentInChildren<engine::Projector>(true))
          projector->orthographicSize = source->orthographicSize * 1.15f;
        projector->material = TheManager::carLedMat;
        keeper->ledProjector = led;
      }
    }

    // Loaded per car and before the next call, which works on the current brake material.
    TheManager::brakeLightMat = engine::Resources::Load<engine::Material>("BrakeLightMaterials/" + id);
    TheManager::SetBrakeMaterial(0.5f);
    if (flares)
      if (GameObject* brake = flares->brakelights.get()) brake->SetActive(true);

    // Keeps the index of the requested car for Start, which switches to it.
    if (carShowing == id) showingId = i;
    // Cars are hidden after their setup is complete. The current car stays visible, and its index
    // becomes the list's position.
    if (id != TheManager::currentCarID())
      car->SetActive(false);
    else if (list)
      list->currentNumber = i;

    if (CarKeeper* keeper = carKeeper.get()) {
      // The pivots hang on the parts parent if the car has one, otherwise on the car itself. They
      // sit 1 up and 4.5 ahead of or behind that parent's origin, and the lens flares of the car
      // on show are attached to them.
      engine::Transform* partsParent = currentPartsPosition ? currentPartsPosition->transform() : car->transform();
      GameObject* head = GameObject::Create("HeadLensPivot", partsParent);
      head->transform()->set_localPosition({0.f, 1.f, 4.5f});
      GameObject* rear = GameObject::Create("RearLensPivot", partsParent);
      rear->transform()->set_localPosition({0.f, 1.f, -4.5f});
      keeper->headLensPivot = head->transform();
      keeper->rearLensPivot = rear->transform();
    }
  }

  // Without a list, or when no id matched, the car at the list's current position or at 0 is
  // shown.
  ShowBuiltCar(list ? list->currentNumber : 0);
}

// Completes the wake for the one visible car: it points the shared state at it, then shows its
// damage, repair button, lens flares and customisation. An index outside the catalogue does
// nothing.
void HomeGarage::ShowBuiltCar(int index) {
  auto* catalogue = Catalogue();
  if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->size())) return;
  scp = &(*catalogue)[static_cast<std::size_t>(index)];
  // A stored id that names no catalogue car leaves the list's first car on show; the current car
  // follows it, so that a drive never starts with a car that cannot be built.
  if (catalogue->size() > 0 && GameStats::Ins()->GetCarIndexById(TheManager::currentCarID()) < 0) {
    engine::Debug::LogWarning([&] { return "[HomeGarage] No car \"" + TheManager::currentCarID() + "\"; showing " + scp->carID; });
    TheManager::set_currentCarID(scp->carID);
  }
  // The slot may be null if the car's template failed. scp is already set by then, so the rest of
  // the garage still knows which entry is meant.
  GameObject* car = index < static_cast<int>(cars.size()) ? cars[static_cast<std::size_t>(index)].get() : nullptr;
  if (!car) return;
  car->SetActive(true);
  // Replaces what the building loop left behind, which was the last car of the catalogue.
  TheManager::vehicle_controller = car->GetComponentInChildren<VehicleController>(true);
  TheManager::set_carObject(car);
  TheManager::carProperties = scp;
  currentPartKeeper = car->GetComponentInChildren<PartKeeperSimple>(true);
  carKeeper = car->GetComponentInChildren<CarKeeper>(true);

  // Read after the current id may have been corrected above, so the health belongs to the car on
  // show.
  const int health = HealthPointManager::StoredHealth(TheManager::currentCarID());
  ShowDamage(health);
  UpdateRepairButton(health);

  if (CarKeeper* keeper = carKeeper.get()) {
    // The flare pivots are shared by the whole scene, so they have to be moved to the shown car by
    // hand.
    RearLensFlare::pivot = keeper->rearLensPivot;
    FrontLens::pivot = keeper->headLensPivot;
  }
  TheManager::currentHeadLensFlareStrenght = scp->headLensStrenght;
  if (game::CustomizeUpdate* customizer = CustomizeUpdate.get()) customizer->UpdateCarCustomize(currentPartKeeper.get());
  StartCoroutine(KeepCarSamePlace());
}

void HomeGarage::ShowDamage(int health) {
  if (CarKeeper* keeper = carKeeper.get())
    if (BrokenCarSmk* effect = keeper->brokenEffect.get()) effect->ChangeEffect(health);
}

void HomeGarage::UpdateRepairButton(int health) {
  engine::RectTransform* button = fixCarBtn.get();
  if (!button) return;
  // The old pulse is stopped before a new one starts, otherwise two endless tweens would pull at
  // the same button.
  repairPulse_.Kill();
  // The limit is inclusive: a health of 80 shows the button and 81 hides it.
  if (health <= 80) {
    button->gameObject()->SetActive(true);
    // Grows from 1 to 1.2 in half a second, shrinks back in the next half, and repeats until it is
    // killed.
    repairPulse_ = tarn::TweenHelper::TweenScaleTime(button, 1.f, 1.2f, 0.5f);
    repairPulse_.SetLoops(-1, engine::LoopType::Yoyo);
  } else {
    button->gameObject()->SetActive(false);
  }
}

// Waits one frame, then clears the car's speed and spin on ten frames in a row, so that movement
// picked up while it settles does not carry it off. The car is looked up again each time, because
// it can go while this runs.
engine::Routine HomeGarage::KeepCarSamePlace() {
  co_await engine::NextFrame{};
  for (int frame = 0; frame < 10; ++frame) {
    if (GameObject* car = TheManager::carObject()) {
      if (auto* body = car->GetComponent<engine::Rigidbody>()) {
        body->set_velocity({});
        body->set_angularVelocity({});
      }
    }
    co_await engine::NextFrame{};
  }
}

void HomeGarage::BuildList() {
  SnapScroll* list = listCarSnapScroll.get();
  if (!list) return;
  for (engine::Button* arrow : {list->rightArrow.get(), list->leftArrow.get()})
    if (arrow) arrow->set_interactable(true);
  const auto* catalogue = Catalogue();
  // Without a catalogue this is 0, so the loop below does not run and the null pointer is not
  // used.
  list->maxItem = CatalogueSize();

  listCarOptions.clear();
  rowClicks_.clear();
  GameObject* rowTemplate = carOptionTemplate.get();
  engine::RectTransform* content = list->listContent.get();
  for (int i = 0; i < list->maxItem; ++i) {
    const GameStats::CarProperties& entry = (*catalogue)[static_cast<std::size_t>(i)];
    GameObject* row = rowTemplate ? engine::Instantiate(rowTemplate, content) : nullptr;
    CarOptionUI* option = row ? row->GetComponent<CarOptionUI>() : nullptr;
    // A failed row is stored as null, which keeps the row index equal to the car index.
    listCarOptions.emplace_back(option);
    if (!option) {
      engine::Debug::LogError("[HomeGarage] The car list's row template makes no CarOptionUI");
      continue;
    }
    row->set_name(entry.carID);
    // A copy takes over the template's active state, and the template is switched off at the end
    // of this method, so a later build would otherwise produce hidden rows.
    row->SetActive(true);
    // Rows are 275 apart from left to right: row 2 stands at x 550.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(row->transform()))
      rect->set_anchoredPosition({static_cast<float>(i) * 275.f, 3.f});
    const bool owned = Owned(entry.carID);
    option->Initialized(entry.carID);
    if (engine::Image* image = option->img.get()) image->set_sprite(entry.avaCar);
    // A car counts as claimable if it is sold for distance, not yet owned and has a mission whose
    // distance is reached. The comparison is inclusive: a mission of 50 km is met at exactly 50.
    bool claimable = false;
    if (entry.buyMethob == BuyMethob::DistanceKM && !owned)
      if (const MissionMileageData* mission = entry.UnlockMission())
        claimable = mission->RequireKilometer <= UserMission::GetKilometer();
    option->UpdateUnlockKm(claimable);
    option->UpdateUnlock(owned);
    if (engine::Button* button = option->btn.get()) {
      // The click handler takes the index by value, since the loop variable is gone when it runs.
      // Subscriptions are kept in rowClicks_, and clearing that list disconnects the rows.
      engine::WeakRef<HomeGarage> self(this);
      rowClicks_.push_back(button->onClick().Subscribe([self, i] {
        if (HomeGarage* garage = self.get()) garage->OnClickCar(i);
      }));
    }
    option->SetSelect(entry.carID == TheManager::currentCarID());
  }
  if (rowTemplate) rowTemplate->SetActive(false);
  // Called once the rows exist and the template is hidden, so the list is laid out over its final
  // content.
  list->SetupList();
  list->UpdateScroll(list->currentNumber, false);
}

// ---- first activity ----

void HomeGarage::Start() {
  // A scene left while paused may have set the scale to 0, and the scaled waits below would then
  // not end.
  engine::Time::set_timeScale(1.f);
  garage_peers::CameraForcePosition(garage_peers::CameraSpot::Home);
  // The game:: prefix is needed because the member CarUpgrade hides the type of the same name. The
  // same goes for CustomizeUpdate and StarGroup further down.
  if (game::CarUpgrade* panel = CarUpgrade.get(); panel && scp) panel->SetCarProperties(*scp);

  // The first visit plays the reveal of the first car in place of the normal opening. The early
  // return leaves the curtain, the music and the unlock screen to that coroutine.
  if (!UserTracking::GetTrackFirstUnlockCar()) {
    engine::WeakRef<HomeGarage> self(this);
    Flash([self] {
      if (HomeGarage* garage = self.get()) garage->StartCoroutine(garage->IEViewFirstCar());
    });
    // Marked as soon as the reveal is requested and not when it ends, so a reveal that is cut
    // short is not played again.
    UserTracking::CompleteTrackFirstUnlockCar();
    _firstUnlockCar = true;
    return;
  }

  // showingId was found by BuildCars, where the id matched.
  if (!carShowing.empty()) {
    TheManager::set_currentCarID(carShowing);
    UpdateShowingCar(showingId);
  }
  StartCoroutine(WaitLoadCar());
  SplashCurtain::Disable(0.1f);
  if (bgMusic) bgMusic->Play();
}

engine::Routine HomeGarage::WaitLoadCar() {
  co_await engine::WaitForSeconds{0.25f};
  // Opens the garage screen when a certain car was asked for, otherwise the home screen. A
  // claimable daily login goes in front of it.
  _showingUIName = carShowing.empty() ? EUIName::HOME : EUIName::GARAGE;
  if (garage_peers::DailyLoginCanClaim(DailyLoginManager.get())) {
    try {
      // Records the screen that would have opened as the previous one, so that going back from the
      // daily login leads to it.
      UIAnyWhere::SetPreviousUI(_showingUIName);
    } catch (const std::exception& e) {
      engine::Debug::LogException(e);
    }
    _showingUIName = EUIName::DAILY_LOGIN;
  }
  OpenScreen(_showingUIName);
}

// A screen that fails to open is logged and the caller carries on, which matters in the coroutines
// and in methods with work left after this call.
void HomeGarage::OpenScreen(EUIName name) {
  try {
    UIAnyWhere::OpenPopup(name);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  }
}

namespace {
// Like OpenScreen, but closes the other popups as well.
void OpenOnly(EUIName name) {
  try {
    UIAnyWhere::OpenPopupAndCloseAllPopup(name);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  }
}
}  // namespace

// ---- the shown car ----

void HomeGarage::UpdateShowingCar() {
  // Moves from the shown car by the last arrow direction: at car 3 with direction -1 it asks for
  // car 2. The ends of the list are checked by the overload that takes an order.
  const int current = listCarSnapScroll ? listCarSnapScroll->currentNumber : 0;
  UpdateShowingCar(current + currentDirection);
}

// Switches the display to the car at a catalogue index. The list position, scp, the current id,
// the camera, the model, the row and the buttons all change here, so a switch made elsewhere has
// to go through this method to keep them in step.
void HomeGarage::UpdateShowingCar(int order) {
  auto* catalogue = Catalogue();
  SnapScroll* list = listCarSnapScroll.get();
  // The arrows stop at the list's ends; an order outside the catalogue names no car.
  if (!catalogue || !list || order < 0 || order >= static_cast<int>(catalogue->size())) {
    engine::Debug::LogWarning([&] { return "[HomeGarage] No car at " + std::to_string(order); });
    return;
  }
  // Gives null for an index out of range as well as for an entry that is gone, so a car that
  // failed to build can still be selected in the list.
  const auto at = [](auto& items, int index) {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)].get()
                                                                 : nullptr;
  };
  // The old car and row are found through currentNumber, so they have to be put away before it is
  // overwritten. If the same order is chosen again, the car goes off here and comes back on below.
  if (GameObject* shown = at(cars, list->currentNumber)) shown->SetActive(false);
  if (CarOptionUI* row = at(listCarOptions, list->currentNumber)) row->SetSelect(false);
  list->currentNumber = order;
  list->UpdateScroll(order, true);

  scp = &(*catalogue)[static_cast<std::size_t>(order)];
  if (game::CarUpgrade* panel = CarUpgrade.get()) panel->SetCarProperties(*scp);
  const bool owned = Owned(scp->carID);
  // Remembers the last owned car that was shown. Cars that are just being looked at do not change
  // it, and BackToHome returns to it.
  if (owned) useCarId = order;
  TheManager::set_currentCarID(scp->carID);
  garage_peers::CameraPositionByCar(scp->carID);

  GameObject* car = at(cars, order);
  if (car) {
    car->SetActive(true);
    // Puts the car back on the showroom spot, in case it moved while it was last on show.
    car->transform()->set_localPosition({});
    TheManager::vehicle_controller = car->GetComponentInChildren<VehicleController>(true);
    currentPartKeeper = car->GetComponentInChildren<PartKeeperSimple>(true);
  }
  if (CarOptionUI* row = at(listCarOptions, order)) row->SetSelect(true);
  currentPrice = scp->price;
  list->SetActiveArrowBtn(true);
  TheManager::currentHeadLensFlareStrenght = scp->headLensStrenght;

  // An owned car offers driving and customising; a locked one shows the lock panel and hides both
  // buttons.
  if (owned) {
    if (garage_peers::LockPanelIsShowing(lockPanel.get())) garage_peers::LockPanelTurnOff(lockPanel.get());
    PlayButton(driveNowBtn.get());
    PlayButton(customizeBtn.get());
  } else {
    garage_peers::LockPanelShow(lockPanel.get());
    HideButton(driveNowBtn.get());
    HideButton(customizeBtn.get());
  }
  // Comes last because it works on currentPartKeeper, which is changed above.
  if (game::CustomizeUpdate* customizer = CustomizeUpdate.get()) customizer->UpdateCarCustomize(currentPartKeeper.get());
}

// Grants the car now on show: marks it owned, makes it current, gives it the stock setup and
// starts its reveal. It takes no money itself, so payment has to be made before the call.
void HomeGarage::GetCar() {
  auto* catalogue = Catalogue();
  SnapScroll* list = listCarSnapScroll.get();
  const int index = list ? list->currentNumber : 0;
  if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->size())) return;
  scp = &(*catalogue)[static_cast<std::size_t>(index)];
  const std::string id = scp->carID;
  tarn::NetCallerAPI::LogEvent("get_car_" + id);
  PlayerPrefs::SetInt(id, 1);
  PlayerPrefs::SetString("CurrentCarID", id);
  // Stores the stock setup before the car's values are loaded two lines down, so its keys exist by
  // then.
  SetCarPrefs(*scp);
  TheManager::set_currentCarID(id);
  TheManager::GetCurrentCarValues(id);
  // The car reaches the disk at once, in the save that carries what paid for it.
  UserDataSave::SavePayment();
  // The granted car is owned and shown: going home keeps it.
  useCarId = index;

  garage_peers::LockPanelTurnOff(lockPanel.get());
  PlayButton(driveNowBtn.get());
  PlayButton(customizeBtn.get());
  // The row list can be shorter than the catalogue or hold a null row, so both are checked.
  if (index < static_cast<int>(listCarOptions.size()))
    if (CarOptionUI* row = listCarOptions[static_cast<std::size_t>(index)].get()) row->UpdateUnlock(true);
  if (game::CarUpgrade* panel = CarUpgrade.get()) panel->SetCarProperties(*scp);
  if (buyCarSound) buyCarSound->Play();

  engine::WeakRef<HomeGarage> self(this);
  Flash([self] {
    if (HomeGarage* garage = self.get()) garage->StartCoroutine(garage->IEViewNewCar());
  });
}

void HomeGarage::EnableCheckReact() {
  checkNoReact = true;
  noReactTime = 0.f;
}

// ---- reveals ----

void HomeGarage::ShowRevealEnd() {
  // Shared ending of both reveals. The unlock screen opens first and is then filled with the car's
  // name and stars, and the picture passes from the video cameras back to the main camera.
  OpenOnly(EUIName::UNLOCK_CAR);
  if (scp) {
    if (CustomText* name = CarNameText.get()) name->SetText(scp->nameCar);
    if (game::StarGroup* stars = StarGroup.get()) stars->SetStar(scp->countStar);
  }
  garage_peers::VideoToggleCamera(VideoCameraManager.get(), false);
  if (engine::Camera* camera = MainCamera.get()) camera->set_enabled(true);
}

// Plays the first car's reveal cut to music. Its waits use real time, so the time scale cannot
// pull the cuts away from the sound.
engine::Routine HomeGarage::IEViewFirstCar() {
  co_await engine::WaitForSecondsRealtime{1.f};
  if (bgUnlockFirstCarMusic) bgUnlockFirstCarMusic->Play();
  co_await engine::WaitForSecondsRealtime{0.205f};
  if (engine::Camera* camera = MainCamera.get()) camera->set_enabled(false);
  garage_peers::VideoToggleCamera(VideoCameraManager.get(), true);
  garage_peers::CameraSetPosition(garage_peers::CameraSpot::Unlock);
  garage_peers::CameraToggleDrag(false);
  // Waits 0.5 - 0.09375 = 0.40625 s before the curtain opens, which itself takes 0.1875 s.
  co_await engine::WaitForSecondsRealtime{kBeat - kHalfFlash};
  SplashCurtain::Disable(2.f * kHalfFlash);
  for (int shot = 0; shot < 3; ++shot) {
    garage_peers::VideoPlay(VideoCameraManager.get(), garage_peers::VideoShot::Music, shot, 1.f, false);
    // The first two shots run 0.40625 s before their flash and the last one 0.3 - 0.09375 =
    // 0.20625 s. The flash then adds 0.1875 s, so the shots take about 0.594, 0.594 and 0.394 s.
    co_await engine::WaitForSecondsRealtime{shot < 2 ? kBeat - kHalfFlash : 0.6f * kBeat - kHalfFlash};
    Flash();
    co_await engine::WaitForSecondsRealtime{2.f * kHalfFlash};
  }
  ShowRevealEnd();
  // Sent once per save; the flag is completed right after the event.
  if (!UserTracking::GetTrackFirstCarUnlockAnimation()) {
    tarn::NetCallerAPI::LogEvent("gamestep_cardefault");
    UserTracking::CompleteTrackFirstCarUnlockAnimation();
  }
  _firstUnlockCar = false;
}

// Reveals a car granted by GetCar. Unlike the first reveal, it lets each shot play to its end
// before the next flash.
engine::Routine HomeGarage::IEViewNewCar() {
  if (engine::Camera* camera = MainCamera.get()) camera->set_enabled(false);
  Flash();
  co_await engine::WaitForSeconds{kHalfFlash};
  garage_peers::CameraSetPosition(garage_peers::CameraSpot::Unlock);
  garage_peers::CameraToggleDrag(false);
  for (int shot = 0; shot < 3; ++shot) {
    engine::Coroutine running =
        garage_peers::VideoPlay(VideoCameraManager.get(), garage_peers::VideoShot::View, shot, 0.75f, false);
    // VideoPlay may hand back an empty coroutine, and in that case the flash follows at once.
    if (running) co_await running;
    Flash();
    co_await engine::WaitForSeconds{2.f * kHalfFlash};
  }
  if (!UserTracking::GetTrackRate()) {
    try {
      // Removing the callback before adding it keeps a second purchase in the same visit from
      // registering it twice. It has to be in place before ShowRevealEnd, whose opening of the
      // unlock screen triggers it.
      UIAnyWhere::UnRegisterCallBackUIOpen(EUIName::UNLOCK_CAR, this, &HomeGarage::CallBack_OnShowUnlockComplete);
      UIAnyWhere::RegisterCallBackUIOpen(EUIName::UNLOCK_CAR, this, &HomeGarage::CallBack_OnShowUnlockComplete);
    } catch (const std::exception& e) {
      engine::Debug::LogException(e);
    }
  }
  ShowRevealEnd();
}

// Offers the rating prompt once the unlock screen is open, if the remote settings ask for it.
// Whatever the outcome, it unregisters itself at the end, so one registration leads to at most one
// prompt.
void HomeGarage::CallBack_OnShowUnlockComplete() {
  const GameManager* manager = GameManager::Ins();
  if (manager && manager->remoteCustomConfig().rate) {
    // A garage laid out without the rating prompt has none to open.
    if (PopupAnyWhere::Get(EPopupName::RATE)) {
      try {
        PopupAnyWhere::OpenPopup(EPopupName::RATE);
      } catch (const std::exception& e) {
        engine::Debug::LogException(e);
      }
    } else {
      engine::Debug::LogWarning("[HomeGarage] No rating popup is registered; the rating prompt is skipped");
    }
  }
  try {
    UIAnyWhere::UnRegisterCallBackUIOpen(EUIName::UNLOCK_CAR, this, &HomeGarage::CallBack_OnShowUnlockComplete);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  }
}

// ---- buttons ----

void HomeGarage::OpenSettings() { OpenOnly(EUIName::SETTING); }

void HomeGarage::OpenDailyLogin() {
  // No callback is passed here, so the screen opens without waiting for the ad to finish.
  tarn::NetCallerAPI::FA_Show("fa3_mov");
  OpenOnly(EUIName::DAILY_LOGIN);
}

void HomeGarage::OpenGarage() {
  tarn::NetCallerAPI::FA_Show("fa3_mov");
  OpenScreen(EUIName::GARAGE);
}

// Leaves the garage screen and undoes a look at a locked car. If car 2 is the last owned one shown
// and car 4 is on display, car 2 comes back and is current again.
void HomeGarage::BackToHome() {
  OpenScreen(EUIName::HOME);
  tarn::NetCallerAPI::FA_Show("fa3_mov");
  const auto* catalogue = Catalogue();
  if (catalogue && useCarId >= 0 && useCarId < static_cast<int>(catalogue->size()) &&
      TheManager::currentCarID() != (*catalogue)[static_cast<std::size_t>(useCarId)].carID)
    UpdateShowingCar(useCarId);
}

void HomeGarage::BackToPrevious() { UIAnyWhere::BackToPreviousUIBase(); }

void HomeGarage::OpenCustomize() {
  tarn::NetCallerAPI::FA_Show("fa3_mov");
  OpenScreen(EUIName::CUSTOMIZE);
}

void HomeGarage::CloseCustomize() {
  tarn::NetCallerAPI::FA_Show("fa6_mbk");
  OpenScreen(EUIName::GARAGE);
}

// Reports the first claimed car once per save, whichever button closes the unlock screen.
void HomeGarage::TrackClaimFirstCar() {
  if (UserTracking::GetTrackClaimFirstCar()) return;
  tarn::NetCallerAPI::LogEvent("gamestep_car1", {{"value", "0"}});
  UserTracking::CompleteTrackClaimFirstCar();
}

void HomeGarage::UnlockViewOK() {
  tarn::NetCallerAPI::FA_Show("fa3_mov");
  OpenScreen(EUIName::GARAGE);
  // The reveal moved the camera to the unlock spot and switched dragging off; both are put back
  // here.
  garage_peers::CameraSetPosition(garage_peers::CameraSpot::Garage);
  garage_peers::CameraToggleDrag(true);
  TrackClaimFirstCar();
}

void HomeGarage::UnlockViewOpenCustomize() {
  OpenScreen(EUIName::CUSTOMIZE);
  TrackClaimFirstCar();
}

void HomeGarage::OnClickCar(int order) {
  tarn::NetCallerAPI::FA_Show("fa2_moc");
  if (clickSound) clickSound->Play();
  UpdateShowingCar(order);
}

// The switch waits for the ad's callback. The garage may be gone by then, which is why the
// callback holds a weak reference and checks it.
void HomeGarage::Callback_ArrowCar(int delta) {
  engine::WeakRef<HomeGarage> self(this);
  tarn::NetCallerAPI::FA_Show("fa2_moc", [self, delta] {
    HomeGarage* garage = self.get();
    if (!garage) return;
    garage->currentDirection = delta;
    garage->UpdateShowingCar();
  });
}

void HomeGarage::Callback_RepaireCarButton() {
  tarn::NetCallerAPI::LogEvent("menu_click_repaire_car");
  engine::WeakRef<HomeGarage> self(this);
  // The repair itself is done in the reward callback, so a tap on the button alone changes
  // nothing.
  tarn::NetCallerAPI::RW_Show("repaire_car", [self] {
    if (HomeGarage* garage = self.get()) garage->RepairRewarded();
  });
}

void HomeGarage::RepairRewarded() {
  // Takes hold of the repaired car's controller now. The mesh is saved two seconds later, and
  // TheManager may point at another car by then.
  engine::WeakRef<VehicleController> controller = TheManager::vehicle_controller;
  TheManager::RepairCarBody();
  // Stops the pulse along with hiding the button, as the tween would otherwise run on without end.
  repairPulse_.Kill();
  if (engine::RectTransform* button = fixCarBtn.get()) button->gameObject()->SetActive(false);
  // Stores full health under the car's own key, which ShowBuiltCar reads on the next visit.
  PlayerPrefs::SetInt(HealthPointManager::HealthKey(TheManager::currentCarID()), HealthPointManager::maxHealth);
  ShowDamage(HealthPointManager::maxHealth);
  StartCoroutine(SaveBrokenMeshLater(controller));
}

// The controller is passed by value so that it lives in the coroutine's frame; a reference could
// dangle after the wait.
engine::Routine HomeGarage::SaveBrokenMeshLater(engine::WeakRef<VehicleController> controller) {
  co_await engine::WaitForSeconds{2.f};
  if (VehicleController* c = controller.get()) c->SaveBrokenMesh();
}

void HomeGarage::Callback_OnClickReward() { garage_peers::ShowCashOffer(); }

void HomeGarage::DriveButton() {
  tarn::NetCallerAPI::LogEvent("menu_click_play");
  engine::WeakRef<HomeGarage> self(this);
  tarn::NetCallerAPI::FA_Show("fa5_mp", [self] {
    if (HomeGarage* garage = self.get()) garage->StartDrive();
  });
}

void HomeGarage::StartDrive() {
  // A second tap may bring a second ad callback. The flag lets the first one through, so the scene
  // is loaded once.
  if (driving_) return;
  driving_ = true;
  // Saves the car on show as the current one before the drive scene is loaded.
  PlayerPrefs::SetString("CurrentCarID", TheManager::currentCarID());
  if (Anim* drive = driveNowBtn.get())
    if (auto* button = drive->GetComponent<engine::Button>()) button->set_interactable(false);
  TheManager::trafficMode = true;
  StartCoroutine(DriveCo());
}

engine::Routine HomeGarage::DriveCo() {
  co_await engine::WaitForSeconds{0.3f};
  tarn::LoadSceneManager::Instance()->LoadScene(kDriveScene);
}

// Runs a button's operation by name and reports whether the name is known. The value is passed on
// to operations that take one and ignored by the others.
bool HomeGarage::RunOperation(std::string_view operation, int value) {
  // An entry has to fill exactly one of the two pointers: if plain is null, withValue is called
  // without a check.
  struct Entry {
    std::string_view name;
    void (HomeGarage::*plain)();
    void (HomeGarage::*withValue)(int);
  };
  static constexpr Entry kOperations[] = {
      {"OpenSettings", &HomeGarage::OpenSettings, nullptr},
      {"OpenDailyLogin", &HomeGarage::OpenDailyLogin, nullptr},
      {"OpenGarage", &HomeGarage::OpenGarage, nullptr},
      {"BackToHome", &HomeGarage::BackToHome, nullptr},
      {"BackToPrevious", &HomeGarage::BackToPrevious, nullptr},
      {"OpenCustomize", &HomeGarage::OpenCustomize, nullptr},
      {"CloseCustomize", &HomeGarage::CloseCustomize, nullptr},
      {"UnlockViewOK", &HomeGarage::UnlockViewOK, nullptr},
      {"UnlockViewOpenCustomize", &HomeGarage::UnlockViewOpenCustomize, nullptr},
      {"OnClickCar", nullptr, &HomeGarage::OnClickCar},
      {"Callback_ArrowCar", nullptr, &HomeGarage::Callback_ArrowCar},
      {"Callback_RepaireCarButton", &HomeGarage::Callback_RepaireCarButton, nullptr},
      {"Callback_OnClickReward", &HomeGarage::Callback_OnClickReward, nullptr},
      {"DriveButton", &HomeGarage::DriveButton, nullptr},
      {"UpdateCarLeds", &HomeGarage::UpdateCarLeds, nullptr},
  };
  for (const Entry& entry : kOperations) {
    if (entry.name != operation) continue;
    if (entry.plain)
      (this->*entry.plain)();
    else
      (this->*entry.withValue)(value);
    return true;
  }
  return false;
}

// ---- rim preview ----

int HomeGarage::RimSizeLevel(std::string_view tireSizeId) {
  // Ordered from level 0 for "070" down to level 6 for "010". An unknown id falls back to level 3,
  // the place of "040".
  static constexpr std::string_view kSizes[] = {"070", "060", "050", "040", "030", "020", "010"};
  for (int level = 0; level < 7; ++level)
    if (kSizes[level] == tireSizeId) return level;
  return 3;
}

namespace {

constexpr engine::Vector3 kTurned{0.f, 180.f, 0.f};

// A copy of the template at a wheel anchor; right-hand wheels (1 and 3) turned about the vertical axis.
GameObject* WheelCopy(const engine::Prefab* prefab, GameObject* anchor, int wheel, bool turnRight = true) {
  // Null for an unknown template or an absent anchor. SetupOpenRim stores that null so its lists
  // keep their order.
  if (!prefab || !anchor) return nullptr;
  GameObject* copy = engine::Instantiate(prefab, anchor->transform());
  copy->transform()->set_localPosition({});
  copy->transform()->set_localEulerAngles(turnRight && wheel % 2 == 1 ? kTurned : engine::Vector3{});
  return copy;
}

}  // namespace

// Starts the rim preview by placing a copy of each rim model and standard tyre at all four wheels
// and showing one of each. The copies are appended, so the eight lists have to be empty, as
// SetupBackRim leaves them. It needs a car with at least four wheel positions.
void HomeGarage::SetupOpenRim(int currentRimId) {
  PartKeeperSimple* keeper = currentPartKeeper.get();
  const GameStats* stats = GameStats::Ins();
  if (!keeper || !stats || !scp || keeper->wheelPositions.size() < 4) return;
  std::vector<engine::WeakRef<GameObject>>* rims[4] = {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR};
  std::vector<engine::WeakRef<GameObject>>* tyres[4] = {&tiresFL, &tiresFR, &tiresRL, &tiresRR};

  // The preview is shown on stock-size tyres of the standard type, whatever the car had before.
  TheManager::currentTireType = "Standard";
  TheManager::currentTireSizeID = scp->stockTireSizeID;
  const float s = TheManager::RimSize(TheManager::currentTireSizeID);
  for (int r = 0; r < static_cast<int>(stats->rimModelTemplates.size()); ++r) {
    const engine::Prefab* prefab = engine::Prefab::Find(stats->rimModelTemplates[static_cast<std::size_t>(r)]);
    if (!prefab)
      engine::Debug::LogWarning([&] { return "[HomeGarage] No rim template \"" + stats->rimModelTemplates[static_cast<std::size_t>(r)] + "\""; });
    for (int w = 0; w < 4; ++w) {
      GameObject* copy = WheelCopy(prefab, keeper->wheelPositions[static_cast<std::size_t>(w)].get(), w);
      if (copy) {
        // Scales height and depth by the rim size and leaves the width as it is.
        copy->transform()->set_localScale({1.f, s, s});
        copy->SetActive(r == currentRimId);
      }
      // Stored even when null, so the position in the list stays equal to the rim model's id.
      rims[w]->emplace_back(copy);
    }
  }
  tireIDs.clear();
  for (const engine::Prefab* prefab : engine::Prefab::FindAll("Wheels/Tires/Standard")) {
    std::string partNo;
    for (int w = 0; w < 4; ++w) {
      GameObject* copy = WheelCopy(prefab, keeper->wheelPositions[static_cast<std::size_t>(w)].get(), w);
      if (copy) {
        if (const PartProperties* part = copy->GetComponentInChildren<PartProperties>(true)) partNo = part->partNo;
        // Hidden until all four copies exist, because the part number that decides which tyre is
        // shown is read from the copies.
        copy->SetActive(false);
      }
      tyres[w]->emplace_back(copy);
    }
    // One id per tyre template, in the same order as the copies in the four tyre lists. It stays
    // empty if no copy carries a part number.
    tireIDs.push_back(partNo);
    for (int w = 0; w < 4; ++w)
      if (GameObject* copy = tyres[w]->back().get()) copy->SetActive(partNo == TheManager::currentTireSizeID);
  }
  currentRimSizeLevel = RimSizeLevel(TheManager::currentTireSizeID);
  // The car's own wheels are hidden and not destroyed; SetupBackRim replaces them later.
  for (auto* own : {&scp->rimsFirst, &scp->tiresFirst})
    for (const auto& part : *own)
      if (GameObject* go = part.get()) go->SetActive(false);
}

// Switches the preview from one rim model to another on all four wheels. An order outside the list
// is skipped, so -1 can stand for no rim. With equal orders the rim goes off and on again and
// stays visible.
void HomeGarage::UpdateShowingRim(int lastOrder, int newOrder) {
  std::vector<engine::WeakRef<GameObject>>* rims[4] = {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR};
  for (auto* wheel : rims) {
    const int count = static_cast<int>(wheel->size());
    if (lastOrder >= 0 && lastOrder < count)
      if (GameObject* go = (*wheel)[static_cast<std::size_t>(lastOrder)].get()) go->SetActive(false);
    if (newOrder >= 0 && newOrder < count)
      if (GameObject* go = (*wheel)[static_cast<std::size_t>(newOrder)].get()) go->SetActive(true);
  }
}

// Copies that are already gone read as null and are passed over. The list ends up empty, ready for
// the next preview.
void HomeGarage::DestroyPreviewCopies(std::vector<engine::WeakRef<GameObject>>& copies) {
  for (const auto& copy : copies)
    if (GameObject* go = copy.get()) engine::Object::Destroy(go);
  copies.clear();
}

// Ends the preview: removes the copies and builds the car's own wheels anew, so a rim or size
// chosen meanwhile takes effect.
void HomeGarage::SetupBackRim() {
  for (auto* tyres : {&tiresFL, &tiresFR, &tiresRL, &tiresRR}) DestroyPreviewCopies(*tyres);
  if (scp) {
    for (auto* own : {&scp->rimsFirst, &scp->tiresFirst}) {
      for (auto& part : *own) {
        if (GameObject* go = part.get()) engine::Object::Destroy(go);
        // Emptied as well as destroyed, since BuildOwnWheels fills a slot just when its copy could
        // be made.
        part = nullptr;
      }
    }
    BuildOwnWheels();
  }
  for (auto* rims : {&showingRimsFL, &showingRimsFR, &showingRimsRL, &showingRimsRR}) DestroyPreviewCopies(*rims);
}

void HomeGarage::BuildOwnWheels() {
  PartKeeperSimple* keeper = currentPartKeeper.get();
  const GameStats* stats = GameStats::Ins();
  if (!keeper || !stats || keeper->wheelPositions.size() < 4) return;
  // The saved rim model wins, and the catalogue's default is used when none is saved. The index is
  // checked against the template list, and one out of range gives no rim.
  const int rimModel = PlayerPrefs::GetInt(scp->carID + "RimModel", scp->defaultRimModel);
  const engine::Prefab* rim =
      rimModel >= 0 && rimModel < static_cast<int>(stats->rimModelTemplates.size())
          ? engine::Prefab::Find(stats->rimModelTemplates[static_cast<std::size_t>(rimModel)])
          : nullptr;
  const std::string sizeId = TheManager::currentTireSizeID;
  const float s = TheManager::RimSize(sizeId);
  // The tyre template is named after the size, so "040" gives "040_Tire".
  const engine::Prefab* tyre = engine::Prefab::Find("Wheels/Tires/Standard/" + sizeId + "_Tire");
  for (int w = 0; w < 4; ++w) {
    GameObject* anchor = keeper->wheelPositions[static_cast<std::size_t>(w)].get();
    if (GameObject* copy = WheelCopy(rim, anchor, w)) {
      copy->transform()->set_localScale({1.f, s, s});
      scp->rimsFirst[static_cast<std::size_t>(w)] = copy;
    }
    if (GameObject* copy = WheelCopy(tyre, anchor, w, false)) {
      if (w == 3) copy->transform()->set_localEulerAngles(kTurned);
      scp->tiresFirst[static_cast<std::size_t>(w)] = copy;
    }
  }
}

}  // namespace game
