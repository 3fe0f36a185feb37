// Putting right what a crash left.
#include "app/recovery.h"

#include "app/word_list_unpacker.h"
#include "host/file_set.h"
#include "host/file_writes.h"

namespace app {

void RemoveCrashLeftovers(host::FileSystem& files, const engine::ProgramFolders& folders) {
  for (const std::u16string& folder : {folders.data, folders.notes}) {
    if (files.IsLink(folder)) continue;
    host::RecoverFileSet(files, folder);
    for (const std::u16string& name : files.ListAll(folder)) {
      if (name.starts_with(host::kTemporaryPrefix)) files.Remove(folder + name);
    }
  }
  // The copy of the unpacker a window that died left (it reads itself through its running
  // process, so even one still unpacking goes on).
  if (!files.IsLink(folders.notes)) files.Remove(UnpackerCopy(folders));
}

bool InstallUnfinished(const host::FileSystem& files, const engine::ProgramFolders& folders) {
  return host::HasJournal(files, folders.data);
}

std::vector<std::u16string> LinkedFolders(const host::FileSystem& files,
                                          const engine::ProgramFolders& folders) {
  std::vector<std::u16string> linked;
  for (const std::u16string& folder : {folders.data, folders.notes}) {
    if (files.IsLink(folder)) linked.push_back(folder);
  }
  return linked;
}

}  // namespace app
