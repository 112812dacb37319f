#pragma once
// The drive scene's toast line for short notices.

#include <string>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

namespace game {

// Shows one short message for a while of real time; a new text replaces the one showing at once.
class MessageBoard : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Text> _messageText;

  // Shows the message on the scene's board for the given seconds of real time; the same message
  // while it shows is left alone. The text is written to the log, as the player would read it.
  static void ShowMessage(std::string_view message, float duration);
  static MessageBoard* instance() { return _messageBoard.get(); }
  const std::string& currentMessage() const { return _currentMessage; }

 protected:
  void Awake() override;

 private:
  engine::Routine Hide(float duration);
  static inline engine::WeakRef<MessageBoard> _messageBoard;
  std::string _currentMessage;
  engine::Coroutine _messageRoutine;
};

}  // namespace game
