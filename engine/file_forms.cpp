// The file access forms over the file system.
#include "engine/file_forms.h"

#include <algorithm>

#include "engine/text_rules.h"
#include "host/file_writes.h"

namespace engine {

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

std::optional<std::u16string> ReadOneField(const host::FileSystem& files,
                                           const std::u16string& path) {
  const std::optional<std::string> bytes = files.Read(path, kMaxFieldBytes);
  if (!bytes) return std::nullopt;
  const std::optional<std::string_view> field = FieldBytes(*bytes);
  if (!field) return std::nullopt;
  return DecodeGbk(*field);
}

std::string QuotedBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2 + 4);  // never grown, so the encoded text is never copied
  bytes.push_back('"');
  AppendGbk(text, bytes);
  bytes += "\"\r\n";
  return bytes;
}

bool WriteQuoted(host::FileSystem& files, const std::u16string& path, std::u16string_view text) {
  return host::ReplaceFile(files, path, QuotedBytes(text));
}

std::optional<std::u16string> ReadBytes(const host::FileSystem& files, const std::u16string& path,
                                        int64_t position, size_t n) {
  if (position < 1) return std::nullopt;
  const std::unique_ptr<host::FileReader> file = files.Open(path);
  if (!file) return std::nullopt;
  const uint64_t start = static_cast<uint64_t>(position - 1);
  if (start >= file->Size()) return std::u16string();
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(n, file->Size() - start)), '\0');
  const std::optional<size_t> read = file->ReadAt(start, bytes.data(), bytes.size());
  if (!read) return std::nullopt;
  bytes.resize(*read);
  return DecodeGbk(bytes);
}

bool IsOrdinaryFile(const host::FileSystem& files, const std::u16string& path) {
  const size_t name = path.find_last_of(host::kSeparator);
  const size_t start = name == std::u16string::npos ? 0 : name + 1;
  return start < path.size() && path[start] != u'.' && files.Open(path) != nullptr;
}

}  // namespace engine
