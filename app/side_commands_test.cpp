#include "app/side_commands.h"

#include <gtest/gtest.h>

#include "app/publisher.h"
#include "testing/fake_host.h"
#include "testing/test_support.h"

namespace app {
namespace {

using engine::testing::Utf8;

TEST(SideCommandsTest, TitleOpensTheFileBrowserOnTheLastSelection) {
  host::testing::MemoryFiles files;
  Session session(files);
  host::FakeHost host;
  OpenSelectedFolder(session, host);
  session.selected_path = u"/prog/自定义词典/新项";
  OpenSelectedFolder(session, host);
  EXPECT_EQ(host.browsed, (std::vector<std::u16string>{u"", u"/prog/自定义词典/新项"}));
  EXPECT_TRUE(host.launched.empty());
}

TEST(SideCommandsTest, WebLabelOpensTheMessageBoard) {
  host::FakeHost host;
  OpenMessageBoard(host);
  EXPECT_EQ(host.opened, std::vector<std::u16string>{std::u16string(kMessageBoardPage)});
}

TEST(SideCommandsTest, SupportLabelShowsTheTextAndTheBanner) {
  host::FakeHost host;
  host.banner_shown = false;  // as start-up leaves it
  ShowSupport(host);
  EXPECT_EQ(Utf8(host.view), Utf8(SupportText()));
  EXPECT_TRUE(host.banner_shown);
  ShowSupport(host);
  EXPECT_EQ(Utf8(host.view), Utf8(SupportText())) << "a second click shows the same";
  EXPECT_TRUE(host.banner_shown);
}

TEST(SideCommandsTest, SupportTextLineByLine) {
  const std::u16string expected =
      u"\r\n"
      u"\u3000\u3000感谢您对此软件的支持！本软件为免费软件，您可以使用全部功能。\r\n"
      u"\r\n"
      u"\u3000\u3000本软件从开发制作以来，作者本人付出了相当多的时间和精力。因此如果您对本人的努力"
      u"表示"
      u"认可，并愿意为此给予奖励，您可以向下面的银行账号汇款，汇款数目由您决定。有了您的奖赏，作者"
      u"才"
      u"会投入更多的精力，来使软件变得更加完善。\r\n"
      u"\r\n"
      u"\u3000\u3000在您汇款以后，请与本人取得联系，如果您有自己的经营项目，您将可以通过本软件发布"
      u"您的"
      u"商业信息。\r\n"
      u"\r\n"
      u"开户银行：" +
      std::u16string(kBankBranch) + u"\r\n" + u"银行账号：" + std::u16string(kAccountNumber) +
      u"\r\n" + u"户\u3000\u3000名：" + std::u16string(kAccountHolder) + u"\r\n" + u"联系电话：" +
      std::u16string(kTelephone) + u"\r\n" + u"留言地址：" + std::u16string(kMessageBoardPage);
  const std::u16string text = SupportText();
  ASSERT_EQ(text.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(text[i], expected[i]) << "character " << i;
  }
}

}  // namespace
}  // namespace app
