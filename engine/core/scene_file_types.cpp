// The engine's component kinds as scene files name them.

#include "engine/core/scene_file.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
// What every shape reads: trigger or solid, and its surface by asset name.
void ReadShape(Collider& c, const SceneFields& f) {
  f.Read("isTrigger", c.isTrigger);
  std::string material;
  f.Read("material", material);
  if (!material.empty()) c.sharedMaterial = Resources::Load<PhysicMaterial>(material);
}
}  // namespace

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
  Register<Camera>("Camera", [](Camera& c, const SceneFields& f) {
    f.Read("fieldOfView", c.fieldOfView);
    f.Read("orthographic", c.orthographic);
    f.Read("orthographicSize", c.orthographicSize);
    f.Read("depth", c.depth);
    f.Read("backgroundColor", c.backgroundColor);
  });
  Register<Light>("Light", [](Light& c, const SceneFields& f) {
    f.Read("color", c.color);
    f.Read("intensity", c.intensity);
    f.Read("range", c.range);
  });
  Register<Image>("Image", [](Image& c, const SceneFields& f) {
    std::string sprite;
    f.Read("sprite", sprite);
    if (!sprite.empty()) c.set_sprite(sprite);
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
  Register<Text>("Text", [](Text& c, const SceneFields& f) {
    std::string text;
    f.Read("text", text);
    c.set_text(text);
    int size = c.fontSize();
    f.Read("fontSize", size);
    c.set_fontSize(size);
  });
}

}  // namespace engine
