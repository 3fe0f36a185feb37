// Setting up a user's program folder from an installation, and bringing it new data.
#include "app/user_folder.h"

#include <string>

#include "app/notes_lock.h"
#include "app/program_folder.h"
#include "app/publisher.h"
#include "app/word_list_unpacker.h"
#include "engine/articles.h"
#include "engine/file_forms.h"
#include "engine/folder_order.h"
#include "engine/folders.h"
#include "engine/word_lists.h"
#include "host/file_set.h"
#include "host/file_writes.h"
#include "host/path_text.h"

namespace app {
namespace {

constexpr uint64_t kMostShippedFileBytes = 64ull << 20;  // the unpacker, the pages

// Makes `folder` and every missing folder above it; true when it stands as a folder after.
bool MakeFolders(host::FileSystem& files, const std::u16string& folder) {
  std::u16string path = folder;
  while (path.size() > 1 && path.back() == host::kSeparator) path.pop_back();
  if (path.empty() || files.IsFolder(path)) return !path.empty();
  const size_t cut = path.find_last_of(host::kSeparator);
  if (cut != std::u16string::npos && cut > 0 && !MakeFolders(files, path.substr(0, cut))) {
    return false;
  }
  return files.MakeFolder(path) || files.IsFolder(path);
}

// The folders below `from`, made below `to` where they are missing, each with its order file
// where `to` has none: one standing there is the user's, perhaps edited, and stays. No other
// file is copied (the topic folders hold none).
bool MirrorFolders(host::FileSystem& files, const std::u16string& from, const std::u16string& to,
                   int depth) {
  if (depth > 8) return true;  // the books are three levels deep; a loop of links ends here
  const std::u16string order_name(engine::kFolderOrderName);
  if (!files.Exists(to + order_name)) {
    const std::optional<std::string> order =
        files.Read(from + order_name, engine::kMostFolderOrderBytes);
    // Without it the folder is listed in name order: not worth failing the new data for.
    if (order) host::ReplaceFile(files, to + order_name, *order);
  }
  for (const std::u16string& name : files.ListAll(from)) {
    if (name.empty() || name[0] == u'.' || !files.IsFolder(from + name)) continue;
    const std::u16string target = to + name;
    if (!files.IsFolder(target) && !files.MakeFolder(target)) return false;
    if (!MirrorFolders(files, host::WithSeparator(from + name), host::WithSeparator(target),
                       depth + 1)) {
      return false;
    }
  }
  return true;
}

std::optional<std::u16string> ReadStamp(const host::FileSystem& files,
                                        const std::u16string& folder) {
  return engine::ReadArticle(files, folder, std::u16string(kShippedStamp));
}

// The unpacker and the pages, copied into the user's folder as one set.
bool CopyShippedFiles(host::FileSystem& files, const InstalledFolders& installed,
                      const std::u16string& user_folder) {
  std::vector<host::FileBytes> set;
  const std::pair<const std::u16string*, std::u16string_view> shipped[] = {
      {&installed.programs, kUnpackerArchive},
      {&installed.shared, kHelpPage},
      {&installed.shared, kAboutPage},
  };
  for (const auto& [folder, name] : shipped) {
    std::optional<std::string> bytes = files.Read(*folder + std::u16string(name),
                                                  kMostShippedFileBytes);
    if (!bytes) return false;
    const std::u8string utf8 = host::ToUtf8(name);
    set.push_back({std::string(utf8.begin(), utf8.end()), std::move(*bytes)});
  }
  std::string error;
  return host::ReplaceFileSet(files, set, user_folder, /*overwrite=*/true, error);
}

// Removes the word lists unpacked from the old unpacker when no program uses them; otherwise
// the last window to close removes them, and the next start unpacks the new ones.
void RemoveOldWordLists(host::FileSystem& files, const engine::ProgramFolders& folders) {
  NotesFolderLock notes_lock(files);
  if (!notes_lock.Open(folders.notes) || !notes_lock.TryExclusive()) return;
  for (const engine::WordList& list : engine::kWordLists) {
    files.Remove(folders.notes + std::u16string(list.name));
  }
}

}  // namespace

std::optional<InstalledFolders> FindInstallation(const host::FileSystem& files,
                                                 const std::u16string& executable_folder) {
  std::u16string bin = executable_folder;
  while (bin.size() > 1 && bin.back() == host::kSeparator) bin.pop_back();
  const size_t cut = bin.find_last_of(host::kSeparator);
  if (cut == std::u16string::npos) return std::nullopt;
  const std::u16string prefix = bin.substr(0, cut + 1);
  InstalledFolders installed{prefix + u"lib/zelora/", prefix + u"share/zelora/"};
  if (!engine::IsOrdinaryFile(files, installed.programs + std::u16string(kInstallerName)) ||
      !engine::IsOrdinaryFile(files, installed.shared + std::u16string(kShippedStamp))) {
    return std::nullopt;
  }
  return installed;
}

std::optional<std::u16string> UserFolderPath(const char* xdg_data_home, const char* home) {
  const auto from = [](const char* text) {
    const std::string bytes(text);
    return host::FromUtf8(std::u8string(bytes.begin(), bytes.end()));
  };
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
    return host::WithSeparator(host::WithSeparator(from(xdg_data_home)) +
                               std::u16string(kUserFolderName));
  }
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return host::WithSeparator(host::WithSeparator(from(home)) + u".local/share/" +
                             std::u16string(kUserFolderName));
}

UserFolderOutcome PrepareUserFolder(host::FileSystem& files, const InstalledFolders& installed,
                                    const std::u16string& user_folder, const RunProgram& run,
                                    std::chrono::milliseconds wait) {
  using Problem = UserFolderOutcome::Problem;
  UserFolderOutcome outcome;
  const engine::ProgramFolders folders = engine::FoldersOf(user_folder);
  const auto fail = [&outcome](Problem problem, const std::u16string& path) {
    outcome.problem = problem;
    outcome.detail = path;
    return outcome;
  };
  if (!MakeFolders(files, folders.program)) return fail(Problem::kCannotMake, folders.program);
  // A program folder with an installer of its own is the user's: it is used as it is.
  if (engine::IsOrdinaryFile(files, folders.program + std::u16string(kInstallerName))) {
    return outcome;
  }
  const std::unique_ptr<host::FileLock> lock =
      files.OpenLock(folders.program + std::u16string(kSetUpLock), /*make=*/true);
  if (!lock) return fail(Problem::kCannotMake, folders.program + std::u16string(kSetUpLock));
  if (!lock->Take(host::LockKind::kExclusive, wait)) return fail(Problem::kBusy, folders.program);

  const bool has_data = files.IsFolder(folders.data);
  const std::optional<std::u16string> shipped = ReadStamp(files, installed.shared);
  const bool new_data = !has_data || host::HasJournal(files, folders.data) ||
                        ReadStamp(files, folders.data) != shipped;
  if (new_data || !engine::IsOrdinaryFile(files, folders.program +
                                                      std::u16string(kUnpackerArchive))) {
    if (!CopyShippedFiles(files, installed, folders.program)) {
      if (!has_data) return fail(Problem::kCannotMake, folders.program);
      outcome.kept_old = true;
      return outcome;
    }
  }
  for (const std::u16string_view name : {engine::kNotesFolderName, engine::kCustomFolderName}) {
    const std::u16string folder = folders.program + std::u16string(name);
    if (!files.IsFolder(folder) && !files.MakeFolder(folder)) {
      return fail(Problem::kCannotMake, folder);
    }
  }
  if (!new_data) return outcome;
  // Topic folders come with the data that answer them; those the user made stay.
  MirrorFolders(files, installed.shared, folders.program, 0);

  const std::u16string installer = installed.programs + std::u16string(kInstallerName);
  std::u16string program_folder = folders.program;
  if (program_folder.size() > 1) program_folder.pop_back();  // without its separator
  if (!run(installer, {program_folder}) || ReadStamp(files, folders.data) != shipped) {
    if (!has_data || !files.IsFolder(folders.data)) {
      return fail(Problem::kInstallFailed, folders.data);
    }
    outcome.kept_old = true;
    return outcome;
  }
  outcome.set_up = true;
  if (has_data) RemoveOldWordLists(files, folders);
  return outcome;
}

ProgramFolderChoice ChooseProgramFolder(host::FileSystem& files, const std::u16string& current,
                                        const std::u16string& executable_folder,
                                        const char* xdg_data_home, const char* home,
                                        const RunProgram& run, std::chrono::milliseconds wait) {
  ProgramFolderChoice choice;
  choice.folder = FindProgramFolder(files, current, executable_folder);
  if (choice.folder) return choice;
  const std::optional<InstalledFolders> installed = FindInstallation(files, executable_folder);
  if (!installed) return choice;
  choice.installed = true;
  const std::optional<std::u16string> user_folder = UserFolderPath(xdg_data_home, home);
  if (!user_folder) {
    choice.preparation.problem = UserFolderOutcome::Problem::kCannotMake;
    return choice;
  }
  choice.user_folder = *user_folder;
  choice.preparation = PrepareUserFolder(files, *installed, *user_folder, run, wait);
  if (choice.preparation.problem == UserFolderOutcome::Problem::kNone) {
    choice.folder = *user_folder;
  }
  return choice;
}

std::u16string UserFolderMessage(const ProgramFolderChoice& choice) {
  using Problem = UserFolderOutcome::Problem;
  if (!choice.installed) return u"";
  if (choice.user_folder.empty()) {
    return u"找不到存放您的词典数据的文件夹：请把环境变量 HOME（或 XDG_DATA_HOME）设为一个绝对路径。";
  }
  switch (choice.preparation.problem) {
    case Problem::kCannotMake:
      return u"无法建立您的词典文件夹 " + choice.user_folder + u"：" + choice.preparation.detail +
             u" 不能建立或写入。";
    case Problem::kBusy:
      return u"另一个 Zelora 程序正在建立 " + choice.user_folder + u"，请稍后再试。";
    case Problem::kInstallFailed:
      return u"词典数据无法安装到 " + choice.preparation.detail + u"。";
    case Problem::kNone:
      break;
  }
  if (choice.preparation.kept_old) {
    return u"新安装的词典数据无法放进 " + choice.user_folder + u"，仍然使用原来的数据。";
  }
  return u"";
}

}  // namespace app
