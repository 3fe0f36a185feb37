// The word-list unpacker. Copied into the notes folder as "data.exe" and started as
// "data.exe -A -Y", it writes the word lists appended to it into the folder it stands in.
// -A: all files (the only mode); -Y: replace existing files without asking (without it,
// existing files are kept).
#include <cstdio>
#include <string>
#include <vector>

#include "installer/self_extract.h"

int main(int argc, char** argv) {
  bool overwrite = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "-Y" || option == "-y") {
      overwrite = true;
    } else if (option != "-A" && option != "-a") {
      std::fprintf(stderr, "usage: %s [-A] [-Y]\n", argv[0]);
      return 2;
    }
  }
  const std::filesystem::path self = installer::OwnProgramFile(argv[0]);
  std::vector<installer::PackedFile> files;
  std::string error;
  if (!installer::ReadAppendedArchive(self, files, error) ||
      !installer::ExtractInto(files, self.parent_path(), overwrite, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}
