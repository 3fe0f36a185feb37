// What a crash leaves in the program folder, put right when a program starts on it.
#pragma once
#include "engine/app_state.h"

namespace app {

// Finishes or rolls back a replacement by the installer or the unpacker that a crash cut short
// (host/file_set.h) in the data folder and in the notes folder, and removes the files that
// saves, catalog rebuilds and unpacker copies were writing under temporary names
// (host::kTemporaryPrefix). Only for a program that holds the notes folder's lock alone: then no
// other program runs on the folder, so none of those writes is under way.
void RemoveCrashLeftovers(const engine::AppState& state);

}  // namespace app
