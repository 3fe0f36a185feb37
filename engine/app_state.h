// The state record that the window owns for its whole life and passes to every engine
// procedure, and the folders of the program folder.
//
// engine/ is the dictionary in plain C++20 and ICU: text_rules.h (code page 936, fff),
// file_forms.h, articles.h, entry_stores.h (Duan1), catalog_rebuild.h (musj1), word_lists.h,
// rhyme.h. It reaches the toolkit and the shell only through host/host.h; what a click or a
// key does with it is in app/.
#pragma once
#include <cstddef>
#include <string>

#include "host/host.h"

namespace engine {

inline constexpr std::u16string_view kDataFolderName = u"数据文件";    // articles, stores, catalogs
inline constexpr std::u16string_view kNotesFolderName = u"编写说明";    // the nine word lists
inline constexpr std::u16string_view kCustomFolderName = u"自定义词典";  // the user's own folders
inline constexpr std::u16string_view kHelpArticle = u"编写说明";        // the help article's name
// The help article's heading line «【编写说明】» and its CR LF, which start-up leaves out.
inline constexpr size_t kHelpHeadingLength = 8;

struct AppState {
  std::u16string ProgramFolder;  // the program's folder, with a separator appended
  std::u16string NotesFolder;    // ProgramFolder & "编写说明" & separator
  std::u16string ParentFolder;   // folder (with separator) holding the last selected entry
  std::u16string SelectedPath;   // full path of the last selected folder-list entry
  std::u16string Catalog;        // the catalog text last loaded by Duan1 or rebuilt by musj1
  std::u16string EntryText;      // Duan1's entry, or ComposeWords' composition block
  std::u16string RhymeText;      // ComposeWords' rhyme block, or siren's per-character block
  std::u16string GuideText;      // guidance shown above an entry; siren's accumulator
  int CompositionHits = 0;       // composition lists that yielded words in the last search
  int RhymeHits = 0;             // rhyme lists that yielded words in the last search
  std::u16string Query;          // Ty2 of the last fff: the lookup key
  std::u16string QueryRaw;       // Ty1 of the last fff: the trimmed first 14 characters
};

// Sets ProgramFolder (a separator is appended when missing) and NotesFolder.
void SetProgramFolder(AppState& state, std::u16string folder);

// ProgramFolder & "数据文件" & separator.
std::u16string DataFolder(const AppState& state);

}  // namespace engine
