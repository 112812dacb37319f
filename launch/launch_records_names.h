#pragma once
// Names that remote text hands the launch screens are checked before use: a picture name becomes part
// of an asset path, a scene name picks what the app loads next.

#include <string>
#include <string_view>

namespace AppBootstrap::Splash {

// A plain asset name: not blank, no path separator, no "..", no control character.
bool IsPlainAssetName(std::string_view name);

// The name when the scene manager knows a scene of that name; otherwise a warning naming what the
// scene was for ("what") and the fallback.
std::string KnownSceneOr(std::string_view name, std::string_view fallback, std::string_view what);

// The scenes the app starts through: the engine's boot scene and the splash, where the launch sequence
// (and the earlier one) runs. A launch that hands over to one of them starts again, for ever.
bool IsLaunchScene(std::string_view name);

// The scene a launch screen hands over to: KnownSceneOr, and a known scene that would lead back to the
// launch, or to the screen itself ("from", may be empty), is refused the same way, with a warning.
std::string NextSceneOr(std::string_view name, std::string_view from, std::string_view fallback,
                        std::string_view what);

}  // namespace AppBootstrap::Splash
