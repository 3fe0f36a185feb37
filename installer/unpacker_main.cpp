// The word-list unpacker. Copied into the notes folder as "data.exe" and started as
// "data.exe -A -Y", it writes the word lists appended to it into the folder it stands in.
// -A: all files (the only mode); -Y: replace existing files without asking (without it,
// existing files are kept). When no program holds the notes folder's lock once the lists are
// in, the window that started it has closed or died meanwhile: the lists are removed again.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/notes_lock.h"
#include "host/path_text.h"
#include "installer/self_extract.h"

int main(int argc, char** argv) {
  bool overwrite = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "-Y" || option == "-y") {
      overwrite = true;
    } else if (option == "--help" || option == "-h") {
      std::printf(
          "usage: data.exe [-A] [-Y]\n\n"
          "The word-list unpacker of Zelora, a Linux program despite its name: Qov.dll beside\n"
          "the program, copied into the notes folder 编写说明 (as data.exe by the window) and\n"
          "started there, writes the nine word lists it carries into the folder it stands in,\n"
          "as one set (a kill part of the way leaves the old set or the new one).\n"
          "  -A  all files (the only mode)\n"
          "  -Y  replace the lists that stand there; without it they are kept\n"
          "When no program holds the notes folder's lock once the lists are in, the window that\n"
          "started it has closed meanwhile, and the lists are removed again. Exit status 0 when\n"
          "unpacked, 1 on a failure (the reason on standard error), 2 on arguments.\n");
      return 0;
    } else if (option != "-A" && option != "-a") {
      std::fprintf(stderr, "usage: %s [-A] [-Y] (--help tells what it does)\n", argv[0]);
      return 2;
    }
  }
  const installer::OwnProgram own = installer::FindOwnProgram(argv[0]);
  const std::filesystem::path self = own.file;
  std::vector<installer::PackedFile> files;
  std::string error;
  if (!installer::ReadAppendedArchive(own.bytes, files, error) ||
      !host::ReplaceFileSet(host::DiskFiles(), files, host::FromPath(self.parent_path()), overwrite,
                            error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  // Without a lock file no program shares the folder by it: the lists stay.
  app::NotesFolderLock notes_lock(host::DiskFiles());
  const std::u16string folder = host::FromPath(self.parent_path()) + host::kSeparator;
  if (notes_lock.OpenExisting(folder) && notes_lock.TryExclusive()) {
    for (const installer::PackedFile& file : files) {
      host::DiskFiles().Remove(folder +
                               host::FromUtf8(std::u8string(file.name.begin(), file.name.end())));
    }
  }
  return 0;
}
