// The lookup flows: Find (the "查找" button) and folder selection (the folder list), and the
// link rule that both end with. Plain C++ over AppState and the host, shared by the window
// and the command-line tool.
//
// app/ is what the two programs do, with no toolkit: these flows; startup.h, start-up and
// shut-down; word_list_unpacker.h, copying and starting "Qov.dll"; keys.h, the function keys
// and the custom folders; side_commands.h, the three command labels; layout.h, where each
// control stands; view_text.h, the view's line breaks; publisher.h, the web pages and payment
// lines. It links the engine only: window/ adds the widgets, cli/ the terminal.
#pragma once
#include <string>

#include "engine/app_state.h"
#include "host/host.h"

namespace app {

inline constexpr std::u16string_view kEmptyQuery = u"你查找的内容为空。";  // Find with no query
inline constexpr std::u16string_view kEndWord = u"结尾";  // the query that empties the view
inline constexpr std::u16string_view kInvalidSelection = u"上述项目无效！";  // above the program
inline constexpr std::u16string_view kFolderHeader =
    u"词库查询结果：欲查下级项目可双击或回车！";  // above a folder's composition result
inline constexpr char16_t kRhymeGroupMark = u'韵';  // third character of a rhyme-group entry
inline constexpr size_t kLinkViewLimit = 300;       // longer views never open a link

// Find: search_box is Text2's text; when not empty it becomes the view and is emptied. Then
// the view's key is looked up: article, else entry, else composition of its first character.
void RunFind(engine::AppState& state, host::Host& host, std::u16string& search_box);

// Folder selection: selected_path is the full path of the selected folder-list entry, with
// no trailing separator. Deletes the unpacker copy, validates the selection, sets
// SelectedPath and ParentFolder and looks the folder's name up, expanding rhyme groups.
void RunFolderSelection(engine::AppState& state, host::Host& host,
                        const std::u16string& selected_path);

// Link rule: a view of 1 to 300 characters holding "http://" opens the text from there to
// the end, trailing spaces, tabs, CRs and LFs removed, as a document.
void ApplyLinkRule(host::Host& host);

}  // namespace app
