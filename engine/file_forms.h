// The four ways the dictionary touches files, and the file-system operations it uses.
// Every function opens, works and closes; no file stays open past the call. Paths are the
// engine's UTF-16 strings, built by plain concatenation. Every read takes only a regular file
// (a link to one included): a FIFO, a device or a folder fails like a missing file, and
// never makes a read wait (host/regular_file.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/file_writes.h"

namespace engine {

// A field read by ReadOneField may be at most this large; a larger one is a failure.
inline constexpr uint64_t kMaxFieldBytes = 512ull << 20;

// Read one field: leading spaces and line breaks are skipped; a field that opens with a
// double quote runs to the next double quote (commas and line breaks included) or, with no
// closing quote, to the end of the file; any other field ends at the first comma or line
// break. Decoded from code page 936. A missing file or a file with no field: nullopt.
std::optional<std::u16string> ReadOneField(const std::u16string& path);
// The same over bytes already read (for the catalog search, which keeps bytes).
std::optional<std::string_view> FieldBytes(std::string_view bytes);

// Write quoted: creates or replaces the file with a double quote, the text, a double quote
// and CR LF, in code page 936, through `writes`, in one step (host::ReplaceFile): a link at
// `path` is replaced, never written through. False on any file error; the old file is then
// as it was.
bool WriteQuoted(const std::u16string& path, std::u16string_view text,
                 host::FileWrites& writes = host::RealFileWrites());

// Read bytes: the n bytes that start at the 1-based byte position `position` (fewer when
// the file ends sooner; none beyond its end), decoded. nullopt when the file cannot be
// opened or the position is below 1.
std::optional<std::u16string> ReadBytes(const std::u16string& path, int64_t position, size_t n);
// The same, undecoded.
std::optional<std::string> ReadRawBytes(const std::u16string& path, int64_t position, size_t n);
// The whole file, undecoded; nullopt when it cannot be read or is larger than max_bytes.
std::optional<std::string> ReadWholeFile(const std::u16string& path,
                                         uint64_t max_bytes = kMaxFieldBytes);

// Existence test: true when at least one ordinary file matches the path, whose last part may
// hold the wildcards "*" and "?" ("*.*" matches every name, as on Windows); for a path ending in a separator, when that folder holds
// at least one ordinary file.
bool AnyFileMatches(const std::u16string& pattern);
bool MakeFolder(const std::u16string& path);    // false when it exists or cannot be made
bool RemoveFolder(const std::u16string& path);  // only an empty folder
bool RenameFolder(const std::u16string& from, const std::u16string& to);  // `to` must not exist
bool FolderExists(const std::u16string& path);
// Deletes a file (never a folder). True when the file is gone afterwards; false, deleting
// nothing, in a folder that is a link.
bool RemoveFile(const std::u16string& path);

// Wildcard match of a whole name: "*" any run, "?" any one character.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name);

}  // namespace engine
