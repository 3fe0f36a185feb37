// Reading and saving articles.
#include "engine/articles.h"

#include <string>
#include <vector>

#include "engine/entry_stores.h"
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
  if (!IsSafeName(name) || !WriteQuoted(DataFolder(state) + name, text, host.Writes())) {
    host.ShowMessage(kSaveFailed);
    return false;
  }
  return true;
}

namespace {

constexpr size_t kMostNamedCharacters = 20;  // a refused save names at most these
// The program's own hidden files (temporary files of writes, the journal of an install): a
// start-up may remove them, so no article is saved under such a name.
constexpr std::u16string_view kProgramFilePrefix = u".zelora-";

// A name that ends in ".ddl", in any case: an entry store, existing or not, which a save must
// never replace (on a file system that ignores case, "X.DDL" is the store "X.ddl").
bool IsStoreName(std::u16string_view name) {
  if (name.size() < kStoreSuffix.size()) return false;
  const std::u16string_view end = name.substr(name.size() - kStoreSuffix.size());
  for (size_t i = 0; i < end.size(); ++i) {
    const char16_t c = end[i] >= u'A' && end[i] <= u'Z' ? end[i] - u'A' + u'a' : end[i];
    if (c != kStoreSuffix[i]) return false;
  }
  return true;
}

// The refusals of a save, each ending it with its message; true when the save may go on.
bool PassesRefusals(host::Host& host, const std::u16string& name, std::u16string_view text) {
  if ((!name.empty() && name[0] == u'【') || (name.size() > 1 && name[1] == u'：')) {
    host.ShowMessage(kAlreadyThere);
    return false;
  }
  if (name == kDataFolderName || IsStoreName(name) || name.starts_with(kProgramFilePrefix)) {
    host.ShowMessage(kSystemFile);
    return false;
  }
  // The quoted format ends a field at the first double quote: such text would come back cut.
  if (text.find(u'"') != std::u16string_view::npos) {
    host.ShowMessage(kNoDoubleQuote);
    return false;
  }
  return true;
}

}  // namespace

bool SaveView(AppState& state, host::Host& host) {
  const std::u16string text = host.ViewText();
  // The name comes from the first line as the code page stores it: up to the first CR,
  // without the characters that encoding drops (U+200B, U+FEFF, variation selectors).
  const std::u16string_view first_line = std::u16string_view(text).substr(0, text.find(u'\r'));
  const std::u16string name = NormalizeKey(DecodeGbk(EncodeGbk(first_line)));
  if (!PassesRefusals(host, name, text)) return false;
  // The name is taken from the text, so the text's characters are the name's too.
  const std::vector<std::u16string> lacking =
      UnencodableCharacters(text, kMostNamedCharacters + 1);
  if (!lacking.empty()) {
    std::u16string message = std::u16string(kSaveFailed) + std::u16string(kUnsavableCharacters);
    for (size_t i = 0; i < lacking.size(); ++i) {
      message += i < kMostNamedCharacters ? lacking[i] : u"…";
    }
    host.ShowMessage(message);
    return false;
  }
  return StoreArticle(state, host, name, text);
}

bool SaveTextAs(AppState& state, host::Host& host, const std::u16string& name,
                std::u16string_view text) {
  return PassesRefusals(host, name, text) && StoreArticle(state, host, name, text);
}

}  // namespace engine
