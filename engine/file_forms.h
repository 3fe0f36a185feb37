// The ways the dictionary reads and writes its files, through host::FileSystem. Every read
// takes only a regular file (a link to one included): a FIFO, a device or a folder fails like
// a missing file, and never makes a read wait.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"

namespace engine {

// A field read by ReadOneField may be at most this large; a larger one is a failure.
inline constexpr uint64_t kMaxFieldBytes = 512ull << 20;

// Read one field: leading spaces and line breaks are skipped; a field that opens with a
// double quote runs to the next double quote (commas and line breaks included) or, with no
// closing quote, to the end of the file; any other field ends at the first comma or line
// break. Decoded from code page 936. A missing file or a file with no field: nullopt.
std::optional<std::u16string> ReadOneField(const host::FileSystem& files,
                                           const std::u16string& path);
// The same over bytes already read (for the catalog search, which keeps bytes).
std::optional<std::string_view> FieldBytes(std::string_view bytes);

// The bytes of a quoted field: a double quote, the text in code page 936, a double quote and
// CR LF.
std::string QuotedBytes(std::u16string_view text);
// Write quoted: creates or replaces the file with QuotedBytes in one step (host::ReplaceFile):
// a link at `path` is replaced, never written through. False on any file error; the old file
// is then as it was.
bool WriteQuoted(host::FileSystem& files, const std::u16string& path, std::u16string_view text);

// Read bytes: the n bytes that start at the 1-based byte position `position` (fewer when
// the file ends sooner; none beyond its end), decoded. nullopt when the file cannot be
// opened or the position is below 1.
std::optional<std::u16string> ReadBytes(const host::FileSystem& files, const std::u16string& path,
                                        int64_t position, size_t n);

// Whether the path names an ordinary file: a regular file whose name does not start with ".".
bool IsOrdinaryFile(const host::FileSystem& files, const std::u16string& path);

}  // namespace engine
