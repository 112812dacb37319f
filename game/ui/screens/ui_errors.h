#pragma once
// The errors the screen, popup and overlay registries raise, of the kinds their callers expect.

#include <stdexcept>
#include <string>

namespace game {

// A lookup found nothing where the caller relied on something (the original's null-reference kind).
class NullReferenceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A second entry under a key that is already taken.
class DuplicateKeyException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// An argument that names nothing usable; paramName says which.
class ArgumentException : public std::invalid_argument {
 public:
  explicit ArgumentException(std::string paramName)
      : std::invalid_argument(paramName), paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

}  // namespace game
