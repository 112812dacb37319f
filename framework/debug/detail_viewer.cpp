#include "framework/debug/detail_viewer.h"

namespace tarn {

void DebugDetailViewer::Awake() {}
void DebugDetailViewer::Open(std::string_view, std::string_view) {}
void DebugDetailViewer::OpenTrackingViewer(std::string_view, BodyBuilder, bool, std::function<void(bool)>, Action) {}
void DebugDetailViewer::RefreshTrackingViewer() {}
void DebugDetailViewer::ConfigureTrackingFilters(std::string_view, std::string_view, std::string_view, std::string_view,
                                                 std::string_view, std::string_view, bool, bool, Action, Action, Action,
                                                 Action, Action, Action, Action) {}
void DebugDetailViewer::ShowTrackingCopyFeedback() {}
bool DebugDetailViewer::IsTrackingViewerOpen() const { return false; }
void DebugDetailViewer::NotifyTrackingViewerClosed() {}
void DebugDetailViewer::ShowConfigViewer() {}
void DebugDetailViewer::BindConfigActions(Action, Action, Action, Action, Action, Action, Action) {}
void DebugDetailViewer::RenderConfigViewer(std::string_view, std::string_view, bool, std::string_view,
                                           const std::vector<std::string>&, const std::vector<std::string>&,
                                           std::string_view, std::string_view, std::string_view,
                                           std::function<void(const std::string&)>) {}
void DebugDetailViewer::SetCustomKeysHeaderText(std::string_view) {}
void DebugDetailViewer::Close() {}
bool DebugDetailViewer::IsOpen() const { return false; }

}  // namespace tarn
