// File access forms over std::filesystem and binary streams.
#include "engine/file_forms.h"

#include <filesystem>
#include <system_error>

#include "engine/text_rules.h"
#include "host/host.h"
#include "host/path_text.h"
#include "host/regular_file.h"

namespace engine {
namespace fs = std::filesystem;
using host::ToPath;

namespace {

bool IsOrdinaryFile(const fs::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_regular_file(error) || error) return false;
  const std::u8string name = entry.path().filename().u8string();
  return !name.empty() && name[0] != u8'.';
}

// Splits "folder/pattern" into the folder (with its separator) and the name pattern.
std::pair<std::u16string, std::u16string> SplitPattern(const std::u16string& pattern) {
  const size_t cut = pattern.find_last_of(host::kSeparator);
  if (cut == std::u16string::npos) return {u"", pattern};
  return {pattern.substr(0, cut + 1), pattern.substr(cut + 1)};
}

template <typename Visit>
void ForEachMatch(const std::u16string& pattern, Visit visit) {
  auto [folder, name_pattern] = SplitPattern(pattern);
  if (name_pattern == u"*.*") name_pattern = u"*";  // as on Windows, also names without a dot
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : ToPath(folder), error);
  if (error) return;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return;
    if (!IsOrdinaryFile(*it)) continue;
    if (name_pattern.empty() ||
        WildcardMatch(name_pattern, host::FromPath(it->path().filename()))) {
      if (!visit(it->path())) return;
    }
  }
}

}  // namespace

std::optional<std::string_view> FieldBytes(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  if (i == bytes.size()) return std::nullopt;
  // Quotes, commas, CR and LF are below 0x40, so they are never the trail byte of a
  // double-byte character and can be searched for in the raw bytes.
  if (bytes[i] == '"') {
    const size_t start = i + 1;
    const size_t end = bytes.find('"', start);
    return bytes.substr(start,
                        end == std::string_view::npos ? std::string_view::npos : end - start);
  }
  size_t end = i;  // a plain loop: find_first_of calls memchr once per byte
  while (end < bytes.size() && bytes[end] != ',' && bytes[end] != '\r' && bytes[end] != '\n') ++end;
  return bytes.substr(i, end - i);
}

std::optional<std::u16string> ReadOneField(const std::u16string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  const std::optional<std::string_view> field = FieldBytes(*bytes);
  if (!field) return std::nullopt;
  return DecodeGbk(*field);
}

bool WriteQuoted(const std::u16string& path, std::u16string_view text, host::FileWrites& writes) {
  std::string bytes;
  bytes.reserve(text.size() * 2 + 4);  // never grown, so the encoded text is never copied
  bytes.push_back('"');
  AppendGbk(text, bytes);
  bytes += "\"\r\n";
  return host::ReplaceFile(writes, ToPath(path), bytes);
}

std::optional<std::string> ReadRawBytes(const std::u16string& path, int64_t position, size_t n) {
  if (position < 1) return std::nullopt;
  host::RegularFile file(ToPath(path));
  if (!file.is_open()) return std::nullopt;
  const uint64_t start = static_cast<uint64_t>(position - 1);
  if (start >= file.size()) return std::string();
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(n, file.size() - start)), '\0');
  const std::optional<size_t> read = file.ReadAt(start, bytes.data(), bytes.size());
  if (!read) return std::nullopt;
  bytes.resize(*read);
  return bytes;
}

std::optional<std::u16string> ReadBytes(const std::u16string& path, int64_t position, size_t n) {
  const std::optional<std::string> bytes = ReadRawBytes(path, position, n);
  if (!bytes) return std::nullopt;
  return DecodeGbk(*bytes);
}

std::optional<std::string> ReadWholeFile(const std::u16string& path, uint64_t max_bytes) {
  return host::ReadRegularFile(ToPath(path), max_bytes);
}

bool AnyFileMatches(const std::u16string& pattern) {
  bool found = false;
  ForEachMatch(pattern, [&](const fs::path&) {
    found = true;
    return false;
  });
  return found;
}

bool MakeFolder(const std::u16string& path) {
  std::error_code error;
  return fs::create_directory(ToPath(path), error) && !error;
}

bool RemoveFolder(const std::u16string& path) {
  std::error_code error;
  const fs::path folder = ToPath(path);
  if (!fs::is_directory(fs::symlink_status(folder, error))) return false;
  return fs::remove(folder, error) && !error;  // fails on a folder that is not empty
}

bool RenameFolder(const std::u16string& from, const std::u16string& to) {
  std::error_code error;
  const fs::path source = ToPath(from), target = ToPath(to);
  if (!fs::is_directory(fs::symlink_status(source, error))) return false;
  if (fs::exists(fs::symlink_status(target, error))) return false;
  fs::rename(source, target, error);
  return !error;
}

bool FolderExists(const std::u16string& path) {
  std::error_code error;
  return fs::is_directory(ToPath(path), error);
}

bool RemoveFile(const std::u16string& path) {
  std::error_code error;
  if (host::IsLinkedFolder(ToPath(path).parent_path())) return false;
  if (fs::is_directory(fs::symlink_status(ToPath(path), error))) return false;
  fs::remove(ToPath(path), error);
  return !error && !fs::exists(fs::symlink_status(ToPath(path), error));
}

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  // Greedy match with one backtrack point for the last "*".
  size_t p = 0, n = 0, star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace engine
