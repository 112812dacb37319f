#pragma once
// Reads a session trace (one JSON object per line) for assertions.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class TraceReader {
 public:
  explicit TraceReader(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty()) records_.push_back(nlohmann::json::parse(line));
    }
  }
  const std::vector<nlohmann::json>& records() const { return records_; }
  std::vector<nlohmann::json> OfType(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (const auto& r : records_)
      if (r.value("type", "") == type) out.push_back(r);
    return out;
  }
  // The first log record whose text contains fragment, or null.
  nlohmann::json FindLog(const std::string& fragment) const {
    for (const auto& r : records_)
      if (r.value("type", "") == "log" && r.value("text", "").find(fragment) != std::string::npos) return r;
    return nullptr;
  }
  // The last log record whose text contains fragment, or null.
  nlohmann::json FindLastLog(const std::string& fragment) const {
    nlohmann::json found;
    for (const auto& r : records_)
      if (r.value("type", "") == "log" && r.value("text", "").find(fragment) != std::string::npos) found = r;
    return found;
  }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (const auto& r : OfType("log")) out.push_back(r.value("text", ""));
    return out;
  }

 private:
  std::vector<nlohmann::json> records_;
};

}  // namespace testsupport
