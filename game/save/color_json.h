#pragma once
// The JSON form of colours in data assets and preference values: {"r":..,"g":..,"b":..,"a":..}.

#include "engine/core/math.h"
#include "engine/json/json_fields.h"

namespace engine {

TARN_JSON_FIELDS_EXTERNAL(Color, r, g, b, a)

}  // namespace engine
