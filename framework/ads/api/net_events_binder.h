#pragma once
// The binder of the delegate hub. It is declared with the hub it fills (net_events_hub.h), which the
// facade and the ads hub include; this header names it for code that needs only the binder.

#include "framework/ads/api/net_events_hub.h"
