// The catalog rebuild: every ".ddl" store's catalog is made anew from the store's bytes.
#pragma once
#include <string>

#include "engine/app_state.h"
#include "host/host.h"

namespace engine {

inline constexpr std::u16string_view kRebuildDone = u"词库文件修复完成。";  // the final view

// musj1: rebuilds every store's catalog from the store. For each store (file-list order,
// exact ".ddl"), every byte position holding "【结尾】" contributes the characters that follow
// it within a 30-byte window, up to and including "】", then the byte position of the headword
// (the marker's position + 12). Musj receives each new catalog text in turn; the text after a
// first line stem & ".mul" is saved as the article stem & ".mul" (whatever the length of that
// name) with the refusals of the article save; a refused or failed save shows its message and
// the rebuild goes on. A store that cannot be
// read is skipped. EntryText and the hit counters are reset. The view ends as
// "词库文件修复完成。". True when every catalog was stored.
bool musj1(AppState& state, host::Host& host, std::u16string& Musj);

}  // namespace engine
