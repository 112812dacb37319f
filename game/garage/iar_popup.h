#pragma once
// The rating prompt: one to five stars beside a medium-rectangle ad, with the game's time standing
// still while it is open; four or five stars ask the store for its own review dialog.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "game/ui/screens/popup_base.h"
#include "platform/review/in_app_review.h"

namespace engine {
class Button;
class Camera;
class CanvasGroup;
}  // namespace engine

namespace game {

// The prompt, registered as the popup RATE. Its panel (content) is what opens and closes; the popup
// itself stays active so that it is registered from the scene's start.
class IARPopup : public PopupBase {
 public:
  // Stars above this ask for the store review.
  static constexpr int kReviewAbove = 3;

  engine::WeakRef<engine::GameObject> content;
  engine::WeakRef<engine::CanvasGroup> startReview;
  std::vector<engine::WeakRef<engine::GameObject>> star;
  engine::WeakRef<engine::Button> submitButton;
  engine::WeakRef<engine::CanvasGroup> currentCvg;
  int currentStar = 0;
  engine::WeakRef<engine::GameObject> mrecPos;
  engine::WeakRef<engine::Camera> uiCamera;

  void Show();
  void ShowDefault();
  void StarClick(int starRate);
  void Submit();
  void Hide();

  bool IsOpen() const { return _open; }

 protected:
  void OnPopupOpen() override { Show(); }
  void OnPopupClose() override { Hide(); }
  void OnPopupAwake() override;
  void OnPopupDestroy() override;

 private:
  bool _open = false;
  // The time scale there was when the prompt opened; closing gives back exactly that.
  float _timeScaleBeforeOpen = 1.f;
  engine::Subscription _submit;
};

// A tap on a star (with its number) or on the prompt's close button.
class IARPopupButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  enum class Operation : int { Star = 0, Hide = 1 };
  engine::WeakRef<IARPopup> target;
  Operation operation = Operation::Star;
  int starRate = 0;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

// The store review request.
class InAppReviewManager {
 public:
  static void ShowReview();
};

// The review flow on the store's review service, run on the persistent host so that it survives scene
// changes: request, then launch with the info the request handed back.
class AppReviewAndroid {
 public:
  static void ShowReview();

  static inline std::shared_ptr<platform::IReviewManager> _reviewManager;
  static inline std::optional<platform::ReviewInfo> _playReviewInfo;
};

}  // namespace game
