/*
 * Puts one message at a time on the scene's board and hides it after a delay. Awake stores the
 * board in a static weak reference, which ShowMessage goes through; with no board a message is
 * only logged. _currentMessage marks what is showing: ShowMessage compares with it, and Hide
 * clears it so the same text can be shown again.
 */
#include "game/drive/message_board.h"

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {

void MessageBoard::Awake() { _messageBoard = this; }

void MessageBoard::ShowMessage(std::string_view message, float duration) {
  MessageBoard* board = _messageBoard.get();
  if (board && board->_currentMessage == message) return;
  engine::Debug::Log([&] { return "[MessageBoard] " + std::string(message); });
  if (board) board->Show(message, duration);
}

void MessageBoard::Show(std::string_view message, float duration) {
  // The earlier wait has to end first, or its Hide would clear the new text too soon.
  if (_messageRoutine) StopCoroutine(_messageRoutine);
  engine::Text* text = _messageText.get();
  const float width = text ? text->PreferredWidthOf(message) : 0.f;
  _currentMessage = std::string(message);
  if (text) text->set_text(_currentMessage);
  if (engine::RectTransform* content = _messageContent.get()) {
    engine::Vector2 size = content->sizeDelta();
    // A text 200 wide with margins of 10 and 15 gives 225; the height is kept.
    size.x = width + _margin.x + _margin.y;
    content->set_sizeDelta(size);
    content->set_localPosition(engine::Vector3::zero());
  }
  if (auto* animation = _animation.get())
    animation->Show();
  else
    gameObject()->SetActive(true);
  _messageRoutine = StartCoroutine(Hide(duration));
}

engine::Routine MessageBoard::Hide(float duration) {
  co_await engine::WaitForSecondsRealtime{duration};
  if (auto* animation = _animation.get()) animation->Hide();
  _currentMessage.clear();
  if (engine::Text* text = _messageText.get()) text->set_text("");
}

}  // namespace game
