#pragma once
// The error thrown for a malformed format string or a format item without its argument.

#include <exception>
#include <string>
#include <utility>

namespace engine::text {

// What .NET reports as a FormatException.
class FormatError : public std::exception {
 public:
  explicit FormatError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace engine::text
