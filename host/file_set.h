// Replacing a set of files of one folder (the installer's data, the unpacker's word lists) so
// that no crash leaves a mix of old and new files. Each new file is first written under a
// temporary name (".zelora-part-TAG-NAME") and each file about to be replaced gets a second
// name (".zelora-old-TAG-NAME"); then a journal (".zelora-file-set") lists the set, and only
// then are the new files renamed into place. A run cut short by a failed step is rolled back at
// once; one cut short by a kill or a power cut is finished by the next program that finds the
// journal (RecoverFileSet). Every name the replacement makes starts with the program's own
// prefix ".zelora-", which no saved article may take, so clearing up never meets a user's file.
// A journal reads, one line each:
//
//   zelora-file-set 2                 what the file is
//   forward                           or "back": finish the set, or put the old files back
//   1234567                           the TAG of the temporary names
//   +0f1e2d3c4b5a6978 汉语词语.ddl     a file that replaces an old one, and the digest of the
//   -8796a5b4c3d2e1f0 编写说明          new bytes; or a file that is new in the folder
//   end 2 1a2b3c4d5e6f7081            the number of files and the digest of all lines above
//
// Digests are of 64 bits (FNV-1a over 64-bit words), in hexadecimal. A journal cut short or
// changed fails its last line and is kept with every file it may name: nothing is deleted on
// its word. Putting the old files back removes a new file only when it still holds the bytes
// the journal wrote.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace host {

struct FileBytes {
  std::string name;   // a single file name, UTF-8
  std::string bytes;  // the file's content
};

// How long a replacement waits while another program replaces files in the same folder.
inline constexpr std::chrono::seconds kFileSetWait{10};

// A name that stays one file inside its folder and fits on a journal line: not empty, not "."
// or "..", without "/", "\", NUL, CR or LF.
bool IsSingleFileName(std::string_view name);

// Writes every file into `folder`. Existing files are replaced only when `overwrite` is set
// (otherwise they are kept). All or nothing: on a failure (a step of a write, a name that is
// not a single file name, a folder that is a link, another program replacing files there for
// longer than kFileSetWait) every file of the folder is as it was and false is returned with a
// reason. An earlier replacement that a crash cut short is finished first; one whose journal
// cannot be trusted is superseded when `overwrite` is set (the whole set is written anew, and
// its leftovers go), and otherwise fails the replacement.
bool ReplaceFileSet(FileSystem& disk, const std::vector<FileBytes>& files,
                    const std::u16string& folder, bool overwrite, std::string& error);

// Carries out the journal a crash left in `folder` (every new file into place, or every old
// file back, as it says) and removes the temporary and second names of replacements. Does
// nothing while another program replaces files there, nor in a folder that is a link. nullopt
// when nothing is left to finish; otherwise why the journal is kept, with every file it may
// name (a journal that cannot be trusted, or a step that keeps failing): running the program
// that wrote it again finishes it.
std::optional<std::string> RecoverFileSet(FileSystem& disk, const std::u16string& folder);

// Whether a replacement's journal stands in `folder`: one under way, or one that recovery
// kept.
bool HasJournal(const FileSystem& disk, const std::u16string& folder);

}  // namespace host
