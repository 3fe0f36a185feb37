// Reading and saving articles.
#include "engine/articles.h"

#include <unicode/uchar.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/folders.h"
#include "engine/text_rules.h"
#include "host/file_writes.h"

namespace engine {
namespace {

constexpr size_t kMostNamedCharacters = 20;  // a refused save names at most these

// A name that ends in ".ddl", in any case: an entry store, existing or not, which a save must
// never replace (on a file system that ignores case, "X.DDL" is the store "X.ddl").
bool IsStoreName(std::u16string_view name) {
  if (name.size() < kStoreSuffix.size()) return false;
  const std::u16string_view end = name.substr(name.size() - kStoreSuffix.size());
  for (size_t i = 0; i < end.size(); ++i) {
    const char16_t c = end[i] >= u'A' && end[i] <= u'Z' ? end[i] - u'A' + u'a' : end[i];
    if (c != kStoreSuffix[i]) return false;
  }
  return true;
}

SaveOutcome Refused(std::u16string_view message) { return {false, std::u16string(message)}; }

// The name without white space of any kind around it (a tab, a full-width space …).
std::u16string_view WithoutWhiteSpace(std::u16string_view name) {
  while (!name.empty() && u_isUWhiteSpace(name.front())) name.remove_prefix(1);
  while (!name.empty() && u_isUWhiteSpace(name.back())) name.remove_suffix(1);
  return name;
}

// Whether the text holds an ASCII double quote. Catalogs run to megabytes: memchr finds the
// quote's byte in the UTF-16 units, and each hit is checked as a whole unit.
bool HoldsDoubleQuote(std::u16string_view text) {
  const char* const bytes = reinterpret_cast<const char*>(text.data());
  const size_t size = text.size() * sizeof(char16_t);
  for (const char* at = bytes; (at = static_cast<const char*>(
                                    std::memchr(at, '"', static_cast<size_t>(bytes + size - at))));
       ++at) {
    if (text[static_cast<size_t>(at - bytes) / sizeof(char16_t)] == u'"') return true;
  }
  return false;
}

SaveOutcome Store(host::FileSystem& files, const std::u16string& data_folder,
                  const std::u16string& name, std::u16string_view text) {
  const std::string bytes = QuotedBytes(text);
  // A lookup reads an article of at most kMaxFieldBytes: a larger one would not come back.
  if (bytes.size() > kMaxFieldBytes) {
    return Refused(std::u16string(kSaveFailed) + std::u16string(kTooLong));
  }
  if (!IsSafeName(name) || !host::ReplaceFile(files, data_folder + name, bytes)) {
    return Refused(kSaveFailed);
  }
  return {true, u""};
}

}  // namespace

std::optional<std::u16string> ReadField(const host::FileSystem& files, const std::u16string& folder,
                                        const std::u16string& name) {
  if (!IsSafeName(name)) return std::nullopt;
  return ReadOneField(files, folder + name);
}

std::optional<std::u16string> ReadArticle(const host::FileSystem& files,
                                          const std::u16string& data_folder,
                                          const std::u16string& headword) {
  return ReadField(files, data_folder, headword);
}

SaveOutcome SaveArticle(host::FileSystem& files, const std::u16string& data_folder,
                        std::u16string_view text) {
  // The name comes from the first line as the code page stores it: up to the first CR,
  // without the characters that encoding drops (U+200B, U+FEFF, variation selectors).
  const std::u16string_view first_line = text.substr(0, text.find(u'\r'));
  const std::u16string name = LookupKey(DecodeGbk(EncodeGbk(first_line)));
  if (std::optional<std::u16string> refusal = SaveRefusal(name, text)) return Refused(*refusal);
  // The name is taken from the text, so the text's characters are the name's too.
  const std::vector<std::u16string> lacking = UnencodableCharacters(text, kMostNamedCharacters + 1);
  if (!lacking.empty()) {
    std::u16string message = std::u16string(kSaveFailed) + std::u16string(kUnsavableCharacters);
    for (size_t i = 0; i < lacking.size(); ++i) {
      message += i < kMostNamedCharacters ? lacking[i] : u"…";
    }
    return Refused(message);
  }
  return Store(files, data_folder, name, text);
}

std::optional<std::u16string> SaveRefusal(const std::u16string& name, std::u16string_view text) {
  const std::u16string_view trimmed = WithoutWhiteSpace(name);
  if ((!trimmed.empty() && trimmed[0] == u'【') || (trimmed.size() > 1 && trimmed[1] == u'：')) {
    return std::u16string(kAlreadyThere);
  }
  // The program's own files (temporary files, journals, the lock) are cleared up by name.
  if (trimmed == kDataFolderName || IsStoreName(trimmed) ||
      trimmed.starts_with(host::kProgramFilePrefix16)) {
    return std::u16string(kSystemFile);
  }
  // The quoted format ends a field at the first double quote: such text would come back cut.
  if (HoldsDoubleQuote(text)) return std::u16string(kNoDoubleQuote);
  return std::nullopt;
}

void ForEachTableRow(std::u16string_view table,
                     const std::function<void(std::u16string_view, std::u16string_view)>& row) {
  while (!table.empty()) {
    const size_t end = table.find(u'\n');
    std::u16string_view line = table.substr(0, end);
    table.remove_prefix(end == std::u16string_view::npos ? table.size() : end + 1);
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    const size_t tab = line.find(u'\t');
    if (tab != std::u16string_view::npos) row(line.substr(0, tab), line.substr(tab + 1));
  }
}

}  // namespace engine
