// Text rules: code page 936 on disk and UTF-16 in memory, the double-byte test, and the lookup
// key, which turns the view text into the word looked up or a name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


namespace engine {

inline constexpr std::u16string_view kLineBreak = u"\r\n";  // every line break written

// Decodes code page 936 bytes (ICU "windows-936-2000"). Never fails: a lead byte that is
// not followed by a trail byte, or is cut off at the end, becomes U+FFFD alone and the next
// byte is decoded on its own.
std::u16string DecodeGbk(std::string_view bytes);
// The same through the converter itself, byte string by byte string (the reference).
std::u16string DecodeWithIcu(std::string_view bytes);

// DecodeGbk into `characters`, which has room for bytes.size() characters; returns how many
// it wrote. For work that decodes small pieces at many places (the catalog rebuild): it
// decodes through the table that DecodeGbk reads out of the converter for large texts.
size_t DecodeGbkInto(std::string_view bytes, char16_t* characters);

// Encodes to code page 936. Never fails: an unrepresentable character becomes "?", and
// default-ignorable characters (U+200B, U+FEFF, variation selectors) are dropped.
std::string EncodeGbk(std::u16string_view text);
// The same, appended to `bytes`.
void AppendGbk(std::u16string_view text, std::string& bytes);
// The same through the converter itself, in one call (the reference).
std::string EncodeWithIcu(std::u16string_view text);

// The characters of `text` that code page 936 lacks, each once, in the order first met, at
// most `most` of them: those that encoding turns into "?" (a surrogate pair is one character;
// a lone surrogate is one too). The characters that encoding drops (U+200B, U+FEFF, variation
// selectors) are not lacking.
std::vector<std::u16string> UnencodableCharacters(std::u16string_view text, size_t most);

// The character's signed code page 936 code: b1*256+b2-65536 for a two-byte code, the byte
// itself for a one-byte code ("?" for an unrepresentable character or a lone surrogate).
int SignedCode(char16_t c);

// The double-byte test: the signed code has a magnitude of at least 2048.
bool IsDoubleByte(char16_t c);
// A string passes when its first character passes; an empty string fails.
bool IsDoubleByte(std::u16string_view text);

// The lookup key of a text (the view, or a saved view's first line): its first 14 characters
// (never half a surrogate pair), with leading and trailing spaces removed, then CR, LF, double
// quote, backslash and ":" removed. The full-width colon "：" stays.
std::u16string LookupKey(std::u16string_view text);

// A name from the view that the file system takes as one name inside its folder: not empty,
// not "." or "..", and free of separators and NUL.
bool IsSafeName(std::u16string_view name);

}  // namespace engine
