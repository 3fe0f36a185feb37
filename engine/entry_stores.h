// Entry stores (".ddl") and their catalogs (".mul"). A store is code page 936 text:
// "【结尾】" CR LF "【春风】吹面不寒。" CR LF "【结尾】" CR LF "【春雨】…". A catalog is an article
// whose first line is its own file name, then for every entry CR LF "【headword】" and the
// 1-based byte position of the headword's first byte in the store: "【春风】13".
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/app_state.h"
#include "host/host.h"

namespace engine {

inline constexpr std::u16string_view kEndMarker = u"【结尾】";  // ends every entry of a store
inline constexpr std::u16string_view kStoreSuffix = u".ddl";    // entry store file names
inline constexpr std::u16string_view kCatalogSuffix = u".mul";  // catalog file names
inline constexpr size_t kEntryReadBytes = 5000;                 // one bounded read per lookup
// Shown above every entry.
inline constexpr std::u16string_view kGuideText =
    u"双击左边【栏目】或者按回车键查询相关内容。\r\n\r\n也可以直接按【查找】命令查询。\r\n"
    u"帮助按【F1】，数据混乱按【F9】。\r\n\r\n\r\n";

// Duan1: finds a headword's entry through the catalogs. Walks the ".ddl" stores of the data
// folder in file-list order (exact, case-sensitive suffix), reading each catalog stem & ".mul"
// as an article; the first catalog that names "【comt】" ends the walk. The entry is cut from
// one read of 5000 bytes of that store, from two bytes before the catalog number up to the
// next "【结尾】", without the character just before it (the LF): the entry ends with a CR. Writes
// the entry (or "") to xtag and state.EntryText, the guidance to state.GuideText, and resets the
// hit counters. Musj keeps the last catalog read with the sentinel "完" appended (unchanged when
// none could be read); the view holds the catalog's text & CR LF on a hit, and is empty when no
// catalog names the word. A damaged catalog (no number after the headword, a number below 3 or
// beyond the store, an end marker at the first or second character read) gives an empty entry, and
// still ends the walk. A store whose catalog cannot be read is passed over.
void Duan1(AppState& state, host::Host& host, std::u16string& Musj, const std::u16string& comt,
           std::u16string& xtag);

// One entry of a store as its catalog names it: the headword and the text Duan1 cuts for it.
struct CatalogedEntry {
  std::u16string headword;
  std::u16string text;  // "【headword】…" ending in CR; empty when the catalog number is damaged
};

// Every entry the catalog stem & ".mul" names, in catalog order, each cut from the store
// stem & ".ddl" as Duan1 cuts it, so that what a user edits in a store and its catalog counts.
// nullopt when the catalog cannot be read.
std::optional<std::vector<CatalogedEntry>> ReadCatalogedEntries(const AppState& state,
                                                                std::u16string_view stem);

}  // namespace engine
