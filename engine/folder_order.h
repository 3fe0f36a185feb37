// The order of a folder's subfolders in the folder list. A folder may hold a file
// ".folder-order" naming its subfolders in the order they are shown, one name a line:
//   上平声
//   下平声
//   上声
// The data builder writes one into each topic folder whose subfolders have an order of their
// own (a rhyme book's sections and groups, the forms of regulated verse); a user may edit it or
// write one for any folder. Subfolders it names come first, in its order; the others follow
// in the order they had. The name starts with "." so no folder shown in the list can take it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace engine {

inline constexpr std::u16string_view kFolderOrderName = u".folder-order";
// Larger order files are not read: a folder with that many subfolders is no topic folder.
inline constexpr uint64_t kMostFolderOrderBytes = 1u << 20;

// The names an order file's bytes give, in order. The bytes are code page 936, like every
// file of the program; bytes that are valid UTF-8 and hold a character beyond ASCII are read
// as UTF-8 (an order file written by an editor that saves UTF-8). Each line is one name:
// line breaks are CR LF, LF or CR; spaces, tabs and ideographic spaces around a name are
// dropped; empty lines are skipped.
std::vector<std::u16string> ParseFolderOrder(std::string_view bytes);

// The order file's text for these names: one a line, CR LF after each, code page 936.
std::string FolderOrderText(const std::vector<std::u16string>& names);

// `names` (the subfolders in the order they are listed) reordered by `order`: the names
// `order` holds first, in its order (a name it lists twice counts where it first stands, and
// a name no subfolder has is passed over), then the others in their own order.
std::vector<std::u16string> OrderFolders(std::vector<std::u16string> names,
                                         const std::vector<std::u16string>& order);

// The order file of `folder` (ending in the separator) as ParseFolderOrder reads it; empty
// when there is none, it cannot be read or it is larger than kMostFolderOrderBytes.
std::vector<std::u16string> ReadFolderOrder(const host::FileSystem& files,
                                            const std::u16string& folder);

}  // namespace engine
