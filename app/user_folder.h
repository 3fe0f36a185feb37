// The program folder of a user of the installed programs. A package puts the programs in
// /usr/bin, the installer "qov.exe" and the unpacker "Qov.dll" in /usr/lib/zelora, and the
// topic folders, the two pages and the stamp of the data it ships ("数据版本") in
// /usr/share/zelora: nothing there is written. Each user gets a program folder of their own,
// $XDG_DATA_HOME/zelora (by default ~/.local/share/zelora), set up on the first start:
//   - the data folder, filled by the shipped installer run on the user's folder (the stores and
//     catalogs replaced as one set under its journal);
//   - a copy of the unpacker and of the pages, the notes and custom folders, the topic folders.
// When a newer package ships other data (its stamp differs from the user's copy of the
// article "数据版本"), the next start brings them in the same way; the user's articles, custom
// folders and own stores are never touched, and the word lists unpacked from the old unpacker
// go (the next start unpacks the new ones). A program folder already standing there with an
// installer of its own (one `cmake --install --prefix ~/.local` made) is adopted as it is.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace app {

inline constexpr std::u16string_view kUserFolderName = u"zelora";  // in the user's data folder
// The shipped copy of the data's stamp, in the shared folder.
inline constexpr std::u16string_view kShippedStamp = u"数据版本";
// Held while a program sets up or updates the folder, so that two first starts make one.
inline constexpr std::u16string_view kSetUpLock = u".zelora-setup-lock";

// Where an installation keeps what it ships; each ends in the separator.
struct InstalledFolders {
  std::u16string programs;  // /usr/lib/zelora/: the installer and the unpacker
  std::u16string shared;    // /usr/share/zelora/: topic folders, pages, the data's stamp
};

// The installation the executable in `executable_folder` belongs to: its ../lib/zelora holds
// the installer and its ../share/zelora the data's stamp. nullopt for any other folder (a
// build folder, a program folder).
std::optional<InstalledFolders> FindInstallation(const host::FileSystem& files,
                                                 const std::u16string& executable_folder);

// The user's program folder (with its separator): $XDG_DATA_HOME/zelora when that variable
// holds an absolute path, else $HOME/.local/share/zelora; nullopt without an absolute HOME.
std::optional<std::u16string> UserFolderPath(const char* xdg_data_home, const char* home);

// Runs a program with arguments and waits for it: true when it ran and exited with 0.
using RunProgram = std::function<bool(const std::u16string& program,
                                      const std::vector<std::u16string>& arguments)>;

struct UserFolderOutcome {
  enum class Problem {
    kNone,
    kCannotMake,     // the folder (or one of its parts) could not be made or written
    kBusy,           // another program kept setting it up for longer than the wait
    kInstallFailed,  // the installer failed on a folder without data: nothing to run on
  } problem = Problem::kNone;
  bool set_up = false;      // the data were brought in: a first start or new data
  bool kept_old = false;    // new data could not be brought in; the folder's own stay in use
  std::u16string detail;    // the path that failed
};

// Sets up or brings up to date the user's folder `user_folder` from the installation, running
// its installer with `run`; waits at most `wait` for another program doing the same.
UserFolderOutcome PrepareUserFolder(host::FileSystem& files, const InstalledFolders& installed,
                                    const std::u16string& user_folder, const RunProgram& run,
                                    std::chrono::milliseconds wait);

// The folder the programs run on when none is given: the current folder when it is a program
// folder, else the executable's folder when that is one (a build folder, a `cmake --install`
// copy), else, for an installed program, the user's folder, set up or brought up to date.
struct ProgramFolderChoice {
  std::optional<std::u16string> folder;  // nullopt: none to run on
  bool installed = false;                // the user's folder of an installation was tried
  std::u16string user_folder;            // its path, when installed
  UserFolderOutcome preparation;         // what setting it up gave, when installed
};
ProgramFolderChoice ChooseProgramFolder(host::FileSystem& files, const std::u16string& current,
                                        const std::u16string& executable_folder,
                                        const char* xdg_data_home, const char* home,
                                        const RunProgram& run, std::chrono::milliseconds wait);

// What the window says about the user's folder of an installation: why there is none to run
// on, or that new data could not be brought in; "" when all is well or not installed.
std::u16string UserFolderMessage(const ProgramFolderChoice& choice);

}  // namespace app
