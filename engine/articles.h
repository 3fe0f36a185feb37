// Articles: quoted text files of the data folder named by their headword. The help text,
// the user's saved views and the catalogs are articles. A file holding «"春风吹面"» CR LF
// is the article «春风吹面» under the name it is stored as.
#pragma once
#include <optional>
#include <string>

#include "engine/app_state.h"
#include "host/host.h"

namespace engine {

inline constexpr std::u16string_view kSaveFailed = u"保存失败！";  // any save that did not store
inline constexpr std::u16string_view kAlreadyThere = u"数据已经存在不需修改！";  // "【…" or "x：…"
// The name "数据文件", a store's name (".ddl"), or a name of the program's own hidden files.
inline constexpr std::u16string_view kSystemFile = u"系统文件不能修改！";
inline constexpr std::u16string_view kNoDoubleQuote = u"文本中不能含有英文双引号！";  // '"' in text
// After "保存失败！": the characters of the text that code page 936 lacks follow it.
inline constexpr std::u16string_view kUnsavableCharacters = u"无法保存的字符：";

// ReadField: reads one field of a file; success flag and text. nullopt when the file is
// missing, holds no field, or the name is not a safe single name.
std::optional<std::u16string> ReadField(const std::u16string& folder, const std::u16string& name);

// ReadArticle: shows the article stored under a headword. On success the view becomes the
// text & CR LF and the text is returned; otherwise the view is emptied and nullopt returned.
std::optional<std::u16string> ReadArticle(AppState& state, host::Host& host,
                                          const std::u16string& headword);

// SaveView: stores the view as an article named by its first line (Ty2 of that line).
// Refuses names that begin with "【" or have "：" second, the name "数据文件", a name ending in
// ".ddl" (an entry store; catalogs stay writable by name) or beginning with ".zelora-" (the
// program's hidden files) and text holding an ASCII double quote, each with its message. A
// text holding characters that code page 936 lacks is not saved either: "保存失败！无法保存的
// 字符：" names them (the first 20, then "…"). Any other failure shows "保存失败！". The article
// is replaced in one step, so a failed save leaves the old one whole. True when saved.
bool SaveView(AppState& state, host::Host& host);

// SaveView with the name given by the caller instead of taken from the first line: stores
// `text` as the article `name` after the same refusals (tested on that name and text), with
// the same messages, but writes a character the code page lacks as "?". The catalog rebuild
// saves each catalog under the name the lookup reads; a store's bytes that are no character
// give U+FFFD in its catalog.
bool SaveTextAs(AppState& state, host::Host& host, const std::u16string& name,
                std::u16string_view text);

// Stores text as the article `name` of the data folder in one step (WriteQuoted: a temporary
// file, then a rename over the target, which replaces a link there rather than follow it).
// Shows "保存失败！" and returns false on any failure, including a name that is not a safe
// single name. No other refusal is applied.
bool StoreArticle(AppState& state, host::Host& host, const std::u16string& name,
                  std::u16string_view text);

}  // namespace engine
