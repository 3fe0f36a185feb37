// The topic folders the folder list shows beside the program (平水韵/上平声/东韵, 格律/七言律诗/
// 七律平起入韵, 词谱/浣溪沙), each with the order file (engine/folder_order.h) that lists its
// subfolders in their book's order.
#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace databuild {

// A topic folder below the program folder, by part: {平水韵, 上平声, 东韵}.
using TopicFolder = std::vector<std::u16string>;

// Makes the folders below `parent` and writes into each folder below the first level that
// holds two or more of them an order file naming them as they first come in `folders`, which
// are in their book's order. Throws std::filesystem::filesystem_error or std::runtime_error
// when a folder or a file cannot be made.
void MakeTopicFolders(const std::filesystem::path& parent, std::span<const TopicFolder> folders);

}  // namespace databuild
