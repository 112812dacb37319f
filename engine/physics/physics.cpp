// The header-only physics stand-ins; this unit keeps their headers compiled on their own.
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
