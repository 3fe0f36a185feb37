// Cuts the meter tests' slice out of the classical poetry corpus (npm chinese-poetry 2.0.1)
// and a built program folder:
//   tangshi.tsv     the quatrains and regulated poems of 唐诗三百首 (its four sections of
//                   五言绝句, 七言绝句, 五言律诗 and 七言律诗): section, title, author, text
//   strains.tsv     every 100th Tang poem that has per-line tone marks (strains/): id, title,
//                   author, text, marks (平, 仄, ○ either, ？ unknown), character for character
//   数据文件/       the stores 平水韵 and 中华通韵 with their catalogs, each group holding only
//                   the characters of the poems above and of the tests' own texts, members in
//                   the order and on the line the program folder has them; the 平水韵's
//                   【平仄用例】 likewise, each of its lines keeping its label; a book's own
//                   entry with its first line and its line of neighbouring groups («邻韵：»)
// The corpus (MIT licence, by the chinese-poetry project) is in traditional characters: the
// texts go through OpenCC's t2s (its phrase and character tables, Apache-2.0), the `opencc`
// program of Debian's opencc package.
//
//   node verse/testdata/meter/make_slice.mjs [CORPUS [PROGRAM_FOLDER [OUT [--all]]]]
//
// CORPUS defaults to data/sources/chinese-poetry, PROGRAM_FOLDER to build/zelora (made by
// scripts/run --no-window), OUT to this folder. --all takes every Tang poem with tone marks
// and every character, for a survey of the whole corpus in a folder outside the repository
// (ZELORA_METER_SLICE=OUT build/verse/verse_tests --gtest_filter='MeterCorpus*'). Run it
// again whenever the rhyme books change; the output is deterministic.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');
const corpus = path.resolve(process.argv[2] ?? path.join(root, 'data/sources/chinese-poetry'));
const program = path.resolve(process.argv[3] ?? path.join(root, 'build/zelora'));
const outDir = path.resolve(process.argv[4] ?? here);
const everything = process.argv.includes('--all');

const kSections = ['五言絕句', '七言絕句', '五言律詩', '七言律詩'];
const kStrainsStep = 100;  // every 100th Tang poem with tone marks
const kBooks = ['平水韵', '中华通韵'];
// Sources whose texts the tests check besides the slices' poems.
const kTestSources = ['verse/poem_check_test.cpp', 'verse/meter_report_test.cpp',
                      'verse/test_books.h', 'verse/meter_corpus_test.cpp',
                      'databuild/products/meter_patterns.cpp'];

const isHan = (c) => /\p{Unified_Ideograph}/u.test(c);
const readJson = (file) => JSON.parse(fs.readFileSync(path.join(corpus, 'dist', file), 'utf8'));

// OpenCC's t2s over many texts at once, one per line.
function toSimplified(texts) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'meter-slice-'));
  try {
    fs.writeFileSync(path.join(work, 'in.txt'), texts.join('\n') + '\n');
    execFileSync('opencc', ['-c', 't2s.json', '-i', path.join(work, 'in.txt'),
                            '-o', path.join(work, 'out.txt')]);
    const out = fs.readFileSync(path.join(work, 'out.txt'), 'utf8').split('\n');
    return texts.map((_, i) => out[i]);
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// A poem's text without the editors' notes «(明年 一作：年年)» and without tabs.
const poemText = (paragraphs) =>
    paragraphs.join('').replace(/[(（][^)）]*[)）]/g, '').replace(/[\t\r\n]/g, '');

// 唐诗三百首: the four sections of quatrains and regulated poems.
const anthology = [];
for (const section of readJson('mengxue/tangshisanbaishou.json').content) {
  if (!kSections.includes(section.type)) continue;
  for (const poem of section.content) {
    anthology.push([section.type, poem.subchapter ?? poem.chapter, poem.author,
                    poemText(poem.paragraphs)]);
  }
}

// Tang poems with tone marks, matched by id; only those whose text and marks have as many
// characters.
const strainFiles = fs.readdirSync(path.join(corpus, 'dist/strains/json'))
    .filter((name) => /^poet\.tang\.\d+\.json$/.test(name))
    .sort((a, b) => Number(a.split('.')[2]) - Number(b.split('.')[2]));
const marked = [];
let seen = 0;
for (const name of strainFiles) {
  const poems = new Map(readJson(`quantangshi/${name}`).map((poem) => [poem.id, poem]));
  for (const strain of readJson(`strains/json/${name}`)) {
    const poem = poems.get(strain.id);
    if (!poem) continue;
    const text = poemText(poem.paragraphs);
    const marks = strain.strains.join('');
    const characters = [...text].filter(isHan).length;
    if (characters === 0 || characters !== [...marks].filter((c) => '平仄○？'.includes(c)).length) {
      continue;
    }
    if (!everything && seen++ % kStrainsStep !== 0) continue;
    marked.push([strain.id, poem.title, poem.author, text, marks]);
  }
}

const simplified = toSimplified([...anthology.map((p) => p.join('\t')),
                                 ...marked.map((p) => p.slice(1, 4).join('\t'))]);
const tangshi = anthology.map((_, i) => simplified[i]);
const strains = marked.map((poem, i) => {
  const [title, author, text] = simplified[anthology.length + i].split('\t');
  return [poem[0], title, author, text, poem[4]].join('\t');
});
// t2s keeps every character a character; a poem it changed in length is left out.
const kept = strains.filter((line, i) => [...line.split('\t')[3]].length === [...marked[i][3]].length);

fs.mkdirSync(path.join(outDir, '数据文件'), {recursive: true});
fs.writeFileSync(path.join(outDir, 'tangshi.tsv'), tangshi.join('\n') + '\n');
fs.writeFileSync(path.join(outDir, 'strains.tsv'), kept.join('\n') + '\n');

// The characters the stores keep.
const wanted = new Set();
const take = (text) => { for (const c of text) if (isHan(c)) wanted.add(c); };
[...tangshi, ...kept].forEach((line) => take(line.split('\t').slice(1).join('')));
for (const source of kTestSources) {
  const file = path.join(root, source);
  if (fs.existsSync(file)) take(fs.readFileSync(file, 'utf8'));
}

// A store as units of code page 936 (a lead and a trail byte, or one byte), each with the
// character it decodes to, so that the slice is written in the store's own bytes.
const decoder = new TextDecoder('gbk');
function units(bytes) {
  const list = [];
  for (let at = 0; at < bytes.length;) {
    const size = bytes[at] >= 0x81 && bytes[at] <= 0xfe && at + 1 < bytes.length &&
        bytes[at + 1] >= 0x40 && bytes[at + 1] !== 0x7f && bytes[at + 1] <= 0xfe ? 2 : 1;
    const piece = bytes.subarray(at, at + size);
    list.push({bytes: piece, text: decoder.decode(piece)});
    at += size;
  }
  return list;
}

const bytesOf = new Map();  // character → its bytes, from the stores
const encode = (text) => Buffer.concat([...text].map((c) => {
  if (c.charCodeAt(0) < 0x80) return Buffer.from(c, 'latin1');
  if (!bytesOf.has(c)) throw new Error(`no code page 936 bytes seen for ${c}`);
  return bytesOf.get(c);
}));

for (const book of kBooks) {
  const data = path.join(program, '数据文件');
  const storeUnits = units(fs.readFileSync(path.join(data, `${book}.ddl`)));
  for (const unit of storeUnits) if (unit.bytes.length === 2) bytesOf.set(unit.text, unit.bytes);
  const text = storeUnits.map((unit) => unit.text).join('');
  const entries = [];
  for (const entry of text.split('【结尾】\r\n')) {
    const keep = (members) => [...members].filter((c) => everything || wanted.has(c)).join('');
    // 【平仄用例】: its description, then each labelled line with the characters kept.
    const usage = /^【(平仄用例)】([^\r]*)((?:\r\n[^\r]*：[^\r]*)*)\r\n$/su.exec(entry);
    if (usage) {
      const lines = usage[3].split('\r\n').slice(1).map((line) => {
        const colon = line.indexOf('：') + 1;
        return line.slice(0, colon) + keep(line.slice(colon));
      });
      entries.push({headword: usage[1], body: `【${usage[1]}】${usage[2]}\r\n${lines.join('\r\n')}\r\n`});
      continue;
    }
    // The book's own entry: its first line and its line of neighbouring groups, when it has one.
    const own = entry.startsWith(`【${book}】`) ? entry.slice(book.length + 2).split('\r\n') : null;
    if (own && own.some((line) => line.startsWith('邻韵：'))) {
      const lines = [own[0], ...own.filter((line) => line.startsWith('邻韵：'))];
      entries.push({headword: book, body: `【${book}】${lines.join('\r\n')}\r\n`});
      continue;
    }
    const match = /^【(.韵)】(.{6}：)([^\r]*)(?:\r\n([^\r]*))?\r\n$/su.exec(entry);
    if (!match) continue;  // the store's opening, and entries that are not groups
    let body = `【${match[1]}】${match[2]}${keep(match[3])}`;
    if (match[4] !== undefined) body += `\r\n${keep(match[4])}`;
    entries.push({headword: match[1], body: `${body}\r\n`});
  }
  // The store and the catalog the engine's rebuild makes for it: "【headword】N", N the
  // 1-based byte position of the headword.
  const pieces = [];
  let size = 0;
  let catalog = `${book}.mul`;
  for (const entry of entries) {
    const opening = encode('【结尾】\r\n【');
    pieces.push(opening);
    size += opening.length;
    catalog += `\r\n【${entry.headword}】${size + 1}`;
    const body = encode(entry.body.slice(1));
    pieces.push(body);
    size += body.length;
  }
  pieces.push(encode('【结尾】\r\n'));
  fs.writeFileSync(path.join(outDir, '数据文件', `${book}.ddl`), Buffer.concat(pieces));
  fs.writeFileSync(path.join(outDir, '数据文件', `${book}.mul`),
                   Buffer.concat([encode(`"${catalog}\r\n"\r\n`)]));
}
console.log(`${tangshi.length} anthology poems, ${kept.length} poems with tone marks, ` +
            `${wanted.size} characters, in ${outDir}`);
