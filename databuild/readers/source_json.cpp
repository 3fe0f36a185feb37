// Parsing a JSON source.
#include "databuild/readers/source_json.h"

#include "databuild/readers/sources.h"

namespace databuild {

nlohmann::json ParseSourceJson(const std::filesystem::path& root,
                               const std::filesystem::path& path, std::string_view text) {
  try {
    // Only parse errors are turned into SourceError, carrying the shown path and the library's
    // message; any other exception passes through unchanged.
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw SourceError(ShownSourcePath(root, path) + ": not valid JSON (" + error.what() + ")");
  }
}

nlohmann::json ReadSourceJson(const std::filesystem::path& root,
                              const std::filesystem::path& path) {
  // The text is read first by ReadSourceFile, whose own failures reach the caller before any
  // parsing.
  return ParseSourceJson(root, path, ReadSourceFile(root, path));
}

}  // namespace databuild
