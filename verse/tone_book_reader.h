// Reading a tone book or the tunes out of a program folder: the one place verse reaches a
// file, through the store's catalog like any lookup. Everything else in verse works on what
// this returns.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"
#include "verse/ci_check.h"
#include "verse/tone_book.h"

namespace verse {

// The book whose store is stem & ".ddl" in the data folder, made from the entries its catalog
// stem & ".mul" names. nullopt when the catalog cannot be read (or stem is no name inside the
// data folder) or names no group.
std::optional<ToneBook> ReadToneBook(const host::FileSystem& files,
                                     const std::u16string& data_folder, std::u16string_view stem);

// The tunes of the store 词谱.ddl in the data folder, made from the entries its catalog
// 词谱.mul names. nullopt when the catalog cannot be read or names no tune.
std::optional<TuneBook> ReadTuneBook(const host::FileSystem& files,
                                     const std::u16string& data_folder);

}  // namespace verse
