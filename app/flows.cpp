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
#include "engine/simplified_forms.h"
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

// Whether a composition view lists any word.
bool ListsWords(std::u16string_view view) {
  return view.find(engine::kCompositionHeading) != std::u16string_view::npos ||
         view.find(engine::kRhymeHeading) != std::u16string_view::npos;
}

// The view with the closing line that says it answers the simplified form.
std::u16string EndingWithSimplifiedForm(std::u16string view, std::u16string_view simplified) {
  if (view.ends_with(u'\r')) {
    view += u'\n';
  } else if (!view.empty() && !view.ends_with(u'\n')) {
    view += engine::kLineBreak;
  }
  return view + ShownAsSimplifiedLine(simplified);
}

// The view for a query that no article and no entry answer as typed: the article or the entry
// of its simplified form, else the composition of a first character. The typed first character
// composes when it differs from the simplified one and lists words of its own (乾 beside 干);
// otherwise the simplified form's does. A view from the simplified form ends with the line
// that names it.
std::u16string ViewOfUnansweredQuery(const Session& session, const std::u16string& query) {
  const std::u16string simplified =
      engine::ReadSimplifiedForms(session.files, session.folders.data).Simplify(query);
  if (simplified == query) return ComposeFirstCharacter(session, query);
  if (const std::optional<std::u16string> article =
          engine::ReadArticle(session.files, session.folders.data, simplified)) {
    return EndingWithSimplifiedForm(WithLineBreak(*article), simplified);
  }
  if (const engine::EntryLookup lookup =
          engine::FindEntry(session.files, session.folders.data, simplified);
      lookup.cataloged) {
    return EndingWithSimplifiedForm(EntryView(lookup), simplified);
  }
  if (query.substr(0, 1) != simplified.substr(0, 1)) {
    std::u16string own = ComposeFirstCharacter(session, query);
    if (ListsWords(own)) return own;
  }
  return EndingWithSimplifiedForm(ComposeFirstCharacter(session, simplified), simplified);
}

}  // namespace

std::u16string ShownAsSimplifiedLine(std::u16string_view simplified) {
  return std::u16string(kShownAsSimplifiedBefore) + std::u16string(simplified) +
         std::u16string(kShownAsSimplifiedAfter) + std::u16string(engine::kLineBreak);
}

std::u16string ComposeView(const Session& session, const std::u16string& character) {
  std::u16string view = engine::ComposeWords(session.files, session.folders.notes, character);
  if (ListsWords(view)) return view;
  const std::u16string simplified =
      engine::ReadSimplifiedForms(session.files, session.folders.data).Simplify(character);
  if (simplified == character) return view;
  return EndingWithSimplifiedForm(
      engine::ComposeWords(session.files, session.folders.notes, simplified), simplified);
}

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
      host.SetViewText(ViewOfUnansweredQuery(session, query));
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
          engine::ExpandRhymeGroup(session.files, session.folders.notes, lookup.entry, word,
                                   engine::ReadRhymeWordGroups(session.files, session.folders.data));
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
