// The engine's component kinds as scene files name them.

#include "engine/core/scene_file.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_reverb_zone.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {
// What every shape reads: trigger or solid, and its surface by asset name.
void ReadShape(Collider& c, const SceneFields& f) {
  f.Read("isTrigger", c.isTrigger);
  // Loaded at once, not deferred, since an asset does not depend on the scene's objects. A path
  // that names no such asset leaves the collider's current material.
  f.Asset("material", c.sharedMaterial);
}
}  // namespace

// Pairs each type name with a reader that runs just after the component is added. Public members
// are read in place; properties behind setters go through a local that usually starts from the
// current value, so an absent field writes back what was there. The strings are the file format:
// some differ from the member, such as "material" for sharedMaterial, and renaming one breaks the
// files that use it.
void SceneComponents::RegisterEngineTypes() {
  Register<BoxCollider>("BoxCollider", [](BoxCollider& c, const SceneFields& f) {
    ReadShape(c, f);
    f.Read("center", c.center);
    f.Read("size", c.size);
  });
  Register<SphereCollider>("SphereCollider", [](SphereCollider& c, const SceneFields& f) {
    ReadShape(c, f);
    f.Read("center", c.center);
    f.Read("radius", c.radius);
  });
  Register<CapsuleCollider>("CapsuleCollider", [](CapsuleCollider& c, const SceneFields& f) {
    ReadShape(c, f);
    f.Read("center", c.center);
    f.Read("radius", c.radius);
    f.Read("height", c.height);
    f.Read("direction", c.direction);
  });
  Register<Rigidbody>("Rigidbody", [](Rigidbody& c, const SceneFields& f) {
    f.Read("mass", c.mass);
    f.Read("drag", c.drag);
    f.Read("angularDrag", c.angularDrag);
    f.Read("centerOfMass", c.centerOfMass);
    f.Read("freezeRotation", c.freezeRotation);
    f.Read("useGravity", c.useGravity);
    f.Read("isKinematic", c.isKinematic);
  });
  Register<WheelCollider>("WheelCollider", [](WheelCollider& c, const SceneFields& f) {
    f.Read("center", c.center);
    f.Read("radius", c.radius);
    f.Read("mass", c.mass);
    f.Read("suspensionDistance", c.suspensionDistance);
  });
  Register<Camera>("Camera", [](Camera& c, const SceneFields& f) {
    f.Read("fieldOfView", c.fieldOfView);
    f.Read("nearClipPlane", c.nearClipPlane);
    f.Read("farClipPlane", c.farClipPlane);
    f.Read("orthographic", c.orthographic);
    f.Read("orthographicSize", c.orthographicSize);
    f.Read("depth", c.depth);
    f.Read("backgroundColor", c.backgroundColor);
    // "targetTexture": [width, height] gives the camera a picture of its own to draw into.
    std::vector<int> target;
    // Stays empty when the field is absent or of the wrong type, and the size test below then
    // leaves targetTexture alone.
    f.Read("targetTexture", target);
    // Takes exactly two sides of 1 to 8192 each: [512, 256] makes a picture 512 wide and 256 high,
    // while [512] or [0, 256] makes none.
    if (target.size() == 2 && target[0] > 0 && target[1] > 0 && target[0] <= 8192 && target[1] <= 8192)
      c.targetTexture = std::make_shared<RenderTexture>(target[0], target[1]);
  });
  Register<AudioReverbZone>("AudioReverbZone", [](AudioReverbZone& c, const SceneFields& f) {
    f.Read("minDistance", c.minDistance);
    f.Read("maxDistance", c.maxDistance);
    f.Read("reverbPreset", c.reverbPreset);
  });
  Register<Light>("Light", [](Light& c, const SceneFields& f) {
    f.Read("color", c.color);
    f.Read("intensity", c.intensity);
    f.Read("range", c.range);
    // Named "lightType" because "type" in a component entry already names the component.
    f.Read("lightType", c.type);
    f.Read("shadows", c.shadows);
  });
  // "waypoints": [[x, y, z, roll], ...] in the path's own space.
  Register<SmoothPath>("SmoothPath", [](SmoothPath& c, const SceneFields& f) {
    std::vector<std::array<float, 4>> waypoints;
    f.Read("waypoints", waypoints);
    c.m_Waypoints.clear();
    // The first three numbers are the position and the fourth the roll: [0, 1, 5, 10] becomes the
    // point (0, 1, 5) with roll 10.
    for (const auto& w : waypoints) c.m_Waypoints.push_back({Vector3(w[0], w[1], w[2]), w[3]});
  });
  Register<TrackedDolly>("TrackedDolly", [](TrackedDolly& c, const SceneFields& f) {
    // Resolved after all objects exist, so the path object may stand later in the file than the
    // dolly.
    f.Ref("path", c.m_Path);
    f.Read("pathPosition", c.m_PathPosition);
    f.Read("cameraUp", c.m_CameraUp);
  });
  Register<VirtualCamera>("VirtualCamera", [](VirtualCamera& c, const SceneFields& f) { f.Ref("lookAt", c.LookAt); });
  Register<Image>("Image", [](Image& c, const SceneFields& f) {
    std::string sprite;
    f.Read("sprite", sprite);
    if (!sprite.empty()) c.set_sprite(sprite);
    // "texture": a PNG picture in the asset folder, the whole of which is the sprite's picture.
    std::string texture;
    f.Read("texture", texture);
    if (!texture.empty()) {
      if (std::shared_ptr<Texture2D> picture = Resources::LoadTexture(texture)) {
        // Must be worked out before the next line moves the picture away. A 3 by 2 picture gives
        // the rectangle (0, 0, 3, 2).
        const Rect whole(0.f, 0.f, static_cast<float>(picture->width()), static_cast<float>(picture->height()));
        c.set_spritePicture(Sprite::Create(std::move(picture), whole, {0.5f, 0.5f}));
      } else {
        // The text was a valid string, so Read accepted it; only the failed load shows that it
        // names no picture. The remaining fields are still read.
        f.Reject("texture", "the path of a PNG picture in the asset folder");
      }
    }
    // The file gives the image type as a whole number, so it passes through an int on its way to
    // the enum.
    int type = static_cast<int>(c.type());
    f.Read("imageType", type);
    c.set_type(static_cast<Image::Type>(type));
    float fill = c.fillAmount();
    f.Read("fillAmount", fill);
    c.set_fillAmount(fill);
    Color color = c.color();
    f.Read("color", color);
    c.set_color(color);
  });
  Register<Slider>("Slider", [](Slider& c, const SceneFields& f) {
    float minValue = c.minValue();
    float maxValue = c.maxValue();
    float value = c.value();
    f.Read("minValue", minValue);
    f.Read("maxValue", maxValue);
    f.Read("value", value);
    c.set_minValue(minValue);
    c.set_maxValue(maxValue);
    // Set last, so the file's value replaces whatever changing the bounds did to it, and without
    // telling listeners, since loading is not a user's change.
    c.SetValueWithoutNotify(value);
  });
  Register<Text>("Text", [](Text& c, const SceneFields& f) {
    // Starts empty, not from the component, so an entry without "text" ends with empty text, while
    // an absent "fontSize" keeps the current size.
    std::string text;
    f.Read("text", text);
    c.set_text(text);
    int size = c.fontSize();
    f.Read("fontSize", size);
    c.set_fontSize(size);
  });
}

}  // namespace engine
