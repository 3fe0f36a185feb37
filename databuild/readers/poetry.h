// The classical poetry corpus (npm chinese-poetry, laid out by scripts/fetch-sources under
// chinese-poetry/dist/), read into the dictionary's simplified characters:
//   quantangshi/poet.tang.<n>.json  Tang shi   [{"author":"李白","title":"靜夜思",
//   quantangshi/poet.song.<n>.json  Song shi     "paragraphs":["牀前明月光，疑是地上霜。",…]},…]
//   songci/ci.song.<n>.json         Song ci    [{"author":…,"rhythmic":"清平乐","paragraphs":…},…]
//   songci/宋词三百首.json          宋词三百首 the same records (its ci stand in the Song ci too)
//   wudaishici/huajianji/huajianji-<n>-juan.json, wudaishici/nantang/poetrys.json
//                                   五代词     the same records (花间集 and the 南唐 rulers)
//   mengxue/tangshisanbaishou.json  唐诗三百首 {"content":[{"type":"五言絕句","content":[{"chapter":
//   mengxue/qianjiashi.json         千家诗       "行宮","subchapter":null,"author":"元稹",
//                                                "paragraphs":[…]},…]},…]} (千家诗's authors
//                                                carry their dynasty: "（唐）孟浩然")
//   rank/poet/poet.<tang|song>.rank.<n>.json, rank/ci/ci.song.rank.<n>.json: per poem of the
//       same-numbered file, its author and title (or rhythmic) and the hits five web search
//       engines gave for it: {"author":…,"title":…,"baidu":20600,"so360":1120,"bing":157000,
//       "bing_en":97600,"google":50400}
// A file that is missing or is not JSON of its shape stops the read with SourceError; a
// record that is damaged (not an object, no author, title or lines, a line that is not text)
// is counted and left out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "databuild/text/ci_repairs.h"
#include "databuild/text/classical_text.h"

namespace databuild {

// Where a poem comes from. The anthologies' poems stand in the Tang and Song corpus as well,
// sometimes in another edition's words.
enum class PoemSource : uint8_t {
  kTangShi,      // 全唐诗
  kSongShi,      // 全宋诗
  kSongCi,       // 全宋词
  kTang300,      // 唐诗三百首
  kQianjiashi,   // 千家诗
  kSongCi300,    // 宋词三百首
  kWudaiCi,      // 五代词: 花间集 and 南唐二主词
};

// The source's name as the report and the entries give it: "全唐诗", "唐诗三百首" …
std::u16string_view PoemSourceName(PoemSource source);

// Whether the source is one of the three anthologies.
inline bool IsAnthology(PoemSource source) {
  return source == PoemSource::kTang300 || source == PoemSource::kQianjiashi ||
         source == PoemSource::kSongCi300;
}

// Whether the source's poems are ci, titled by their tune, their lines the clauses.
inline bool IsCi(PoemSource source) {
  return source == PoemSource::kSongCi || source == PoemSource::kSongCi300 ||
         source == PoemSource::kWudaiCi;
}

// One poem, simplified.
struct Poem {
  PoemSource source = PoemSource::kTangShi;
  std::u16string author;  // "王之涣"; an anthology's dynasty mark is taken off
  std::u16string title;   // the title, or a ci's tune ("清平乐")
  // The verse lines in order, Han characters only, without punctuation ("春风不度玉门关").
  // A line that lost a character ("□") or holds anything but Han characters is "", so
  // that the others keep their places (the even lines are the rhyme lines).
  std::vector<std::u16string> lines;
  std::vector<char16_t> ends;  // the mark that closed each line: u'，', u'。' … or 0
  // How well known the poem is: the median of its five web search counts, 0 when the rank
  // files do not name it; an anthology's poem has the figure of its copy in the corpus (the
  // same author and a line in common). Only an order: the figures are rough.
  double popularity = 0;
};

// What a read of the corpus met.
struct PoetryCounts {
  std::map<PoemSource, size_t> poems;  // poems passed on, by source
  size_t lines = 0;                    // verse lines passed on (lost ones included)
  size_t lost_lines = 0;               // lines passed on as "" (a lost character …)
  size_t ranked = 0;                   // poems whose popularity the rank files give
  std::map<std::string, size_t> damaged;  // file → records left out
  std::vector<size_t> repairs;            // per row of the repairs, the ci it restored
};

// The corpus as read: every poem, and what the read met.
struct PoetryCorpus {
  // The Tang shi, then the Song shi, the Song ci, 唐诗三百首, 千家诗, 宋词三百首 and the
  // 五代词, each in file and record order.
  std::vector<Poem> poems;
  PoetryCounts counts;
};

// Reads the corpus under `root` (the sources folder), its text simplified by `text`; each ci
// (Song ci, 宋词三百首, 五代词) is first restored by the rows of `repairs` (RepairCi), before its
// characters are simplified. Throws SourceError as above.
PoetryCorpus ReadPoetry(const std::filesystem::path& root, const ClassicalText& text,
                        std::span<const CiRepair> repairs = {});

}  // namespace databuild
