// Replacing a set of files under a journal, and carrying a journal out after a crash.
#include "host/file_set.h"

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
  };
  std::vector<Entry> entries;
};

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
    text += (entry.replaces ? "+" : "-") + entry.name + "\n";
  }
  return text;
}

std::optional<Journal> ParseJournal(const std::string& text) {
  std::istringstream lines(text);
  std::string mark, direction;
  Journal journal;
  if (!std::getline(lines, mark) || mark != kJournalMark || !std::getline(lines, direction) ||
      (direction != "forward" && direction != "back") || !std::getline(lines, journal.tag) ||
      journal.tag.empty() || journal.tag.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  journal.forward = direction == "forward";
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 2 || (line[0] != '+' && line[0] != '-')) return std::nullopt;
    if (!IsSingleFileName(std::string_view(line).substr(1))) return std::nullopt;
    journal.entries.push_back({line.substr(1), line[0] == '+'});
  }
  return journal;
}

// Writes the journal in one step: under a temporary name that the leftovers rule removes.
bool WriteJournal(FileSystem& disk, const std::u16string& folder, const Journal& journal) {
  const std::u16string temporary = SecondName(folder, kJournalName, kPartMark, journal.tag);
  disk.Remove(temporary);
  std::string error;
  if (disk.WriteNewFile(temporary, JournalText(journal), false) &&
      disk.Rename(temporary, folder + std::u16string(kJournalName), error)) {
    return true;
  }
  disk.Remove(temporary);
  return false;
}

// A temporary or second name of a replacement: ".zelora-part-" or ".zelora-old-", the digits of
// a tag, "-" and a name. Only the program makes such names: a save refuses them.
bool IsLeftoverName(std::u16string_view name) {
  for (std::u16string_view mark : {kPartMark, kOldMark}) {
    const std::u16string start = std::u16string(kProgramFilePrefix16) + std::u16string(mark) + u"-";
    if (!name.starts_with(start)) continue;
    const std::u16string_view rest = name.substr(start.size());
    const size_t tag_end = rest.find_first_not_of(u"0123456789");
    if (tag_end != 0 && tag_end != std::u16string_view::npos && rest[tag_end] == u'-') return true;
  }
  return false;
}

void RemoveLeftovers(FileSystem& disk, const std::u16string& folder) {
  for (const std::u16string& name : disk.ListAll(folder)) {
    if (IsLeftoverName(name)) disk.Remove(folder + name);
  }
}

// Carries the journal out: every new file not yet placed goes into place (forward), or every
// file placed makes way for its old one, or for none (back). Then the second names and the
// journal go. False, leaving the journal, when a rename fails.
bool CarryOut(FileSystem& disk, const std::u16string& folder, const Journal& journal) {
  bool done = true;
  std::string error;
  for (const Journal::Entry& entry : journal.entries) {
    const std::u16string name = FromUtf8Name(entry.name);
    const std::u16string final_path = folder + name;
    const std::u16string part = SecondName(folder, name, kPartMark, journal.tag);
    const std::u16string old = SecondName(folder, name, kOldMark, journal.tag);
    if (journal.forward) {
      if (disk.Exists(part) && !disk.Rename(part, final_path, error)) done = false;
    } else if (disk.Exists(part)) {
      disk.Remove(part);  // never placed
    } else if (!entry.replaces) {
      disk.Remove(final_path);
    } else if (disk.Exists(old) && !disk.Rename(old, final_path, error)) {
      done = false;
    }
  }
  if (!done) return false;
  disk.Remove(folder + std::u16string(kJournalName));
  RemoveLeftovers(disk, folder);
  return true;
}

// RecoverFileSet while holding the folder.
bool RecoverHeld(FileSystem& disk, const std::u16string& folder) {
  if (disk.IsLink(folder)) return true;  // nothing is written or removed there
  const std::u16string journal_path = folder + std::u16string(kJournalName);
  if (disk.Exists(journal_path)) {
    const std::optional<std::string> text = disk.Read(journal_path, kMostJournalBytes);
    const std::optional<Journal> journal = text ? ParseJournal(*text) : std::nullopt;
    // A journal this program cannot read is kept with every file it may name.
    if (!journal || !CarryOut(disk, folder, *journal)) return false;
  }
  RemoveLeftovers(disk, folder);
  return true;
}

}  // namespace

bool IsSingleFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0\r\n", 5)) == std::string_view::npos;
}

bool RecoverFileSet(FileSystem& disk, const std::u16string& folder_path) {
  const std::u16string folder = WithSeparator(folder_path);
  const std::unique_ptr<FolderHold> hold = disk.HoldFolder(folder, std::chrono::milliseconds(0));
  if (!hold) return true;  // busy, or no folder
  return RecoverHeld(disk, folder);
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
  if (!RecoverHeld(disk, folder)) {
    error = "an earlier replacement in " + folder_name + " cannot be finished";
    return false;
  }

  Journal journal;
  journal.tag = std::to_string(std::random_device{}());
  for (const FileBytes& file : files) {
    const std::u16string name = FromUtf8Name(file.name);
    if (!overwrite && disk.Exists(folder + name)) continue;
    journal.entries.push_back({file.name, false});
    if (!disk.WriteNewFile(SecondName(folder, name, kPartMark, journal.tag), file.bytes, false)) {
      error = "cannot write " + folder_name + file.name;
      RemoveLeftovers(disk, folder);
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
      RemoveLeftovers(disk, folder);
      return false;
    }
    entry.replaces = true;
  }
  if (journal.entries.empty()) return true;
  if (!WriteJournal(disk, folder, journal)) {
    error = "cannot write the journal in " + folder_name;
    RemoveLeftovers(disk, folder);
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
    if (!CarryOut(disk, folder, journal)) {
      error += "; the journal " + folder_name + Utf8Text(kJournalName) + " finishes it later";
    }
    return false;
  }
  CarryOut(disk, folder, journal);  // the second names and the journal go
  return true;
}

}  // namespace host
