// Keeps the header-only render and audio stand-ins compiled on their own.
#include "engine/render/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
