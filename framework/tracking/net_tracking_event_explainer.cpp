/*
 * Turns a tracking event name into readable text plus a kind, channel, action and scope. Explain
 * settles blank names and two fixed revenue names first; other names starting with ad are split at
 * underscores and offered to the callback reader, then to the command reader. Both walk the parts
 * with a Cursor whose optional reads consume a part only when it fits, so the order of the reads
 * is the grammar. The recognised parts are expanded to words, joined and packed by Build. A name
 * that fits neither reader comes back as Unknown with itself as the explanation.
 */
#include "framework/tracking/net_tracking_event_explainer.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/text/parse.h"
#include "engine/text/strings.h"

namespace tarn {

namespace {

using Parts = std::vector<std::string_view>;

// Every part between underscores, empty ones included, so positions match the grammar's slots.
Parts SplitName(std::string_view name) {
  // The parts are views into the name and are valid only as long as its characters are. For
  // example, ad__x gives ad, an empty part and x; an empty name gives one empty part.
  Parts parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('_', start);
    if (end == std::string_view::npos) {
      parts.push_back(name.substr(start));
      return parts;
    }
    parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
}

template <std::size_t N>
bool OneOf(std::string_view token, const std::array<std::string_view, N>& set) {
  return std::find(set.begin(), set.end(), token) != set.end();
}

constexpr std::array<std::string_view, 4> kLayerTokens = {"sy", "ac", "atsy", "gr"};
// Holds the same tokens as the table in ExpandReason, and the two must change together. A token
// known only there would be read as the target of a callback; one known only here would be shown
// unexpanded.
constexpr std::array<std::string_view, 16> kReasonTokens = {"cfg",  "dis",     "group",  "nready", "tmo",    "ign",
                                                            "host", "gate",    "aload",  "loading", "inited", "noid",
                                                            "budget", "retry", "upos",   "size0"};
constexpr std::array<std::string_view, 2> kNetworkTokens = {"net0", "net1"};
// The words for these are in ExpandSpeed. A token missing here is not read as a speed, even if
// words for it exist.
constexpr std::array<std::string_view, 5> kSpeedTokens = {"f", "n", "s", "x", "rl"};
constexpr std::array<std::string_view, 4> kPlainContextTokens = {"ini", "idl", "hdr", "sfr"};

bool IsLayerToken(std::string_view t) { return OneOf(t, kLayerTokens); }

// Matches the whole token, and al and ao both mean AppLaunch. The identity checks below apply it
// to the first two letters of a longer part.
std::optional<Channel> ChannelOfToken(std::string_view t) {
  if (t == "al" || t == "ao") return Channel::AppLaunch;
  if (t == "ar") return Channel::AppResume;
  if (t == "fa") return Channel::ForceAd;
  if (t == "rw") return Channel::Rewarded;
  if (t == "bn") return Channel::Banner;
  if (t == "mr") return Channel::Mrec;
  if (t == "pu") return Channel::Popup;
  if (t == "cl") return Channel::Collap;
  return std::nullopt;
}

std::optional<Channel> ChannelOfId(std::string_view id) {
  if (id.size() < 2) return std::nullopt;
  return ChannelOfToken(id.substr(0, 2));
}

// The length separates an identity from a bare channel token: fa is a channel, fa1 an identity.
// Only the first two letters are compared, so whatever follows them is accepted.
bool IsIdentityToken(std::string_view t) { return t.size() >= 3 && ChannelOfId(t).has_value(); }

// The attempt of a retry context ("rt" and a whole number above 0), or nothing.
std::optional<std::int32_t> RetryAttempt(std::string_view t) {
  if (t.size() <= 2 || !t.starts_with("rt")) return std::nullopt;
  std::int32_t attempt = 0;
  // With this, rt3 gives 3, while rt0 and rtx give nothing. Such a part is then no context and can
  // be read as a target.
  if (!engine::text::TryParse(t.substr(2), attempt) || attempt <= 0) return std::nullopt;
  return attempt;
}

bool IsContextToken(std::string_view t) { return OneOf(t, kPlainContextTokens) || RetryAttempt(t).has_value(); }

// Any part that begins with ec is a reason, whatever follows. ExpandReason has no words for these,
// so ec123 is shown as it stands.
bool IsReasonToken(std::string_view t) { return t.starts_with("ec") || OneOf(t, kReasonTokens); }
bool IsNetworkToken(std::string_view t) { return OneOf(t, kNetworkTokens); }
bool IsSpeedToken(std::string_view t) { return OneOf(t, kSpeedTokens); }

// TryCommand has checked the token against kLayerTokens, so the last line serves only a token
// added there without words here.
std::string ExpandLayer(std::string_view t) {
  if (t == "sy") return "layer system";
  if (t == "atsy") return "layer auto-show system";
  if (t == "ac") return "layer adcore";
  if (t == "gr") return "layer group";
  return "layer " + std::string(t);
}

// Command names with an unknown action token arrive as Other and take the default text.
std::string_view DescribeAction(TrackingHistoryAction action) {
  switch (action) {
    case TrackingHistoryAction::Request: return "request";
    case TrackingHistoryAction::Show: return "show";
    case TrackingHistoryAction::Hide: return "hide";
    case TrackingHistoryAction::Activate: return "activate";
    case TrackingHistoryAction::Load: return "load";
    case TrackingHistoryAction::Event: return "event";
    case TrackingHistoryAction::Revenue: return "revenue";
    default: return "khác";
  }
}

// TryCallback does not check this token, so a callback with an unknown code is still explained and
// shows the code itself.
std::string ExpandCallback(std::string_view t) {
  if (t == "dsp") return "displayed";
  if (t == "clk") return "clicked";
  if (t == "imp") return "impression";
  if (t == "cls") return "closed";
  if (t == "rwd") return "rewarded";
  if (t == "shf") return "show failed";
  if (t == "ls") return "load success";
  if (t == "lf") return "load fail";
  return std::string(t);
}

std::string ExpandContext(std::string_view t) {
  if (t == "ini") return "init";
  if (t == "idl") return "idle";
  if (t == "hdr") return "hide reload";
  if (t == "sfr") return "show-fail reload";
  // Tried after the fixed tokens; rt2 becomes "retry 2".
  if (const auto attempt = RetryAttempt(t)) return "retry " + std::to_string(*attempt);
  return std::string(t);
}

std::string ExpandReason(std::string_view t) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kReasons = {{
      {"dis", "disabled"},
      {"cfg", "config disabled"},
      {"ign", "ignored"},
      {"gate", "gate blocked"},
      {"group", "missing group"},
      {"nready", "not ready"},
      {"tmo", "timeout"},
      {"inited", "already initialized"},
      {"noid", "missing ad unit id"},
      {"aload", "already loaded"},
      {"loading", "loading in progress"},
      {"retry", "retry waiting"},
      {"budget", "budget exhausted"},
      {"host", "host blocked"},
      {"upos", "missing update pos"},
      {"size0", "invalid layout size"},
  }};
  for (const auto& [token, text] : kReasons)
    if (token == t) return std::string(text);
  return std::string(t);
}

std::string ExpandSpeed(std::string_view t) {
  if (t == "f") return "fast";
  if (t == "n") return "normal";
  if (t == "s") return "slow";
  if (t == "x") return "extra slow";
  if (t == "rl") return "refresh reload";
  return std::string(t);
}

// The explanation parts that are not blank, joined with " | ".
std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    // Blank parts are skipped before the separator is added, so none appears at the ends or twice
    // in a row.
    if (engine::text::IsNullOrWhiteSpace(part)) continue;
    if (!out.empty()) out += " | ";
    out += part;
  }
  return out;
}

// Reads the parts in order; each read moves past the part only when it matched.
class Cursor {
 public:
  // Keeps a reference, so the parts must outlive the cursor. Starting at the end is allowed: with
  // five parts and a start of 5, done() is true at once and the reads yield nothing.
  Cursor(const Parts& parts, std::size_t at) : parts_(parts), at_(at) {}
  bool done() const { return at_ >= parts_.size(); }
  bool peekIs(std::string_view t) const { return !done() && parts_[at_] == t; }
  std::string_view take() { return done() ? std::string_view() : parts_[at_++]; }
  template <class Test>
  std::optional<std::string_view> takeIf(Test test) {
    // The end is tested first, because the part may be looked at only while one is left.
    if (done() || !test(parts_[at_])) return std::nullopt;
    return parts_[at_++];
  }

 private:
  const Parts& parts_;
  std::size_t at_;
};

// The first five parts have fixed places, the rest are optional but ordered. For
// ad_evt_lf_rq_fa1_rt2_main_tmo_net1_s the reads give callback lf, action rq, id fa1, context rt2,
// target main, reason tmo, network net1 and speed s. The channel is then ForceAd and the action
// Load.
std::optional<NetTrackingEventExplanation> TryCallback(std::string_view name, const Parts& parts) {
  if (parts.size() < 5 || parts[1] != "evt") return std::nullopt;
  const std::string_view callback = parts[2];
  const std::string_view action = parts[3];
  // A name refused here ends as Unknown, since TryCommand does not accept evt in second place
  // either.
  if (action != "sh" && action != "rq") return std::nullopt;
  const std::string_view id = parts[4];

  Cursor c(parts, 5);
  std::optional<std::string_view> context;
  // A context is looked for only after rq; after sh the same token, such as ini, is read as the
  // target.
  if (action == "rq") context = c.takeIf(IsContextToken);
  // The target has no form of its own, so it is whatever cannot be a later part. Without this test
  // a missing target would swallow the reason, network or speed: in ad_evt_dsp_sh_fa1_net1 the
  // last part must stay for the network.
  const auto target =
      c.takeIf([](std::string_view t) { return !IsReasonToken(t) && !IsNetworkToken(t) && !IsSpeedToken(t); });
  const auto reason = c.takeIf(IsReasonToken);
  const auto network = c.takeIf(IsNetworkToken);
  // The last read; parts that remain after it are ignored.
  const auto speed = c.takeIf(IsSpeedToken);

  std::vector<std::string> words;
  words.push_back("callback " + ExpandCallback(callback));
  words.emplace_back(action == "rq" ? "sau request" : "sau show");
  words.push_back("id " + std::string(id));
  if (context) words.push_back("context " + ExpandContext(*context));
  // Two underscores in a row leave an empty part, which passes the target test. It is consumed but
  // adds no words.
  if (target && !target->empty()) words.push_back("target " + std::string(*target));
  if (reason) words.push_back("reason " + ExpandReason(*reason));
  // Only net0 and net1 pass the network test, so anything other than net1 is net0 here.
  if (network) words.emplace_back(*network == "net1" ? "mạng online" : "mạng offline");
  if (speed) words.push_back("tốc độ " + ExpandSpeed(*speed));

  return NetTrackingEventExplainer::Build(name, JoinParts(words), NetTrackingEventKind::Callback, "Callback",
                                          ChannelOfId(id),
                                          action == "rq" ? TrackingHistoryAction::Load : TrackingHistoryAction::Event,
                                          TrackingHistoryScope::Group);
}

// The layer and the action are required, the other parts optional. For
// ad_ac_fa_sh_fa1_main_n_nready the reads give layer ac, channel ForceAd, action sh, id fa1,
// target main and reason nready, with scope AdCore.
std::optional<NetTrackingEventExplanation> TryCommand(std::string_view name, const Parts& parts) {
  if (parts.size() < 4 || parts[1] == "evt" || !IsLayerToken(parts[1])) return std::nullopt;
  const std::string_view layer = parts[1];
  std::optional<Channel> channel = ChannelOfToken(parts[2]);
  // When the third part is no channel it is the action itself, so reading starts one part earlier,
  // as in ad_sy_rq_fa1.
  Cursor c(parts, channel ? 3 : 2);
  if (c.done()) return std::nullopt;
  const std::string_view actionToken = c.take();

  // Identity and context are tried before the target, because the target accepts nearly anything
  // and would take them.
  const auto id = c.takeIf(IsIdentityToken);
  const auto context = c.takeIf(IsContextToken);
  std::optional<std::string_view> target;
  std::optional<std::string_view> reason;
  // The marker n is consumed, and the part after it becomes the reason without being checked
  // against the known tokens. With nothing after n the reason stays unset.
  auto readReason = [&] {
    if (!c.peekIs("n")) return;
    c.take();
    if (!c.done()) reason = c.take();
  };
  // The order depends on the context. Without one the target comes before the marker, as in
  // main_n_tmo; after one the marker is tried first and the target follows the reason, as in
  // ini_n_tmo_main. Both give target main and reason tmo.
  if (!context) {
    target = c.takeIf([](std::string_view t) { return t != "n" && t != "api"; });
    readReason();
  } else {
    readReason();
    target = c.takeIf([](std::string_view t) { return t != "api"; });
  }
  // The target reads refuse api, so that it is still the current part here when a name has no
  // target.
  const bool reachedApi = c.peekIs("api");

  TrackingHistoryAction action = TrackingHistoryAction::Other;
  if (actionToken == "rq") action = TrackingHistoryAction::Request;
  else if (actionToken == "sh") action = TrackingHistoryAction::Show;
  else if (actionToken == "act") action = TrackingHistoryAction::Activate;
  else if (actionToken == "hid") action = TrackingHistoryAction::Hide;
  // System covers both sy and atsy; the other two layers replace it.
  TrackingHistoryScope scope = TrackingHistoryScope::System;
  if (layer == "ac") scope = TrackingHistoryScope::AdCore;
  else if (layer == "gr") scope = TrackingHistoryScope::Group;
  // A channel written in the name wins, and the identity only fills the gap: ad_sy_rq_fa1 has no
  // channel part and gets ForceAd from fa1.
  if (!channel && id) channel = ChannelOfId(*id);

  std::vector<std::string> words;
  words.push_back(ExpandLayer(layer) + " " + std::string(DescribeAction(action)));
  if (channel) words.push_back("channel " + std::string(ToString(*channel)));
  if (id && !id->empty()) words.push_back("id " + std::string(*id));
  if (context && !context->empty()) words.push_back("context " + ExpandContext(*context));
  if (target && !target->empty()) words.push_back("target " + std::string(*target));
  if (reason && !reason->empty()) words.push_back("bị chặn bởi " + ExpandReason(*reason));
  if (reachedApi) words.emplace_back("đã chạm API");

  return NetTrackingEventExplainer::Build(name, JoinParts(words), NetTrackingEventKind::Command, "Lệnh", channel,
                                          action, scope);
}

NetTrackingEventExplanation Unknown(std::string_view name, std::string_view explanation) {
  return NetTrackingEventExplainer::Build(name, explanation, NetTrackingEventKind::Unknown, "Unknown", std::nullopt,
                                          TrackingHistoryAction::Other, TrackingHistoryScope::System);
}

// The two revenue names carry no channel, so none is reported.
NetTrackingEventExplanation Revenue(std::string_view name, std::string_view explanation) {
  return NetTrackingEventExplainer::Build(name, explanation, NetTrackingEventKind::Revenue, "Revenue", std::nullopt,
                                          TrackingHistoryAction::Revenue, TrackingHistoryScope::Revenue);
}

}  // namespace

NetTrackingEventExplanation NetTrackingEventExplainer::Explain(std::string_view eventName) {
  // Blank names are settled first, so the checks below see a name with some visible text.
  if (engine::text::IsNullOrWhiteSpace(eventName)) return Unknown(eventName, "(event rỗng)");
  if (eventName == "ad_impression") return Revenue(eventName, "Revenue impression từ paid callback.");
  if (eventName == "tarn_ad_impression") return Revenue(eventName, "Tarn revenue impression from paid callback.");

  const Parts parts = SplitName(eventName);
  if (parts.size() > 2 && parts[0] == "ad") {
    // No name fits both readers: one needs evt in second place, the other refuses it. A refusal by
    // both falls through to Unknown.
    if (auto callback = TryCallback(eventName, parts)) return std::move(*callback);
    if (auto command = TryCommand(eventName, parts)) return std::move(*command);
  }
  return Unknown(eventName, eventName);
}

std::string NetTrackingEventExplainer::GetLegendText() {
  // Plain text that does not follow the token tables, so a change to the grammar must be repeated
  // here. The array size must match the lines: a larger number would add empty lines at the end, a
  // smaller one would not compile.
  static constexpr std::array<std::string_view, 15> kLines = {
      "Grammar mới",
      "command: ad_{layer}_{channel?}_{action}_{id?}_{context?}_{target?}_n_{reason?}_api",
      "callback: ad_evt_{evtName}_{action}_{id}_{context?}_{target?}_{reason?}_{net?}_{speed?}",
      "",
      "layer: atsy / sy / ac / gr",
      "channel: al / ar / fa / rw / bn / mr / pu / cl",
      "action: rq / sh / act / hid",
      "evtName: dsp / clk / imp / cls / rwd / shf / ls / lf",
      "context: ini / rtN / idl / hdr / sfr",
      "target: pos hoặc groupName",
      "n: marker báo flow bị ngắt",
      "reason: cfg / dis / nready / upos / size0 / ec123 ...",
      "api: flow đã chạm API",
      "net: net0 / net1",
      "speed: f / n / s / x / rl",
  };
  std::string text;
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    // Puts the break between lines, so the text does not end with one.
    if (i > 0) text += '\n';
    text += kLines[i];
  }
  return text;
}

std::string NetTrackingEventExplainer::NormalizeDisplayText(std::optional<std::string_view> text) {
  return text ? std::string(*text) : std::string();
}

// A missing name or explanation becomes an empty string, while a missing label becomes "Unknown".
// A missing channel is passed on as missing.
NetTrackingEventExplanation NetTrackingEventExplainer::Build(std::optional<std::string_view> eventName,
                                                             std::optional<std::string_view> explanation,
                                                             NetTrackingEventKind kind,
                                                             std::optional<std::string_view> kindLabel,
                                                             std::optional<::tarn::Channel> channel,
                                                             TrackingHistoryAction action, TrackingHistoryScope scope) {
  NetTrackingEventExplanation e;
  e.EventName = NormalizeDisplayText(eventName);
  e.Explanation = NormalizeDisplayText(explanation);
  e.Kind = kind;
  e.KindLabel = kindLabel ? std::string(*kindLabel) : std::string("Unknown");
  e.Channel = channel;
  e.Action = action;
  e.Scope = scope;
  return e;
}

}  // namespace tarn
