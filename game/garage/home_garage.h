#pragma once
// The garage scene's controller: the first-run defaults, the showroom cars and the car list, the shown
// car, granting cars with their reveals, the garage screens with their interstitials, the repair for a
// rewarded ad, the rim preview, and the drive into the free-roam scene.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/save/game_stats.h"
#include "game/ui/screens/ui_base.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace tarn {
class PlayAudioChannelSO;
class PlayListAudioChannelSO;
}  // namespace tarn

namespace game {

namespace Kestrum::TweenAnimation {
class TweenAnimation;
}

class CustomizeUpdate;
class CarKeeper;
class CarOptionUI;
class CarUpgrade;
class CustomText;
class DailyLoginManager;
class LockCarPanel;
class PartKeeperSimple;
class SnapScroll;
class SpecialOfferCar;
class SpecialOfferParent;
class StarGroup;
class VehicleController;
class VideoCameraManager;

// The controller of the garage scene; one per scene.
class HomeGarage : public engine::MonoBehaviour {
 public:
  // The garage of the running scene, or nullptr outside it.
  static HomeGarage* Ins();

  // Garage wakes in this run of the app.
  static inline int timeAtScene = 0;

  // Scene references (the scene supplies them; the code never creates them).
  engine::WeakRef<game::VideoCameraManager> VideoCameraManager;
  engine::WeakRef<game::CarUpgrade> CarUpgrade;
  engine::WeakRef<game::CustomText> CarNameText;
  engine::WeakRef<game::StarGroup> StarGroup;
  engine::WeakRef<engine::Camera> MainCamera;
  engine::WeakRef<game::CustomizeUpdate> CustomizeUpdate;
  engine::WeakRef<game::DailyLoginManager> DailyLoginManager;
  engine::WeakRef<game::LockCarPanel> lockPanel;
  engine::WeakRef<game::SpecialOfferCar> specialOfferCar;
  engine::WeakRef<game::SpecialOfferParent> specialOfferCash;
  engine::WeakRef<engine::GameObject> carPosition;
  engine::WeakRef<engine::Text> distanceKm;
  engine::WeakRef<engine::GameObject> carOptionTemplate;
  engine::WeakRef<game::SnapScroll> listCarSnapScroll;
  engine::WeakRef<engine::RectTransform> fixCarBtn;
  engine::WeakRef<game::Kestrum::TweenAnimation::TweenAnimation> driveNowBtn;
  engine::WeakRef<game::Kestrum::TweenAnimation::TweenAnimation> customizeBtn;
  // Audio assets by resources name (absent ones play nothing).
  tarn::PlayListAudioChannelSO* bgMusic = nullptr;
  tarn::PlayListAudioChannelSO* bgUnlockFirstCarMusic = nullptr;
  const tarn::PlayAudioChannelSO* clickSound = nullptr;
  const tarn::PlayAudioChannelSO* buyCarSound = nullptr;

  // Run-time state other garage parts read.
  bool garageLoaded = false;
  EUIName _showingUIName = EUIName::HOME;
  // Price of the shown car, in its buy method's unit.
  int currentPrice = 0;
  // Catalogue entry of the shown car.
  GameStats::CarProperties* scp = nullptr;
  engine::WeakRef<CarKeeper> carKeeper;
  engine::WeakRef<engine::GameObject> currentPartsPosition;
  engine::WeakRef<PartKeeperSimple> currentPartKeeper;
  std::vector<engine::WeakRef<CarOptionUI>> listCarOptions;
  // Catalogue index of the last owned car shown through UpdateShowingCar; 0 until then.
  int useCarId = 0;
  int showingId = 0;
  // The car named by "Showing Car" at wake; empty when there was none.
  std::string carShowing;
  // One built car per catalogue entry, in catalogue order.
  std::vector<engine::WeakRef<engine::GameObject>> cars;
  bool checkNoReact = true;
  bool _firstUnlockCar = false;
  float noReactTime = 0.f;
  // The step of the last arrow press.
  int currentDirection = 0;
  // Rim preview state.
  int currentRimSizeLevel = 3;
  std::vector<std::string> tireIDs;

  // Buttons of the garage.
  void OpenSettings();
  void OpenDailyLogin();
  void OpenGarage();
  void BackToHome();
  void BackToPrevious();
  void OpenCustomize();
  void CloseCustomize();
  void UnlockViewOK();
  void UnlockViewOpenCustomize();
  void OnClickCar(int order);
  void Callback_ArrowCar(int delta);
  void Callback_RepaireCarButton();
  void Callback_OnClickReward();
  void DriveButton();
  void UpdateCarLeds() {}

  // Runs a button operation by its name, with the step or row value the binding carries; false for a
  // name that is no operation.
  bool RunOperation(std::string_view operation, int value);

  // Shows the catalogue car at order; without an argument, the car currentDirection steps away.
  void UpdateShowingCar(int order);
  void UpdateShowingCar();
  // Grants the shown car (the caller has charged for it) and plays the new-car reveal.
  void GetCar();
  // Writes the stock suspension, camber, view distance and level-point keys of the car.
  static void SetCarPrefs(const GameStats::CarProperties& properties);
  void EnableCheckReact();

  // The rim preview of the rim model panel.
  void SetupOpenRim(int currentRimId);
  void SetupBackRim();
  void UpdateShowingRim(int lastOrder, int newOrder);

  // The size level of a tyre size id: "070" 0 up to "010" 6, any other 3.
  static int RimSizeLevel(std::string_view tireSizeId);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BuildCars();
  void BuildList();
  void ShowBuiltCar(int index);
  void UpdateRepairButton(int health);
  // The damage effect of the car on show.
  void ShowDamage(int health);
  void OpenScreen(EUIName name);
  void TrackClaimFirstCar();
  // The rating prompt after a new car, when the remote switch asks for it and a prompt exists.
  void CallBack_OnShowUnlockComplete();
  void StartDrive();
  void RepairRewarded();
  void ShowRevealEnd();
  void DestroyPreviewCopies(std::vector<engine::WeakRef<engine::GameObject>>& copies);
  void BuildOwnWheels();

  engine::Routine KeepCarSamePlace();
  engine::Routine WaitLoadCar();
  engine::Routine IEViewFirstCar();
  engine::Routine IEViewNewCar();
  engine::Routine DriveCo();
  engine::Routine SaveBrokenMeshLater(engine::WeakRef<VehicleController> controller);

  // Rim preview copies per wheel (front left, front right, rear left, rear right).
  std::vector<engine::WeakRef<engine::GameObject>> showingRimsFL, showingRimsFR, showingRimsRL, showingRimsRR;
  std::vector<engine::WeakRef<engine::GameObject>> tiresFL, tiresFR, tiresRL, tiresRR;
  std::vector<engine::Subscription> rowClicks_;
  engine::Tween repairPulse_;
  bool driving_ = false;
};

}  // namespace game
