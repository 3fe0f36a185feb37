// Finding the program folder.
#include "app/program_folder.h"

#include "engine/articles.h"
#include "engine/file_forms.h"
#include "engine/folders.h"

namespace app {

// A folder counts when its data folder exists as a folder, or when the installer stands as an
// ordinary file beside the programs; either is enough, so a folder holding only the installer
// counts before any data are installed.
bool IsProgramFolder(const host::FileSystem& files, const std::u16string& folder) {
  const engine::ProgramFolders folders = engine::FoldersOf(folder);
  return files.IsFolder(folders.data) ||
         engine::IsOrdinaryFile(files, folders.program + std::u16string(kInstallerName));
}

std::optional<std::u16string> FindProgramFolder(const host::FileSystem& files,
                                                const std::u16string& current_folder,
                                                const std::u16string& executable_folder) {
  // The current folder is tested first, so when both folders qualify, the current one wins.
  if (IsProgramFolder(files, current_folder)) return current_folder;
  if (IsProgramFolder(files, executable_folder)) return executable_folder;
  return std::nullopt;
}

std::optional<std::u16string> DataStamp(const host::FileSystem& files,
                                        const engine::ProgramFolders& folders) {
  return engine::ReadArticle(files, folders.data, std::u16string(engine::kDataStampArticle));
}

}  // namespace app
