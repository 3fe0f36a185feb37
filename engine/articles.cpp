// Reading and saving articles.
#include "engine/articles.h"

#include <atomic>
#include <random>
#include <string>

#include "engine/file_forms.h"
#include "engine/text_rules.h"

namespace engine {

std::optional<std::u16string> ReadField(const std::u16string& folder, const std::u16string& name) {
  if (!IsSafeName(name)) return std::nullopt;
  return ReadOneField(folder + name);
}

std::optional<std::u16string> ReadArticle(AppState& state, host::Host& host,
                                          const std::u16string& headword) {
  std::optional<std::u16string> text = ReadField(DataFolder(state), headword);
  if (!text) {
    host.SetViewText(u"");
    return std::nullopt;
  }
  // The line break goes on and comes off again rather than the text being copied once more.
  text->append(kLineBreak);
  host.SetViewText(*text);
  text->resize(text->size() - kLineBreak.size());
  return text;
}

bool StoreArticle(AppState& state, host::Host& host, const std::u16string& name,
                  std::u16string_view text) {
  if (!IsSafeName(name)) {
    host.ShowMessage(kSaveFailed);
    return false;
  }
  // The temporary name starts with "." so no file list ever shows it.
  static const unsigned process_tag = std::random_device{}();
  static std::atomic<unsigned> counter{0};
  const std::u16string folder = DataFolder(state);
  std::u16string temporary = folder + u".zelora-save-";
  for (char digit : std::to_string(process_tag) + "-" + std::to_string(counter++)) {
    temporary.push_back(static_cast<char16_t>(digit));
  }
  if (!WriteQuoted(temporary, text, host.Writes()) ||
      !ReplaceFile(temporary, folder + name, host.Writes())) {
    RemoveFile(temporary);
    host.ShowMessage(kSaveFailed);
    return false;
  }
  return true;
}

bool SaveView(AppState& state, host::Host& host) {
  const std::u16string text = host.ViewText();
  const std::u16string scratch = DataFolder(state) + std::u16string(kScratchName);
  std::optional<std::u16string> first_line;
  if (PrintLine(scratch, text, host.Writes())) first_line = ReadFirstLine(scratch);
  // The scratch file goes before the article is written, so that an article named "temp"
  // is not deleted as the scratch file right after being saved.
  RemoveFile(scratch);
  if (!first_line) {
    host.ShowMessage(kSaveFailed);
    return false;
  }
  return SaveTextAs(state, host, NormalizeKey(*first_line), text);
}

bool SaveTextAs(AppState& state, host::Host& host, const std::u16string& name,
                std::u16string_view text) {
  if ((!name.empty() && name[0] == u'【') || (name.size() > 1 && name[1] == u'：')) {
    host.ShowMessage(kAlreadyThere);
    return false;
  }
  if (name == kDataFolderName) {
    host.ShowMessage(kSystemFile);
    return false;
  }
  // The quoted format ends a field at the first double quote: such text would come back cut.
  if (text.find(u'"') != std::u16string_view::npos) {
    host.ShowMessage(kNoDoubleQuote);
    return false;
  }
  return StoreArticle(state, host, name, text);
}

}  // namespace engine
