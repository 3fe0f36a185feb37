// The catalog rebuild. Each store is read in large blocks and its end markers are found in
// the bytes, at every byte offset, aligned with the characters or not. The catalog line of a
// marker comes from the 30 bytes that start at it, decoded on their own: the marker's four
// characters are exactly its eight bytes (no other bytes decode to them), so what follows
// them is the decoding of the 22 bytes after the marker.
#include "engine/catalog_rebuild.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "engine/articles.h"
#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "host/file_set.h"
#include "host/path_text.h"

namespace engine {
namespace {

constexpr size_t kWindowBytes = 30;      // decoded at every byte position of a store
constexpr size_t kTakenCharacters = 25;  // taken from the window's 5th character on
constexpr int64_t kHeadwordOffset = 12;  // end marker, CR LF and "【" stand before a headword
constexpr int64_t kMostReserved = int64_t{1} << 26;  // characters reserved for a catalog at most
constexpr size_t kBlockBytes = size_t{256} << 10;    // a store is read this much at a time

// Appends the catalog line of the end marker at the 1-based byte position `position`: the
// characters after the marker, one at a time, up to and including the first "】", which is
// followed by the headword's byte position. Characters taken stay when no "】" comes.
void AppendCatalogLine(std::u16string& catalog, std::string_view after_marker, int64_t position) {
  char16_t characters[kWindowBytes];
  const size_t decoded = DecodeGbkInto(after_marker.substr(0, kWindowBytes), characters);
  const size_t taken = std::min(decoded, kTakenCharacters);
  for (size_t i = 0; i < taken; ++i) {
    catalog.push_back(characters[i]);
    if (characters[i] == u'】') {
      char digits[24];
      const std::to_chars_result end =
          std::to_chars(std::begin(digits), std::end(digits), position + kHeadwordOffset);
      catalog.append(digits, end.ptr);
      return;
    }
  }
}

// The first end marker in `bytes` at or after `from`, or npos. It is located with memchr by
// its fourth byte (the second byte of "结"), which is far rarer in a store than the brackets.
size_t FindMarker(std::string_view bytes, size_t from, std::string_view marker) {
  constexpr size_t kAnchor = 3;
  for (size_t at = from + kAnchor; at + marker.size() - kAnchor <= bytes.size(); ++at) {
    const void* found = std::memchr(bytes.data() + at, marker[kAnchor],
                                    bytes.size() - (marker.size() - kAnchor) + 1 - at);
    if (found == nullptr) break;
    at = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
    if (bytes.compare(at - kAnchor, marker.size(), marker) == 0) return at - kAnchor;
  }
  return std::string_view::npos;
}

// Appends the catalog text of one store to `catalog`. False when the store cannot be opened
// or read to its end.
bool AppendCatalog(const host::FileSystem& files, const std::u16string& store_path,
                   std::u16string& catalog) {
  const std::unique_ptr<host::FileReader> store = files.Open(store_path);
  if (!store) return false;
  const int64_t store_size = static_cast<int64_t>(store->Size());
  static const std::string marker = EncodeGbk(kEndMarker);
  // A catalog line takes about a fifth of its entry's bytes in characters; what is reserved
  // and not used is never touched.
  catalog.reserve(catalog.size() +
                  static_cast<size_t>(std::min<int64_t>(store_size / 4, kMostReserved)));

  const std::unique_ptr<char[]> buffer(new char[kBlockBytes + kWindowBytes]);
  size_t kept = 0;          // bytes carried over from the last block, at the buffer's front
  int64_t block_start = 0;  // 0-based offset in the store of buffer[0]
  bool at_end = false;
  while (!at_end) {
    const std::optional<size_t> got = store->Read(buffer.get() + kept, kBlockBytes);
    if (!got) return false;
    const size_t read = *got;
    at_end = read < kBlockBytes;
    const std::string_view block(buffer.get(), kept + read);
    // A marker is looked at only once its whole window is in the block (or the store ends),
    // so the last bytes wait for the next block.
    const size_t searched_up_to =
        at_end ? block.size() : block.size() - std::min(block.size(), kWindowBytes - 1);
    for (size_t offset = FindMarker(block, 0, marker); offset < searched_up_to;
         offset = FindMarker(block, offset + marker.size(), marker)) {  // markers never overlap
      AppendCatalogLine(catalog, block.substr(offset + marker.size(), kWindowBytes - marker.size()),
                        block_start + static_cast<int64_t>(offset) + 1);
    }
    kept = block.size() - searched_up_to;
    std::memmove(buffer.get(), buffer.get() + searched_up_to, kept);
    block_start += static_cast<int64_t>(searched_up_to);
  }
  return true;
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::u16string RebuildOutcome::Summary() const {
  if (AllMade()) return std::u16string(kRebuildDone);
  std::u16string summary(kRebuildIncomplete);
  for (size_t i = 0; i < not_made.size(); ++i) summary += (i == 0 ? u"" : u"、") + not_made[i];
  return summary;
}

RebuildOutcome RebuildCatalogs(host::FileSystem& files, const std::u16string& data_folder) {
  RebuildOutcome outcome;
  std::vector<host::FileBytes> catalogs;
  std::u16string text;  // the name and catalog of a store; its memory serves store after store
  const std::vector<std::u16string> listed = files.List(data_folder);
  for (const std::u16string& name : listed) {
    if (!EndsWith(name, kStoreSuffix)) continue;
    // The catalog goes under the name the lookup reads, stem & ".mul", even when that name is
    // longer than the 14 characters of a name taken from the view's first line. The text
    // saved is that name followed by the catalog.
    const std::u16string catalog_name =
        name.substr(0, name.size() - kStoreSuffix.size()) + std::u16string(kCatalogSuffix);
    text.assign(catalog_name);
    if (!AppendCatalog(files, data_folder + name, text)) {  // gone, or unreadable
      outcome.not_made.push_back(catalog_name);
      continue;
    }
    if (std::optional<std::u16string> refusal = SaveRefusal(catalog_name, text)) {
      outcome.messages.push_back(*refusal);
      outcome.not_made.push_back(catalog_name);
      continue;
    }
    std::string bytes = QuotedBytes(text);
    if (bytes.size() > kMaxFieldBytes) {  // a lookup would not read it back
      outcome.messages.push_back(std::u16string(kSaveFailed) + std::u16string(kTooLong));
      outcome.not_made.push_back(catalog_name);
      continue;
    }
    catalogs.push_back({host::Utf8Text(catalog_name), std::move(bytes)});
  }
  // A name of a store that is no regular file (a FIFO, a folder, a dangling link) has a catalog
  // that cannot be made either.
  std::vector<std::u16string> not_regular;
  for (const std::u16string& name : files.ListAll(data_folder)) {
    if (EndsWith(name, kStoreSuffix) && !name.starts_with(u'.') &&
        std::find(listed.begin(), listed.end(), name) == listed.end()) {
      not_regular.push_back(name.substr(0, name.size() - kStoreSuffix.size()) +
                            std::u16string(kCatalogSuffix));
    }
  }
  std::sort(not_regular.begin(), not_regular.end());
  outcome.not_made.insert(outcome.not_made.end(), not_regular.begin(), not_regular.end());
  // The catalogs replace the old ones together: a failure or a kill leaves all old or all new.
  std::string error;
  if (!catalogs.empty() &&
      !host::ReplaceFileSet(files, catalogs, data_folder, /*overwrite=*/true, error)) {
    outcome.messages.push_back(std::u16string(kSaveFailed));
    outcome.failure = error;
    for (const host::FileBytes& catalog : catalogs) {
      outcome.not_made.push_back(host::FromUtf8(
          std::u8string(catalog.name.begin(), catalog.name.end())));
    }
  }
  return outcome;
}

}  // namespace engine
