#pragma once
// Facade operations a scenario step can call by name.

namespace app {

// Registers the facade's ad and remote-configuration operations under their own names (FA_Show,
// RW_Show, BN_Show, ...).
void RegisterAdOperations();

}  // namespace app
