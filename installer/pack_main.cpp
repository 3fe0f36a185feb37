// zelora-pack: makes a self-extracting program from a program file and the files to append.
// usage: zelora-pack PROGRAM OUTPUT FILE... (each file is packed under its own name)
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "installer/self_extract.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM OUTPUT FILE...\n", argv[0]);
    return 2;
  }
  std::vector<installer::PackedFile> files;
  for (int i = 3; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
      return 1;
    }
    const std::u8string name = path.filename().u8string();
    files.push_back({std::string(name.begin(), name.end()),
                     std::string(std::istreambuf_iterator<char>(in), {})});
  }
  std::string error;
  if (!installer::WriteSelfExtracting(argv[1], files, argv[2], error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}
