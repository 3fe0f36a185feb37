// zelora-lookup: the dictionary's lookups from a terminal or a script. Runs the same flows
// as the window over a program folder and prints the final view text.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#ifdef __GLIBC__  // defined by the C library's headers above
#include <malloc.h>
#endif

#include "app/flows.h"
#include "app/recovery.h"
#include "app/session.h"
#include "app/word_list_unpacker.h"
#include "cli/console_host.h"
#include "cli/meter_command.h"
#include "engine/catalog_rebuild.h"
#include "engine/word_lists.h"
#include "host/path_text.h"

namespace {

constexpr int kFailed = 1;          // what was asked could not be done
constexpr int kWrongArguments = 2;  // the arguments do not fit the usage
constexpr int kOutputFailed = 74;   // the output could not be written (sysexits' EX_IOERR)

// Writes out what standard output holds; on a failure (a full disk, a closed pipe) says so on
// standard error and answers kOutputFailed, otherwise `status`.
int Finish(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "zelora-lookup: cannot write the output: %s\n", std::strerror(errno));
  return kOutputFailed;
}

std::u16string FromArgument(const std::string& text) {
  return host::FromUtf8(std::u8string(text.begin(), text.end()));
}

// A command runs on the session with the console as its host; true when what was asked was
// done (a lookup that finds nothing is done too).
using Handler = bool (*)(app::Session& session, cli::ConsoleHost& console,
                         const std::string& argument);

bool Find(app::Session& session, cli::ConsoleHost& console, const std::string& argument) {
  std::u16string search_box = FromArgument(argument);
  app::RunFind(session, console, search_box);
  return true;
}

bool Select(app::Session& session, cli::ConsoleHost& console, const std::string& argument) {
  std::u16string path = FromArgument(argument);
  if (path.empty() || path[0] != host::kSeparator) path = session.folders.program + path;
  while (path.size() > 1 && path.back() == host::kSeparator) path.pop_back();
  app::RunFolderSelection(session, console, path);
  return true;
}

bool Compose(app::Session& session, cli::ConsoleHost& console, const std::string& argument) {
  console.SetViewText(
      engine::ComposeWords(session.files, session.folders.notes, FromArgument(argument)));
  return true;
}

bool Rebuild(app::Session& session, cli::ConsoleHost& console, const std::string&) {
  const engine::RebuildOutcome rebuild =
      engine::RebuildCatalogs(session.files, session.folders.data);
  for (const std::u16string& message : rebuild.messages) console.ShowMessage(message);
  if (!rebuild.failure.empty()) {
    std::fprintf(stderr, "zelora-lookup: rebuild: the catalogs cannot be written: %s\n",
                 rebuild.failure.c_str());
  }
  for (const std::u16string& catalog : rebuild.not_made) {
    std::fprintf(stderr, "zelora-lookup: rebuild: %s was not made\n",
                 host::Utf8Text(catalog).c_str());
  }
  console.SetViewText(rebuild.Summary());
  return rebuild.AllMade();
}

bool Save(app::Session& session, cli::ConsoleHost& console, const std::string&) {
  std::string input;
  char block[65536];
  for (size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) input.append(block, n);
  console.SetViewText(FromArgument(input));
  return app::RunSave(session, console);
}

struct Command {
  std::string_view name;
  std::string_view argument;  // the name of its one argument in the usage; "" for none
  std::string_view help;      // what it does
  Handler run;
  bool uses_word_lists;  // a missing list is unpacked first
};

constexpr Command kCommands[] = {
    {"find", "TEXT", "look TEXT up as if typed into the search box", Find, true},
    {"select", "PATH", "look up the folder PATH (absolute, or relative to FOLDER)", Select, true},
    {"compose", "CHAR", "the composition and rhyme words of CHAR", Compose, true},
    {"rebuild", "", "rebuild every catalog from its entry store", Rebuild, false},
    {"save", "", "save the text read from standard input as an article", Save, false},
};

// The meter command has a parser of its own (cli/meter_command.h).
constexpr std::string_view kMeterUsage = "meter [--book BOOK] TEXT";
constexpr std::string_view kMeterHelp =
    "  meter TEXT     check the tones and rhyme of a poem (one line, or 4 or 8 lines of 5 or 7\n"
    "                 characters) against the rhyme book BOOK (default 平水韵); exit status 0\n"
    "                 when it keeps a regulated form, 1 when it breaks one or is 古体, 2 on bad\n"
    "                 input\n";

constexpr std::string_view kHelpEnd =
    "Message boxes, opened documents and started programs are reported on standard error\n"
    "as 'message: TEXT', 'open: TEXT' and 'launch: PROGRAM ARG...'.\n"
    "Exit status of the other commands:\n"
    "  0  done; a lookup that finds nothing is done too\n"
    "  1  failed, with the reason on standard error: a save that stored nothing (refused or\n"
    "     not written), a rebuild that could not store a catalog, a lookup whose missing word\n"
    "     lists could not be unpacked, or a program folder that cannot be read or has no data\n"
    "     folder\n"
    "  2  wrong arguments\n"
    "Every command, meter too, exits with 74 when its output cannot be written (a full disk,\n"
    "a closed pipe), saying so on standard error.\n";

std::string Usage() {
  std::string usage = "usage: zelora-lookup [-C FOLDER] ";
  for (const Command& command : kCommands) {
    if (&command != kCommands) usage += " | ";
    usage += command.name;
    if (!command.argument.empty()) usage.append(" ").append(command.argument);
  }
  return usage + "\n       zelora-lookup [-C FOLDER] " + std::string(kMeterUsage);
}

std::string Help() {
  std::string help =
      "\nRuns one lookup of the dictionary in the program folder FOLDER (default: the current\n"
      "folder) and prints the resulting view text, UTF-8, CR LF kept.\n";
  for (const Command& command : kCommands) {
    std::string synopsis(command.name);
    if (!command.argument.empty()) synopsis.append(" ").append(command.argument);
    synopsis.resize(std::max<size_t>(synopsis.size() + 1, 15), ' ');
    help.append("  ").append(synopsis).append(command.help).append("\n");
  }
  return help + std::string(kMeterHelp) + std::string(kHelpEnd);
}

struct Request {
  std::string folder = ".";
  const Command* command = nullptr;
  std::string argument;
};

// Parses the arguments; nullopt when they do not fit the usage.
std::optional<Request> Parse(const std::vector<std::string>& args) {
  Request request;
  size_t i = 0;
  if (i < args.size() && args[i] == "-C") {
    if (i + 1 >= args.size()) return std::nullopt;
    request.folder = args[i + 1];
    i += 2;
  }
  if (i >= args.size()) return std::nullopt;
  for (const Command& command : kCommands) {
    if (command.name == args[i]) request.command = &command;
  }
  if (request.command == nullptr) return std::nullopt;
  ++i;
  if (!request.command->argument.empty()) {
    if (i >= args.size()) return std::nullopt;
    request.argument = args[i++];
  }
  if (i != args.size()) return std::nullopt;
  return request;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // A lookup is a short process that reads files of megabytes one after another: memory it
  // frees stays with it and serves the next file, instead of going back to the system and
  // being faulted in anew (a page fault costs more than decoding the page).
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  // A closed pipe makes a write fail instead of ending the program, so that it can say so.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s\n%s", Usage().c_str(), Help().c_str());
    return Finish(0);
  }
  if (const std::optional<int> status = cli::RunMeterCommand(args)) return Finish(*status);
  const std::optional<Request> request = Parse(args);
  if (!request) {
    std::fprintf(stderr, "%s\n", Usage().c_str());
    return kWrongArguments;
  }

  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder_path(std::u8string(request->folder.begin(), request->folder.end()));
  if (!fs::is_directory(folder_path, error)) {
    std::fprintf(stderr, "zelora-lookup: %s: no such folder\n", request->folder.c_str());
    return kFailed;
  }
  app::Session session(host::DiskFiles());
  session.folders =
      engine::FoldersOf(host::FromPath(fs::absolute(folder_path, error).lexically_normal()));
  for (const fs::path& folder : {folder_path, host::ToPath(session.folders.data)}) {
    fs::directory_iterator listing(folder, error);
    if (error) {
      const std::u8string name = folder.u8string();
      std::fprintf(stderr, "zelora-lookup: %s: cannot be read: %s\n",
                   reinterpret_cast<const char*>(name.c_str()), error.message().c_str());
      return kFailed;
    }
  }
  for (const std::u16string& folder : app::LinkedFolders(session.files, session.folders)) {
    std::fprintf(stderr,
                 "zelora-lookup: %s is a link: its files are read, nothing is written or "
                 "deleted there\n",
                 host::Utf8Text(folder).c_str());
  }
  cli::ConsoleHost console(stderr);
  // A lookup that could not get its word lists says so, and answers without them.
  bool lists_ready = true;
  app::NotesFolderLock notes_lock(session.files);  // held until the lookup is done
  if (request->command->uses_word_lists) {
    std::string unpack_error;
    lists_ready = app::UnpackMissingWordLists(session.files, session.folders, cli::RunAndWait,
                                              notes_lock, unpack_error);
    if (!lists_ready) std::fprintf(stderr, "zelora-lookup: %s\n", unpack_error.c_str());
  }

  if (app::InstallUnfinished(session.files, session.folders)) {
    std::fprintf(stderr,
                 "zelora-lookup: %s: an installation was cut short and its journal is kept with "
                 "the files it names: run qov.exe again\n",
                 host::Utf8Text(session.folders.data).c_str());
  }

  const bool done = request->command->run(session, console, request->argument) && lists_ready;
  const std::u8string view = host::ToUtf8(console.ViewText());
  std::fwrite(view.data(), 1, view.size(), stdout);
  return Finish(done ? 0 : kFailed);
}
