// The JSON sources, parsed with nlohmann-json: a parse error stops the build with the file's
// name. Only the readers include this header.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace databuild {

// `text` (the file's bytes, or the JSON part of them) parsed. Throws SourceError naming `path`
// relative to `root` when it is not valid JSON.
nlohmann::json ParseSourceJson(const std::filesystem::path& root,
                               const std::filesystem::path& path, std::string_view text);

// The whole file at `path` parsed. Throws SourceError when it is missing, unreadable or not
// valid JSON.
nlohmann::json ReadSourceJson(const std::filesystem::path& root,
                              const std::filesystem::path& path);

}  // namespace databuild
