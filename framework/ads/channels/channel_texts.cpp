/*
 * Drops trailing zeros from debug floats, so 2.5f prints as 2.5.
 */
#include "framework/ads/channels/channel_texts.h"

#include "engine/text/numbers.h"

namespace tarn::channel_texts {

std::string Fixed3(float value) { return engine::text::ToString(value, "0.###"); }

}  // namespace tarn::channel_texts
