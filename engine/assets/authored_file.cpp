/*
 * Turns a problem in an authored file into one line of text, logs it, and then passes the
 * structured error to the subscribers of a single process-wide event.
 */
#include "engine/assets/authored_file.h"

#include "engine/core/log.h"

namespace engine {

std::string AuthoredFileError::Describe() const {
  std::string where = file;
  if (!object.empty()) where += ": object \"" + object + "\"";
  if (!field.empty()) where += (object.empty() ? ": field \"" : ", field \"") + field + "\"";
  return where + ": " + problem;
}

void AuthoredFiles::Report(std::string_view reader, const AuthoredFileError& error) {
  Debug::LogError([&] { return std::string(reader) + " " + error.Describe(); });
  Errors().Invoke(error);
}

std::string AuthoredFiles::NoAsset(std::string_view kind, std::string_view path) {
  return "names no " + std::string(kind) + " asset \"" + std::string(path) + "\"";
}

Event<const AuthoredFileError&>& AuthoredFiles::Errors() {
  // Allocated once and never deleted, so the event stays usable even while other statics are being
  // destroyed.
  static auto* errors = new Event<const AuthoredFileError&>();
  return *errors;
}

}  // namespace engine
