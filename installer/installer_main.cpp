// The installer "qov.exe": fills the data folder "数据文件" of its program folder (the folder
// beside it, or the one it is given) with the articles, entry stores and catalogs appended to
// it, replacing the shipped files and leaving the user's own articles alone, and makes the
// notes folder "编写说明" and the custom folder "自定义词典" when they are missing. An
// installed copy is run on each user's program folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "host/path_text.h"
#include "installer/self_extract.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf(
        "usage: qov.exe [FOLDER]\n\n"
        "The installer of Zelora, a Linux program despite its name. It fills the data folder\n"
        "数据文件 of the program folder FOLDER (by default the folder it stands in) with the\n"
        "dictionary's entry stores, their catalogs and the help article it carries, replacing\n"
        "the shipped files as one set (a kill part of the way leaves the old set or the new\n"
        "one) and leaving the user's own articles alone, and makes the notes folder 编写说明\n"
        "and the custom folder 自定义词典 when they are missing. FOLDER must exist. Exit\n"
        "status 0 when installed, 1 on a failure (the reason on standard error), 2 on\n"
        "arguments.\n");
    return 0;
  }
  if (argc > 2 || (argc == 2 && (argv[1][0] == '-' || argv[1][0] == '\0'))) {
    std::fprintf(stderr, "usage: %s [FOLDER] (--help tells what it does)\n", argv[0]);
    return 2;
  }
  const installer::OwnProgram own = installer::FindOwnProgram(argv[0]);
  std::error_code folder_error;
  const fs::path program_folder = argc == 2 ? fs::path(argv[1]) : own.file.parent_path();
  if (!fs::is_directory(program_folder, folder_error)) {
    std::fprintf(stderr, "%s: %s: no such folder\n", argv[0], program_folder.c_str());
    return 1;
  }
  const fs::path data_folder = program_folder / host::ToPath(engine::kDataFolderName);
  const fs::path notes_folder = program_folder / host::ToPath(engine::kNotesFolderName);
  const fs::path custom_folder = program_folder / host::ToPath(engine::kCustomFolderName);
  std::vector<installer::PackedFile> files;
  std::string error;
  if (!installer::ReadAppendedArchive(own.bytes, files, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  fs::create_directories(data_folder, folder_error);
  if (!folder_error) fs::create_directories(notes_folder, folder_error);
  if (!folder_error) fs::create_directories(custom_folder, folder_error);
  if (folder_error) {
    std::fprintf(stderr, "%s: cannot make the folders: %s\n", argv[0],
                 folder_error.message().c_str());
    return 1;
  }
  if (!host::ReplaceFileSet(host::DiskFiles(), files, host::FromPath(data_folder),
                            /*overwrite=*/true, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  std::printf("%zu files installed in %s\n", files.size(), data_folder.string().c_str());
  return 0;
}
