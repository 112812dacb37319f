#pragma once
// The first-car chooser: steps through the catalogue's pictures and makes the chosen car current.

#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/garage/purchase_button.h"
#include "game/save/game_stats.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// Lets the player pick the car to start with; the pick becomes the current car, not an owned one.
class CarFirstSelected : public engine::MonoBehaviour, public IButtonOperations {
 public:
  engine::WeakRef<engine::GameObject> _panel;
  engine::WeakRef<engine::Text> _titleText;
  engine::WeakRef<engine::GameObject> _btns;
  engine::WeakRef<engine::GameObject> _unselectFrame;
  engine::WeakRef<engine::GameObject> _selectFrame;
  engine::WeakRef<engine::Image> _carPreview;
  // Catalogue index shown.
  int currentOrder = 0;
  bool isSelected = false;

  void ClickNext();
  void ClickBack();
  void ClickConfirm();
  // Picks a uniformly random car when the player picked none.
  void CheckSelectCar();
  void Toggle(bool show);
  // Makes the entry the current car and writes its stock per-car values.
  void SelectCar(const GameStats::CarProperties& properties);

  bool Invoke(std::string_view operation) override;

 protected:
  void Awake() override;

 private:
  void Step(int delta);
  void UpdatePreview();
};

}  // namespace game
