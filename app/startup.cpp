// Start-up and shut-down of the window.
#include "app/startup.h"

#include <exception>
#include <vector>

#include "app/recovery.h"
#include "app/word_list_unpacker.h"
#include "engine/articles.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"

namespace app {
namespace {

StartupOutcome Close(host::Host& host) {
  host.CloseWindow();
  return StartupOutcome::kClosed;
}

// The help article as the first view shows it: with its line break, without the heading line
// that opens it; "" when there is none.
std::u16string WithoutHeading(const std::optional<std::u16string>& help) {
  if (!help) return u"";
  std::u16string view = *help + std::u16string(engine::kLineBreak);
  view.erase(0, engine::kHelpHeadingLength);
  return view;
}

}  // namespace

StartupOutcome RunStartup(Session& session, host::Host& host, const std::u16string& current_folder,
                          NotesFolderLock& notes_lock) {
  host.ShowBanner(false);
  try {
    session.folders = engine::FoldersOf(current_folder);
    const engine::ProgramFolders& folders = session.folders;
    host.ShowWindow();
    if (const std::vector<std::u16string> linked = LinkedFolders(session.files, folders);
        !linked.empty()) {
      std::u16string message(kLinkedFoldersMessage);
      for (const std::u16string& folder : linked) message.append(engine::kLineBreak).append(folder);
      host.ShowMessage(message);
    }

    if (session.files.List(folders.data).empty()) {
      if (!host.Launch(folders.program + std::u16string(kInstallerName), {})) return Close(host);
      host.ShowMessage(kRestartAfterInstall);
      host.EndProgram();
      return StartupOutcome::kInstalling;
    }

    host.SetViewText(u"");
    const auto launch = [&host](const std::u16string& program,
                                const std::vector<std::u16string>& arguments) {
      return host.Launch(program, arguments);
    };
    const UnpackerStart unpacker = UnpackForWindow(session.files, folders, launch, notes_lock);
    if (unpacker != UnpackerStart::kStarted && unpacker != UnpackerStart::kNotNeeded) {
      return Close(host);
    }
    if (InstallUnfinished(session.files, folders)) host.ShowMessage(kUnfinishedInstall);

    host.SetViewText(WithoutHeading(engine::ReadArticle(session.files, folders.data,
                                                        std::u16string(engine::kHelpArticle))) +
                     std::u16string(kCatalogHeading));
    return StartupOutcome::kRunning;
  } catch (const std::exception&) {
    return Close(host);
  }
}

void RunShutdown(const Session& session, NotesFolderLock& notes_lock) {
  // Without fixed folders the names below would name files of the current folder.
  const engine::ProgramFolders& folders = session.folders;
  if (folders.program.empty()) return;
  // The lists stay while another window uses them: the last one to close empties the folder.
  // A notes folder whose lock file cannot be opened (missing, read-only) is emptied as always.
  if (notes_lock.Open(folders.notes) && !notes_lock.TryExclusive()) return;
  // Only what the programs put there goes: the word lists and the unpacker's copy.
  for (const engine::WordList& list : engine::kWordLists) {
    session.files.Remove(folders.notes + std::u16string(list.name));
  }
  session.files.Remove(UnpackerCopy(folders));
  notes_lock.Release();
}

}  // namespace app
