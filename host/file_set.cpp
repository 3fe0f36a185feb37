// Replacing a set of files under a journal, and carrying a journal out after a crash.
#include "host/file_set.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>

#include "host/file_writes.h"
#include "host/path_text.h"

namespace host {

namespace {

constexpr std::u16string_view kJournalName = u".zelora-file-set";  // in the folder replaced
constexpr std::string_view kJournalMark = "zelora-file-set 2";     // a journal's first line
constexpr uint64_t kMostJournalBytes = 1 << 20;                    // a larger file is no journal
// ".zelora-part-TAG-NAME": a new file, not yet placed; ".zelora-old-TAG-NAME": the file it
// replaces.
constexpr std::u16string_view kPartMark = u"part";
constexpr std::u16string_view kOldMark = u"old";

struct Journal {
  bool forward = true;  // finish the set; false: put the old files back
  std::string tag;
  struct Entry {
    std::string name;       // UTF-8, as the journal holds it
    bool replaces = false;  // an old file of that name was there
    uint64_t digest = 0;    // of the new file's bytes
  };
  std::vector<Entry> entries;
};

// FNV-1a over 64-bit words (and the last bytes one by one), 64 bits: enough to tell a journal
// cut short or a file changed since, not a secret, and fast enough for megabytes of catalogs.
uint64_t Digest(std::string_view bytes) {
  constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t hash = 0xcbf29ce484222325ull ^ bytes.size();
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    hash = (hash ^ word) * kPrime;
    hash ^= hash >> 29;
  }
  for (; at < bytes.size(); ++at) hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kPrime;
  return hash;
}

std::string Hex(uint64_t value) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return digits;
}

std::optional<uint64_t> FromHex(std::string_view digits) {
  if (digits.size() != 16 || digits.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoull(std::string(digits), nullptr, 16);
}

std::u16string FromUtf8Name(std::string_view name) {
  return FromUtf8(std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

std::u16string SecondName(const std::u16string& folder, std::u16string_view name,
                          std::u16string_view mark, std::string_view tag) {
  return folder + std::u16string(kProgramFilePrefix16) + std::u16string(mark) + u"-" +
         FromUtf8Name(tag) + u"-" + std::u16string(name);
}

std::string JournalText(const Journal& journal) {
  std::string text = std::string(kJournalMark) + "\n" + (journal.forward ? "forward" : "back") +
                     "\n" + journal.tag + "\n";
  for (const Journal::Entry& entry : journal.entries) {
    text += (entry.replaces ? "+" : "-") + Hex(entry.digest) + " " + entry.name + "\n";
  }
  return text + "end " + std::to_string(journal.entries.size()) + " " + Hex(Digest(text)) + "\n";
}

// The journal, when its text is whole: nullopt when it is cut short, changed, of another kind,
// or names anything but single file names.
std::optional<Journal> ParseJournal(const std::string& text) {
  const size_t last_line = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
  if (text.empty() || text.back() != '\n' || last_line == std::string::npos) return std::nullopt;
  const std::string_view body = std::string_view(text).substr(0, last_line + 1);
  std::istringstream lines{std::string(body)};
  std::string mark, direction;
  Journal journal;
  if (!std::getline(lines, mark) || mark != kJournalMark || !std::getline(lines, direction) ||
      (direction != "forward" && direction != "back") || !std::getline(lines, journal.tag) ||
      journal.tag.empty() || journal.tag.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  journal.forward = direction == "forward";
  for (std::string line; std::getline(lines, line);) {
    // "+" or "-", 16 hexadecimal digits, a space, a single file name.
    if (line.size() < 19 || (line[0] != '+' && line[0] != '-') || line[17] != ' ') {
      return std::nullopt;
    }
    const std::optional<uint64_t> digest = FromHex(std::string_view(line).substr(1, 16));
    const std::string name = line.substr(18);
    if (!digest || !IsSingleFileName(name)) return std::nullopt;
    journal.entries.push_back({name, line[0] == '+', *digest});
  }
  const std::string end = "end " + std::to_string(journal.entries.size()) + " " +
                          Hex(Digest(body)) + "\n";
  if (text.compare(last_line + 1, std::string::npos, end) != 0) return std::nullopt;
  return journal;
}

// Writes the journal in one step: under a temporary name that the leftovers rule removes.
bool WriteJournal(FileSystem& disk, const std::u16string& folder, const Journal& journal) {
  const std::u16string temporary = SecondName(folder, kJournalName, kPartMark, journal.tag);
  disk.Remove(temporary);
  std::string error;
  if (disk.WriteNewFile(temporary, JournalText(journal), kFilePermissions) &&
      disk.SyncFile(temporary) &&
      disk.Rename(temporary, folder + std::u16string(kJournalName), error)) {
    disk.SyncFolder(folder);  // the journal lasts before any file it names is renamed
    return true;
  }
  disk.Remove(temporary);
  return false;
}

// A temporary or second name of a replacement: ".zelora-part-" or ".zelora-old-", the digits of
// a tag (`tag` itself, unless it is empty), "-" and a name. Only the program makes such names:
// a save refuses them.
bool IsLeftoverName(std::u16string_view name, std::string_view tag) {
  for (std::u16string_view mark : {kPartMark, kOldMark}) {
    const std::u16string start =
        std::u16string(kProgramFilePrefix16) + std::u16string(mark) + u"-";
    if (!name.starts_with(start)) continue;
    const std::u16string_view rest = name.substr(start.size());
    const size_t tag_end = rest.find_first_not_of(u"0123456789");
    if (tag_end == 0 || tag_end == std::u16string_view::npos || rest[tag_end] != u'-') continue;
    if (tag.empty() || rest.substr(0, tag_end) == FromUtf8Name(tag)) return true;
  }
  return false;
}

// Removes the temporary and second names of replacements: of the one with `tag`, or of any when
// it is empty.
void RemoveLeftovers(FileSystem& disk, const std::u16string& folder, std::string_view tag = "") {
  for (const std::u16string& name : disk.ListAll(folder)) {
    if (IsLeftoverName(name, tag)) disk.Remove(folder + name);
  }
}

// Whether the file holds the bytes the journal wrote into it.
bool HoldsWhatWasWritten(const FileSystem& disk, const std::u16string& file, uint64_t digest) {
  const std::optional<std::string> bytes = disk.Read(file, uint64_t{1} << 32);
  return bytes && Digest(*bytes) == digest;
}

// Carries the journal out: every new file not yet placed goes into place (forward), or every
// file placed makes way for its old one, or for none (back; a new file is removed only while
// it holds what the journal wrote). Then the journal goes, and the second names of the
// replacement with `leftovers_tag` (of any, when it is empty). The reason, leaving the journal
// and every file, when a rename fails.
std::optional<std::string> CarryOut(FileSystem& disk, const std::u16string& folder,
                                    const Journal& journal, std::string_view leftovers_tag) {
  std::optional<std::string> failure;
  for (const Journal::Entry& entry : journal.entries) {
    const std::u16string name = FromUtf8Name(entry.name);
    const std::u16string final_path = folder + name;
    const std::u16string part = SecondName(folder, name, kPartMark, journal.tag);
    const std::u16string old = SecondName(folder, name, kOldMark, journal.tag);
    std::string error;
    if (journal.forward) {
      if (disk.Exists(part) && !disk.Rename(part, final_path, error)) {
        failure = entry.name + ": " + error;
      }
    } else if (disk.Exists(part)) {
      disk.Remove(part);  // never placed
    } else if (!entry.replaces) {
      if (HoldsWhatWasWritten(disk, final_path, entry.digest)) disk.Remove(final_path);
    } else if (disk.Exists(old) && !disk.Rename(old, final_path, error)) {
      failure = entry.name + ": " + error;
    }
  }
  if (failure) return failure;
  // The renames last before the journal that would redo them goes.
  disk.SyncFolder(folder);
  disk.Remove(folder + std::u16string(kJournalName));
  RemoveLeftovers(disk, folder, leftovers_tag);
  return std::nullopt;
}

// What recovery found in a folder it holds.
struct Recovered {
  bool untrusted_journal = false;  // a journal is there that cannot be read as whole
  std::optional<std::string> problem;  // why the journal and its files are kept
};

// RecoverFileSet while holding the folder.
Recovered RecoverHeld(FileSystem& disk, const std::u16string& folder) {
  if (disk.IsLink(folder)) return {};  // nothing is written or removed there
  const std::u16string journal_path = folder + std::u16string(kJournalName);
  if (disk.Exists(journal_path)) {
    const std::optional<std::string> text = disk.Read(journal_path, kMostJournalBytes);
    const std::optional<Journal> journal = text ? ParseJournal(*text) : std::nullopt;
    if (!journal) {
      return {true, "the journal " + Utf8Text(journal_path) +
                        " is damaged or of another kind: it is kept, with every file it may name"};
    }
    if (std::optional<std::string> failure = CarryOut(disk, folder, *journal, "")) {
      return {false, "a step of the journal " + Utf8Text(journal_path) + " fails (" + *failure +
                         "): it is kept, with every file it names"};
    }
  }
  RemoveLeftovers(disk, folder);
  return {};
}

}  // namespace

bool IsSingleFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0\r\n", 5)) == std::string_view::npos;
}

bool HasJournal(const FileSystem& disk, const std::u16string& folder) {
  return disk.Exists(WithSeparator(folder) + std::u16string(kJournalName));
}

std::optional<std::string> RecoverFileSet(FileSystem& disk, const std::u16string& folder_path) {
  const std::u16string folder = WithSeparator(folder_path);
  const std::unique_ptr<FolderHold> hold = disk.HoldFolder(folder, std::chrono::milliseconds(0));
  if (!hold) return std::nullopt;  // busy, or no folder
  return RecoverHeld(disk, folder).problem;
}

bool ReplaceFileSet(FileSystem& disk, const std::vector<FileBytes>& files,
                    const std::u16string& folder_path, bool overwrite, std::string& error) {
  const std::u16string folder = WithSeparator(folder_path);
  const std::string folder_name = Utf8Text(folder);
  for (const FileBytes& file : files) {
    if (!IsSingleFileName(file.name)) {
      error = "not a single file name: " + file.name;
      return false;
    }
  }
  if (disk.IsLink(folder)) {
    error = folder_name + " is a link: nothing is written there";
    return false;
  }
  const std::unique_ptr<FolderHold> hold = disk.HoldFolder(folder, kFileSetWait);
  if (!hold) {
    error = "cannot hold " + folder_name + ": missing, or another program replaces files there";
    return false;
  }
  // A journal that cannot be trusted is superseded by a whole new set, never finished on its
  // word; its leftovers go once the new set is in.
  const Recovered earlier = RecoverHeld(disk, folder);
  if (earlier.problem && !(earlier.untrusted_journal && overwrite)) {
    error = "an earlier replacement in " + folder_name + " cannot be finished: " + *earlier.problem;
    return false;
  }

  Journal journal;
  journal.tag = std::to_string(std::random_device{}());
  // Every new file is written, then every one synced: the disk takes them together.
  for (const FileBytes& file : files) {
    const std::u16string name = FromUtf8Name(file.name);
    if (!overwrite && disk.Exists(folder + name)) continue;
    journal.entries.push_back({file.name, false, Digest(file.bytes)});
    if (!disk.WriteNewFile(SecondName(folder, name, kPartMark, journal.tag), file.bytes,
                           kFilePermissions)) {
      error = "cannot write " + folder_name + file.name;
      RemoveLeftovers(disk, folder, journal.tag);
      return false;
    }
  }
  for (const Journal::Entry& entry : journal.entries) {
    if (!disk.SyncFile(SecondName(folder, FromUtf8Name(entry.name), kPartMark, journal.tag))) {
      error = "cannot write " + folder_name + entry.name + ": the disk did not take it";
      RemoveLeftovers(disk, folder, journal.tag);
      return false;
    }
  }
  // Each file about to be replaced first gets a second name, so that the old file can be put
  // back; a reader never finds a final name missing.
  for (Journal::Entry& entry : journal.entries) {
    const std::u16string name = FromUtf8Name(entry.name);
    if (!disk.Exists(folder + name)) continue;
    std::string link_error;
    if (!disk.Link(folder + name, SecondName(folder, name, kOldMark, journal.tag), link_error)) {
      error = "cannot replace " + folder_name + entry.name + ": " + link_error;
      RemoveLeftovers(disk, folder, journal.tag);
      return false;
    }
    entry.replaces = true;
  }
  if (journal.entries.empty()) return true;
  if (!WriteJournal(disk, folder, journal)) {
    error = "cannot write the journal in " + folder_name;
    RemoveLeftovers(disk, folder, journal.tag);
    return false;
  }
  for (const Journal::Entry& entry : journal.entries) {
    const std::u16string name = FromUtf8Name(entry.name);
    std::string rename_error;
    if (disk.Rename(SecondName(folder, name, kPartMark, journal.tag), folder + name,
                    rename_error)) {
      continue;
    }
    error = "cannot write " + folder_name + entry.name + ": " + rename_error;
    // Put the old files back as a crash here would; when not even the journal can be turned
    // round, the set is finished instead.
    journal.forward = false;
    if (!WriteJournal(disk, folder, journal)) journal.forward = true;
    if (CarryOut(disk, folder, journal, journal.tag)) {
      error += "; the journal " + folder_name + Utf8Text(kJournalName) + " finishes it later";
    }
    return false;
  }
  // The journal and the second names go: this set's, and those of an earlier journal it
  // superseded.
  CarryOut(disk, folder, journal, "");
  return true;
}

}  // namespace host
