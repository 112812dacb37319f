#pragma once
// Compares the ads configuration ("ads_config") with the mediation document and lists, for people,
// every setting that would leave an enabled channel without ads, every doubtful setting and every
// unit id the document configures. Nothing in the ad flow depends on the report. Stateless; main
// thread.

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {

struct AdSystemConfigs;
class Configs;

// The checks over the two documents.
class AdConfigsValidator {
 public:
  enum class Severity : std::int32_t { Info = 0, Warning = 1, Error = 2 };

  // One finding: how bad it is, which part of the configuration it concerns, and what it says.
  struct Issue {
    AdConfigsValidator::Severity Severity;
    std::string Area;
    std::string Message;

    Issue(AdConfigsValidator::Severity severity, std::string area, std::string message);
  };

  // One configured unit id with the settings that go with it.
  struct IdEntry {
    // "FA", "RW", "AO", "BN", "MREC", "PU" or "CL".
    std::string Format;
    // "Admob", "Android" or "Max".
    std::string Mediation;
    // The group, format or slot name.
    std::string Name;
    std::string Id;
    std::string Note;

    IdEntry(std::string format, std::string mediation, std::string name, std::string id, std::string note);
  };

  // The findings and the unit ids, in the order the checks produced them.
  class ValidationReport {
   public:
    std::vector<Issue> Issues;
    std::vector<IdEntry> Ids;

    int ErrorCount() const { return Count(Severity::Error); }
    int WarningCount() const { return Count(Severity::Warning); }
    int InfoCount() const { return Count(Severity::Info); }

    void Add(AdConfigsValidator::Severity severity, std::string area, std::string message);
    // The report as lines for the debug console, each ending with "\n".
    std::string ToDebugString() const;

   private:
    int Count(AdConfigsValidator::Severity severity) const;
  };

  // Either document may be missing (nullptr): the report then holds only that error.
  static ValidationReport Validate(const AdSystemConfigs* system, const Configs* adcore);
};

}  // namespace tarn
