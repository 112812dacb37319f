#pragma once
// Audio sources live with the rest of the audio layer; this path stays for the code that includes it.

#include "engine/audio/audio_source.h"
