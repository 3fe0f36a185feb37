// The Find and folder-selection flows, the save button and the link rule.
#include "app/flows.h"

#include <exception>

#include "app/publisher.h"
#include "app/side_commands.h"
#include "app/word_list_unpacker.h"
#include "engine/articles.h"
#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/rhyme.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"

namespace app {
namespace {

constexpr std::u16string_view kLinkStart = u"http://";      // the start of a link in a short view
constexpr std::u16string_view kFindFailed = u"查找失败！";  // a failure no procedure handled

std::u16string WithLineBreak(std::u16string text) {
  text += engine::kLineBreak;
  return text;
}

// The composition of a word's first character (a whole surrogate pair is not one character
// of the code page, so its first unit is as good as any: it fails the double-byte test).
std::u16string ComposeFirstCharacter(const Session& session, const std::u16string& word) {
  return engine::ComposeWords(session.files, session.folders.notes, word.substr(0, 1));
}

// The view for an entry the catalogs gave: the guidance above it, or, when the catalog that
// names the word gave no entry, that catalog as it is.
std::u16string EntryView(const engine::EntryLookup& lookup) {
  if (!lookup.entry.empty()) return std::u16string(kGuideText) + lookup.entry;
  return WithLineBreak(lookup.catalog);
}

}  // namespace

void RunFind(Session& session, host::Host& host, std::u16string& search_box) {
  if (!search_box.empty()) {
    host.SetViewText(search_box);
    search_box.clear();
  }
  const std::u16string query = engine::LookupKey(host.ViewText());
  if (query.empty()) {
    host.ShowMessage(kEmptyQuery);
    OpenPage(session, host, kHelpPage);
    return;
  }
  if (query == kEndWord) {
    host.SetViewText(u"");
    return;
  }
  try {
    if (const std::optional<std::u16string> article =
            engine::ReadArticle(session.files, session.folders.data, query)) {
      host.SetViewText(WithLineBreak(*article));
    } else if (const engine::EntryLookup lookup =
                   engine::FindEntry(session.files, session.folders.data, query);
               lookup.cataloged) {
      host.SetViewText(EntryView(lookup));
    } else {
      host.SetViewText(ComposeFirstCharacter(session, query));
    }
  } catch (const std::exception&) {
    // The engine answers its own failures; only running out of memory and the like land
    // here. Say so rather than end the program.
    host.ShowMessage(kFindFailed);
    return;
  }
  ApplyLinkRule(host);
}

void RunFolderSelection(Session& session, host::Host& host, const std::u16string& selected_path) {
  const std::u16string unpacker_copy = UnpackerCopy(session.folders);
  if (engine::IsOrdinaryFile(session.files, unpacker_copy)) session.files.Remove(unpacker_copy);
  try {
    session.selected_path = selected_path;
    if (selected_path.size() < session.folders.program.size()) {
      // The program folder itself, one of its ancestors or a drive.
      host.ShowFolder(session.folders.program);
      host.SetViewText(kInvalidSelection);
      return;
    }
    // The last separator, searching backwards from the next-to-last character.
    const size_t cut = selected_path.size() >= 2
                           ? selected_path.find_last_of(host::kSeparator, selected_path.size() - 2)
                           : std::u16string::npos;
    const size_t word_start = cut == std::u16string::npos ? 0 : cut + 1;
    session.parent_folder = selected_path.substr(0, word_start);
    const std::u16string word = selected_path.substr(word_start);

    if (const std::optional<std::u16string> article =
            engine::ReadArticle(session.files, session.folders.data, word)) {
      host.SetViewText(WithLineBreak(*article));
    } else if (const engine::EntryLookup lookup =
                   engine::FindEntry(session.files, session.folders.data, word);
               engine::IsRhymeGroupEntry(lookup.entry)) {
      const std::optional<std::u16string> expansion =
          engine::ExpandRhymeGroup(session.files, session.folders.notes, lookup.entry, word);
      if (!expansion) {
        OpenPage(session, host, kHelpPage);
        return;
      }
      host.SetViewText(*expansion);
    } else if (lookup.cataloged) {
      host.SetViewText(EntryView(lookup));
    } else {
      host.SetViewText(std::u16string(kFolderHeader) + std::u16string(engine::kLineBreak) +
                       ComposeFirstCharacter(session, word));
    }
  } catch (const std::exception&) {
    OpenPage(session, host, kHelpPage);
    return;
  }
  ApplyLinkRule(host);
}

bool RunSave(Session& session, host::Host& host) {
  const engine::SaveOutcome outcome =
      engine::SaveArticle(session.files, session.folders.data, host.ViewText());
  if (!outcome.saved) host.ShowMessage(outcome.message);
  return outcome.saved;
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
