// The entries of CC-CEDICT: English glosses of the headwords no Chinese explanation covers.
#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "databuild/products/entries.h"
#include "databuild/readers/sources.h"
#include "databuild/report.h"

namespace databuild {

// The entries by headword, leaving out the `explained` headwords; the source's counts go to
// `report`.
std::vector<StoreEntry> MakeEnglishEntries(const Sources& sources,
                                           const std::unordered_set<std::u16string>& explained,
                                           BuildReport& report);

}  // namespace databuild
