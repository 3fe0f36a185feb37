// Articles: quoted text files of the data folder named by their headword. The help text,
// the user's saved views and the catalogs are articles. A file holding «"春风吹面"» CR LF
// is the article «春风吹面» under the name it is stored as.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"

namespace engine {

inline constexpr std::u16string_view kSaveFailed = u"保存失败！";  // any save that did not store
inline constexpr std::u16string_view kAlreadyThere = u"数据已经存在不需修改！";  // "【…" or "x：…"
// The name "数据文件", a store's name (".ddl"), or a name of the program's own hidden files.
inline constexpr std::u16string_view kSystemFile = u"系统文件不能修改！";
inline constexpr std::u16string_view kNoDoubleQuote = u"文本中不能含有英文双引号！";  // '"' in text
// After "保存失败！": the characters of the text that code page 936 lacks follow it.
inline constexpr std::u16string_view kUnsavableCharacters = u"无法保存的字符：";
// After "保存失败！": a text too long for a lookup to read back.
inline constexpr std::u16string_view kTooLong = u"文本太长，一篇文章最多 512 MB。";

// Reads the one field of the file `name` in `folder` (ReadOneField). nullopt when the file is
// missing, holds no field, or the name is not a safe single name.
std::optional<std::u16string> ReadField(const host::FileSystem& files, const std::u16string& folder,
                                        const std::u16string& name);

// The text of the article stored under `headword` in the data folder; nullopt when there is
// none.
std::optional<std::u16string> ReadArticle(const host::FileSystem& files,
                                          const std::u16string& data_folder,
                                          const std::u16string& headword);

// Each row of an article that is a table of two columns: for every line (CR LF or LF) with
// a tab, `row` gets what stands before the first tab and everything after it; lines without
// a tab are passed over.
void ForEachTableRow(std::u16string_view table,
                     const std::function<void(std::u16string_view, std::u16string_view)>& row);

// What a save did: stored, or refused or failed with the message to show.
struct SaveOutcome {
  bool saved = false;
  std::u16string message;  // empty when saved
};

// Stores a view's text as the article named by its first line (the lookup key of that line,
// as the code page stores it). Refuses names that begin with "【" or have "：" second
// ("数据已经存在不需修改！"), the name "数据文件", a name ending in ".ddl" (an entry store;
// catalogs stay writable by name) or beginning with ".zelora-" (the program's own files)
// ("系统文件不能修改！"), and text holding an ASCII double quote ("文本中不能含有英文双引号！"). A
// text holding characters that code page 936 lacks is not saved either: "保存失败！无法保存的
// 字符：" names them (the first 20, then "…"), and a text larger than a lookup reads back
// (kMaxFieldBytes) gives "保存失败！文本太长…". Any other failure gives "保存失败！". The names
// are checked trimmed of every kind of white space ("x.ddl　" is a store's name too). The
// article is replaced in one step, keeping the old article's permissions, so a failed save
// leaves the old one whole.
SaveOutcome SaveArticle(host::FileSystem& files, const std::u16string& data_folder,
                        std::u16string_view text);

// Why an article `name` holding `text` may not be saved, as SaveArticle refuses it: nullopt
// when it may. The catalog rebuild saves each catalog under the name the lookup reads, after
// these refusals; a store's bytes that are no character give U+FFFD in its catalog, written
// as "?".
std::optional<std::u16string> SaveRefusal(const std::u16string& name, std::u16string_view text);

}  // namespace engine
