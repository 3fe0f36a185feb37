// Counting the poetry corpus and choosing its example lines.
#include "databuild/products/poetry_words.h"

#include <algorithm>

#include "databuild/text/code_page.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

// Classical words above the floor that neither an entry nor the lexicon holds, read in
// their lines one by one; each is a fixed name of a thing, place, person or image, or a set
// expression of the poems, not two words that happen to stand together (风吹, 花开, 石上,
// 谁能 and 春来 were read and left out).
const std::vector<ReviewedWord> kReviewed = {
    {u"玉堂", u"the Hanlin Academy, or a splendid hall"},
    {u"羽觞", u"a winged wine cup"},
    {u"归鸿", u"the homing wild goose, an image of longing for home"},
    {u"落红", u"fallen petals"},
    {u"江枫", u"the maples by the river (江枫渔火)"},
    {u"归舟", u"the boat going home"},
    {u"溪山", u"streams and hills, a landscape"},
    {u"湖山", u"lakes and hills, a landscape"},
    {u"林泉", u"woods and springs, a recluse's retreat"},
    {u"苍苔", u"green moss"},
    {u"万壑", u"ten thousand ravines"},
    {u"古木", u"an ancient tree"},
    {u"白鸥", u"the white gull, an image of a free life"},
    {u"沧洲", u"the waterside, a recluse's dwelling"},
    {u"鸥鹭", u"gulls and egrets"},
    {u"长松", u"a tall pine"},
    {u"草树", u"grass and trees"},
    {u"泉声", u"the sound of a spring"},
    {u"茅茨", u"a thatched roof, a thatched hut"},
    {u"乱山", u"jumbled hills"},
    {u"高人", u"a lofty person, a recluse"},
    {u"夜月", u"the moon at night"},
    {u"北窗", u"the north window (陶潜's ease)"},
    {u"好风", u"a fair wind"},
    {u"樽前", u"before the wine cup, at a feast"},
    {u"千岩", u"a thousand crags"},
    {u"簿书", u"official documents"},
    {u"草色", u"the colour of grass"},
    {u"汉家", u"the Han house, the empire"},
    {u"沧溟", u"the vast sea"},
    {u"忘机", u"free of scheming"},
    {u"归梦", u"a dream of going home"},
    {u"啼鸟", u"a singing bird"},
    {u"杜陵", u"Duling, a place and 杜甫's name for himself"},
    {u"离离", u"lush, in rows"},
    {u"皎皎", u"bright white"},
    {u"泠泠", u"clear and cool (of sound or water)"},
    {u"典刑", u"the old models, the old statutes"},
    {u"沈沈", u"deep and still"},
    {u"万木", u"all the trees"},
    {u"跻攀", u"to climb"},
    {u"骎骎", u"galloping on"},
    {u"高情", u"lofty feelings"},
    {u"山月", u"the moon over the hills"},
    {u"风前", u"before the wind"},
    {u"春山", u"hills in spring"},
    {u"鸡犬", u"chickens and dogs, village life"},
    {u"君恩", u"the sovereign's favour"},
    {u"个中", u"in it, therein"},
    {u"底事", u"what matter, why"},
    {u"经年", u"for years"},
    {u"多病", u"sickly"},
    {u"忆昔", u"I remember that once"},
    {u"闻道", u"I have heard that"},
    {u"年年", u"year after year"},
    {u"一笑", u"a smile, a laugh"},
    {u"高风", u"lofty character; a high wind"},
    {u"长歌", u"a long song"},
    {u"郁郁", u"lush; gloomy"},
    {u"畴昔", u"former days"},
    {u"薰风", u"the warm south wind of early summer"},
    {u"朅来", u"since then; come"},
    {u"衡门", u"a gate of a crossbar, a recluse's humble home"},
    {u"白苹", u"white duckweed"},
    {u"幽鸟", u"a bird of the quiet woods"},
    {u"清梦", u"a pure, untroubled dream"},
    {u"黄尘", u"yellow dust, the bustle of the world"},
    {u"沧波", u"blue waves"},
    {u"高秋", u"high autumn, clear late autumn"},
    {u"群仙", u"the immortals"},
    {u"苍崖", u"a grey cliff"},
    {u"稻粱", u"rice and millet, a living"},
    {u"阊阖", u"the gate of heaven, the palace gate"},
    {u"北阙", u"the palace's north gate, the court"},
    {u"劳生", u"a toilsome life"},
    {u"朝市", u"court and market, the busy world"},
    {u"幽寻", u"a search for quiet scenery"},
    {u"江梅", u"a plum tree by the river"},
    {u"九霄", u"the highest heavens"},
    {u"广寒", u"the moon palace"},
    {u"闲身", u"one free of office, at leisure"},
    {u"簿领", u"official documents"},
    {u"沉沉", u"deep, heavy, still"},
    {u"秋草", u"autumn grass"},
    {u"绿杨", u"green willows"},
    {u"黄云", u"yellow clouds (of the frontier, of ripe grain)"},
    {u"平明", u"daybreak"},
    {u"晚岁", u"one's later years"},
    {u"忘言", u"understanding beyond words"},
};

// Words the lexicon holds and the rule above would admit, read in their lines and left out:
// the poems use them as two words, not one. Grouped by why.
const std::vector<ReviewedWord> kNotWords = {
    {u"花落 山高 夜长 叶落 夜静 路远 云散 潮落 雪深 情深 峰高 路遥 路通 水浅 汗流 泪流 功高 "
     u"水暖 海深 香浓 源深 民安 地久 路平 心生 峰回 日丽 情真 心通 花空 令严 风正 线长 意动 "
     u"国亡 浪平 烟青 雪融 马肥 魂归 流长 冰寒 春忙 气冲 鸟啼 猿啼 鸡啼 云遮 雨淋 血染 水漫 "
     u"价高 正浓 正圆 微酸 鹏飞 犹新 长圆 非浅 太多 太晚",
     u"a subject and its predicate"},
    {u"照人 满山 西望 论诗 吹笛 隔水 游山 夜宿 吹笙 留人 天晴 满院 满船 隔溪 挂壁 望远 教人 "
     u"满园 喜闻 临溪 同登 傍水 满屋 观鱼 吹雪 满池 论事 共语 生儿 共乐 著身 绝人 问人 面山 "
     u"归海 满湖 望南 欣闻 因病 满室 敢争 难遇 易生 借书 满野 听泉 满壁 望海 背日 编书 新种 "
     u"吹沙 静闻 愿闻 随群 种麦 惊闻 留宾 问程 观山 隔河 满车 水浸 细观 指天 调琴 买书 读诗 "
     u"凿山 难学 种稻 禁风 沿溪 插空 怀友 借人 供佛 传子 照海 难容 炊饭 易见 治民 朝北 同饮 "
     u"攀枝 因雨 越岭 买药 越江 饮牛 观海 先报 困人 恋故 春种 新发 生石 生悲 倍觉 满江 难料 "
     u"长伴 飞度 空照 空闻 暗通 因人 心存 老相 皆知 非徒 非虚 非梦 非本 方信 方觉 方悟 方行 "
     u"方生 事毕 渐衰 勿言 遥相 近闻 浮空 多奇 多乐 生云 华新 人别 费尽 家乐 家村 似水 似火 "
     u"骑驴 大手 大书 朝闻",
     u"a verb or adverb and what follows it"},
    {u"白云飞 秋月明 天地间 知多少 明月光 送行人 望长安 读书处 半掩门 满江湖 故乡情 "
     u"南飞雁 催人老 乐升平 雨潇潇 风萧萧 柳絮飞 白鹭飞 江湖梦 青青草 少年心 汉天子 古圣贤 "
     u"登临意 泄天机 黄河水 易水寒 填沟壑 倒骑驴 父母心 伤离别 马行迟 白发人 望明月 官道傍 "
     u"秋月白 石磷磷 王老师 薄云天 太古民 马蹄疾 问苍天 凭栏处 西湖路 芳菲尽 相映红 定乾坤 "
     u"年少时 洛阳人 流水声 寄相思",
     u"three words of a line, not a set expression"},
    {u"水东 溪北 日东 马门 庆源 安城 关人 全机 天同 小洞 门门 老方 德山 子言 拱北 旧房 "
     u"小风 双耳 双泉 光殿 横水 方兄 方人 子方 象雄 岩寺 小盘 子子 半间 月香 春谷 山夜 梯云 "
     u"柳家 石家 南流 龙藏 歌乐 人论 行相 户户 尚容 树花 芝山 南泉 布金 山山 华明 士心 新图 "
     u"新传 新章 长带 背水",
     u"a fragment or a name the lines do not bear out"},
};

bool HasSurrogate(std::u16string_view line) {
  return std::any_of(line.begin(), line.end(),
                     [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

}  // namespace

const std::vector<ReviewedWord>& ReviewedClassicalWords() { return kReviewed; }

bool IsReviewedNotWord(std::u16string_view word) {
  static const std::unordered_set<std::u16string> kLeftOut = [] {
    std::unordered_set<std::u16string> words;
    for (const ReviewedWord& group : kNotWords) {
      for (size_t start = 0; start < group.word.size();) {
        size_t end = group.word.find(u' ', start);
        if (end == std::u16string_view::npos) end = group.word.size();
        if (end > start) words.emplace(group.word.substr(start, end - start));
        start = end + 1;
      }
    }
    return words;
  }();
  return kLeftOut.contains(std::u16string(word));
}

bool IsClassicalLexiconWord(std::u16string_view word, std::u16string_view tag, size_t unit_lines) {
  static const std::unordered_set<std::u16string_view> kWordTags = {
      u"n", u"nr", u"ns", u"nz", u"nrt", u"nrfg", u"z", u"i", u"l"};
  static constexpr std::u16string_view kFunctionCharacters =
      u"之其此何不未亦已而以为所有无一二三四五六七八九十百千万两几数余上下中里前后外边头"
      u"来去过得着了是也乎哉矣焉者自与及或如若即则且又还更最莫每各某诸吾我尔汝君他这那谁"
      u"能可须应当欲将被把在于对向从由到出入起开作成";
  if (word.size() < 2 || word.size() > 4 || unit_lines < kLexiconFloor[word.size()]) return false;
  if (!kWordTags.contains(tag) || IsReviewedNotWord(word)) return false;
  return word.find_first_of(kFunctionCharacters) == std::u16string_view::npos;
}

std::vector<std::u16string_view> UnitWords(std::u16string_view line) {
  std::vector<std::u16string_view> words;
  if ((line.size() != 5 && line.size() != 7) || HasSurrogate(line)) return words;
  // The rhythm units: 2|3 or 2|2|3.
  std::vector<std::pair<size_t, size_t>> units = {{0, 2}};
  if (line.size() == 7) units.push_back({2, 2});
  units.push_back({line.size() - 3, 3});
  for (const auto& [start, length] : units) {
    for (size_t from = start; from < start + length; ++from) {
      for (size_t to = from + 2; to <= start + length; ++to) {
        words.push_back(line.substr(from, to - from));
      }
    }
  }
  if (line.size() == 7) words.push_back(line.substr(0, 4));  // the 4|3 halves
  return words;
}

void PoetryTally::Add(const Poem& poem) {
  for (const std::u16string& line : poem.lines) {
    if (line.size() < 2 || HasSurrogate(line)) continue;
    for (size_t length = 2; length <= 4 && length <= line.size(); ++length) {
      const size_t start = line.size() - length;
      if (is_word_ && start > 0 && is_word_(line.substr(start - 1, 2))) continue;
      ++line_ends_[line.substr(start)];
    }
    if (poem.source == PoemSource::kSongCi) continue;
    if (line.size() != 5 && line.size() != 7) continue;
    if (!seen_lines_.insert(line).second) continue;
    for (std::u16string_view word : UnitWords(line)) ++unit_lines_[std::u16string(word)];
  }
}

std::vector<std::u16string> PoetryTally::ClassicalWords(
    const std::function<bool(const std::u16string&)>& is_word, size_t* below_floor,
    size_t* no_evidence) const {
  std::unordered_set<std::u16string_view> reviewed;
  for (const ReviewedWord& row : kReviewed) reviewed.insert(row.word);
  std::vector<std::u16string> words;
  for (const auto& [word, lines] : unit_lines_) {
    if (lines < kClassicalFloor[word.size()]) {
      ++*below_floor;
      continue;
    }
    if (is_word(word) || reviewed.contains(word)) {
      words.push_back(word);
    } else {
      ++*no_evidence;
    }
  }
  std::sort(words.begin(), words.end());
  return words;
}

uint64_t PoetryTally::LineEnds(const std::u16string& word) const {
  const auto found = line_ends_.find(word);
  return found == line_ends_.end() ? 0 : found->second;
}

size_t PoetryTally::UnitLines(const std::u16string& word) const {
  const auto found = unit_lines_.find(word);
  return found == unit_lines_.end() ? 0 : found->second;
}

void ExampleLines::Add(const Poem& poem) {
  ++order_;
  if (poem.source == PoemSource::kSongCi) return;
  const uint8_t tier = IsAnthology(poem.source) ? 0 : 1;
  const auto better = [](const Candidate& a, const Candidate& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.popularity != b.popularity) return a.popularity > b.popularity;
    return a.order < b.order;
  };
  uint32_t poem_number = UINT32_MAX;  // interned when a line of the poem is first kept
  const std::u16string signature = u"——" + poem.author + u"《" + poem.title + u"》";
  for (size_t i = 0; i < poem.lines.size(); ++i) {
    const std::u16string& line = poem.lines[i];
    const std::vector<std::u16string_view> words = UnitWords(line);
    if (words.empty() || !RoundTrips(line) || !RoundTrips(signature)) continue;
    std::unordered_set<std::u16string_view> counted;  // a word twice in a line is one use
    for (std::u16string_view view : words) {
      if (!counted.insert(view).second) continue;
      const std::u16string word(view);
      if (!words_.contains(word)) continue;
      Found& found = found_[word];
      ++found.uses;
      Candidate candidate;
      candidate.tier = tier;
      // "句" (a couplet kept alone) is the title of thousands of fragments: its web count
      // is the count of the word, not of the poem.
      candidate.popularity = poem.title.starts_with(u"句") ? 0 : poem.popularity;
      candidate.order = order_;
      const char16_t mark = poem.ends[i] == u'？' || poem.ends[i] == u'！' ? poem.ends[i] : u'。';
      candidate.line = line + mark;
      // One line of a poem, and one copy of a line (an anthology poem stands in the
      // corpus too): the better one stays.
      bool placed = false;
      for (Candidate& kept : found.best) {
        const bool same_poem = kept.poem < poems_.size() && poems_[kept.poem] == signature;
        if (!same_poem && kept.line != candidate.line) continue;
        placed = true;
        if (better(candidate, kept)) {
          if (poem_number == UINT32_MAX) {
            poem_number = static_cast<uint32_t>(poems_.size());
            poems_.push_back(signature);
          }
          candidate.poem = poem_number;
          kept = std::move(candidate);
        }
        break;
      }
      if (!placed) {
        if (found.best.size() == kMostLines && !better(candidate, found.best.back())) continue;
        if (poem_number == UINT32_MAX) {
          poem_number = static_cast<uint32_t>(poems_.size());
          poems_.push_back(signature);
        }
        candidate.poem = poem_number;
        found.best.push_back(std::move(candidate));
      }
      std::sort(found.best.begin(), found.best.end(), better);
      if (found.best.size() > kMostLines) found.best.pop_back();
    }
  }
}

std::vector<std::u16string> ExampleLines::Lines(const std::u16string& word) const {
  std::vector<std::u16string> lines;
  const auto found = found_.find(word);
  if (found == found_.end() || found->second.uses < kLeastUses) return lines;
  for (const Candidate& candidate : found->second.best) {
    lines.push_back(u"【诗例】" + candidate.line + poems_[candidate.poem]);
  }
  return lines;
}

void AddExampleLines(const ExampleLines& examples, const std::vector<std::u16string>& listed,
                     const std::vector<std::vector<StoreEntry>*>& stores,
                     std::vector<StoreEntry>& alone_store, ExampleCounts& counts) {
  std::unordered_set<std::u16string> seen;  // headwords of the stores; the first gets the lines
  const auto give = [&](StoreEntry& entry) {
    if (!seen.insert(entry.headword).second) return;
    std::vector<std::u16string> lines = examples.Lines(entry.headword);
    if (lines.empty()) return;
    const std::u16string explanation = entry.text;
    bool cut = false;
    while (!lines.empty()) {
      entry.text = explanation;
      for (const std::u16string& line : lines) AppendLine(entry.text, line);
      EntryBytes(entry, &cut);
      if (!cut) break;
      lines.pop_back();
      ++counts.lines_left_out;
    }
    if (lines.empty()) {
      entry.text = explanation;
      return;
    }
    ++counts.entries;
  };
  for (std::vector<StoreEntry>* store : stores) {
    for (StoreEntry& entry : *store) give(entry);
  }
  for (const std::u16string& word : listed) {
    if (seen.contains(word)) continue;
    StoreEntry entry{word, u"", u""};
    give(entry);
    if (entry.text.empty()) continue;
    alone_store.push_back(std::move(entry));
    ++counts.alone;
  }
}

}  // namespace databuild
