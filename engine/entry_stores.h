// Entry stores (".ddl") and their catalogs (".mul"). A store is code page 936 text:
// "【结尾】" CR LF "【春风】吹面不寒。" CR LF "【结尾】" CR LF "【春雨】…". A catalog is an article
// whose first line is its own file name, then for every entry CR LF "【headword】" and the
// 1-based byte position of the headword's first byte in the store: "【春风】13".
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace engine {

inline constexpr std::u16string_view kEndMarker = u"【结尾】";  // ends every entry of a store
inline constexpr std::u16string_view kStoreSuffix = u".ddl";    // entry store file names
inline constexpr std::u16string_view kCatalogSuffix = u".mul";  // catalog file names
inline constexpr size_t kEntryReadBytes = 5000;                 // one bounded read per lookup

// What the catalogs say of a headword.
struct EntryLookup {
  bool cataloged = false;  // a catalog names "【headword】": the walk ended there
  // The entry cut from that catalog's store: "【headword】…" ending in CR. Empty when the
  // catalog is damaged there (no number after the headword, a number below 3 or beyond the
  // store, an end marker at the first or second character read or none within the read).
  std::u16string entry;
  std::u16string catalog;  // the text of that catalog when the entry is empty, else ""
};

// Finds a headword's entry through the catalogs. Walks the ".ddl" stores of the data folder
// in file-list order (exact, case-sensitive suffix), reading each catalog stem & ".mul" as an
// article; the first catalog that names "【headword】" ends the walk. The entry is cut from one
// read of 5000 bytes of that store, from two bytes before the catalog number up to the next
// "【结尾】", without the character just before it (the LF): the entry ends with a CR. A store
// whose catalog cannot be read is passed over.
EntryLookup FindEntry(const host::FileSystem& files, const std::u16string& data_folder,
                      std::u16string_view headword);

// One entry of a store as its catalog names it: the headword and the text FindEntry cuts for
// it.
struct CatalogedEntry {
  std::u16string headword;
  std::u16string text;  // "【headword】…" ending in CR; empty when the catalog number is damaged
};

// Every entry the catalog stem & ".mul" names, in catalog order, each cut from the store
// stem & ".ddl" as FindEntry cuts it, so that what a user edits in a store and its catalog
// counts. nullopt when the catalog cannot be read.
std::optional<std::vector<CatalogedEntry>> ReadCatalogedEntries(const host::FileSystem& files,
                                                                const std::u16string& data_folder,
                                                                std::u16string_view stem);

}  // namespace engine
