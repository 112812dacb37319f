#pragma once
// Scene-file readers of the drive's world zones, HUD helpers, settings panel and ways out, and the
// templates they create.

namespace engine {
class SceneFields;
}

namespace tarn {
class PlayAudioChannelSO;
}

namespace game {

class MenuController;

// The drive controller's fields for zones, car condition, the banner, leaving and the reward offers.
void ReadMenuControllerWorldFields(MenuController& c, const engine::SceneFields& f);
// The sound asset a scene field names; nullptr when it names none.
const tarn::PlayAudioChannelSO* ReadSound(const engine::SceneFields& f, const char* name);
// The component types and templates of the world zones, HUD helpers, world areas and settings panel.
void RegisterDriveWorldComponents();

}  // namespace game
