// zelora-lookup: the dictionary's lookups from a terminal or a script. Runs the same flows
// as the window over a program folder and prints the final view text.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#ifdef __GLIBC__  // defined by the C library's headers above
#include <malloc.h>
#endif

#include "app/flows.h"
#include "app/recovery.h"
#include "app/word_list_unpacker.h"
#include "cli/console_host.h"
#include "cli/meter_command.h"
#include "engine/app_state.h"
#include "engine/articles.h"
#include "engine/catalog_rebuild.h"
#include "engine/word_lists.h"
#include "host/path_text.h"

namespace {

constexpr char kUsage[] =
    "usage: zelora-lookup [-C FOLDER] find TEXT | select PATH | compose CHAR | rebuild | save\n"
    "       zelora-lookup [-C FOLDER] meter [--book BOOK] TEXT";

constexpr char kHelp[] =
    "\n"
    "Runs one lookup of the dictionary in the program folder FOLDER (default: the current\n"
    "folder) and prints the resulting view text, UTF-8, CR LF kept.\n"
    "  find TEXT      look TEXT up as if typed into the search box\n"
    "  select PATH    look up the folder PATH (absolute, or relative to FOLDER)\n"
    "  compose CHAR   the composition and rhyme words of CHAR\n"
    "  rebuild        rebuild every catalog from its entry store\n"
    "  save           save the text read from standard input as an article\n"
    "  meter TEXT     check the tones and rhyme of a poem (one line, or 4 or 8 lines of 5 or 7\n"
    "                 characters) against the rhyme book BOOK (default 平水韵); exit status 0\n"
    "                 when it keeps a regulated form, 1 when it breaks one or is 古体, 2 on bad\n"
    "                 input\n"
    "Message boxes, opened documents and started programs are reported on standard error\n"
    "as 'message: TEXT', 'open: TEXT' and 'launch: PROGRAM ARG...'.\n"
    "Exit status of the other commands:\n"
    "  0  done; a lookup that finds nothing is done too\n"
    "  1  failed, with the reason on standard error: a save that stored nothing (refused or\n"
    "     not written), a rebuild that could not store a catalog, or a program folder that\n"
    "     cannot be read or has no data folder\n"
    "  2  wrong arguments\n";

constexpr int kFailed = 1;          // what was asked could not be done
constexpr int kWrongArguments = 2;  // the arguments do not fit the usage

struct Request {
  std::string folder = ".";
  std::string command;
  std::optional<std::string> argument;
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
  request.command = args[i++];
  const bool takes_argument = request.command == "find" || request.command == "select" ||
                              request.command == "compose";
  const bool takes_none = request.command == "rebuild" || request.command == "save";
  if (!takes_argument && !takes_none) return std::nullopt;
  if (takes_argument) {
    if (i >= args.size()) return std::nullopt;
    request.argument = args[i++];
  }
  if (i != args.size()) return std::nullopt;
  return request;
}

std::u16string FromArgument(const std::string& text) {
  return host::FromUtf8(std::u8string(text.begin(), text.end()));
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
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s\n%s", kUsage, kHelp);
    return 0;
  }
  if (const std::optional<int> status = cli::RunMeterCommand(args)) return *status;
  const std::optional<Request> request = Parse(args);
  if (!request) {
    std::fprintf(stderr, "%s\n", kUsage);
    return kWrongArguments;
  }

  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder_path(std::u8string(request->folder.begin(), request->folder.end()));
  if (!fs::is_directory(folder_path, error)) {
    std::fprintf(stderr, "zelora-lookup: %s: no such folder\n", request->folder.c_str());
    return kFailed;
  }
  fs::path program_folder = fs::absolute(folder_path, error).lexically_normal();
  std::u16string program = host::FromPath(program_folder);

  engine::AppState state;
  engine::SetProgramFolder(state, program);
  for (const fs::path& folder : {folder_path, host::ToPath(engine::DataFolder(state))}) {
    fs::directory_iterator listing(folder, error);
    if (error) {
      const std::u8string name = folder.u8string();
      std::fprintf(stderr, "zelora-lookup: %s: cannot be read: %s\n",
                   reinterpret_cast<const char*>(name.c_str()), error.message().c_str());
      return kFailed;
    }
  }
  for (const std::u16string& folder : app::LinkedFolders(state)) {
    const std::u8string name = host::ToUtf8(folder);
    std::fprintf(stderr,
                 "zelora-lookup: %s is a link: its files are read, nothing is written or "
                 "deleted there\n",
                 reinterpret_cast<const char*>(name.c_str()));
  }
  cli::ConsoleHost console(stderr);
  std::string unpack_error;
  app::NotesFolderLock notes_lock;  // held until the lookup is done
  if (!app::UnpackMissingWordLists(state, cli::RunAndWait, notes_lock, unpack_error)) {
    std::fprintf(stderr, "zelora-lookup: %s\n", unpack_error.c_str());
  }

  bool done = true;  // what was asked was done
  if (request->command == "find") {
    std::u16string search_box = FromArgument(*request->argument);
    app::RunFind(state, console, search_box);
  } else if (request->command == "select") {
    std::u16string path = FromArgument(*request->argument);
    if (path.empty() || path[0] != host::kSeparator) path = state.ProgramFolder + path;
    while (path.size() > 1 && path.back() == host::kSeparator) path.pop_back();
    app::RunFolderSelection(state, console, path);
  } else if (request->command == "compose") {
    engine::ComposeWords(state, console, FromArgument(*request->argument));
  } else if (request->command == "rebuild") {
    done = engine::musj1(state, console, state.Catalog);
  } else if (request->command == "save") {
    std::string input;
    char block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) input.append(block, n);
    console.SetViewText(FromArgument(input));
    done = engine::SaveView(state, console);
  }

  const std::u8string view = host::ToUtf8(console.ViewText());
  std::fwrite(view.data(), 1, view.size(), stdout);
  return done ? 0 : kFailed;
}
