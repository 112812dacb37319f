#include "framework/debug/option_picker.h"

namespace tarn {

void DebugOptionPicker::Awake() {}
void DebugOptionPicker::Open(std::string_view, const std::vector<std::string>&, std::string_view,
                             std::function<void(const std::string&)>, std::string_view) {}
void DebugOptionPicker::Close() {}
bool DebugOptionPicker::IsOpen() const { return false; }
std::vector<engine::Button*> DebugOptionPicker::optionButtons() const { return {}; }

}  // namespace tarn
