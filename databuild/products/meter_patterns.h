// The tone patterns of the regulated forms as entries of their own store, one per standard
// pattern, each reached through its topic folder 格律/七言律诗/七律平起入韵:
//   【五绝仄起不入韵】五言绝句，仄起首句不入韵
//   ⊙仄平平仄，平平仄仄平。
//   ⊙平平仄仄，⊙仄仄平平。
//   平：平声　仄：仄声　⊙：可平可仄
//   例：王之涣《登鹳雀楼》
//   白日依山尽，黄河入海流。
//   欲穷千里目，更上一层楼。
// The names, marks and legend come from verse/forms.h, which the meter check reads too, so that
// an entry shows the pattern a poem is checked against.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "databuild/products/entries.h"
#include "databuild/products/topic_folders.h"
#include "verse/forms.h"

namespace databuild {

inline constexpr std::u16string_view kMeterBook = u"格律";        // the topic folder
inline constexpr std::u16string_view kMeterStore = u"格律.ddl";  // the store, in file-list order
                                                                 // between 成语熟语 and 汉语词语

// A famous poem that keeps a pattern.
struct PatternExample {
  verse::MeterPattern pattern;
  std::u16string_view poet;
  std::u16string_view title;
  std::u16string_view text;  // the lines with their punctuation, as the anthology prints them
};

// The sixteen patterns with their examples, in the order of verse::StandardPatterns().
const std::vector<PatternExample>& PatternExamples();

// The store's entries, headed by the patterns' short names (五绝仄起不入韵).
std::vector<StoreEntry> MeterPatternEntries();

// The topic folders 格律/<form>/<short name>, in the order of verse::StandardPatterns.
std::vector<TopicFolder> MeterPatternFolders();

}  // namespace databuild
