// The folders of a program folder.
#include "engine/folders.h"

#include "host/files.h"

namespace engine {

// The data and notes folders are built from the program path after WithSeparator, so all three end
// in the separator.
ProgramFolders FoldersOf(std::u16string program) {
  ProgramFolders folders;
  folders.program = host::WithSeparator(std::move(program));
  folders.data = folders.program + std::u16string(kDataFolderName) + host::kSeparator;
  folders.notes = folders.program + std::u16string(kNotesFolderName) + host::kSeparator;
  return folders;
}

}  // namespace engine
