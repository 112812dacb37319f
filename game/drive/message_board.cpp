#include "game/drive/message_board.h"

#include "engine/core/log.h"
#include "engine/ui/graphic.h"

namespace game {

void MessageBoard::Awake() { _messageBoard = this; }

void MessageBoard::ShowMessage(std::string_view message, float duration) {
  MessageBoard* board = _messageBoard.get();
  if (board && board->_currentMessage == message) return;
  engine::Debug::Log([&] { return "[MessageBoard] " + std::string(message); });
  if (!board) return;
  if (board->_messageRoutine) board->StopCoroutine(board->_messageRoutine);
  board->_currentMessage = std::string(message);
  if (engine::Text* text = board->_messageText.get()) text->set_text(board->_currentMessage);
  board->gameObject()->SetActive(true);
  board->_messageRoutine = board->StartCoroutine(board->Hide(duration));
}

engine::Routine MessageBoard::Hide(float duration) {
  co_await engine::WaitForSecondsRealtime{duration};
  _currentMessage.clear();
  if (engine::Text* text = _messageText.get()) text->set_text("");
}

}  // namespace game
