// The catalog rebuild: every ".ddl" store's catalog is made anew from the store's bytes.
#pragma once
#include <string>
#include <vector>

#include "host/files.h"

namespace engine {

inline constexpr std::u16string_view kRebuildDone = u"词库文件修复完成。";  // after a rebuild

// What a rebuild did.
struct RebuildOutcome {
  std::vector<std::u16string> messages;  // of each catalog whose save was refused or failed
  bool AllStored() const { return messages.empty(); }
};

// Rebuilds every store's catalog from the store. For each store of the data folder (file-list
// order, exact ".ddl"), every byte position holding "【结尾】" contributes the characters that
// follow it within a 30-byte window, up to and including "】", then the byte position of the
// headword (the marker's position + 12). The text, after a first line stem & ".mul", is saved
// as the article stem & ".mul" (whatever the length of that name) with the refusals of
// SaveArticleAs; a refused or failed save gives its message and the rebuild goes on. A store
// that cannot be read is skipped.
RebuildOutcome RebuildCatalogs(host::FileSystem& files, const std::u16string& data_folder);

}  // namespace engine
