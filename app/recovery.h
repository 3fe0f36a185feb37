// What a crash leaves in the program folder, put right when a program starts on it, and the
// folders a program must not write in.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/folders.h"
#include "host/files.h"

namespace app {

// Finishes or rolls back a replacement by the installer or the unpacker that a crash cut short
// (host/file_set.h) in the data folder and in the notes folder, and removes the files that
// saves, catalog rebuilds and unpacker copies were writing under temporary names
// (host::kTemporaryPrefix), and the window's copy of the unpacker "data.exe"; a folder that is
// a link is left alone. Only for a program that holds
// the notes folder's lock alone: then no other program runs on the folder, so none of those
// writes is under way.
void RemoveCrashLeftovers(host::FileSystem& files, const engine::ProgramFolders& folders);

// Shown by the window at start-up when an installation was cut short and recovery kept its
// journal (one that cannot be trusted, or a step that keeps failing).
inline constexpr std::u16string_view kUnfinishedInstall =
    u"上次安装没有完成，“数据文件”里原有的文件都已保留。请再运行一次 qov.exe。";

// Whether an installation's journal stands in the data folder once recovery has run: the
// installer, run again, finishes it.
bool InstallUnfinished(const host::FileSystem& files, const engine::ProgramFolders& folders);

// Shown by the window at start-up, followed by the folders LinkedFolders names.
inline constexpr std::u16string_view kLinkedFoldersMessage =
    u"下列文件夹是指向别处的链接，本程序只读取其中的文件，不在其中写入或删除：";

// The data folder and the notes folder where either is itself a link (IsLink): the
// programs read through it but write and delete nothing there (no save, no catalog, no word
// list, no clearing up). Empty when neither is.
std::vector<std::u16string> LinkedFolders(const host::FileSystem& files,
                                          const engine::ProgramFolders& folders);

}  // namespace app
