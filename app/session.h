// What the window (or the command-line tool) keeps from one event to the next: the program
// folder it runs on, the file system it reaches it through, the folder-list entry last
// selected, and the view a meter check replaced.
#pragma once
#include <optional>
#include <string>

#include "engine/folders.h"
#include "host/files.h"

namespace app {

struct Session {
  explicit Session(host::FileSystem& file_system) : files(file_system) {}

  host::FileSystem& files;
  engine::ProgramFolders folders;  // fixed at start-up
  std::u16string parent_folder;    // with a separator: holds the entry last selected
  std::u16string selected_path;    // the folder-list entry last selected, or current at a key

  // While the view shows a meter check that F4 made: the check as shown and the view text it
  // replaced, which the next F4 brings back.
  struct MeterCheckShown {
    std::u16string check;
    std::u16string replaced;
  };
  std::optional<MeterCheckShown> meter_check;
};

}  // namespace app
