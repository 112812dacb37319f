// The physics stand-ins are header-only data; this unit keeps their headers compiled on their own.
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
