// zelora-lookup: the dictionary's lookups from a terminal or a script. Runs the same flows
// as the window over a program folder and prints what they found, as a terminal shows text
// (or, with --view, the window's view itself).
#include <cerrno>
#include <chrono>
#include <cstdlib>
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
#include "app/program_folder.h"
#include "app/recovery.h"
#include "app/session.h"
#include "app/user_folder.h"
#include "app/word_list_unpacker.h"
#include "cli/console_host.h"
#include "verse/meter_check.h"
#include "engine/articles.h"
#include "engine/catalog_rebuild.h"
#include "host/path_text.h"
#include "host/run_program.h"
#include "verse/tone_book.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;          // what was asked could not be done
constexpr int kWrongArguments = 2;  // the arguments do not fit the usage
constexpr int kOutputFailed = 74;   // the output could not be written (sysexits' EX_IOERR)

std::u16string FromArgument(const std::string& text) {
  return host::FromUtf8(std::u8string(text.begin(), text.end()));
}

// What a command runs on and with.
struct Lookup {
  app::Session& session;
  cli::ConsoleHost& console;
  std::string argument;  // the command's one argument, if it takes one
  std::string book;      // meter: the rhyme book's store, --book
  std::string tune;      // meter: the ci's tune, --tune; "" to check a shi or find the tune
};

// A command's handler leaves its answer in the console's view and returns the exit status.
using Handler = int (*)(Lookup& lookup);

int Find(Lookup& lookup) {
  std::u16string search_box = FromArgument(lookup.argument);
  app::RunFind(lookup.session, lookup.console, search_box);
  return kDone;
}

int Select(Lookup& lookup) {
  std::u16string path = FromArgument(lookup.argument);
  if (path.empty() || path[0] != host::kSeparator) path = lookup.session.folders.program + path;
  while (path.size() > 1 && path.back() == host::kSeparator) path.pop_back();
  app::RunFolderSelection(lookup.session, lookup.console, path);
  return kDone;
}

int Compose(Lookup& lookup) {
  lookup.console.SetViewText(app::ComposeView(lookup.session, FromArgument(lookup.argument)));
  return kDone;
}

int Rebuild(Lookup& lookup) {
  const engine::RebuildOutcome rebuild =
      engine::RebuildCatalogs(lookup.session.files, lookup.session.folders.data);
  for (const std::u16string& message : rebuild.messages) lookup.console.ShowMessage(message);
  if (!rebuild.failure.empty()) {
    std::fprintf(stderr, "zelora-lookup: rebuild: the catalogs cannot be written: %s\n",
                 rebuild.failure.c_str());
  }
  for (const std::u16string& catalog : rebuild.not_made) {
    std::fprintf(stderr, "zelora-lookup: rebuild: %s was not made\n",
                 host::Utf8Text(catalog).c_str());
  }
  lookup.console.SetViewText(rebuild.Summary());
  return rebuild.AllMade() ? kDone : kFailed;
}

int Save(Lookup& lookup) {
  std::string input;
  char block[65536];
  for (size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) input.append(block, n);
  lookup.console.SetViewText(FromArgument(input));
  return app::RunSave(lookup.session, lookup.console) ? kDone : kFailed;
}

// meter's TEXT that names standard input, and the most of it read: far more than a poem of
// 200 lines, far less than a file that is no poem.
constexpr std::string_view kStandardInput = "-";
constexpr size_t kMostPoemBytes = 1 << 20;

// Standard input as the poem's text, without a leading byte order mark; nullopt when it holds
// more than kMostPoemBytes or cannot be read.
std::optional<std::string> ReadPoemInput() {
  std::string input;
  char block[65536];
  for (size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) {
    input.append(block, n);
    if (input.size() > kMostPoemBytes) return std::nullopt;
  }
  if (std::ferror(stdin)) return std::nullopt;
  if (input.starts_with("\xEF\xBB\xBF")) input.erase(0, 3);
  return input;
}

int Meter(Lookup& lookup) {
  std::string poem = lookup.argument;
  if (poem == kStandardInput) {
    const std::optional<std::string> input = ReadPoemInput();
    if (!input) {
      std::fprintf(stderr,
                   "zelora-lookup: meter: standard input cannot be read or holds more than %zu "
                   "bytes, more than any poem\n",
                   kMostPoemBytes);
      return verse::kMeterBadInput;
    }
    poem = *input;
  }
  const verse::MeterAnswer answer =
      verse::CheckPoem(lookup.session.files, lookup.session.folders, FromArgument(lookup.book),
                     FromArgument(poem), FromArgument(lookup.tune));
  if (!answer.problem.empty()) {
    std::fprintf(stderr, "zelora-lookup: meter: %s\n", answer.problem.c_str());
  }
  lookup.console.SetViewText(answer.report);
  return answer.status;
}

struct Command {
  std::string_view name;
  std::string_view arguments;  // as the usage names them; "" for none
  std::string_view help;       // what it does, lines of the help after the first indented
  Handler run;
  bool uses_word_lists;  // a missing list is unpacked first
  int no_folder_status;  // the exit status when there is no program folder
};

constexpr Command kCommands[] = {
    {"find", "TEXT", "look TEXT up as if typed into the search box", Find, true, kFailed},
    {"select", "PATH", "look up the folder PATH (absolute, or relative to FOLDER)", Select, true,
     kFailed},
    {"compose", "CHAR", "the composition and rhyme words of the character CHAR", Compose, true,
     kFailed},
    {"rebuild", "", "rebuild every catalog from its entry store", Rebuild, false, kFailed},
    {"save", "", "save the text read from standard input as an article", Save, false, kFailed},
    {"meter", "[--book BOOK] [--tune NAME] TEXT",
     "check the tones and rhyme of a poem (one line, or 4, 8, or an even number\n"
     "from 10 to 200 (排律) lines of 5 or 7 characters) against the rhyme book\n"
     "BOOK (default 平水韵); TEXT - reads the text from standard input. Exit\n"
     "status 0 when it keeps a regulated form, 1 when it breaks one or is 古体,\n"
     "2 on bad input, 3 when it is undecided: no breach found, but the book\n"
     "lacks characters where the tones are fixed. Any other text is a ci,\n"
     "checked against the tune NAME (a name or an alias of 词谱) or, without\n"
     "--tune, the tune its length and clause ends fit; a shi-shaped text is a\n"
     "ci only with --tune. A ci's tones come from 平水韵 and its rhymes from\n"
     "词林正韵 (both from BOOK when BOOK is another); exit status 0 when it keeps\n"
     "its tune, 1 when it breaks it, 2 on bad input (an unknown tune, with the\n"
     "nearest names)",
     Meter, false, verse::kMeterBadInput},
};

std::string Usage() {
  std::string usage = "usage: zelora-lookup [--view] [-C FOLDER] ";
  for (const Command& command : kCommands) {
    if (command.name == "meter") {
      usage += "\n       zelora-lookup [--view] [-C FOLDER] ";
    } else if (&command != kCommands) {
      usage += " | ";
    }
    usage += command.name;
    if (!command.arguments.empty()) usage.append(" ").append(command.arguments);
  }
  return usage + "\n       zelora-lookup --help | --version";
}

std::string Help() {
  std::string help =
      "\n"
      "Runs one lookup of the dictionary in the program folder FOLDER and prints what it\n"
      "found, UTF-8, one line a line. Without -C the program folder is the current folder\n"
      "when it holds the data folder 数据文件 or the installer qov.exe, else the folder of\n"
      "zelora-lookup itself.\n"
      "  --view         print the view as the window shows it instead: its guide lines, its\n"
      "                 CR LF line breaks, no line break added at the end\n";
  for (const Command& command : kCommands) {
    std::string synopsis(command.name);
    if (!command.arguments.empty() && command.name != "meter") {
      synopsis.append(" ").append(command.arguments);
    }
    if (command.name == "meter") synopsis.append(" TEXT");
    synopsis.resize(std::max<size_t>(synopsis.size() + 1, 15), ' ');
    std::string text(command.help);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      text.insert(at + 1, 17, ' ');
    }
    help.append("  ").append(synopsis).append(text).append("\n");
  }
  return help +
         "  --version      the version of the program and the stamp of the dictionary data\n"
         "Message boxes, opened documents and started programs are reported on standard error\n"
         "as 'message: TEXT', 'open: TEXT' and 'launch: PROGRAM ARG...'.\n"
         "Exit status (meter's own above):\n"
         "  0   done; a lookup that finds nothing is done too\n"
         "  1   failed, with the reason on standard error: a save that stored nothing (refused\n"
         "      or not written), a rebuild that could not make a catalog, a lookup whose missing\n"
         "      word lists could not be unpacked, or no program folder that can be read\n"
         "  2   wrong arguments\n"
         "  74  the output could not be written (a full disk, a closed pipe), for every command\n";
}

struct Request {
  bool view = false;                  // print the window's view as it is
  std::optional<std::string> folder;  // -C
  const Command* command = nullptr;
  std::string argument;
  std::string book = "平水韵";
  std::string tune;
};

// Parses the arguments; on a mistake says what is wrong (the usage follows) and nullopt.
std::optional<Request> Parse(const std::vector<std::string>& args, std::string& mistake) {
  Request request;
  size_t i = 0;
  for (; i < args.size() && (args[i] == "--view" || args[i] == "-C"); ++i) {
    if (args[i] == "--view") {
      request.view = true;
    } else if (i + 1 < args.size()) {
      request.folder = args[++i];
    } else {
      mistake = "-C needs a folder";
      return std::nullopt;
    }
  }
  if (i >= args.size()) return std::nullopt;
  for (const Command& command : kCommands) {
    if (command.name == args[i]) request.command = &command;
  }
  if (request.command == nullptr) {
    mistake = "unknown command '" + args[i] + "'";
    return std::nullopt;
  }
  const std::string_view name = request.command->name;
  std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  // meter's options, each at most once, in either order.
  for (bool book = false, tune = false; name == "meter" && rest.size() >= 2;) {
    if (rest[0] == "--book" && !book) {
      request.book = rest[1];
      book = true;
    } else if (rest[0] == "--tune" && !tune) {
      request.tune = rest[1];
      tune = true;
    } else {
      break;
    }
    rest.erase(rest.begin(), rest.begin() + 2);
  }
  const size_t wanted = request.command->arguments.empty() ? 0 : 1;
  if (rest.size() != wanted) {
    mistake = std::string(name) +
              (wanted == 0 ? " takes no argument" : " takes one argument, " +
                                                        std::string(request.command->arguments));
    return std::nullopt;
  }
  if (wanted == 1) request.argument = rest[0];
  if (name == "compose") {
    const std::u16string character = FromArgument(request.argument);
    const bool pair = character.size() == 2 && character[0] >= 0xD800 && character[0] <= 0xDBFF;
    if (character.size() != 1 && !pair) {
      mistake = "compose takes one character, not '" + request.argument + "'";
      return std::nullopt;
    }
  }
  return request;
}

// Writes out what standard output holds; on a failure (a full disk, a closed pipe) says so on
// standard error and answers kOutputFailed, otherwise `status`.
int Finish(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "zelora-lookup: cannot write the output: %s\n", std::strerror(errno));
  return kOutputFailed;
}

// The folder of this program's own executable.
std::u16string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? u"" : host::FromPath(self.parent_path());
}

// Runs the unpacker or the installer; their own output never mixes with the answer.
bool RunQuietly(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  return host::RunAndWait(program, arguments, host::ProgramOutput::kDiscarded);
}

// How long a first start waits for another one setting up the same user's folder.
constexpr std::chrono::minutes kSetUpWait{2};

// The program folder without -C (app/user_folder.h): nullopt, having said why on standard
// error, when there is none.
std::optional<std::u16string> ChosenProgramFolder() {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::u16string current = host::FromPath(fs::current_path(error));
  const std::u16string own = ExecutableFolder();
  const app::ProgramFolderChoice choice =
      app::ChooseProgramFolder(host::DiskFiles(), current, own, std::getenv("XDG_DATA_HOME"),
                               std::getenv("HOME"), RunQuietly, kSetUpWait);
  using Problem = app::UserFolderOutcome::Problem;
  const std::string user = host::Utf8Text(choice.user_folder);
  const std::string detail = host::Utf8Text(choice.preparation.detail);
  if (!choice.installed) {
    if (!choice.folder) {
      std::fprintf(stderr,
                   "zelora-lookup: no program folder: neither %s nor %s holds the data folder "
                   "数据文件 or the installer qov.exe (give one with -C FOLDER)\n",
                   host::Utf8Text(current).c_str(), host::Utf8Text(own).c_str());
    }
  } else if (choice.user_folder.empty()) {
    std::fprintf(stderr, "zelora-lookup: no folder for your data: set HOME (or XDG_DATA_HOME) "
                         "to an absolute path, or give a program folder with -C FOLDER\n");
  } else if (choice.preparation.problem == Problem::kCannotMake) {
    std::fprintf(stderr, "zelora-lookup: cannot set up your program folder %s: %s cannot be "
                         "made or written\n", user.c_str(), detail.c_str());
  } else if (choice.preparation.problem == Problem::kBusy) {
    std::fprintf(stderr, "zelora-lookup: another Zelora program is setting up %s: try again "
                         "when it is done\n", user.c_str());
  } else if (choice.preparation.problem == Problem::kInstallFailed) {
    std::fprintf(stderr, "zelora-lookup: the dictionary's data could not be installed in %s\n",
                 detail.c_str());
  } else if (choice.preparation.kept_old) {
    std::fprintf(stderr, "zelora-lookup: the new data of this installation could not be "
                         "brought into %s: its data stay in use\n", user.c_str());
  }
  return choice.folder;
}

// The program folder: -C, else the one chosen as above.
std::optional<std::u16string> ProgramFolder(const Request& request) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!request.folder) return ChosenProgramFolder();
  const fs::path folder_path(std::u8string(request.folder->begin(), request.folder->end()));
  if (!fs::is_directory(folder_path, error)) {
    std::fprintf(stderr, "zelora-lookup: %s: no such folder\n", request.folder->c_str());
    return std::nullopt;
  }
  return host::FromPath(fs::absolute(folder_path, error).lexically_normal());
}

// The version, and the stamp of the data a lookup would run on: the program folder found as
// for a lookup, or for an installed program the user's folder when it is set up, else the
// data the installation ships. Nothing is set up or said on the way.
int PrintVersion() {
  std::printf("zelora-lookup %s\n", ZELORA_VERSION);
  namespace fs = std::filesystem;
  std::error_code error;
  host::FileSystem& files = host::DiskFiles();
  const std::u16string own = ExecutableFolder();
  std::optional<std::u16string> stamp;
  if (const std::optional<std::u16string> folder =
          app::FindProgramFolder(files, host::FromPath(fs::current_path(error)), own)) {
    stamp = app::DataStamp(files, engine::FoldersOf(*folder));
  } else if (const std::optional<app::InstalledFolders> installed =
                 app::FindInstallation(files, own)) {
    const std::optional<std::u16string> user =
        app::UserFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    stamp = user ? app::DataStamp(files, engine::FoldersOf(*user)) : std::nullopt;
    if (!stamp) {
      stamp = engine::ReadArticle(files, installed->shared, std::u16string(app::kShippedStamp));
    }
  }
  std::printf("data: %s\n", stamp ? host::Utf8Text(*stamp).c_str() : "none found");
  return Finish(kDone);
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
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s\n%s", Usage().c_str(), Help().c_str());
    return Finish(kDone);
  }
  if (args.size() == 1 && args[0] == "--version") return PrintVersion();
  std::string mistake;
  const std::optional<Request> request = Parse(args, mistake);
  if (!request) {
    if (!mistake.empty()) std::fprintf(stderr, "zelora-lookup: %s\n", mistake.c_str());
    std::fprintf(stderr, "%s\n", Usage().c_str());
    return kWrongArguments;
  }
  const Command& command = *request->command;

  const std::optional<std::u16string> folder = ProgramFolder(*request);
  if (!folder) return command.no_folder_status;
  app::Session session(host::DiskFiles());
  session.folders = engine::FoldersOf(*folder);
  namespace fs = std::filesystem;
  for (const std::u16string& path : {session.folders.program, session.folders.data}) {
    std::error_code error;
    fs::directory_iterator listing(host::ToPath(path), error);
    if (error) {
      std::fprintf(stderr, "zelora-lookup: %s: cannot be read: %s\n",
                   host::Utf8Text(path).c_str(), error.message().c_str());
      return command.no_folder_status;
    }
  }
  for (const std::u16string& linked : app::LinkedFolders(session.files, session.folders)) {
    std::fprintf(stderr,
                 "zelora-lookup: %s is a link: its files are read, nothing is written or "
                 "deleted there\n",
                 host::Utf8Text(linked).c_str());
  }
  cli::ConsoleHost console(stderr);
  // A lookup that could not get its word lists says so, and answers without them.
  bool lists_ready = true;
  app::NotesFolderLock notes_lock(session.files);  // held until the lookup is done
  if (command.uses_word_lists) {
    std::string unpack_error;
    lists_ready = app::UnpackMissingWordLists(session.files, session.folders, RunQuietly,
                                              notes_lock, unpack_error);
    if (!lists_ready) std::fprintf(stderr, "zelora-lookup: %s\n", unpack_error.c_str());
  }
  if (app::InstallUnfinished(session.files, session.folders)) {
    std::fprintf(stderr,
                 "zelora-lookup: %s: an installation was cut short and its journal is kept with "
                 "the files it names: run qov.exe again\n",
                 host::Utf8Text(session.folders.data).c_str());
  }

  Lookup lookup{session, console, request->argument, request->book, request->tune};
  int status = command.run(lookup);
  if (status == kDone && !lists_ready) status = kFailed;
  const std::u16string& view = console.ViewText();
  const std::u8string output = host::ToUtf8(request->view ? view : cli::TerminalText(view));
  std::fwrite(output.data(), 1, output.size(), stdout);
  return Finish(status);
}
