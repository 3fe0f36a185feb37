// Which folder the programs run on. A program folder holds the data folder "数据文件" or the
// installer "qov.exe" beside the programs; the current folder is the program folder when it is
// one, as a user who starts the program from a terminal in that folder expects, and otherwise
// the folder of the program's own executable (a desktop menu, a terminal elsewhere).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/folders.h"
#include "host/files.h"

namespace app {

inline constexpr std::u16string_view kInstallerName = u"qov.exe";  // fills the data folder

// Whether `folder` holds the data folder or the installer.
bool IsProgramFolder(const host::FileSystem& files, const std::u16string& folder);

// `current_folder` when it is a program folder, else `executable_folder` when that is one;
// nullopt when neither is.
std::optional<std::u16string> FindProgramFolder(const host::FileSystem& files,
                                                const std::u16string& current_folder,
                                                const std::u16string& executable_folder);

// The stamp of the data in the program folder: its article "数据版本"
// (engine::kDataStampArticle); nullopt without one.
std::optional<std::u16string> DataStamp(const host::FileSystem& files,
                                        const engine::ProgramFolders& folders);

// Shown by the window when it finds no program folder, followed by the two folders it looked
// in, one a line.
inline constexpr std::u16string_view kNoProgramFolder =
    u"找不到词典的数据：下面的文件夹里都没有“数据文件”文件夹，也没有安装程序 qov.exe。"
    u"请在词典所在的文件夹里启动本程序，或者先运行 scripts/run --no-window。";

}  // namespace app
