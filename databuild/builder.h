// The data builder: turns the pinned sources (data/sources) into the skeleton of a program
// folder.
//   数据文件/   the entry stores and their catalogs, and the help article "编写说明"
//   词表/       the nine word lists, for the word-list unpacker to carry
//   中华通韵/   topic folders: one subfolder per rhyme group of the modern book («啊韵» …)
//   平水韵/     topic folders: 上平声, 下平声, 上声, 去声, 入声, each with its groups («东韵» …)
//   格律/       topic folders: the tone patterns of the four regulated forms («七律平起入韵» …)
// Stores, in the file-list order the lookup walks them (code-point order of the names):
// "中华通韵.ddl" and "平水韵.ddl" (the rhyme groups, first so that a group's folder always
// reaches its group), "成语熟语.ddl" and "汉语词语.ddl" (the Chinese explanations of four or
// more characters and of two or three), then "英汉词典.ddl" (CC-CEDICT, only for words
// without a Chinese explanation). The catalogs are made by the engine's own catalog rebuild.
// "格律.ddl" (the tone patterns, databuild/meter_patterns.h) stands between 成语熟语 and 汉语词语.
#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "databuild/pinyin.h"

namespace databuild {

inline constexpr std::u16string_view kListFolderName = u"词表";  // the nine lists, for packing

// The store names, in file-list order.
inline constexpr std::u16string_view kModernRhymeStore = u"中华通韵.ddl";
inline constexpr std::u16string_view kClassicalRhymeStore = u"平水韵.ddl";
inline constexpr std::u16string_view kIdiomStore = u"成语熟语.ddl";
inline constexpr std::u16string_view kWordStore = u"汉语词语.ddl";
inline constexpr std::u16string_view kEnglishStore = u"英汉词典.ddl";

// What a build made and what it left out, for the report.
struct BuildReport {
  struct Store {
    std::u16string name;
    size_t entries = 0;
    size_t cut = 0;  // explanations cut to fit the lookup's read
  };
  // Headwords of one source: how many there were and why some have no entry.
  struct Source {
    std::string name;
    size_t headwords = 0;
    size_t entries = 0;
    std::map<std::string, size_t> left_out;  // reason → count
  };
  struct RhymeGroup {
    std::u16string headword;
    size_t first = 0;     // members on the first line (a modern group's level tones)
    size_t second = 0;    // members on the second line (a modern group's oblique tones)
    size_t left_out = 0;  // the rarest members, left out to fit the lookup's read
  };
  std::vector<Store> stores;
  std::vector<Source> sources;
  std::map<std::string, size_t> readings;  // where the Chinese entries' readings came from
  std::map<std::string, size_t> damaged;  // source file → damaged records left out
  std::vector<std::pair<std::u16string, size_t>> lists;  // list name → words
  size_t listed_with_entry = 0;   // distinct listed words that have an entry
  size_t listed_from_corpus = 0;  // distinct listed words only the corpus attests
  std::map<std::string, size_t> unlisted;  // words of 2 to 4 characters left out, by reason
  std::vector<RhymeGroup> modern_groups;     // 中华通韵
  std::vector<RhymeGroup> classical_groups;  // 平水韵
  size_t guangyun_characters = 0;  // 广韵 characters read, once per rhyme they stand in
  size_t guangyun_folded = 0;      // of them, variants folded into another character
  std::map<std::string, size_t> guangyun_left_out;  // reason → count
  std::vector<std::pair<std::string, double>> seconds;  // build step → seconds taken
};

// Builds from the sources under `sources` into `output` (made when missing). The four
// folders above are made in a staging folder inside `output` and then replace their old
// copies, so a failed build leaves the previous one as it was. Returns an error message
// (a source missing or malformed, a file that cannot be written, a catalog that does not
// match its store) or nullopt on success; fills `report` as far as the build got.
std::optional<std::string> BuildDictionary(const std::filesystem::path& sources,
                                           const std::filesystem::path& output,
                                           BuildReport& report);

// The report as text for standard output (UTF-8, LF line ends).
std::string FormatReport(const BuildReport& report);

}  // namespace databuild
