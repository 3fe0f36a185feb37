// The data builder's steps: entries from the sources, stores, lists, rhyme groups, the help
// article, then the catalogs through the engine's own rebuild, checked with the lookup.
#include "databuild/builder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "databuild/help_article.h"
#include "databuild/products/attested_words.h"
#include "databuild/products/chinese_entries.h"
#include "databuild/products/cilin_book.h"
#include "databuild/products/cilin_entries.h"
#include "databuild/products/english_entries.h"
#include "databuild/products/entries.h"
#include "databuild/products/example_lines.h"
#include "databuild/products/meter_patterns.h"
#include "databuild/products/pingshui.h"
#include "databuild/products/poetry_tally.h"
#include "databuild/products/readings.h"
#include "databuild/products/rhyme_groups.h"
#include "databuild/products/standard_forms.h"
#include "databuild/products/tone_usage.h"
#include "databuild/products/tune_patterns.h"
#include "databuild/products/word_list_texts.h"
#include "databuild/readers/poetry.h"
#include "databuild/readers/sources.h"
#include "databuild/readers/unihan.h"
#include "databuild/readers/vocabulary.h"
#include "databuild/reviewed_tables.h"
#include "databuild/text/classical_text.h"
#include "databuild/text/pinyin.h"
#include "databuild/text/source_text.h"
#include "engine/folders.h"
#include "engine/rhyme.h"
#include "engine/simplified_forms.h"
#include "engine/articles.h"
#include "engine/catalog_rebuild.h"
#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/files.h"
#include "host/path_text.h"
#include "verse/tone_book.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kStagingName = u".zelora-mkdata";  // inside the output folder
using engine::kLineBreak;

class BuildFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Stopwatch {
 public:
  // Seconds since the last lap (or the start), noted under `step`.
  void Lap(BuildReport& report, const char* step) {
    const auto now = std::chrono::steady_clock::now();
    report.seconds.emplace_back(step, std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }
  double Total() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_ = start_;
};

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw BuildFailure(Utf8(host::FromPath(path)) + ": cannot be written");
}

void WriteField(const fs::path& path, std::u16string_view text) {
  if (!engine::WriteQuoted(host::DiskFiles(), host::FromPath(path), text)) {
    throw BuildFailure(Utf8(host::FromPath(path)) + ": cannot be written");
  }
}

// A store as written: its name, its entries and where each headword starts.
struct WrittenStore {
  std::u16string_view name;
  const std::vector<StoreEntry>* entries;
  std::vector<size_t> headword_positions;
};

WrittenStore WriteStore(const fs::path& data_folder, std::u16string_view name,
                        const std::vector<StoreEntry>& entries, BuildReport& report) {
  WrittenStore written{name, &entries, {}};
  BuildReport::Store store{std::u16string(name), entries.size(), 0};
  const std::string bytes = StoreBytes(entries, &store.cut, &written.headword_positions);
  // Each entry runs from its headword to the next one's, less the end marker and CR LF.
  const size_t marker = engine::EncodeGbk(engine::kEndMarker).size() + 2;
  const std::vector<size_t>& starts = written.headword_positions;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t next = i + 1 < starts.size() ? starts[i + 1] : bytes.size() + 1;
    if (next - starts[i] > marker) store.largest = std::max(store.largest, next - starts[i] - marker);
  }
  WriteBytes(data_folder / host::ToPath(name), bytes);
  report.stores.push_back(std::move(store));
  return written;
}

// The catalogs, made by the engine's rebuild over the data folder, then checked: each must
// name exactly its store's entries at the positions they were written to (an end marker
// hidden in an entry would add a line), and the lookup must find the first, a middle and
// the last entry.
void MakeCatalogs(const fs::path& program_folder, const std::vector<WrittenStore>& stores) {
  host::FileSystem& files = host::DiskFiles();
  const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(program_folder));
  const engine::RebuildOutcome rebuild = engine::RebuildCatalogs(files, folders.data);
  if (!rebuild.AllMade()) {
    throw BuildFailure("the catalog rebuild did not make " + Utf8(rebuild.not_made.front()) +
                       (rebuild.failure.empty() ? "" : ": " + rebuild.failure));
  }

  for (const WrittenStore& store : stores) {
    const std::u16string stem(
        store.name.substr(0, store.name.size() - engine::kStoreSuffix.size()));
    const std::u16string catalog_name = stem + std::u16string(engine::kCatalogSuffix);
    const std::optional<std::u16string> catalog =
        engine::ReadField(files, folders.data, catalog_name);
    if (!catalog) throw BuildFailure(Utf8(catalog_name) + ": the rebuild made no catalog");
    // The name line, a line per entry, and the CR LF after the store's last end marker.
    std::u16string_view rest(*catalog);
    const auto take = [&rest](std::u16string_view expected) {
      if (!rest.starts_with(expected)) return false;
      rest.remove_prefix(expected.size());
      return true;
    };
    if (!take(catalog_name)) throw BuildFailure(Utf8(catalog_name) + ": no name line");
    for (size_t i = 0; i < store.entries->size(); ++i) {
      const std::u16string& headword = (*store.entries)[i].headword;
      const std::string position = std::to_string(store.headword_positions[i]);
      if (!take(u"\r\n【" + headword + u"】" + std::u16string(position.begin(), position.end()))) {
        throw BuildFailure(Utf8(catalog_name) + ": the catalog line of " + Utf8(headword) +
                           " is not the one its store needs");
      }
    }
    if (!take(kLineBreak) || !rest.empty()) {
      throw BuildFailure(Utf8(catalog_name) + ": the catalog holds more than its store's entries");
    }
    if (store.entries->empty()) continue;
    for (size_t index : {size_t{0}, store.entries->size() / 2, store.entries->size() - 1}) {
      const std::u16string& headword = (*store.entries)[index].headword;
      const engine::EntryLookup found = engine::FindEntry(files, folders.data, headword);
      if (!found.entry.starts_with(u"【" + headword + u"】")) {
        throw BuildFailure(Utf8(catalog_name) + ": the lookup does not find " + Utf8(headword));
      }
    }
  }
}

// The data stamp, the article "数据版本": the builder's version and a digest of every file of
// the data folder and the word lists (names and bytes, in name order), so that two builds of
// the same data have the same stamp and any change to the data a new one.
void WriteDataStamp(const fs::path& data_folder, const fs::path& list_folder) {
  uint64_t digest = 0xcbf29ce484222325ull;
  const auto add = [&digest](std::string_view bytes) {
    for (const unsigned char byte : bytes) digest = (digest ^ byte) * 0x100000001b3ull;
  };
  for (const fs::path& folder : {data_folder, list_folder}) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::u8string name = file.filename().u8string();
      add(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
      std::ifstream in(file, std::ios::binary);
      add(std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  const std::string stamp = std::string("zelora-mkdata ") + ZELORA_VERSION + " " + hex;
  WriteField(data_folder / host::ToPath(engine::kDataStampArticle),
             std::u16string(stamp.begin(), stamp.end()));
}

// Replaces output/name with staging/name.
void MoveIntoPlace(const fs::path& staging, const fs::path& output, std::u16string_view name) {
  const fs::path target = output / host::ToPath(name);
  fs::remove_all(target);
  fs::rename(staging / host::ToPath(name), target);
}

// The table of simplified forms the lookups and the meter convert by at run time: the rows the
// poems were converted by, less those with a character that code page 936 lacks (the data
// folder's files are in it; such a character is then kept as typed).
std::u16string ShippedSimplifiedForms(const engine::SimplifiedForms& forms, BuildReport& report) {
  const std::u16string all = forms.TableText();
  std::u16string_view rows = all;
  std::u16string table;
  while (!rows.empty()) {
    const size_t end = rows.find(kLineBreak) + kLineBreak.size();
    const std::u16string_view row = rows.substr(0, end);
    rows.remove_prefix(end);
    if (!engine::UnencodableCharacters(row, 1).empty()) {
      ++report.simplified_rows_left_out;
      continue;
    }
    table += row;
    ++report.simplified_rows;
  }
  return table;
}

// The rhyme groups of a book as store entries, noted in the report.
std::vector<StoreEntry> RhymeEntries(std::span<const RhymeGroupText> groups,
                                     std::vector<BuildReport::RhymeGroup>& noted) {
  std::vector<StoreEntry> entries;
  for (const RhymeGroupText& group : groups) {
    entries.push_back({group.headword, group.first_line, group.second_line});
    noted.push_back({group.headword, group.first_line.size() - kRhymeDescriptionLength,
                     group.second_line.size(), group.left_out});
  }
  return entries;
}

// The classical words of the poems (databuild/products/poetry_tally.h) that the lists do
// not hold yet join them: a word with an entry, in the lexicon or the vocabulary with counts,
// or one of the reviewed table, that passes the headword checks. `new_evidence` gets those
// that only a verb of the lexicon or the vocabulary vouches for, with what vouches.
void AddClassicalWords(const PoetryTally& tally,
                       const std::unordered_set<std::u16string>& headwords,
                       const std::unordered_map<std::u16string, CorpusWord>& corpus,
                       const Vocabulary& vocabulary, const ReviewedTables& reviewed,
                       std::vector<std::u16string>& listed,
                       std::vector<std::pair<std::u16string, WordEvidence>>& new_evidence,
                       BuildReport& report) {
  const std::unordered_set<std::u16string> already(listed.begin(), listed.end());
  const auto evidence = [&](const std::u16string& word) {
    return ClassicalEvidence(word, tally.UnitLines(word), corpus, vocabulary.counts,
                             reviewed.not_words);
  };
  const std::vector<std::u16string> classical = tally.ClassicalWords(
      [&](const std::u16string& word) {
        return headwords.contains(word) || evidence(word) != WordEvidence::kNone;
      },
      reviewed.classical_words, &report.classical_below_floor, &report.classical_without_evidence);
  for (const std::u16string& word : classical) {
    if (already.contains(word)) {
      ++report.classical_listed_already;
      continue;
    }
    if (CheckHeadword(word)) {
      ++report.unlisted["a classical word that fails the headword checks"];
      continue;
    }
    listed.push_back(word);
    ++report.classical_added;
    if (headwords.contains(word) || reviewed.classical_words.contains(word)) continue;
    const WordEvidence found = evidence(word);
    if (found != WordEvidence::kLexicon) new_evidence.emplace_back(word, found);
  }
}

// Counts in the report the words added on new evidence that the lists still hold once their
// words are in standard forms.
void NoteNewEvidence(const std::vector<std::pair<std::u16string, WordEvidence>>& new_evidence,
                     const std::vector<std::u16string>& listed, BuildReport& report) {
  const std::unordered_set<std::u16string> kept(listed.begin(), listed.end());
  for (const auto& [word, evidence] : new_evidence) {
    if (!kept.contains(word)) continue;
    report.classical_by_new_evidence.push_back(word);
    ++(evidence == WordEvidence::kVerbAndVocabulary ? report.classical_by_verb_and_vocabulary
       : evidence == WordEvidence::kVerb            ? report.classical_by_verb
                                                    : report.classical_by_vocabulary);
  }
}

// How many of the commonest two-character words that are no names stand among the first
// places of their group in "二字词汇", the composition list of two-character words.
void NoteEverydayWords(const std::vector<std::u16string>& listed, const FrequencyOf& count,
                       const GoesLast& is_name, const std::u16string& two_character_list,
                       BuildReport& report) {
  std::vector<std::pair<uint64_t, const std::u16string*>> words;
  for (const std::u16string& word : listed) {
    if (word.size() == 2 && !is_name(word)) words.emplace_back(count(word), &word);
  }
  const size_t commonest = std::min(words.size(), kEverydayWords);
  std::partial_sort(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(commonest),
                    words.end(), [](const auto& a, const auto& b) {
                      return a.first != b.first ? a.first > b.first : *a.second < *b.second;
                    });
  std::vector<std::u16string> everyday;
  for (size_t i = 0; i < commonest; ++i) everyday.push_back(*words[i].second);
  report.everyday_words = everyday.size();
  report.everyday_words_leading = WordsAmongFirst(
      two_character_list, static_cast<size_t>(engine::kWordLists[0].record_width), everyday,
      kEverydayPlaces);
}

// Entries as the catalog read cuts them from a store ("【headword】…" ending in CR), for a
// book read in memory.
std::vector<engine::CatalogedEntry> AsCataloged(const std::vector<StoreEntry>& entries) {
  std::vector<engine::CatalogedEntry> cataloged;
  for (const StoreEntry& entry : entries) {
    std::u16string text = u"【" + entry.headword + u"】" + entry.first_line;
    if (!entry.text.empty()) text += std::u16string(kLineBreak) + entry.text;
    cataloged.push_back({entry.headword, text + u'\r'});
  }
  return cataloged;
}

// The tune patterns learned from the Song ci, their rhymes by the 部 of the 词林正韵, read with
// the tones the 平水韵's entries give (as the meter check reads them): the book entry 【词谱】
// first, then a tune each, the word entries of the tunes' names moved in.
std::vector<StoreEntry> MakeTuneEntries(const PoetryCorpus& poetry,
                                        const std::vector<StoreEntry>& classical_entries,
                                        const CilinBook& cilin, const WordReadings& readings,
                                        std::initializer_list<std::vector<StoreEntry>*> stores,
                                        size_t least_ci, std::vector<LearnedTune>& tunes,
                                        BuildReport& report) {
  const std::optional<verse::ToneBook> book =
      verse::ToneBook::FromEntries(verse::kClassicalBook, AsCataloged(classical_entries));
  if (!book) throw BuildFailure("the 平水韵's entries make no tone book");
  TuneLearner learner;
  for (const Poem& poem : poetry.poems) learner.Add(poem);
  tunes = learner.Learn([&cilin](char16_t c) { return cilin.SectionsOf(c); },
                        [&book](char16_t c) { return book->ToneOf(c); }, report.tunes, least_ci);
  std::vector<StoreEntry> entries = {BookFolderEntry(std::u16string(verse::kTuneStore),
                                                     TuneBookText(tunes), readings, stores)};
  for (const LearnedTune& tune : tunes) {
    entries.push_back(TuneEntry(tune, readings.ReadingOf(tune.pattern.name).first, stores));
  }
  return entries;
}

void Build(const fs::path& sources_root, const fs::path& reviewed_folder, const fs::path& output,
           BuildReport& report, const BuildOptions& options) {
  Stopwatch stopwatch;
  const ReviewedTables reviewed = ReadReviewedTables(reviewed_folder);
  const Sources sources = ReadSources(sources_root);
  report.damaged = sources.damaged;
  const Unihan unihan = ReadUnihan(sources_root);
  report.damaged.insert(unihan.damaged.begin(), unihan.damaged.end());
  stopwatch.Lap(report, "read the sources");

  WordReadings readings(sources);
  readings.AddCharacterReadings(unihan.mandarin);
  ChineseEntries chinese =
      MakeChineseEntries(sources, readings, ZhuWords(reviewed.zhu_words), report);
  if (options.without_explanations) WithoutExplanations(sources, chinese, report);
  std::vector<StoreEntry> english = MakeEnglishEntries(sources, chinese.headwords, report);
  std::vector<std::u16string> headwords;  // every headword of the stores
  for (const std::vector<StoreEntry>& store : {std::cref(chinese.idioms), std::cref(chinese.words),
                                                std::cref(english)}) {
    for (const StoreEntry& entry : store) headwords.push_back(entry.headword);
  }

  // The poems, read once: their words and lines for the lists and the entries, and the rhyme
  // characters of the shi for the order of the 平水韵's members (the anthologies' poems stand
  // in the shi as well and are not counted twice).
  const ClassicalText classical_text(sources.opencc_phrases, sources.opencc_characters,
                                     reviewed.classical_variants);
  const PoetryCorpus poetry = ReadPoetry(sources_root, classical_text, reviewed.ci_repairs);
  const Vocabulary vocabulary = ReadVocabularyFile(sources_root, classical_text);
  if (vocabulary.damaged > 0) report.damaged[std::string(kVocabularyFile)] += vocabulary.damaged;
  PoetryTally tally([&](const std::u16string& pair) {
    return chinese.headwords.contains(pair) || sources.corpus.contains(pair);
  });
  std::vector<std::u16string> shi_rhymes;
  std::vector<std::vector<std::u16string>> regulated;  // for the tones in real use
  std::vector<std::vector<std::u16string>> ci;          // the Song ci, clause by clause
  for (const Poem& poem : poetry.poems) {
    if (poem.source != PoemSource::kSongCi300) tally.Add(poem);  // its ci stand in the Song ci
    if (poem.source == PoemSource::kSongCi) ci.push_back(poem.lines);
    if (poem.source != PoemSource::kTangShi && poem.source != PoemSource::kSongShi) continue;
    if (HasRegulatedShape(poem.lines)) regulated.push_back(poem.lines);
    if (std::u16string rhymes = ShiRhymeCharacters(poem.lines); !rhymes.empty()) {
      shi_rhymes.push_back(std::move(rhymes));
    }
  }
  for (const auto& [source, count] : poetry.counts.poems) {
    report.poems.emplace_back(PoemSourceName(source), count);
  }
  report.poem_lines = poetry.counts.lines;
  report.poem_lines_lost = poetry.counts.lost_lines;
  report.poems_ranked = poetry.counts.ranked;
  for (size_t row = 0; row < reviewed.ci_repairs.size(); ++row) {
    const CiRepair& repair = reviewed.ci_repairs[row];
    if (poetry.counts.repairs[row] > 0) {
      ++report.ci_repairs_applied;
    } else {
      report.ci_repairs_unused.push_back(repair.author + u'《' + repair.tune + u"》" +
                                         repair.clause);
    }
  }
  for (const auto& [file, count] : poetry.counts.damaged) report.damaged[file] += count;
  stopwatch.Lap(report, "make the word entries and read the poems");

  // The books' and sections' own entries, which their topic folders reach.
  std::vector<StoreEntry> modern_entries = {BookFolderEntry(
      std::u16string(kModernBook), ModernBookText(), readings,
      {&chinese.idioms, &chinese.words, &english})};
  std::vector<StoreEntry> classical_entries = {BookFolderEntry(
      std::u16string(kClassicalBook), PingshuiBookText(reviewed.neighbour_groups), readings,
      {&chinese.idioms, &chinese.words, &english})};
  for (size_t section = 0; section < kPingshuiSections.size(); ++section) {
    classical_entries.push_back(BookFolderEntry(std::u16string(kPingshuiSections[section].folder),
                                            PingshuiSectionText(section), readings,
                                            {&chinese.idioms, &chinese.words, &english}));
  }

  const std::unordered_map<char16_t, uint64_t> character_counts = CharacterCounts(sources.corpus);
  const auto character_frequency = [&](char16_t c) {
    const auto count = character_counts.find(c);
    return count == character_counts.end() ? uint64_t{0} : count->second;
  };
  const CharacterReadings common_readings = readings.CommonReadings(headwords);
  const auto character_tones = [&common_readings](char16_t c) {
    std::vector<int> tones;
    if (const auto found = common_readings.find(c); found != common_readings.end()) {
      for (const Syllable& syllable : found->second) tones.push_back(syllable.tone);
    }
    return tones;
  };
  const auto modern_groups =
      BuildModernRhymeGroups(common_readings, character_frequency, IsFirstLevelCharacter);
  for (StoreEntry& entry : RhymeEntries(modern_groups, report.modern_groups)) {
    modern_entries.push_back(std::move(entry));
  }
  PingshuiReport pingshui;
  const PingshuiMembers classical_members = FindPingshuiMembers(
      sources.guangyun, ModernForms(sources), reviewed.pingshui_readings, pingshui);
  const RhymeCounts classical_rhymes =
      CountShiRhymes(shi_rhymes, classical_members, &report.rhyming_poems_counted);
  report.rhyming_poems = shi_rhymes.size();
  const std::unordered_set<char16_t> chemical = ChemicalCharacters(sources.cedict);
  const std::vector<RhymeGroupText> classical_groups = BuildPingshuiGroups(
      classical_members, classical_rhymes,
      {character_frequency, character_tones, IsFirstLevelCharacter,
       [&chemical](char16_t c) { return chemical.contains(c); }});
  for (StoreEntry& entry : RhymeEntries(classical_groups, report.classical_groups)) {
    classical_entries.push_back(std::move(entry));
  }
  ToneUsage tone_usage;
  classical_entries.push_back(MakeToneUsageEntry(regulated, reviewed.two_tone_characters,
                                                 classical_members, report, &tone_usage));
  // The 词林正韵, derived from the 平水韵's members; the ci's rhymes order each 部, and each
  // character keeps the tones 【平仄用例】 gives it. A reviewed row whose character the sources
  // do not put in its group places nothing.
  CilinBook cilin(classical_members, reviewed.cilin_sections);
  for (const CilinException& unused : cilin.UnusedExceptions()) {
    report.ci_rows_unused.push_back({unused.character, kPingshuiGroups[unused.group].name});
  }
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    const CilinBook::RowCounts& split = cilin.SplitCounts()[static_cast<size_t>(section)];
    report.ci_split_characters.emplace_back(CilinHeadword(section), split.level, split.oblique);
  }
  const CiRhymeCounts ci_rhymes = CountCiRhymes(ci, cilin, &report.rhyming_ci_counted);
  report.rhyming_ci = ci.size();
  KeepListedReadings(cilin, ci_rhymes, classical_rhymes, tone_usage);
  const std::vector<RhymeGroupText> ci_groups =
      BuildCilinGroups(cilin, ci_rhymes, character_frequency);
  std::vector<StoreEntry> ci_entries = {BookFolderEntry(
      std::u16string(kCiBook), CilinBookText(), readings,
      {&chinese.idioms, &chinese.words, &english})};
  for (StoreEntry& entry : RhymeEntries(ci_groups, report.ci_groups)) {
    ci_entries.push_back(std::move(entry));
  }
  report.guangyun_characters = pingshui.characters;
  report.guangyun_folded = pingshui.folded;
  report.guangyun_left_out = pingshui.left_out;
  stopwatch.Lap(report, "make the rhyme entries");

  AttestedWords listed = ChooseListedWords(headwords, sources.corpus);
  report.listed_with_entry = listed.with_entry;
  report.listed_from_corpus = listed.from_corpus;
  report.unlisted = std::move(listed.left_out);
  std::vector<std::pair<std::u16string, WordEvidence>> new_evidence;
  AddClassicalWords(tally, chinese.headwords, sources.corpus, vocabulary, reviewed, listed.words,
                    new_evidence, report);
  // Listed words in standard forms: a variant folds to its standard word where that exists.
  const auto has_chinese_explanation = [&](const std::u16string& word) {
    return chinese.headwords.contains(word);
  };
  const std::unordered_set<std::u16string> store_headwords(headwords.begin(), headwords.end());
  const auto exists = [&](const std::u16string& word) {
    return store_headwords.contains(word) || sources.corpus.contains(word);
  };
  listed.words =
      StandardListedWords(listed.words, StandardForms(unihan, sources), reviewed.obscenities,
                          exists, has_chinese_explanation, report.unlisted);
  report.listed_with_entry = static_cast<size_t>(std::count_if(
      listed.words.begin(), listed.words.end(),
      [&](const std::u16string& word) { return store_headwords.contains(word); }));
  report.listed_from_corpus = listed.words.size() - report.listed_with_entry;
  NoteNewEvidence(new_evidence, listed.words, report);

  // The example lines of the listed words, chosen before the lists are ordered.
  ExampleLines examples(
      std::unordered_set<std::u16string>(listed.words.begin(), listed.words.end()),
      PoetStandings(poetry.poems));
  for (const Poem& poem : poetry.poems) examples.Add(poem);
  stopwatch.Lap(report, "choose the example lines");

  // The one test of whether a word leads its group: a Chinese explanation or example lines.
  const auto leads_its_group = [&](const std::u16string& word) {
    return has_chinese_explanation(word) || !examples.Lines(word).empty();
  };
  // Names without a Chinese explanation follow the words of their group in the composition
  // lists, which order by use.
  const std::unordered_set<std::u16string> cedict_common_words = CedictCommonWords(sources.cedict);
  const auto name_without_explanation = [&](const std::u16string& word) {
    return !has_chinese_explanation(word) &&
           IsListedName(word, sources.corpus, cedict_common_words, store_headwords.contains(word));
  };
  const auto corpus_count = [&](const std::u16string& word) {
    return CorpusCount(sources.corpus, word);
  };
  const auto list_texts = BuildWordListTexts(
      listed.words, corpus_count, leads_its_group,
      [&tally](const std::u16string& word) { return tally.LineEnds(word); },
      name_without_explanation);
  NoteEverydayWords(listed.words, corpus_count, name_without_explanation, list_texts[0], report);
  stopwatch.Lap(report, "sort the word lists");

  // The group each rhyme word is read in where its last character stands in several of the
  // 平水韵's groups: by the shi that rhyme it, else by its modern reading's tone; and its 部
  // where the character stands in several of the 词林正韵's.
  WordRhymeCounts word_rhymes;
  for (const Poem& poem : poetry.poems) {
    if (poem.source == PoemSource::kTangShi || poem.source == PoemSource::kSongShi) {
      AddWordRhymes(poem.lines, classical_members, word_rhymes);
    }
  }
  const auto modern_tone = [&readings](const std::u16string& word) {
    const std::u16string reading = readings.ReadingOf(word).first;
    const size_t space = reading.find_last_of(u' ');
    return ParseMarked(std::u16string_view(reading).substr(space == reading.npos ? 0 : space + 1))
        .tone;
  };
  std::u16string rhyme_word_groups;
  for (const std::u16string& word : listed.words) {
    if (word.size() < 2 || word.size() > 4) continue;
    const std::optional<size_t> group =
        RhymeWordGroup(word, classical_members, word_rhymes, modern_tone, character_tones);
    if (!group) continue;
    rhyme_word_groups.append(word).append(u"\t").append(1, kPingshuiGroups[*group].key);
    rhyme_word_groups.append(1, kRhymeSuffix).append(u"\r\n");
    ++report.rhyme_word_groups;
    // The 词林正韵 follows where its 部 part: the one 部 in which that group puts the character.
    const char16_t last = word.back();
    const std::vector<int> sections = cilin.SectionsOf(last);
    if (sections.size() < 2) continue;
    std::vector<int> places;
    for (int section : sections) {
      for (const CilinBook::Standing& standing : cilin.Members(section)) {
        if (standing.character == last &&
            std::find(standing.groups.begin(), standing.groups.end(), *group) !=
                standing.groups.end() &&
            std::find(places.begin(), places.end(), section) == places.end()) {
          places.push_back(section);
        }
      }
    }
    if (places.size() != 1) continue;
    rhyme_word_groups.append(word).append(u"\t").append(CilinHeadword(places[0]))
        .append(u"\r\n");
    ++report.rhyme_word_groups;
  }

  ExampleCounts example_counts;
  const size_t words_before = chinese.words.size();
  AddExampleLines(examples, listed.words, {&chinese.idioms, &chinese.words, &english},
                  chinese.words, example_counts);
  if (chinese.words.size() != words_before) SortByHeadword(chinese.words);
  report.entries_with_examples = example_counts.entries;
  report.entries_of_examples_alone = example_counts.alone;
  report.example_lines_left_out = example_counts.lines_left_out;
  stopwatch.Lap(report, "give the entries their example lines");

  std::vector<LearnedTune> tunes;
  const std::vector<StoreEntry> tune_entries =
      MakeTuneEntries(poetry, classical_entries, cilin, readings,
                      {&chinese.idioms, &chinese.words, &english}, options.least_ci_per_tune,
                      tunes, report);
  // The 部 the Song ci rhyme together, as the learner found them, in the book's own entry.
  if (!report.tunes.rhymed_together.empty()) {
    std::u16string line(verse::kSharedRhymeLabel);
    for (const auto& [a, b] : report.tunes.rhymed_together) {
      if (line.size() > verse::kSharedRhymeLabel.size()) line += u'　';
      line += CilinHeadword(a) + CilinHeadword(b);
    }
    AppendLine(ci_entries.front().text, line);
  }
  stopwatch.Lap(report, "learn the tune patterns");

  fs::create_directories(output);
  const fs::path staging = output / host::ToPath(kStagingName);
  fs::remove_all(staging);
  const fs::path data_folder = staging / host::ToPath(engine::kDataFolderName);
  const fs::path list_folder = staging / host::ToPath(kListFolderName);
  fs::create_directories(data_folder);
  fs::create_directories(list_folder);
  // The topic folders, each book's in its own order, which their order files keep.
  std::vector<TopicFolder> topic_folders;
  for (std::span<const RhymeGroupText> groups :
       {std::span<const RhymeGroupText>(modern_groups), std::span<const RhymeGroupText>(classical_groups),
        std::span<const RhymeGroupText>(ci_groups)}) {
    for (const RhymeGroupText& group : groups) topic_folders.push_back(group.folder);
  }
  for (std::vector<TopicFolder> more : {MeterPatternFolders(), TuneFolders(tunes)}) {
    topic_folders.insert(topic_folders.end(), more.begin(), more.end());
  }
  MakeTopicFolders(staging, topic_folders);
  const std::vector<StoreEntry> meter_entries = MeterPatternEntries();

  const std::vector<WrittenStore> stores = {
      WriteStore(data_folder, kModernRhymeStore, modern_entries, report),
      WriteStore(data_folder, kClassicalRhymeStore, classical_entries, report),
      WriteStore(data_folder, kIdiomStore, chinese.idioms, report),
      WriteStore(data_folder, kWordStore, chinese.words, report),
      WriteStore(data_folder, kEnglishStore, english, report),
      WriteStore(data_folder, kCiRhymeStore, ci_entries, report),
      WriteStore(data_folder, kMeterStore, meter_entries, report),
      WriteStore(data_folder, kTuneStoreFile, tune_entries, report),
  };
  WriteField(data_folder / host::ToPath(engine::kHelpArticle), HelpArticle(sources.cedict_date));
  WriteField(data_folder / host::ToPath(engine::kSimplifiedFormsArticle),
             ShippedSimplifiedForms(classical_text.Forms(), report));
  WriteField(data_folder / host::ToPath(engine::kRhymeWordGroupsArticle), rhyme_word_groups);
  for (size_t list = 0; list < engine::kWordLists.size(); ++list) {
    const engine::WordList& word_list = engine::kWordLists[list];
    WriteField(list_folder / host::ToPath(word_list.name), list_texts[list]);
    report.lists.emplace_back(word_list.name,
                              list_texts[list].size() / static_cast<size_t>(word_list.record_width));
  }
  stopwatch.Lap(report, "write the stores and lists");

  MakeCatalogs(staging, stores);
  WriteDataStamp(data_folder, list_folder);
  stopwatch.Lap(report, "rebuild and check the catalogs");

  for (std::u16string_view name :
       {engine::kDataFolderName, kListFolderName, kModernBook, kClassicalBook, kCiBook,
        kMeterBook, verse::kTuneStore}) {
    MoveIntoPlace(staging, output, name);
  }
  fs::remove_all(staging);
  report.seconds.emplace_back("total", stopwatch.Total());
}

}  // namespace

std::optional<std::string> BuildDictionary(const fs::path& sources, const fs::path& reviewed,
                                           const fs::path& output, BuildReport& report,
                                           const BuildOptions& options) {
  try {
    Build(sources, reviewed, output, report, options);
    return std::nullopt;
  } catch (const SourceError& error) {
    return std::string("source: ") + error.what();
  } catch (const ReviewedTableError& error) {
    return std::string("reviewed table: ") + error.what();
  } catch (const BuildFailure& error) {
    return error.what();
  } catch (const fs::filesystem_error& error) {
    return error.what();
  } catch (const std::exception& error) {
    return std::string("unexpected failure: ") + error.what();
  }
}

}  // namespace databuild
