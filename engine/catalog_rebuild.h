// The catalog rebuild: every ".ddl" store's catalog is made anew from the store's bytes.
#pragma once
#include <string>
#include <vector>

#include "host/files.h"

namespace engine {

inline constexpr std::u16string_view kRebuildDone = u"词库文件修复完成。";  // every catalog made
// Followed by the catalogs not made, "、" between them.
inline constexpr std::u16string_view kRebuildIncomplete = u"以下词库文件没有修复：";

// What a rebuild did.
struct RebuildOutcome {
  std::vector<std::u16string> messages;  // why catalogs were refused or not written
  std::vector<std::u16string> not_made;  // the names of the catalogs not made, in store order
  std::string failure;                   // why the catalogs could not be written, if so
  bool AllMade() const { return not_made.empty(); }
  // "词库文件修复完成。", or "以下词库文件没有修复：" and the catalogs not made.
  std::u16string Summary() const;
};

// Rebuilds every store's catalog from the store. For each store of the data folder (file-list
// order, exact ".ddl"), every byte position holding "【结尾】" contributes the characters that
// follow it within a 30-byte window, up to and including "】", then the byte position of the
// headword (the marker's position + 12). The text, after a first line stem & ".mul", becomes
// the article stem & ".mul" (whatever the length of that name). A store that cannot be read,
// and a catalog that a save would refuse (SaveRefusal: its message) or that is too large for a
// lookup to read back, is not made. The others replace the old catalogs together, as one set
// of files (host::ReplaceFileSet): a failure or a kill leaves all old or all new.
RebuildOutcome RebuildCatalogs(host::FileSystem& files, const std::u16string& data_folder);

}  // namespace engine
