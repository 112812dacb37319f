/*
 * Builds the compact analytics names for ad commands and callbacks and hands them out. Each
 * sending method turns its arguments into short tokens, has CommandName, CallbackName or
 * LoadCallbackName place them in slot order, and passes the result to Fire. NameBuilder and
 * SanitizeAndClamp give the final form: ASCII letters, digits and "_", within MaxEventNameLen.
 * Fire asks the channel gate, raises the raw event, writes the debug log and calls the sink. These
 * hooks live in one static object used without a lock. The explainer reads the names back, so
 * tokens and slot order must change on both sides together.
 */
#include "framework/tracking/net_tracking_system.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/text/unicode.h"
#include "framework/remoteconfig/network_monitor.h"

namespace tarn {

namespace {

// The sinks and the gate; plugged in by the binder and the ads hub, cleared between runs.
struct Sinks {
  NetTrackingSystem::EmitFn emit;
  // Only held here for callers of EmitWithParams(); Fire sends through emit alone.
  NetTrackingSystem::EmitWithParamsFn emitWithParams;
  // Asked by Fire with the tracking channel, which may be empty. A false answer drops the event;
  // with no gate set, events pass.
  NetTrackingSystem::ChannelGate gate;
  // Raised by Fire before the debug log and the sink, with the finished name.
  engine::Event<const std::string&> rawEvent;
};

// Created at first use and not deleted, so an event sent during shutdown still finds it. The reset
// handler is registered once, with the object, and clears the fields in place, so references
// handed out by Emit() or OnTrackedRawEvent() stay valid across a reset.
Sinks& S() {
  static Sinks* sinks = [] {
    auto* s = new Sinks();
    engine::Statics::OnReset("tarn.net_tracking_system", [] {
      Sinks& x = S();
      x.emit = nullptr;
      x.emitWithParams = nullptr;
      x.gate = nullptr;
      x.rawEvent.Clear();
    });
    return s;
  }();
  return *sinks;
}

// Looks a token up by the numeric value of the enum. A negative value or one past the table gives
// the fallback instead of reading outside the array: with the six banner tokens, 1 gives "ft" and
// 6 the fallback.
template <class E, std::size_t N>
std::string_view TokenOf(const std::array<std::string_view, N>& tokens, E value, std::string_view fallback) {
  const auto index = static_cast<std::int64_t>(value);
  return index >= 0 && index < static_cast<std::int64_t>(N) ? tokens[static_cast<std::size_t>(index)] : fallback;
}

// The order must follow the numeric values of the enum; an enumerator inserted in the middle would
// silently shift the tokens after it. Channels and group types need separate tables because the
// same token sits at different places: "fa" is at index 2 here and at 1 in the next one.
constexpr std::array<std::string_view, 8> kChannelTokens = {"al", "ar", "fa", "rw", "bn", "mr", "pu", "cl"};
constexpr std::array<std::string_view, 8> kGroupTypeTokens = {"ao", "fa", "rw", "bn", "mr", "pu", "cl", "ot"};
constexpr std::array<std::string_view, 6> kBannerTokens = {"fb", "ft", "tl", "tr", "bl", "br"};

// These words end up in stored names and are read back by the explainer, for example "cfg" as
// "config disabled". There is no default case, so compilers that warn about switches can point out
// an enumerator without a token; a value outside the enum ends as "oth".
std::string_view ReasonTokenOf(TrackingReason reason) {
  switch (reason) {
    case TrackingReason::Disabled: return "dis";
    case TrackingReason::ConfigDisabled: return "cfg";
    case TrackingReason::PositionBlocked: return "pos";
    case TrackingReason::CappingBlocked: return "cap";
    case TrackingReason::Ignored: return "ign";
    case TrackingReason::GateBlocked: return "gate";
    case TrackingReason::Blocked: return "block";
    case TrackingReason::GroupMissing: return "group";
    case TrackingReason::NotReady: return "nready";
    case TrackingReason::Timeout: return "tmo";
    case TrackingReason::BlockedByFullscreen: return "fsblk";
    case TrackingReason::RemoteConfigPending: return "rcfg";
    case TrackingReason::AlreadyInitialized: return "inited";
    case TrackingReason::MissingAdUnitId: return "noid";
    case TrackingReason::AlreadyLoaded: return "aload";
    case TrackingReason::LoadingInProgress: return "loading";
    case TrackingReason::RetryWaiting: return "retry";
    case TrackingReason::BudgetExhausted: return "budget";
    case TrackingReason::HostBlocked: return "host";
    case TrackingReason::AlreadyShowing: return "showing";
    case TrackingReason::NotShowing: return "nshowing";
    case TrackingReason::NullData: return "null";
    case TrackingReason::UpdatePositionRequired: return "upos";
    case TrackingReason::InvalidLayoutSize: return "size0";
  }
  return "oth";
}

// --- text tokens: lengths and classes per UTF-16 code unit, as the names already in analytics count them ---

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Character classes of plain ASCII text, the common case, without conversions.
struct AsciiText {
  using Char = char;
  static bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  static bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
  // Keeps the length, which TextTokenOf needs because its words are offsets into this text.
  static void Lower(std::string& s) {
    for (char& c : s)
      if (Upper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  static void AppendUpper(std::string& out, char c) {
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
};

// Unicode letters and digits, one UTF-16 code unit at a time (a surrogate is neither).
struct Utf16Text {
  using Char = char16_t;
  // Combining marks are not in the list, so they separate words: an "e" followed by a separate
  // accent (U+0301) ends its word there, while the single character "é" is a letter.
  static bool Letter(char16_t c) {
    switch (u_charType(c)) {
      case U_UPPERCASE_LETTER:
      case U_LOWERCASE_LETTER:
      case U_TITLECASE_LETTER:
      case U_MODIFIER_LETTER:
      case U_OTHER_LETTER: return true;
      default: return false;
    }
  }
  // Decimal digits of any script count. Other number signs, such as "²", do not and act as
  // separators.
  static bool Digit(char16_t c) { return u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }
  static bool Upper(char16_t c) { return u_charType(c) == U_UPPERCASE_LETTER; }
  static void Lower(std::u16string& s) { s = engine::text::ToLowerInvariant(s); }
  static void AppendUpper(std::u16string& out, char16_t c) {
    out += engine::text::ToUpperInvariant(std::u16string_view(&c, 1));
  }
};

// A word of the token: a run of the lower-cased letters buffer.
struct Word {
  // Offset into the letters buffer, which has no separators. Shortening a word changes only its
  // size, so the offsets of the others stay right.
  std::size_t start;
  std::size_t size;
};

// Turns free text into one camel-case token of at most limit units. It splits the text into words,
// lower-cases them, shortens them if needed and joins them with capitals: "fa0_ms" gives the words
// "fa", "0", "ms" and the token "fa0Ms". Feeding a finished token in again leaves it alone, since
// digits and capitals split it at the same places. Text without letters or digits gives an empty
// token, for which callers choose their own default.
template <class K>
std::basic_string<typename K::Char> TextTokenOf(std::basic_string_view<typename K::Char> text, std::size_t limit) {
  using S = std::basic_string<typename K::Char>;
  // Reused between calls: a token is built on every tracked event.
  thread_local std::vector<Word> words;
  words.clear();
  S letters;
  letters.reserve(text.size());
  bool inWord = false;
  // Read only while inWord is true, so it always holds the previous character of the same word.
  typename K::Char last{};
  for (const auto c : text) {
    const bool letter = K::Letter(c);
    const bool digit = !letter && K::Digit(c);
    if (!letter && !digit) {
      inWord = false;
      continue;
    }
    bool starts = !inWord;
    if (inWord) {
      const bool lastLetter = K::Letter(last);
      const bool lastDigit = !lastLetter && K::Digit(last);
      // A word ends where letters and digits meet and before any capital that follows a letter.
      // "VIPShop" therefore becomes "v", "i", "p", "shop" and is joined again as "vIPShop".
      starts = (lastLetter && digit) || (lastDigit && letter) || (lastLetter && K::Upper(c));
    }
    // A new word starts empty and gets its first character at once, so no word has size 0 after
    // the loop. The subtraction in the hard step relies on that.
    if (starts) words.push_back({letters.size(), 0});
    letters += c;
    ++words.back().size;
    inWord = true;
    last = c;
  }
  // Must wait until the loop is done, because the capitals mark word starts. The result has to
  // keep its length for the stored offsets to fit.
  K::Lower(letters);

  auto joinedSize = [] {
    std::size_t n = 0;
    for (const Word& w : words) n += w.size;
    return n;
  };
  if (joinedSize() > limit) {
    // Soft: every word of letters loses its last letter, pass after pass.
    bool changed = true;
    // The limit is tested between passes, not inside one, so the words shrink evenly and the
    // result can end below the limit. With limit 8, "main_menu_shop" goes from 12 to 9 to 6 and
    // becomes "maMeSh". The changed flag ends the loop once no word of letters has more than one
    // character.
    while (changed && joinedSize() > limit) {
      changed = false;
      for (Word& w : words) {
        // The first character speaks for the whole word, as a word is either all letters or all
        // digits. Numbers are not touched in this step.
        if (w.size >= 2 && K::Letter(letters[w.start])) {
          --w.size;
          changed = true;
        }
      }
    }
    // Hard: shorten from the last word back, keeping a character of each.
    const std::size_t size = joinedSize();
    std::size_t excess = size > limit ? size - limit : 0;
    // Runs only if the soft step was not enough, mostly because of long numbers: "12345678" with
    // limit 5 has an excess of 3 and becomes "12345". The index is lowered inside the condition,
    // so the unsigned counter does not wrap below 0 in the body.
    for (std::size_t i = words.size(); i-- > 0 && excess > 0;) {
      const std::size_t cut = std::min(excess, words[i].size - 1);
      words[i].size -= cut;
      excess -= cut;
    }
  }
  // Camel case: every word after the first that starts with a letter has it upper-cased.
  S joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Word& w = words[i];
    // The first word stays in lower case and numbers have no capital, so both are copied as they
    // are.
    if (i > 0 && K::Letter(letters[w.start])) {
      K::AppendUpper(joined, letters[w.start]);
      joined.append(letters, w.start + 1, w.size - 1);
    } else {
      joined.append(letters, w.start, w.size);
    }
  }
  // Needed when there are more words than the limit allows, as each keeps one character: "a b c d"
  // with limit 3 is joined as "aBCD" and cut to "aBC".
  if (joined.size() > limit) joined.resize(limit);
  return joined;
}

// Text with a single byte outside ASCII takes the UTF-16 path, where limit counts code units, not
// bytes, so the returned UTF-8 text can have more bytes than limit.
std::string TextToken(std::string_view text, std::size_t limit) {
  if (text.empty()) return {};
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return TextTokenOf<AsciiText>(text, limit);
  const std::u16string utf16 = engine::text::ToUtf16(text);
  return engine::text::ToUtf8(TextTokenOf<Utf16Text>(std::u16string_view(utf16), limit));
}

// The unit-id part of an identity source: after the first "|" unless that ends the text.
std::string_view IdPart(std::string_view identitySource) {
  // "fa_main|ca-1" gives "ca-1". Without a bar, or with nothing after it as in "fa_main|", the
  // whole text is used, so there is still something to hash.
  const std::size_t bar = identitySource.find('|');
  if (bar != std::string_view::npos && bar + 1 < identitySource.size()) return identitySource.substr(bar + 1);
  return identitySource;
}

// For the other group types, text before a "|" is not used as a target.
bool HasGroupName(GroupAdType type) { return type == GroupAdType::ForceAd || type == GroupAdType::Popup; }

// Group request events name the hinted position, else the group of the identity source.
std::string RequestTarget(GroupAdType type, std::string_view identitySource, std::string_view targetHint) {
  // A hint that is not empty always wins and always yields a word, as PosToken falls back to
  // "main". Without a hint the result may be empty, and then the name simply has no target slot.
  if (!targetHint.empty()) return NetTrackingSystem::PosToken(targetHint);
  return NetTrackingSystem::BuildGroupRequestTargetToken(type, identitySource);
}

// Words joined with "_", empty ones left out.
class NameBuilder {
 public:
  NameBuilder() { text_.reserve(96); }
  // Skipping empty words is what makes the slots optional: callers pass an empty text for a slot
  // they do not use and no double "_" appears.
  NameBuilder& Add(std::string_view word) {
    if (word.empty()) return *this;
    if (!text_.empty()) text_ += '_';
    text_ += word;
    return *this;
  }
  // Each "_"-separated word of the tail.
  NameBuilder& AddWords(std::string_view tail) {
    // "ec3_net1_n" is added as "ec3", "net1" and "n". An empty tail adds nothing.
    while (!tail.empty()) {
      const std::size_t bar = tail.find('_');
      Add(tail.substr(0, bar));
      if (bar == std::string_view::npos) break;
      tail.remove_prefix(bar + 1);
    }
    return *this;
  }
  std::string Finish() const { return NetTrackingSystem::SanitizeAndClamp(text_); }

 private:
  std::string text_;
};

// The sign is dropped and large codes are capped: -3 gives "ec3" and 12345 gives "ec9999".
std::string ErrorCodeWord(std::int64_t errorCode) {
  return "ec" + std::to_string(NetTrackingSystem::ClampErrorCode(errorCode));
}

// LoadCallbackName later takes this apart again: "lf" moves to the callback slot and the rest to
// the end of the name.
std::string LoadFailTail(std::int32_t errorCode, bool online) {
  return "lf_" + ErrorCodeWord(errorCode) + (online ? "_net1" : "_net0");
}

// Calls one listener or sink and logs whatever it throws. Because of noexcept, an exception that
// escaped from the logging itself would end the program.
template <class Fn>
void RunSink(const Fn& fn, const std::string& name) noexcept {
  try {
    fn(name);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  } catch (...) {
    engine::Debug::LogException(std::string_view("unknown exception in a tracking sink"));
  }
}

}  // namespace

// --- sinks ---

void NetTrackingSystem::set_Emit(EmitFn emit) { S().emit = std::move(emit); }
const NetTrackingSystem::EmitFn& NetTrackingSystem::Emit() { return S().emit; }
void NetTrackingSystem::set_EmitWithParams(EmitWithParamsFn emit) { S().emitWithParams = std::move(emit); }
const NetTrackingSystem::EmitWithParamsFn& NetTrackingSystem::EmitWithParams() { return S().emitWithParams; }
void NetTrackingSystem::set_ChannelGate(ChannelGate gate) { S().gate = std::move(gate); }
engine::Event<const std::string&>& NetTrackingSystem::OnTrackedRawEvent() { return S().rawEvent; }

// --- tokens ---

std::string_view NetTrackingSystem::ChannelToken(Channel channel) { return TokenOf(kChannelTokens, channel, "xx"); }
std::string_view NetTrackingSystem::GroupTypeToken(GroupAdType type) { return TokenOf(kGroupTypeTokens, type, "ot"); }
std::string_view NetTrackingSystem::ReasonToken(TrackingReason reason) { return ReasonTokenOf(reason); }

// The retry count is raised to at least 1, so an attempt of 0 gives "rt1". That matters for
// reading back: the explainer takes "rt0" as a target, not as a context.
std::string NetTrackingSystem::ContextToken(GroupRequestContext context, int retryAttempt) {
  switch (context) {
    case GroupRequestContext::Init: return "ini";
    case GroupRequestContext::Retry: return "rt" + std::to_string(std::max(1, retryAttempt));
    case GroupRequestContext::Idle: return "idl";
    case GroupRequestContext::HideReload: return "hdr";
    case GroupRequestContext::DisplayFailReload: return "sfr";
  }
  return "oth";
}

// A placement outside the table reads as the banner's default position.
std::string_view NetTrackingSystem::BannerPlacementToken(BannerPlacement placement) {
  return TokenOf(kBannerTokens, placement, BannerDefaultPos);
}

std::string_view NetTrackingSystem::DefaultRectPos(GroupAdType type) {
  switch (type) {
    case GroupAdType::Banner: return BannerDefaultPos;
    case GroupAdType::Mrec: return MrecDefaultPos;
    case GroupAdType::Collap: return CollapDefaultPos;
    default: return "main";
  }
}

// The upper limits belong to the faster class, except the first: 4999 is "f", 5000 and 10000 are
// "n", 10001 and 15000 are "s", 15001 is "x". A negative time counts as "f".
std::string_view NetTrackingSystem::SpeedToken(std::int64_t loadTimeMs) {
  if (loadTimeMs < 5000) return "f";
  if (loadTimeMs <= 10000) return "n";
  if (loadTimeMs <= 15000) return "s";
  return "x";
}

std::string NetTrackingSystem::ConvertTrackingTextToken(std::string_view text) {
  return TextToken(text, MaxGroupTokenLen);
}

// Returns an empty text for a name without letters or digits, so the slot can be left out.
// GroupToken, in contrast, fills in "group".
std::string NetTrackingSystem::GroupTargetHint(std::string_view groupName) {
  return groupName.empty() ? std::string() : ConvertTrackingTextToken(groupName);
}

std::string NetTrackingSystem::PosTargetHint(std::string_view positionName) {
  return positionName.empty() ? std::string() : ConvertTrackingTextToken(positionName);
}

// Has its own length limit, MaxPosTokenLen, and never returns an empty text: "" and "--" both give
// "main", so shows and show callbacks always have a position slot.
std::string NetTrackingSystem::PosToken(std::string_view positionName) {
  std::string token = TextToken(positionName, MaxPosTokenLen);
  return token.empty() ? std::string("main") : token;
}

std::string NetTrackingSystem::GroupToken(std::string_view groupName) {
  std::string token = ConvertTrackingTextToken(groupName);
  return token.empty() ? std::string("group") : token;
}

// Makes a short id that stays the same for the same unit id: three readable characters and two
// letters from the hash. Upper case and punctuation do not count, so "CA-App/12" and "caapp12"
// give the same token. Being this short, different unit ids can share one. Changing a constant or
// step here would give known ad units new ids in analytics.
std::string NetTrackingSystem::StableIdToken(std::string_view adUnitId) {
  // One pass: the FNV-1a 32 hash of the kept text (ASCII, so one UTF-16 unit per character) and the
  // last three kept characters and digits.
  std::uint32_t hash = 2166136261u;
  char lastKept[3] = {'0', '0', '0'};
  char lastDigits[3] = {'0', '0', '0'};
  std::size_t kept = 0;
  std::size_t digits = 0;
  auto push = [](char(&last)[3], char c) {
    last[0] = last[1];
    last[1] = last[2];
    last[2] = c;
  };
  for (char c : adUnitId) {
    // Skipped characters enter neither the hash nor the tail.
    if (!IsAsciiAlnum(c)) continue;
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    hash ^= static_cast<std::uint32_t>(static_cast<unsigned char>(lower));
    hash *= 16777619u;
    push(lastKept, lower);
    ++kept;
    if (lower >= '0' && lower <= '9') {
      push(lastDigits, lower);
      ++digits;
    }
  }
  if (kept == 0) return "00000";
  // Fewer than three characters are left-padded with "0", which the buffers start with.
  const char* tail = digits > 0 ? lastDigits : lastKept;
  std::string token(tail, 3);
  char letters[2];
  // Writes the two lowest base-26 digits of the hash as letters, filling from the right. This uses
  // up the hash, which is not needed afterwards.
  for (int i = 1; i >= 0; --i) {
    letters[i] = static_cast<char>('a' + hash % 26);
    hash /= 26;
  }
  token.append(letters, 2);
  // Cuts from the front, so the hash letters, which tell similar ids apart, are the last to go.
  if (token.size() > static_cast<std::size_t>(MaxGroupIdTokenLen)) token.erase(0, token.size() - MaxGroupIdTokenLen);
  return token;
}

// The group type gives the two-letter prefix, from which the explainer can tell the channel in
// names that have no channel slot.
std::string NetTrackingSystem::BuildGroupIdentityToken(GroupAdType type, std::string_view identitySource) {
  std::string token(GroupTypeToken(type));
  token += StableIdToken(IdPart(identitySource));
  return token;
}

// The group name in front of the bar, for the types that have one. No bar, or a bar at the very
// start, means that there is no name and gives an empty text, so the slot is left out.
std::string NetTrackingSystem::BuildGroupRequestTargetToken(GroupAdType type, std::string_view identitySource) {
  if (!HasGroupName(type)) return {};
  const std::size_t bar = identitySource.find('|');
  if (bar == std::string_view::npos || bar == 0) return {};
  return GroupToken(identitySource.substr(0, bar));
}

std::string NetTrackingSystem::ConvertTrackingIdToken(std::string_view id, GroupAdType type, bool prefix) {
  std::string token = StableIdToken(id);
  return prefix ? std::string(GroupTypeToken(type)) + token : token;
}

// The last step of each name built here. Runs of other characters become one "_", the "ad_" prefix
// is added when missing, and the length is cut: "sy--fa_" gives "ad_sy_fa". An empty input gives
// "ad", since the added prefix loses its trailing "_". Bytes outside ASCII count as separators.
std::string NetTrackingSystem::SanitizeAndClamp(std::string_view rawName) {
  std::string name;
  name.reserve(rawName.size() + 3);
  bool pendingBar = false;
  for (char c : rawName) {
    if (IsAsciiAlnum(c)) {
      // The bar is written only when another kept character follows, which is why none is left at
      // the start or the end.
      if (pendingBar && !name.empty()) name += '_';
      pendingBar = false;
      name += c;
    } else {
      pendingBar = true;
    }
  }
  // Runs became one "_" and none is left at either end; now the prefix, the cut, the trailing "_".
  if (!name.starts_with("ad_")) name.insert(0, "ad_");
  // The cut takes the end of the name, so the last slots, such as "api", the speed or the network
  // state, are lost first.
  if (name.size() > static_cast<std::size_t>(MaxEventNameLen)) name.resize(MaxEventNameLen);
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

std::int64_t NetTrackingSystem::ClampErrorCode(std::int64_t errorCode) {
  // The smallest 64-bit value has no positive counterpart, so llabs would overflow on it; it gets
  // the cap directly.
  if (errorCode == std::numeric_limits<std::int64_t>::min()) return 9999;
  return std::min<std::int64_t>(std::llabs(errorCode), 9999);
}

// --- debug previews ---

std::string NetTrackingSystem::DebugPreviewGroupToken(std::string_view groupName) {
  return ConvertTrackingTextToken(groupName);
}
std::string NetTrackingSystem::DebugPreviewPosToken(std::string_view positionName) {
  return ConvertTrackingTextToken(positionName);
}
// Shows which part of the source goes into the id hash, before any shortening.
std::string NetTrackingSystem::DebugPreviewRawId(std::string_view identitySource) {
  return std::string(IdPart(identitySource));
}

std::string NetTrackingSystem::DebugPreviewShortId(GroupAdType type, std::string_view identitySource) {
  return ConvertTrackingIdToken(IdPart(identitySource), type, true);
}

// Shows the id and, after " | ", the target a request would get without a hint. Types without a
// group name show the id alone.
std::string NetTrackingSystem::DebugPreviewRequestIdentity(GroupAdType type, std::string_view identitySource) {
  std::string text = BuildGroupIdentityToken(type, identitySource);
  const std::string target = BuildGroupRequestTargetToken(type, identitySource);
  if (!target.empty()) text += " | " + target;
  return text;
}

// --- name grammar ---

std::string NetTrackingSystem::CommandName(std::string_view layerToken, std::optional<Channel> channel,
                                           std::string_view actionToken, std::string_view identity,
                                           std::string_view contextToken, std::string_view target,
                                           std::optional<TrackingReason> reason, bool reachedApi) {
  // For the layer "gr", ForceAd, "rq", the id "fa345pe", the context "rt1", the target "main" and
  // NotReady this gives "ad_gr_fa_rq_fa345pe_rt1_n_nready_main". Targets are added as given, so a
  // separator inside one becomes a slot border: "shop menu" ends as "shop_menu".
  NameBuilder name;
  name.Add("ad").Add(layerToken);
  if (channel) name.Add(ChannelToken(*channel));
  name.Add(actionToken).Add(identity);
  // With a context the reason comes before the target, without one after it.
  if (!contextToken.empty()) {
    name.Add(contextToken);
    // The "n" tells the reader that the next word is a reason and not a target, so the two must
    // stay next to each other.
    if (reason) name.Add("n").Add(ReasonToken(*reason));
    name.Add(target);
  } else {
    name.Add(target);
    if (reason) name.Add("n").Add(ReasonToken(*reason));
  }
  if (reachedApi) name.Add("api");
  return name.Finish();
}

std::string NetTrackingSystem::CallbackName(std::string_view callbackToken, std::string_view identity,
                                            std::string_view posToken, std::string_view tail) {
  NameBuilder name;
  // The fixed "sh" says that the callback follows a show. The explainer then expects no context,
  // so none may be added to these names.
  name.Add("ad").Add("evt").Add(callbackToken).Add("sh").Add(identity).Add(posToken).AddWords(tail);
  return name.Finish();
}

std::string NetTrackingSystem::LoadCallbackName(std::string_view tail, std::string_view identity,
                                                std::string_view contextToken, std::string_view target) {
  // The tail carries two things: its first word names the callback, the rest closes the name.
  // "lf_ec3_net1_n" with the context "rt2" and the target "main" gives "ad_evt_lf_rq_", the id,
  // and then "_rt2_main_ec3_net1_n".
  const std::size_t bar = tail.find('_');
  const std::string_view first = tail.substr(0, bar);
  const std::string_view rest = bar == std::string_view::npos ? std::string_view() : tail.substr(bar + 1);
  NameBuilder name;
  name.Add("ad").Add("evt").Add(first).Add("rq").Add(identity).Add(contextToken).Add(target).AddWords(rest);
  return name.Finish();
}

// --- sending ---

void NetTrackingSystem::Fire(const std::string& eventName, TrackingHistoryAction action, Module module,
                             std::optional<Channel> channel) {
  // All sending methods end here. The channel passed in is used only for the gate and may be set
  // even when the name itself has no channel slot.
  if (eventName.empty()) return;
  // The gate applies to the actions listed; others, such as Revenue and Other, are sent without
  // asking it.
  switch (action) {
    case TrackingHistoryAction::Request:
    case TrackingHistoryAction::Show:
    case TrackingHistoryAction::Hide:
    case TrackingHistoryAction::Activate:
    case TrackingHistoryAction::Load:
    case TrackingHistoryAction::Event: {
      const ChannelGate& gate = S().gate;
      bool allowed = true;
      try {
        // If the gate throws a standard exception, allowed keeps its starting value of true, so
        // the event is logged as a problem but still sent.
        allowed = !gate || gate(channel);
      } catch (const std::exception& e) {
        engine::Debug::LogException(e);
      }
      // Returns before the raw event and the debug log too, so a refused event leaves no trace in
      // either.
      if (!allowed) return;
      break;
    }
    default: break;
  }
  // Listeners and sinks are outside code: none of them may break the ad flow that tracks.
  if (S().rawEvent.HasListeners()) RunSink(S().rawEvent, eventName);
  NetFlowDebugSystem::LogTracking(module, eventName, false);
  // An unset sink is normal: listeners and the debug log have already been served by then.
  if (const EmitFn& emit = S().emit) RunSink(emit, eventName);
}

// --- channel-system and ad-core events ---

namespace {

// The identity of a resolved group, used only when the caller gave no target.
std::string ResolvedTarget(std::string_view targetHint, std::optional<GroupAdType> resolvedType,
                           std::string_view identitySource) {
  // The result goes into the target slot, but has the form of a group id, so the explainer can
  // read it as one. Without a type or a source the target stays empty and the slot is left out.
  if (targetHint.empty() && resolvedType && !identitySource.empty())
    return NetTrackingSystem::BuildGroupIdentityToken(*resolvedType, identitySource);
  return std::string(targetHint);
}

}  // namespace

// The system methods pass the hint to the name without shortening it, so callers should hand in a
// finished token, such as one from PosTargetHint. An empty hint leaves the slot out.
void NetTrackingSystem::RequestSystemEntry(Channel channel, std::string_view targetHint) {
  Fire(CommandName("sy", channel, "rq", {}, {}, targetHint, std::nullopt, false), TrackingHistoryAction::Request,
       Module::track_system, channel);
}

// Differs from the entry event by the reason, which adds "n" and its token after the target, for
// example "ad_sy_fa_rq_garagExi_n_cfg".
void NetTrackingSystem::RequestSystemFail(Channel channel, TrackingReason reason, std::string_view targetHint) {
  Fire(CommandName("sy", channel, "rq", {}, {}, targetHint, reason, false), TrackingHistoryAction::Request,
       Module::track_system, channel);
}

void NetTrackingSystem::ShowSystemEntry(Channel channel, std::string_view targetHint) {
  Fire(CommandName("sy", channel, "sh", {}, {}, targetHint, std::nullopt, false), TrackingHistoryAction::Show,
       Module::track_system, channel);
}

void NetTrackingSystem::ShowSystemFail(Channel channel, TrackingReason reason, std::string_view targetHint) {
  Fire(CommandName("sy", channel, "sh", {}, {}, targetHint, reason, false), TrackingHistoryAction::Show,
       Module::track_system, channel);
}

// A given hint goes first; only without one does the resolved group name the target.
void NetTrackingSystem::ActivateSystemEntry(Channel channel, std::string_view targetHint,
                                            std::optional<GroupAdType> resolvedType,
                                            std::string_view resolvedIdentitySource) {
  const std::string target = ResolvedTarget(targetHint, resolvedType, resolvedIdentitySource);
  Fire(CommandName("sy", channel, "act", {}, {}, target, std::nullopt, false), TrackingHistoryAction::Activate,
       Module::track_system, channel);
}

void NetTrackingSystem::ActivateSystemFail(Channel channel, TrackingReason reason, std::string_view targetHint) {
  Fire(CommandName("sy", channel, "act", {}, {}, targetHint, reason, false), TrackingHistoryAction::Activate,
       Module::track_system, channel);
}

void NetTrackingSystem::HideSystemEntry(Channel channel, std::string_view targetHint) {
  Fire(CommandName("sy", channel, "hid", {}, {}, targetHint, std::nullopt, false), TrackingHistoryAction::Hide,
       Module::track_system, channel);
}

// Same action "sh" as a normal show, told apart by the layer "atsy". For the gate and the
// explainer's action it counts as Show.
void NetTrackingSystem::AutoShowSystemEntry(Channel channel, std::string_view targetHint,
                                            std::optional<GroupAdType> resolvedType,
                                            std::string_view resolvedIdentitySource) {
  const std::string target = ResolvedTarget(targetHint, resolvedType, resolvedIdentitySource);
  Fire(CommandName("atsy", channel, "sh", {}, {}, target, std::nullopt, false), TrackingHistoryAction::Show,
       Module::track_system, channel);
}

void NetTrackingSystem::AutoShowSystemFail(Channel channel, TrackingReason reason, std::string_view targetHint) {
  Fire(CommandName("atsy", channel, "sh", {}, {}, targetHint, reason, false), TrackingHistoryAction::Show,
       Module::track_system, channel);
}

// The four ad-core events cover a channel that could not be resolved to a group, so they have a
// reason but no group id, and they are logged under their own module.
void NetTrackingSystem::RequestAdCoreResolveFail(Channel channel, TrackingReason reason, std::string_view targetHint) {
  Fire(CommandName("ac", channel, "rq", {}, {}, targetHint, reason, false), TrackingHistoryAction::Request,
       Module::track_adcore, channel);
}

void NetTrackingSystem::ShowAdCoreResolveFail(Channel channel, TrackingReason reason, std::string_view targetHint) {
  Fire(CommandName("ac", channel, "sh", {}, {}, targetHint, reason, false), TrackingHistoryAction::Show,
       Module::track_adcore, channel);
}

void NetTrackingSystem::ActivateAdCoreResolveFail(Channel channel, TrackingReason reason, std::string_view targetHint) {
  Fire(CommandName("ac", channel, "act", {}, {}, targetHint, reason, false), TrackingHistoryAction::Activate,
       Module::track_adcore, channel);
}

void NetTrackingSystem::HideAdCoreResolveFail(Channel channel, TrackingReason reason, std::string_view targetHint) {
  Fire(CommandName("ac", channel, "hid", {}, {}, targetHint, reason, false), TrackingHistoryAction::Hide,
       Module::track_adcore, channel);
}

// --- group events ---

void NetTrackingSystem::RequestGroupFail(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                                         TrackingReason reason, std::optional<Channel> trackingChannel,
                                         std::string_view targetHint, int retryAttempt) {
  // Requests carry a context, so the reason stands before the target here, unlike in the show,
  // activate and hide failures below.
  Fire(CommandName("gr", trackingChannel, "rq", BuildGroupIdentityToken(type, identitySource),
                   ContextToken(context, retryAttempt), RequestTarget(type, identitySource, targetHint), reason, false),
       TrackingHistoryAction::Request, Module::track_group, trackingChannel);
}

// The counterpart of RequestGroupFail for a flow that got through: no reason, and "api" as the
// last word.
void NetTrackingSystem::RequestGroupReachedApi(GroupAdType type, std::string_view identitySource,
                                               GroupRequestContext context, std::optional<Channel> trackingChannel,
                                               std::string_view targetHint, int retryAttempt) {
  Fire(CommandName("gr", trackingChannel, "rq", BuildGroupIdentityToken(type, identitySource),
                   ContextToken(context, retryAttempt), RequestTarget(type, identitySource, targetHint), std::nullopt,
                   true),
       TrackingHistoryAction::Request, Module::track_group, trackingChannel);
}

// The name gets no channel slot, since the prefix of the id already tells the group type;
// trackingChannel goes to the gate. The target is always filled, as PosToken turns an empty
// position into "main".
void NetTrackingSystem::ShowGroupFail(GroupAdType type, std::string_view identitySource, std::string_view position,
                                      TrackingReason reason, std::optional<Channel> trackingChannel) {
  Fire(CommandName("gr", std::nullopt, "sh", BuildGroupIdentityToken(type, identitySource), {}, PosToken(position),
                   reason, false),
       TrackingHistoryAction::Show, Module::track_group, trackingChannel);
}

// For a failure without an identity source. The name then has neither id nor channel, as in
// "ad_gr_sh_shop_n_nready", and the channel cannot be read back from it; the type is ignored.
void NetTrackingSystem::ShowGroupFail(GroupAdType /*type*/, std::string_view position, TrackingReason reason,
                                      std::optional<Channel> trackingChannel) {
  Fire(CommandName("gr", std::nullopt, "sh", {}, {}, PosToken(position), reason, false), TrackingHistoryAction::Show,
       Module::track_group, trackingChannel);
}

// With the id "pu12ab" and an empty position the name is "ad_gr_sh_pu12ab_main_api".
void NetTrackingSystem::ShowGroupApi(GroupAdType type, std::string_view identitySource, std::string_view position,
                                     std::optional<Channel> trackingChannel) {
  Fire(CommandName("gr", std::nullopt, "sh", BuildGroupIdentityToken(type, identitySource), {}, PosToken(position),
                   std::nullopt, true),
       TrackingHistoryAction::Show, Module::track_group, trackingChannel);
}

void NetTrackingSystem::ActivateGroupFail(GroupAdType type, std::string_view identitySource, std::string_view position,
                                          TrackingReason reason, std::optional<Channel> trackingChannel) {
  Fire(CommandName("gr", std::nullopt, "act", BuildGroupIdentityToken(type, identitySource), {}, PosToken(position),
                   reason, false),
       TrackingHistoryAction::Activate, Module::track_group, trackingChannel);
}

void NetTrackingSystem::ActivateGroupApi(GroupAdType type, std::string_view identitySource, std::string_view position,
                                         std::optional<Channel> trackingChannel) {
  Fire(CommandName("gr", std::nullopt, "act", BuildGroupIdentityToken(type, identitySource), {}, PosToken(position),
                   std::nullopt, true),
       TrackingHistoryAction::Activate, Module::track_group, trackingChannel);
}

void NetTrackingSystem::HideGroupFail(GroupAdType type, std::string_view identitySource, std::string_view position,
                                      TrackingReason reason, std::optional<Channel> trackingChannel) {
  Fire(CommandName("gr", std::nullopt, "hid", BuildGroupIdentityToken(type, identitySource), {}, PosToken(position),
                   reason, false),
       TrackingHistoryAction::Hide, Module::track_group, trackingChannel);
}

void NetTrackingSystem::HideGroupApi(GroupAdType type, std::string_view identitySource, std::string_view position,
                                     std::optional<Channel> trackingChannel) {
  Fire(CommandName("gr", std::nullopt, "hid", BuildGroupIdentityToken(type, identitySource), {}, PosToken(position),
                   std::nullopt, true),
       TrackingHistoryAction::Hide, Module::track_group, trackingChannel);
}

// --- load callbacks ---

void NetTrackingSystem::LoadGroupSuccess(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                                         std::int64_t loadTimeMs, std::optional<Channel> trackingChannel,
                                         std::string_view targetHint, int retryAttempt) {
  // A load of 1200 ms gives the tail "ls_f": "ls" becomes the callback name and "f" the last word.
  const std::string tail = "ls_" + std::string(SpeedToken(loadTimeMs));
  Fire(LoadCallbackName(tail, BuildGroupIdentityToken(type, identitySource), ContextToken(context, retryAttempt),
                        RequestTarget(type, identitySource, targetHint)),
       TrackingHistoryAction::Load, Module::track_group, trackingChannel);
}

void NetTrackingSystem::LoadGroupRefreshSuccess(GroupAdType type, std::string_view identitySource,
                                                GroupRequestContext context, std::optional<Channel> trackingChannel,
                                                std::string_view targetHint, int retryAttempt) {
  // A refresh has no load time to report, so "rl" takes the place of the speed.
  Fire(LoadCallbackName("ls_rl", BuildGroupIdentityToken(type, identitySource), ContextToken(context, retryAttempt),
                        RequestTarget(type, identitySource, targetHint)),
       TrackingHistoryAction::Load, Module::track_group, trackingChannel);
}

void NetTrackingSystem::LoadGroupFail(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                                      std::int32_t errorCode, bool networkOnline, std::int64_t loadTimeMs,
                                      std::optional<Channel> trackingChannel, std::string_view targetHint,
                                      int retryAttempt) {
  // The speed must come last: the explainer reads error, network and speed in this order.
  const std::string tail = LoadFailTail(errorCode, networkOnline) + "_" + std::string(SpeedToken(loadTimeMs));
  Fire(LoadCallbackName(tail, BuildGroupIdentityToken(type, identitySource), ContextToken(context, retryAttempt),
                        RequestTarget(type, identitySource, targetHint)),
       TrackingHistoryAction::Load, Module::track_group, trackingChannel);
}

// For failures without a load time. The name ends with the network state, and the missing speed
// slot does not shift anything, being the last one.
void NetTrackingSystem::LoadGroupFailNoSpeed(GroupAdType type, std::string_view identitySource,
                                             GroupRequestContext context, std::int32_t errorCode, bool networkOnline,
                                             std::optional<Channel> trackingChannel, std::string_view targetHint,
                                             int retryAttempt) {
  Fire(LoadCallbackName(LoadFailTail(errorCode, networkOnline), BuildGroupIdentityToken(type, identitySource),
                        ContextToken(context, retryAttempt), RequestTarget(type, identitySource, targetHint)),
       TrackingHistoryAction::Load, Module::track_group, trackingChannel);
}

// --- show callbacks ---

void NetTrackingSystem::TrackGroupImpression(GroupAdType type, std::string_view identitySource,
                                             std::string_view position, std::optional<Channel> trackingChannel) {
  // The impression, displayed, click, closed and rewarded callbacks have an empty tail, so their
  // names end with the position.
  Fire(CallbackName("imp", BuildGroupIdentityToken(type, identitySource), PosToken(position), {}),
       TrackingHistoryAction::Event, Module::track_group, trackingChannel);
}

void NetTrackingSystem::TrackGroupDisplayed(GroupAdType type, std::string_view identitySource,
                                            std::string_view position, std::optional<Channel> trackingChannel) {
  Fire(CallbackName("dsp", BuildGroupIdentityToken(type, identitySource), PosToken(position), {}),
       TrackingHistoryAction::Event, Module::track_group, trackingChannel);
}

void NetTrackingSystem::TrackGroupClick(GroupAdType type, std::string_view identitySource, std::string_view position,
                                        std::optional<Channel> trackingChannel) {
  Fire(CallbackName("clk", BuildGroupIdentityToken(type, identitySource), PosToken(position), {}),
       TrackingHistoryAction::Event, Module::track_group, trackingChannel);
}

void NetTrackingSystem::TrackGroupClosed(GroupAdType type, std::string_view identitySource, std::string_view position,
                                         std::optional<Channel> trackingChannel) {
  Fire(CallbackName("cls", BuildGroupIdentityToken(type, identitySource), PosToken(position), {}),
       TrackingHistoryAction::Event, Module::track_group, trackingChannel);
}

void NetTrackingSystem::TrackGroupRewarded(GroupAdType type, std::string_view identitySource, std::string_view position,
                                           std::optional<Channel> trackingChannel) {
  Fire(CallbackName("rwd", BuildGroupIdentityToken(type, identitySource), PosToken(position), {}),
       TrackingHistoryAction::Event, Module::track_group, trackingChannel);
}

void NetTrackingSystem::TrackGroupShowFailed(GroupAdType type, std::string_view identitySource,
                                             std::string_view position, std::int32_t errorCode,
                                             std::optional<Channel> trackingChannel) {
  // The smallest 32-bit value means that there is no error code and is written as "noec"; any
  // other value goes through the usual clamping, so 7 gives "ec7".
  std::string tail =
      errorCode == std::numeric_limits<std::int32_t>::min() ? std::string("noec") : ErrorCodeWord(errorCode);
  // The network state is asked for here, when the failure is reported, whereas the load failures
  // get it from their caller.
  tail += NetworkMonitor::Current().CheckNetwork() ? "_net1" : "_net0";
  Fire(CallbackName("shf", BuildGroupIdentityToken(type, identitySource), PosToken(position), tail),
       TrackingHistoryAction::Event, Module::track_group, trackingChannel);
}

}  // namespace tarn
