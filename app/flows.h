// The lookup flows: Find (the "查找" button) and folder selection (the folder list), and the
// link rule that both end with; the save button. Plain C++ over the session and the host,
// shared by the window and the command-line tool.
//
// app/ is what the two programs do, with no toolkit: these flows; session.h, what lasts between
// events; startup.h, start-up and shut-down; word_list_unpacker.h, copying and starting
// "Qov.dll"; notes_lock.h, the lock on the word lists; recovery.h, what a crash left; keys.h,
// the function keys and the custom folders; side_commands.h, the three command labels;
// layout.h, where each control stands; view_text.h, the view's line breaks; publisher.h, the
// web pages and payment lines. It links the engine only: window/ adds the widgets, cli/ the
// terminal.
#pragma once
#include <string>
#include <string_view>

#include "app/session.h"
#include "host/host.h"

namespace app {

inline constexpr std::u16string_view kEmptyQuery = u"你查找的内容为空。";  // Find with no query
inline constexpr std::u16string_view kEndWord = u"结尾";  // the query that empties the view
inline constexpr std::u16string_view kInvalidSelection = u"上述项目无效！";  // above the program
inline constexpr std::u16string_view kFolderHeader =
    u"词库查询结果：欲查下级项目可双击或回车！";  // above a folder's composition result
inline constexpr size_t kLinkViewLimit = 300;     // longer views never open a link
// Shown above every entry.
inline constexpr std::u16string_view kGuideText =
    u"双击左边【栏目】或者按回车键查询相关内容。\r\n\r\n也可以直接按【查找】命令查询。\r\n"
    u"帮助按【F1】，数据混乱按【F9】。\r\n\r\n\r\n";

// The line that ends a view answered through the simplified form of what was typed
// (engine/simplified_forms.h): «以上按简体“春风”查得。» CR LF.
inline constexpr std::u16string_view kShownAsSimplifiedBefore = u"以上按简体“";
inline constexpr std::u16string_view kShownAsSimplifiedAfter = u"”查得。";
std::u16string ShownAsSimplifiedLine(std::u16string_view simplified);

// Find: search_box is the search box's text; when not empty it becomes the view and is emptied.
// Then the view's lookup key is looked up: article, else entry; else, when the key has another
// simplified form (春風: 春风), that form's article or entry; else the composition of its first
// character (the simplified one's, unless the typed one differs and lists words of its own).
// A view found through the simplified form keeps its own first line (a save takes its name
// from it) and ends with the line that names the form. An empty key shows "你查找的内容为空。"
// and opens the help page; "结尾" empties the view.
void RunFind(Session& session, host::Host& host, std::u16string& search_box);

// The composition and rhyme words of one character; when it lists none and the character has
// another simplified form (風: 风), those of that form, ending with the line that names it.
std::u16string ComposeView(const Session& session, const std::u16string& character);

// Folder selection: selected_path is the full path of the selected folder-list entry, with
// no trailing separator. Deletes the unpacker copy, validates the selection, sets
// selected_path and parent_folder and looks the folder's name up, expanding rhyme groups.
void RunFolderSelection(Session& session, host::Host& host, const std::u16string& selected_path);

// The save button: stores the view as an article named by its first line; a refusal or a
// failure shows its message. True when saved.
bool RunSave(Session& session, host::Host& host);

// Link rule: a view of 1 to 300 characters holding "http://" opens the text from there to
// the end, trailing spaces, tabs, CRs and LFs removed, as a document.
void ApplyLinkRule(host::Host& host);

}  // namespace app
