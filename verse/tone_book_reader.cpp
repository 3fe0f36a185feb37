// Reading a tone book's or the tunes' entries through their catalog.
#include "verse/tone_book_reader.h"

#include "engine/entry_stores.h"

namespace verse {

std::optional<ToneBook> ReadToneBook(const host::FileSystem& files,
                                     const std::u16string& data_folder, std::u16string_view stem) {
  const std::optional<std::vector<engine::CatalogedEntry>> entries =
      engine::ReadCatalogedEntries(files, data_folder, stem);
  if (!entries) return std::nullopt;
  // The stem also serves as the book's name, so the entry headed by the stem is read as the book's
  // own entry, with its lines of neighbours and of 部 rhymed together.
  return ToneBook::FromEntries(stem, *entries);
}

std::optional<TuneBook> ReadTuneBook(const host::FileSystem& files,
                                     const std::u16string& data_folder) {
  const std::optional<std::vector<engine::CatalogedEntry>> entries =
      engine::ReadCatalogedEntries(files, data_folder, kTuneStore);
  // An unreadable catalog gives nullopt here, before any entry is parsed.
  if (!entries) return std::nullopt;
  return TuneBook::FromEntries(*entries);
}

}  // namespace verse
