// Conversions between the engine's UTF-16 path strings and file-system paths (UTF-8 names
// on Linux). Lone surrogates, which no file name can hold, become U+FFFD.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

std::u8string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::u8string_view text);  // invalid UTF-8 bytes become U+FFFD
std::string Utf8Text(std::u16string_view text);     // ToUtf8 in a plain string, for messages
std::filesystem::path ToPath(std::u16string_view text);
std::u16string FromPath(const std::filesystem::path& path);

}  // namespace host
