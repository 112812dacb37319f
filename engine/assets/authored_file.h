#pragma once
// Problems found in the files the game authors (scenes, templates, data assets): each gets an error
// line and is told to whoever watches, so that a run can fail on a file that was not read as written.

#include <string>
#include <string_view>

#include "engine/core/delegate.h"

namespace engine {

// Something in an authored file that could not be read as written: the file, the object's path in it
// and the field (each empty when the whole file or object is meant), and what is wrong.
struct AuthoredFileError {
  std::string file;
  std::string object;
  std::string field;
  std::string problem;
  // "<file>: object \"<object>\", field \"<field>\": <problem>".
  std::string Describe() const;
};

class AuthoredFiles {
 public:
  // Writes "<reader> <description>" as an error line, then raises Errors().
  static void Report(std::string_view reader, const AuthoredFileError& error);
  // The problem of a field whose path names no asset of the kind: "names no AudioClip asset \"x\"".
  static std::string NoAsset(std::string_view kind, std::string_view path);
  // Raised, after its error line, for each problem of any authored file. Main thread.
  static Event<const AuthoredFileError&>& Errors();
};

}  // namespace engine
