// The catalog rebuild: every ".ddl" store's catalog is made anew from the store's bytes.
#pragma once
#include <string>

#include "engine/app_state.h"
#include "host/host.h"

namespace engine {

inline constexpr std::u16string_view kRebuildDone = u"词库文件修复完成。";  // the final view

// musj1: rebuilds every store's catalog from the store. For each store (file-list order,
// exact ".ddl"), Musj receives the new catalog text and the catalog is saved as stem & ".mul"
// through the article save (a failed save says so and the rebuild goes on). The view ends as
// "词库文件修复完成。".
void musj1(AppState& state, host::Host& host, std::u16string& Musj);

}  // namespace engine
