// Folder rules of the program folder.
#include "engine/app_state.h"

namespace engine {

// An empty folder becomes the separator alone, and one already ending in it gains none, so
// ProgramFolder always ends with a separator.
void SetProgramFolder(AppState& state, std::u16string folder) {
  if (folder.empty() || folder.back() != host::kSeparator) folder.push_back(host::kSeparator);
  state.ProgramFolder = std::move(folder);
  // Built from state.ProgramFolder because folder is moved-from after the line above.
  state.NotesFolder = state.ProgramFolder + std::u16string(kNotesFolderName) + host::kSeparator;
}

std::u16string DataFolder(const AppState& state) {
  return state.ProgramFolder + std::u16string(kDataFolderName) + host::kSeparator;
}

}  // namespace engine
