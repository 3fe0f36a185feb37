// Reading the poetry corpus with nlohmann-json, one file at a time (the corpus is a few
// hundred megabytes of JSON; only the poems' converted text is kept).
#include "databuild/readers/poetry.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "databuild/readers/source_json.h"
#include "databuild/readers/sources.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The folder under the sources root that every corpus, anthology and rank path of the read is
// built from.
constexpr std::string_view kCorpusFolder = "chinese-poetry/dist";

// The numbered files "<prefix><n>.json" of a folder, in the order of n; a file whose
// number is not a number ("ci.song.2019y.json") comes after them, by name.
std::vector<fs::path> NumberedFiles(const fs::path& root, const fs::path& folder,
                                    std::string_view prefix) {
  // Filled in by is_directory and by opening the directory instead of letting them throw, so that
  // a failure there becomes a SourceError naming the shown path.
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw SourceError(ShownSourcePath(root, folder) + ": missing");
  std::vector<std::pair<std::pair<uint64_t, std::string>, fs::path>> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".json")) continue;
    // The name without the prefix and the five characters of ".json": prefix "poet.tang." and
    // "poet.tang.12.json" give "12", so the number is 12.
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 5);
    uint64_t number = UINT64_MAX;
    // Emptiness and the all-digit check keep stoull from throwing on bad input, and at most eleven
    // digits keep it within uint64_t. Any other middle keeps UINT64_MAX, so it sorts after every
    // numbered file.
    if (!middle.empty() && middle.size() < 12 &&
        std::all_of(middle.begin(), middle.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      number = std::stoull(middle);
    }
    // The key (number, name) sorts by number first, so "10" comes after "9"; ties on UINT64_MAX
    // fall back to name order.
    found.push_back({{number, name}, entry.path()});
  }
  if (error) throw SourceError(ShownSourcePath(root, folder) + ": " + error.message());
  // An existing folder with no matching file stops the read, just as a missing folder does.
  if (found.empty()) {
    throw SourceError(ShownSourcePath(root, folder) + ": holds no " + std::string(prefix) + "*.json");
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> files;
  for (auto& [key, path] : found) files.push_back(std::move(path));
  return files;
}

// Null for a record that is not an object (such as a bare 7 in an array) or that lacks the key.
// The pointer lives only as long as `record`.
const json* Field(const json& record, const char* name) {
  if (!record.is_object()) return nullptr;
  const auto found = record.find(name);
  return found == record.end() ? nullptr : &*found;
}

// An absent or non-string field (such as "author":7) gives nullopt, and Pass then counts the
// record as damaged.
std::optional<std::u16string> TextField(const json& record, const char* name) {
  const json* value = Field(record, name);
  if (!value || !value->is_string()) return std::nullopt;
  return FromSourceText(value->get_ref<const std::string&>());
}

// The median of the five counts a rank record gives; 0 when it gives none.
double Popularity(const json& record) {
  std::vector<double> counts;
  for (const char* engine : {"baidu", "so360", "bing", "bing_en", "google"}) {
    const json* value = Field(record, engine);
    // Negative and non-numeric counts are skipped, so fewer than five values may be left.
    if (value && value->is_number() && value->get<double>() >= 0) {
      counts.push_back(value->get<double>());
    }
  }
  if (counts.empty()) return 0;
  std::sort(counts.begin(), counts.end());
  // Index size/2 of the sorted counts: 20600, 1120, 157000, 97600, 50400 sort to 1120, 20600,
  // 50400, 97600, 157000 and give 50400. With four counts it takes the upper of the two middle
  // values.
  return counts[counts.size() / 2];
}

// Each read call appends its poems to corpus_ in call order. Finish moves corpus_ out, so it is
// the last call.
class Reader {
 public:
  Reader(const fs::path& root, const ClassicalText& text, std::span<const CiRepair> repairs)
      : root_(root), text_(text), repairs_(repairs) {
    // One counter per repair row, indexed by the row numbers RepairCi returns in Pass.
    corpus_.counts.repairs.assign(repairs.size(), 0);
  }

  // One corpus file of poem records; `titled_by` is "title" or "rhythmic". The rank file
  // of the same number, when there is one, gives the poems' popularity.
  void ReadRecords(PoemSource source, const fs::path& file, const char* titled_by,
                   const fs::path& rank_file) {
    const json records = ReadSourceJson(root_, file);
    if (!records.is_array()) throw SourceError(ShownSourcePath(root_, file) + ": not an array");
    // Rank keys hold the raw UTF-8 of "author\ttitle". The lookup below re-encodes the converted
    // fields with Utf8, so a poem is ranked only where that round trip gives the same bytes.
    const std::unordered_map<std::string, double> ranks = ReadRanks(rank_file, titled_by);
    for (const json& record : records) {
      const std::optional<std::u16string> title = TextField(record, titled_by);
      const std::optional<std::u16string> author = TextField(record, "author");
      const json* paragraphs = Field(record, "paragraphs");
      double popularity = 0;
      // A record without title or author keeps 0 here, and Pass then counts it as damaged.
      if (title && author) {
        const auto rank = ranks.find(Utf8(*author) + '\t' + Utf8(*title));
        if (rank != ranks.end()) popularity = rank->second;
      }
      // Every record goes to Pass, which checks it and either keeps it or counts it.
      Pass(source, file, author, title, paragraphs, popularity);
    }
  }

  // An anthology: {"content":[{"type":…,"content":[{"chapter","subchapter","author",
  // "paragraphs"}]}]}.
  void ReadAnthology(PoemSource source, const fs::path& file) {
    const json book = ReadSourceJson(root_, file);
    const json* sections = Field(book, "content");
    // A book without a top-level list stops the read, while a section without a list is only
    // counted as damaged and skipped.
    if (!sections || !sections->is_array()) {
      throw SourceError(ShownSourcePath(root_, file) + ": no \"content\" list");
    }
    for (const json& section : *sections) {
      const json* poems = Field(section, "content");
      if (!poems || !poems->is_array()) {
        ++corpus_.counts.damaged[ShownSourcePath(root_, file)];
        continue;
      }
      for (const json& record : *poems) {
        std::optional<std::u16string> author = TextField(record, "author");
        if (author) {
          // 千家诗 writes the dynasty first: "（唐）孟浩然".
          const size_t mark = author->find(u'）');
          // "（唐）孟浩然" has "）" at index 2, so erase(0, 3) leaves "孟浩然". An author that does not
          // start with "（" is left as it is.
          if (author->starts_with(u"（") && mark != std::u16string::npos) {
            author->erase(0, mark + 1);
          }
        }
        // The chapter serves as the title, and popularity starts at 0 for Finish to fill in.
        Pass(source, file, author, TextField(record, "chapter"), Field(record, "paragraphs"),
             0);
      }
    }
  }

  // The anthologies give no figures: an anthology poem takes the best figure of the corpus
  // poems by its author that share a line with it (the editions differ in words and titles).
  PoetryCorpus Finish() {
    // Only corpus poems by these authors can lend a figure, which keeps the map small.
    std::unordered_set<std::u16string> anthology_authors;
    for (const Poem& poem : corpus_.poems) {
      if (IsAnthology(poem.source)) anthology_authors.insert(poem.author);
    }
    std::unordered_map<std::u16string, double> figures;  // author \t line → best figure
    for (const Poem& poem : corpus_.poems) {
      if (IsAnthology(poem.source) || poem.popularity <= 0 ||
          !anthology_authors.contains(poem.author)) {
        continue;
      }
      for (const std::u16string& line : poem.lines) {
        // Lost lines are "" and are skipped, so a line that lost a character never links two
        // poems.
        if (line.empty()) continue;
        // operator[] starts a new key at 0, and max keeps the best figure among that author's
        // poems sharing the line.
        double& figure = figures[poem.author + u'\t' + line];
        figure = std::max(figure, poem.popularity);
      }
    }
    for (Poem& poem : corpus_.poems) {
      if (!IsAnthology(poem.source)) continue;
      for (const std::u16string& line : poem.lines) {
        const auto figure = figures.find(poem.author + u'\t' + line);
        // The anthology poem takes the largest figure over all its lines. It stays 0 when it
        // shares no line with a ranked poem by the same author.
        if (figure != figures.end()) poem.popularity = std::max(poem.popularity, figure->second);
      }
    }
    // Leaves the reader's corpus moved-from.
    return std::move(corpus_);
  }

 private:
  std::unordered_map<std::string, double> ReadRanks(const fs::path& rank_file,
                                                    const char* titled_by) {
    std::unordered_map<std::string, double> ranks;
    std::error_code error;
    // An empty path (as passed for 宋词三百首 and the 五代词) or a path that is not a regular file gives
    // no ranks and no error. A rank file that exists but is not an array still stops the read.
    if (rank_file.empty() || !fs::is_regular_file(rank_file, error)) return ranks;
    const json records = ReadSourceJson(root_, rank_file);
    if (!records.is_array()) throw SourceError(ShownSourcePath(root_, rank_file) + ": not an array");
    for (const json& record : records) {
      const json* title = Field(record, titled_by);
      const json* author = Field(record, "author");
      if (!title || !author || !title->is_string() || !author->is_string()) {
        // Bad rank records are counted against the rank file's path, not the poem file's.
        ++corpus_.counts.damaged[ShownSourcePath(root_, rank_file)];
        continue;
      }
      // The first poem of an author and title keeps the figure ("句" repeats).
      ranks.emplace(author->get<std::string>() + '\t' + title->get<std::string>(),
                    Popularity(record));
    }
    return ranks;
  }

  void Pass(PoemSource source, const fs::path& file, const std::optional<std::u16string>& author,
            const std::optional<std::u16string>& title, const json* paragraphs,
            double popularity) {
    // Requires author, title and a non-empty array of paragraphs. A paragraph that is not a string
    // clears it below.
    bool sound = author && title && paragraphs && paragraphs->is_array() && !paragraphs->empty();
    std::u16string text;
    if (sound) {
      for (const json& paragraph : *paragraphs) {
        if (!paragraph.is_string()) {
          sound = false;
          break;
        }
        // Paragraphs end with their own mark; one without (a ci's last phrase) still ends.
        text += FromSourceText(paragraph.get_ref<const std::string&>());
        text += u'\n';
      }
    }
    if (!sound) {
      ++corpus_.counts.damaged[ShownSourcePath(root_, file)];
      return;
    }
    // Repairs run on the text as read, with the unsimplified author and title, before Simplify.
    // Each row number RepairCi returns adds one to that row's counter.
    if (IsCi(source)) {
      for (const size_t row : RepairCi(repairs_, *author, *title, text)) {
        ++corpus_.counts.repairs[row];
      }
    }
    Poem poem;
    poem.source = source;
    poem.author = text_.Simplify(*author);
    poem.title = text_.Simplify(*title);
    poem.popularity = popularity;
    VerseLines verse = SplitVerse(text_.Simplify(text));
    // Text with no verse line, such as a paragraph of only "，。", is counted as damaged.
    if (verse.lines.empty()) {
      ++corpus_.counts.damaged[ShownSourcePath(root_, file)];
      return;
    }
    poem.lines = std::move(verse.lines);
    poem.ends = std::move(verse.ends);
    ++corpus_.counts.poems[source];
    corpus_.counts.lines += poem.lines.size();
    corpus_.counts.lost_lines += verse.lost;
    // Only figures from the rank files count here. Anthology poems pass 0, so the figures Finish
    // gives them are never counted as ranked.
    if (popularity > 0) ++corpus_.counts.ranked;
    corpus_.poems.push_back(std::move(poem));
  }

  const fs::path root_;
  const ClassicalText& text_;
  const std::span<const CiRepair> repairs_;
  PoetryCorpus corpus_;
};

}  // namespace

std::u16string_view PoemSourceName(PoemSource source) {
  switch (source) {
    case PoemSource::kTangShi: return u"全唐诗";
    case PoemSource::kSongShi: return u"全宋诗";
    case PoemSource::kSongCi: return u"全宋词";
    case PoemSource::kTang300: return u"唐诗三百首";
    case PoemSource::kQianjiashi: return u"千家诗";
    case PoemSource::kSongCi300: return u"宋词三百首";
    case PoemSource::kWudaiCi: return u"五代词";
  }
  // Reached only for a value outside the listed enumerators.
  return u"";
}

PoetryCorpus ReadPoetry(const fs::path& root, const ClassicalText& text,
                        std::span<const CiRepair> repairs) {
  Reader reader(root, text, repairs);
  const fs::path corpus = root / kCorpusFolder;
  // The Song shi are read from the quantangshi folder as well, told apart by their prefix.
  const struct {
    PoemSource source;
    const char* folder;
    const char* prefix;
    const char* titled_by;
    const char* rank_folder;
    const char* rank_prefix;
  } kinds[] = {
      {PoemSource::kTangShi, "quantangshi", "poet.tang.", "title", "rank/poet", "poet.tang.rank."},
      {PoemSource::kSongShi, "quantangshi", "poet.song.", "title", "rank/poet", "poet.song.rank."},
      {PoemSource::kSongCi, "songci", "ci.song.", "rhythmic", "rank/ci", "ci.song.rank."},
  };
  for (const auto& kind : kinds) {
    for (const fs::path& file : NumberedFiles(root, corpus / kind.folder, kind.prefix)) {
      const std::string name = file.filename().string();
      // The rank name is the rank prefix plus the part after the file prefix: "poet.tang.12.json"
      // becomes rank/poet/poet.tang.rank.12.json.
      const fs::path rank =
          corpus / kind.rank_folder /
          (std::string(kind.rank_prefix) + name.substr(std::string_view(kind.prefix).size()));
      reader.ReadRecords(kind.source, file, kind.titled_by, rank);
    }
  }
  // This order of calls fixes the order of corpus.poems that the header describes.
  reader.ReadAnthology(PoemSource::kTang300, corpus / "mengxue/tangshisanbaishou.json");
  reader.ReadAnthology(PoemSource::kQianjiashi, corpus / "mengxue/qianjiashi.json");
  reader.ReadRecords(PoemSource::kSongCi300, corpus / "songci" / u8"宋词三百首.json", "rhythmic", {});
  // 花间集's volumes (its preface, huajianji-0-preface.json, is no ci), then the 南唐 rulers.
  std::vector<fs::path> volumes;
  // Each middle here, such as "1-juan" or "0-preface", holds a non-digit, so all these files share
  // the UINT64_MAX key and come in name order. The filter then drops the preface.
  for (const fs::path& file : NumberedFiles(root, corpus / "wudaishici/huajianji", "huajianji-")) {
    if (file.filename().string().ends_with("-juan.json")) volumes.push_back(file);
  }
  if (volumes.empty()) {
    throw SourceError(ShownSourcePath(root, corpus / "wudaishici/huajianji") +
                      ": holds no huajianji-*-juan.json");
  }
  for (const fs::path& file : volumes) reader.ReadRecords(PoemSource::kWudaiCi, file, "rhythmic", {});
  reader.ReadRecords(PoemSource::kWudaiCi, corpus / "wudaishici/nantang/poetrys.json", "rhythmic",
                     {});
  // Called after every read, so every corpus figure is known before the anthology poems take
  // theirs.
  return reader.Finish();
}

}  // namespace databuild
