#include "framework/debug/attribution_sections.h"

namespace tarn {

void AdjustSection::Start() {}
void AdjustSection::BindActions() {}
void AdjustSection::Refresh() {}
void AdjustSection::OpenViewer() {}
std::string AdjustSection::BuildSummary() { return {}; }

void DiagnosticsSystemSection::Awake() { DebugSectionBase::Awake(); }
void DiagnosticsSystemSection::Refresh() {}
void DiagnosticsSystemSection::ApplyStaticText() {}
std::string DiagnosticsSystemSection::BuildSummary() { return {}; }

}  // namespace tarn
