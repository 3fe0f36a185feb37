// Replacing one file of the dictionary (an article, a catalog, the unpacker's copy) so that a
// reader finds the old file or the new one, never part of one: the new file is written under
// a temporary name beside it, synced, and renamed over it, which replaces a link standing at
// the name rather than writing through it; the folder is synced after the rename, so that after
// a power cut the name holds the old file or the whole new one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"

namespace host {

// Every file the programs make for their own work in a folder of the dictionary (temporary
// files, second names, journals, the lock) starts so, and no saved article may: what the
// programs clear up is never a user's file.
inline constexpr std::string_view kProgramFilePrefix = ".zelora-";
inline constexpr std::u16string_view kProgramFilePrefix16 = u".zelora-";
// Every temporary name of ReplaceFile starts so; a start-up that finds no other program
// running removes what a crash left under such names.
inline constexpr std::u16string_view kTemporaryPrefix = u".zelora-save-";

// A name in `folder` (which ends in a separator) for a file about to be written, starting with
// kTemporaryPrefix, that no other call of any process has used.
std::u16string TemporaryName(const std::u16string& folder);

// Replaces (or makes) the file `path` with `bytes`: a new file under a TemporaryName beside it,
// synced, renamed over `path`, and the folder synced. The new file has `permissions`, or by
// default those of the file it replaces (kFilePermissions for a new one). False on any
// failure, and in a folder that is a link; the temporary file is then removed and `path` is as
// it was.
bool ReplaceFile(FileSystem& files, const std::u16string& path, std::string_view bytes,
                 std::optional<uint32_t> permissions = std::nullopt);

}  // namespace host
