// Replacing a set of files under a journal, and carrying a journal out after a crash.
#include "host/file_set.h"

#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "host/file_lock.h"
#include "host/regular_file.h"

namespace host {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalName = ".zelora-file-set";   // in the folder replaced
constexpr std::string_view kJournalMark = "zelora-file-set 2";  // a journal's first line
constexpr uint64_t kMostJournalBytes = 1 << 20;                 // a larger file is no journal
// ".zelora-part-TAG-NAME": a new file, not yet placed; ".zelora-old-TAG-NAME": the file it
// replaces.
constexpr std::string_view kPartMark = "part";
constexpr std::string_view kOldMark = "old";

struct Journal {
  bool forward = true;  // finish the set; false: put the old files back
  std::string tag;
  struct Entry {
    std::string name;
    bool replaces = false;  // an old file of that name was there
  };
  std::vector<Entry> entries;
};

fs::path Utf8Path(std::string_view name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

fs::path SecondName(const fs::path& folder, std::string_view name, std::string_view mark,
                    std::string_view tag) {
  return folder / Utf8Path(std::string(kProgramFilePrefix) + std::string(mark) + "-" +
                           std::string(tag) + "-" + std::string(name));
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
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
bool WriteJournal(const fs::path& folder, const Journal& journal, FileWrites& writes) {
  const fs::path temporary = SecondName(folder, kJournalName, kPartMark, journal.tag);
  std::error_code error;
  fs::remove(temporary, error);
  if (writes.WriteNewFile(temporary, JournalText(journal), false) &&
      writes.Rename(temporary, folder / kJournalName, error)) {
    return true;
  }
  fs::remove(temporary, error);
  return false;
}

// A temporary or second name of a replacement: ".zelora-part-" or ".zelora-old-", the digits of
// a tag, "-" and a name. Only the program makes such names: a save refuses them.
bool IsLeftoverName(std::string_view name) {
  for (std::string_view mark : {kPartMark, kOldMark}) {
    const std::string start = std::string(kProgramFilePrefix) + std::string(mark) + "-";
    if (!name.starts_with(start)) continue;
    const std::string_view rest = name.substr(start.size());
    const size_t tag_end = rest.find_first_not_of("0123456789");
    if (tag_end != 0 && tag_end != std::string_view::npos && rest[tag_end] == '-') return true;
  }
  return false;
}

void RemoveLeftovers(const fs::path& folder) {
  std::error_code error;
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::u8string name = it->path().filename().u8string();
    if (IsLeftoverName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()))) {
      leftovers.push_back(it->path());
    }
  }
  for (const fs::path& leftover : leftovers) fs::remove(leftover, error);
}

// Carries the journal out: every new file not yet placed goes into place (forward), or every
// file placed makes way for its old one, or for none (back). Then the second names and the
// journal go. False, leaving the journal, when a rename fails.
bool CarryOut(const fs::path& folder, const Journal& journal, FileWrites& writes) {
  bool done = true;
  std::error_code error;
  for (const Journal::Entry& entry : journal.entries) {
    const fs::path final_path = folder / Utf8Path(entry.name);
    const fs::path part = SecondName(folder, entry.name, kPartMark, journal.tag);
    const fs::path old = SecondName(folder, entry.name, kOldMark, journal.tag);
    if (journal.forward) {
      if (Exists(part) && !writes.Rename(part, final_path, error)) done = false;
    } else if (Exists(part)) {
      fs::remove(part, error);  // never placed
    } else if (!entry.replaces) {
      fs::remove(final_path, error);
    } else if (Exists(old) && !writes.Rename(old, final_path, error)) {
      done = false;
    }
  }
  if (!done) return false;
  fs::remove(folder / kJournalName, error);
  RemoveLeftovers(folder);
  return true;
}

// RecoverFileSet while holding the folder.
bool RecoverHeld(const fs::path& folder, FileWrites& writes) {
  if (IsLinkedFolder(folder)) return true;  // nothing is written or removed there
  if (Exists(folder / kJournalName)) {
    const std::optional<std::string> text =
        ReadRegularFile(folder / kJournalName, kMostJournalBytes);
    const std::optional<Journal> journal = text ? ParseJournal(*text) : std::nullopt;
    // A journal this program cannot read is kept with every file it may name.
    if (!journal || !CarryOut(folder, *journal, writes)) return false;
  }
  RemoveLeftovers(folder);
  return true;
}

}  // namespace

bool IsSingleFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0\r\n", 5)) == std::string_view::npos;
}

bool RecoverFileSet(const fs::path& folder, FileWrites& writes) {
  FolderLock lock;
  if (!lock.Take(folder, std::chrono::milliseconds(0))) return true;  // busy, or no folder
  return RecoverHeld(folder, writes);
}

bool ReplaceFileSet(const std::vector<FileBytes>& files, const fs::path& folder, bool overwrite,
                    std::string& error, FileWrites& writes) {
  for (const FileBytes& file : files) {
    if (!IsSingleFileName(file.name)) {
      error = "not a single file name: " + file.name;
      return false;
    }
  }
  if (IsLinkedFolder(folder)) {
    error = folder.string() + " is a link: nothing is written there";
    return false;
  }
  FolderLock lock;
  if (!lock.Take(folder, kFileSetWait)) {
    error = "cannot hold " + folder.string() + ": missing, or another program replaces files there";
    return false;
  }
  if (!RecoverHeld(folder, writes)) {
    error = "an earlier replacement in " + folder.string() + " cannot be finished";
    return false;
  }

  Journal journal;
  journal.tag = std::to_string(std::random_device{}());
  for (const FileBytes& file : files) {
    const fs::path final_path = folder / Utf8Path(file.name);
    if (!overwrite && Exists(final_path)) continue;
    journal.entries.push_back({file.name, false});
    if (!writes.WriteNewFile(SecondName(folder, file.name, kPartMark, journal.tag), file.bytes,
                             false)) {
      error = "cannot write " + final_path.string();
      RemoveLeftovers(folder);
      return false;
    }
  }
  // Each file about to be replaced first gets a second name, so that the old file can be put
  // back; a reader never finds a final name missing.
  for (Journal::Entry& entry : journal.entries) {
    const fs::path final_path = folder / Utf8Path(entry.name);
    std::error_code link_error;
    if (!Exists(final_path)) continue;
    if (!writes.Link(final_path, SecondName(folder, entry.name, kOldMark, journal.tag),
                     link_error)) {
      error = "cannot replace " + final_path.string() + ": " + link_error.message();
      RemoveLeftovers(folder);
      return false;
    }
    entry.replaces = true;
  }
  if (journal.entries.empty()) return true;
  if (!WriteJournal(folder, journal, writes)) {
    error = "cannot write the journal in " + folder.string();
    RemoveLeftovers(folder);
    return false;
  }
  for (const Journal::Entry& entry : journal.entries) {
    const fs::path final_path = folder / Utf8Path(entry.name);
    std::error_code rename_error;
    if (writes.Rename(SecondName(folder, entry.name, kPartMark, journal.tag), final_path,
                      rename_error)) {
      continue;
    }
    error = "cannot write " + final_path.string() + ": " + rename_error.message();
    // Put the old files back as a crash here would; when not even the journal can be turned
    // round, the set is finished instead.
    journal.forward = false;
    if (!WriteJournal(folder, journal, writes)) journal.forward = true;
    if (!CarryOut(folder, journal, writes)) {
      error += "; the journal " + (folder / kJournalName).string() + " finishes it later";
    }
    return false;
  }
  CarryOut(folder, journal, writes);  // the second names and the journal go
  return true;
}

}  // namespace host
