#pragma once
// Facade operations a scenario step can call by name.

namespace app {

// Registers FA_Show, FA_AbleToShow, FA_StartBreakAd, FA_StopBreakAd, RW_Show and RW_AbleToShow.
void RegisterAdOperations();

}  // namespace app
