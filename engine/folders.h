// The program folder and the folders in it.
//
// engine/ is the dictionary in plain C++20 and ICU, reaching files only through
// host::FileSystem: folders.h, the program folder; text_rules.h, code page 936 and the lookup
// key; file_forms.h, the four ways a file is read or written; articles.h; entry_stores.h, the
// stores and their catalogs; catalog_rebuild.h; word_lists.h, the composition search; rhyme.h,
// the expansion of a rhyme group. Each function takes what it reads and returns what it found;
// app/ decides what the user sees.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::u16string_view kDataFolderName = u"数据文件";   // articles, stores, catalogs
inline constexpr std::u16string_view kNotesFolderName = u"编写说明";  // the nine word lists
inline constexpr std::u16string_view kCustomFolderName = u"自定义词典";  // the user's own folders
inline constexpr std::u16string_view kHelpArticle = u"编写说明";         // the help article's name
// The article that names the data the data folder holds: the builder's version and a digest.
inline constexpr std::u16string_view kDataStampArticle = u"数据版本";
// The help article's heading line «【编写说明】» and its CR LF, which start-up leaves out.
inline constexpr size_t kHelpHeadingLength = 8;

// The folders of one program folder; each ends in the separator.
struct ProgramFolders {
  std::u16string program;  // the program's folder
  std::u16string data;     // program & "数据文件": articles, stores, catalogs
  std::u16string notes;    // program & "编写说明": the word lists while a program runs
};

// The folders of the program folder `program` (a separator is appended when missing).
ProgramFolders FoldersOf(std::u16string program);

}  // namespace engine
