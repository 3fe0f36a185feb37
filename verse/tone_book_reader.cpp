// Reading a tone book's entries through its catalog.
#include "verse/tone_book_reader.h"

#include "engine/entry_stores.h"

namespace verse {

std::optional<ToneBook> ReadToneBook(const engine::AppState& state, std::u16string_view stem) {
  const std::optional<std::vector<engine::CatalogedEntry>> entries =
      engine::ReadCatalogedEntries(state, stem);
  if (!entries) return std::nullopt;
  return ToneBook::FromEntries(stem, *entries);
}

}  // namespace verse
