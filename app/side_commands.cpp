// The label commands.
#include "app/side_commands.h"

#include <string_view>

#include "app/publisher.h"
#include "engine/text_rules.h"

namespace app {

void OpenSelectedFolder(const Session& session, host::Host& host) {
  host.OpenFileBrowser(session.selected_path);
}

void OpenMessageBoard(host::Host& host) { host.OpenDocument(kMessageBoardPage); }

void ShowSupport(host::Host& host) {
  host.SetViewText(SupportText());
  host.ShowBanner(true);
}

std::u16string SupportText() {
  // The paragraphs open with two ideographic spaces, as Chinese prose does.
  const std::u16string_view lines[] = {
      u"",
      u"　　感谢您对此软件的支持！本软件为免费软件，您可以使用全部功能。",
      u"",
      u"　　本软件从开发制作以来，作者本人付出了相当多的时间和精力。因此如果您对本人的努力表示认可"
      u"，"
      u"并愿意为此给予奖励，您可以向下面的银行账号汇款，汇款数目由您决定。有了您的奖赏，作者才会投"
      u"入"
      u"更多的精力，来使软件变得更加完善。",
      u"",
      u"　　在您汇款以后，请与本人取得联系，如果您有自己的经营项目，您将可以通过本软件发布您的商业"
      u"信息。",
      u"",
  };
  std::u16string text;
  for (const std::u16string_view line : lines) {
    text += line;
    text += engine::kLineBreak;
  }
  const std::u16string_view details[][2] = {
      {u"开户银行：", kBankBranch},
      {u"银行账号：", kAccountNumber},
      {u"户　　名：", kAccountHolder},
      {u"联系电话：", kTelephone},
  };
  for (const auto& [label, value] : details) {
    text += label;
    text += value;
    text += engine::kLineBreak;
  }
  text += u"留言地址：";
  text += kMessageBoardPage;
  return text;
}

}  // namespace app
