// Self-extracting programs: a program file with an archive appended, then a 16-byte trailer
// (the archive's length as 8 little-endian bytes and the mark "ZELPACK1"). The installer and
// the word-list unpacker are such programs; the packer writes them.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/file_set.h"

namespace installer {

using PackedFile = host::FileBytes;  // a file of the archive: a single name and its bytes

// Writes `output`: the program `stub` followed by an xz-compressed tar archive of the files
// and the trailer. False with a reason in `error` on failure.
bool WriteSelfExtracting(const std::filesystem::path& stub, const std::vector<PackedFile>& files,
                         const std::filesystem::path& output, std::string& error);

// Reads the archive appended to `program` and returns its files. False with a reason in
// `error` when there is no archive, it is damaged, or it holds anything but plain files
// with single safe names.
bool ReadAppendedArchive(const std::filesystem::path& program, std::vector<PackedFile>& files,
                         std::string& error);

// The running program: where its file stands, and where its bytes can be read even after the
// file was replaced or deleted while it ran ("/proc/self/exe" where the system has it: another
// program may replace or remove a copy that is still starting).
struct OwnProgram {
  std::filesystem::path file;   // the program's file: its folder is where it works
  std::filesystem::path bytes;  // what to read its appended archive from
};
OwnProgram FindOwnProgram(const char* argv0);

}  // namespace installer
