// Start-up and shut-down of the window.
#include "app/startup.h"

#include <exception>
#include <vector>

#include "app/recovery.h"
#include "app/word_list_unpacker.h"
#include "engine/articles.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/path_text.h"

namespace app {
namespace {

StartupOutcome Close(host::Host& host) {
  host.CloseWindow();
  return StartupOutcome::kClosed;
}

}  // namespace

StartupOutcome RunStartup(engine::AppState& state, host::Host& host,
                          const std::u16string& current_folder, NotesFolderLock& notes_lock) {
  host.ShowBanner(false);
  try {
    engine::SetProgramFolder(state, current_folder);
    host.ShowWindow();
    if (const std::vector<std::u16string> linked = LinkedFolders(state); !linked.empty()) {
      std::u16string message(kLinkedFoldersMessage);
      for (const std::u16string& folder : linked) message.append(engine::kLineBreak).append(folder);
      host.ShowMessage(message);
    }

    if (!engine::AnyFileMatches(engine::DataFolder(state))) {
      if (!host.Launch(state.ProgramFolder + std::u16string(kInstallerName), {})) {
        return Close(host);
      }
      host.ShowMessage(kRestartAfterInstall);
      host.EndProgram();
      return StartupOutcome::kInstalling;
    }

    host.SetViewText(u"");
    const auto launch = [&host](const std::u16string& program,
                                const std::vector<std::u16string>& arguments) {
      return host.Launch(program, arguments);
    };
    const UnpackerStart unpacker = UnpackForWindow(state, launch, notes_lock);
    if (unpacker != UnpackerStart::kStarted && unpacker != UnpackerStart::kNotNeeded) {
      return Close(host);
    }

    engine::ReadArticle(state, host, std::u16string(engine::kHelpArticle));
    std::u16string view = host.ViewText();
    view.erase(0, engine::kHelpHeadingLength);
    host.SetViewText(view + std::u16string(kCatalogHeading) + state.Catalog);
    return StartupOutcome::kRunning;
  } catch (const std::exception&) {
    return Close(host);
  }
}

void RunShutdown(const engine::AppState& state, NotesFolderLock& notes_lock) {
  // Without fixed folders the patterns below would name files of the current folder.
  if (state.ProgramFolder.empty() || state.NotesFolder.empty()) return;
  // The lists stay while another window uses them: the last one to close empties the folder.
  // A notes folder whose lock file cannot be opened (missing, read-only) is emptied as always.
  if (notes_lock.Open(host::ToPath(state.NotesFolder)) && !notes_lock.TryExclusive()) return;
  // Only what the programs put there goes: the word lists and the unpacker's copy.
  for (const engine::WordList& list : engine::kWordLists) {
    engine::RemoveFile(state.NotesFolder + std::u16string(list.name));
  }
  engine::RemoveFile(UnpackerCopy(state));
  notes_lock.Release();
}

}  // namespace app
