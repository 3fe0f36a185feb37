// The label commands.
#include "app/side_commands.h"

#include <string_view>

#include "app/publisher.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"

namespace app {

void OpenSelectedFolder(const Session& session, host::Host& host) {
  // Before any selection, selected_path is empty and is passed to the browser as it stands.
  host.OpenFileBrowser(session.selected_path);
}

void OpenPage(const Session& session, host::Host& host, std::u16string_view page) {
  // The program folder ends with a separator (for example "/p/"), so plain concatenation gives
  // "/p/zelora-about.html".
  const std::u16string path = session.folders.program + std::u16string(page);
  // Only an ordinary file is opened; otherwise the message ends with the full path it tried.
  if (engine::IsOrdinaryFile(session.files, path)) {
    host.OpenDocument(path);
  } else {
    host.ShowMessage(std::u16string(kPageMissing) + path);
  }
}

void OpenAboutPage(const Session& session, host::Host& host) {
  OpenPage(session, host, kAboutPage);
}

void ShowSupport(const Session& session, host::Host& host) {
  host.SetViewText(SupportText(session.folders));
  host.ShowBanner(true);
}

std::u16string SupportText(const engine::ProgramFolders& folders) {
  // The paragraphs open with two ideographic spaces, as Chinese prose does.
  const std::u16string_view lines[] = {
      u"",
      u"　　感谢您对此软件的支持！本软件为免费软件，您可以使用全部功能。",
      u"",
      u"　　Zelora 不收费，也不接受汇款。如果它对您有用，您可以这样支持它：把它介绍给需要的人；"
      u"发现错误的释义、缺少的词语或者程序的问题时告诉我们（怎样报告，介绍页里有写）；"
      u"也可以帮忙核对韵书、诗例和释义。",
      u"",
      u"　　介绍页写明了本程序的许可、词典数据的来源和各自的许可证。",
      u"",
  };
  std::u16string text;
  // Every entry, the empty ones included, is followed by kLineBreak, so empty entries become blank
  // lines and the text starts with a line break.
  for (const std::u16string_view line : lines) {
    text += line;
    text += engine::kLineBreak;
  }
  // The page's path is appended with no break after it, so the text ends with that path.
  return text + u"介绍页：" + folders.program + std::u16string(kAboutPage);
}

}  // namespace app
