// The Find and folder-selection flows and the link rule.
#include "app/flows.h"

#include <exception>

#include "app/publisher.h"
#include "app/word_list_unpacker.h"
#include "engine/articles.h"
#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/rhyme.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"

namespace app {
namespace {

constexpr std::u16string_view kLinkStart = u"http://";  // the start of a link in a short view
constexpr std::u16string_view kFindFailed = u"查找失败！";  // a failure no procedure handled

// The composition of a word's first character (a whole surrogate pair is not one character
// of the code page, so its first unit is as good as any: it fails the double-byte test).
void ComposeFirstCharacter(engine::AppState& state, host::Host& host, const std::u16string& word) {
  engine::ComposeWords(state, host, word.substr(0, 1));
}

}  // namespace

void RunFind(engine::AppState& state, host::Host& host, std::u16string& search_box) {
  if (!search_box.empty()) {
    host.SetViewText(search_box);
    search_box.clear();
  }
  engine::fff(host, state.Query, state.QueryRaw);
  if (state.Query.empty()) {
    host.ShowMessage(kEmptyQuery);
    host.OpenDocument(kSecondPage);
    return;
  }
  if (state.Query == kEndWord) {
    host.SetViewText(u"");
    return;
  }
  try {
    engine::ReadArticle(state, host, state.Query);
    if (host.ViewText().empty()) {
      std::u16string entry_text;
      engine::Duan1(state, host, state.Catalog, state.Query, entry_text);
      if (!state.EntryText.empty()) {
        host.SetViewText(state.GuideText + state.EntryText);
      } else if (host.ViewText().empty()) {
        // A catalog that names the word but gave an empty entry is shown as it is.
        ComposeFirstCharacter(state, host, state.Query);
      }
    }
  } catch (const std::exception&) {
    // The engine reports its own failures; only running out of memory and the like land
    // here. Say so rather than end the program.
    host.ShowMessage(kFindFailed);
    return;
  }
  ApplyLinkRule(host);
}

void RunFolderSelection(engine::AppState& state, host::Host& host,
                        const std::u16string& selected_path) {
  const std::u16string unpacker_copy = UnpackerCopy(state);
  if (engine::AnyFileMatches(unpacker_copy)) engine::RemoveFile(unpacker_copy);
  try {
    state.SelectedPath = selected_path;
    if (state.SelectedPath.size() < state.ProgramFolder.size()) {
      // The program folder itself, one of its ancestors or a drive.
      host.ShowFolder(state.ProgramFolder);
      host.SetViewText(kInvalidSelection);
      return;
    }
    // The last separator, searching backwards from the next-to-last character.
    const size_t cut = state.SelectedPath.size() >= 2
                           ? state.SelectedPath.find_last_of(host.Separator(),
                                                             state.SelectedPath.size() - 2)
                           : std::u16string::npos;
    const size_t word_start = cut == std::u16string::npos ? 0 : cut + 1;
    state.ParentFolder = state.SelectedPath.substr(0, word_start);
    const std::u16string word = state.SelectedPath.substr(word_start);

    engine::ReadArticle(state, host, word);
    if (host.ViewText().empty()) {
      std::u16string entry_text;
      engine::Duan1(state, host, state.Catalog, word, entry_text);
      if (state.EntryText.size() < 3 || state.EntryText[2] != kRhymeGroupMark) {
        if (!state.EntryText.empty()) {
          host.SetViewText(state.GuideText + state.EntryText);
        } else if (host.ViewText().empty()) {
          ComposeFirstCharacter(state, host, word);
          host.SetViewText(std::u16string(kFolderHeader) + std::u16string(engine::kLineBreak) +
                           host.ViewText());
        }
      } else {
        int hi = 0, hk = 0;  // the group search's working variables
        std::u16string list_text, found, unused;
        std::u16string rhyme_folder = state.NotesFolder;
        if (!engine::siren(state, host, hi, hk, list_text, word, found, unused, rhyme_folder)) {
          host.OpenDocument(kSecondPage);
          return;
        }
        host.SetViewText(state.GuideText);
      }
    }
  } catch (const std::exception&) {
    host.OpenDocument(kSecondPage);
    return;
  }
  ApplyLinkRule(host);
}

void ApplyLinkRule(host::Host& host) {
  const std::u16string& view = host.ViewText();
  if (view.empty() || view.size() > kLinkViewLimit) return;
  const size_t start = view.find(kLinkStart);
  if (start == std::u16string::npos) return;
  std::u16string_view target = std::u16string_view(view).substr(start);
  while (!target.empty() && (target.back() == u' ' || target.back() == u'\t' ||
                             target.back() == u'\r' || target.back() == u'\n')) {
    target.remove_suffix(1);
  }
  host.OpenDocument(target);
}

}  // namespace app
