// The function keys, the window's only menu, and the Enter key of the folder list. The window
// sees every key before the control with the focus, so the keys work wherever the focus is.
#pragma once
#include <string_view>

#include "app/session.h"
#include "host/host.h"

namespace app {

// Key codes as the window hands them over.
inline constexpr int kKeyDivide = 111;  // "/" of the numeric keypad: handled like F5 to F10
inline constexpr int kKeyF1 = 112;      // help
inline constexpr int kKeyF2 = 113;      // the folder list takes the focus
inline constexpr int kKeyF3 = 114;      // clear the view and focus it
inline constexpr int kKeyF4 = 115;      // check the view's poem, or back to the poem
inline constexpr int kKeyF5 = 116;      // make a custom folder
inline constexpr int kKeyF6 = 117;      // rename a custom folder
inline constexpr int kKeyF7 = 118;      // remove a custom folder
inline constexpr int kKeyF8 = 119;
inline constexpr int kKeyF9 = 120;  // rebuild the catalogs
inline constexpr int kKeyF10 = 121;

inline constexpr std::u16string_view kCustomFolderFailed =
    u"自定义词典项目，帮助按F1。";  // any failure of a custom-folder key

// The window's key handling, by key code:
// F1 shows the help article "编写说明"; F2 gives the folder list the focus; F3 empties the
// view and focuses it; F4 checks the poem in the view or its selection with the meter, or
// brings back the poem the check replaced (app/meter_view.h); F9 rebuilds every catalog (a message for each one refused or not
// written, then the view "词库文件修复完成。", or "以下词库文件没有修复：" and the catalogs not
// made) and goes on as below.
// F5 to F10 and "/" of the keypad: the view's lookup key is the folder name and the session's
// selected_path becomes the folder list's selected entry. With the custom folder "自定义词典" or
// a folder inside it selected, F5 makes the folder selected_path/name and shows selected_path.
// With a folder strictly inside it selected, F6 renames selected_path to parent_folder & name
// and F7 removes the empty folder parent_folder & name, each then showing parent_folder.
// Any failure (the folder exists, is not there or not empty, a name that is empty, "." or
// "..", or holds the separator, a folder that would lie outside the custom folder) changes no
// folder and sets the view to "自定义词典项目，帮助按F1。". Other keys do nothing.
void HandleKeyDown(Session& session, host::Host& host, int key_code);

// A character typed in the folder list: Enter (13) shows the selected entry's folder, so the
// user descends into it. Nothing happens on a file-system root or for any other character.
void HandleFolderListKeyPress(host::Host& host, char16_t character);

}  // namespace app
