#pragma once
// The drive scene's toast line for short notices.

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

namespace Kestrum::TweenAnimation {
class TweenAnimationBase;
}

// Shows one short message for a while of real time; a new text replaces the one showing at once.
class MessageBoard : public engine::MonoBehaviour {
 public:
  engine::Vector2 _margin;  // both added to the text's width
  engine::WeakRef<engine::RectTransform> _messageContent;
  engine::WeakRef<engine::Text> _messageText;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _animation;

  // Shows the message on the scene's board for the given seconds of real time; the same message
  // while it shows is left alone. The text is written to the log, as the player would read it.
  static void ShowMessage(std::string_view message, float duration);
  static MessageBoard* instance() { return _messageBoard.get(); }
  const std::string& currentMessage() const { return _currentMessage; }

 protected:
  void Awake() override;

 private:
  void Show(std::string_view message, float duration);
  engine::Routine Hide(float duration);
  static inline engine::WeakRef<MessageBoard> _messageBoard;
  std::string _currentMessage;
  engine::Coroutine _messageRoutine;
};

}  // namespace game
