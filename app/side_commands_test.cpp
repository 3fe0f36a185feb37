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

class PagesTest : public engine::testing::MemoryFolderTest {
 protected:
  PagesTest() { session_.folders = folders_; }
  Session session_{files_};
};

// A page shipped in the program folder opens; a missing one is named in a message.
TEST_F(PagesTest, APageOpensOrIsSaidToBeMissing) {
  const std::u16string about = folders_.program + std::u16string(kAboutPage);
  OpenAboutPage(session_, host_);
  EXPECT_TRUE(host_.opened.empty());
  EXPECT_EQ(host_.messages, std::vector<std::u16string>{std::u16string(kPageMissing) + about});
  WriteBytes(about, "<html></html>");
  host_.messages.clear();
  OpenAboutPage(session_, host_);
  EXPECT_EQ(host_.opened, std::vector<std::u16string>{about});
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(PagesTest, SupportLabelShowsTheTextAndTheBanner) {
  host_.banner_shown = false;  // as start-up leaves it
  ShowSupport(session_, host_);
  EXPECT_EQ(Utf8(host_.view), Utf8(SupportText(folders_)));
  EXPECT_TRUE(host_.banner_shown);
  ShowSupport(session_, host_);
  EXPECT_EQ(Utf8(host_.view), Utf8(SupportText(folders_))) << "a second click shows the same";
  EXPECT_TRUE(host_.banner_shown);
}

// The support text thanks the user, says how to support Zelora without asking for money, and
// ends with the place of the page about it; no made-up account, telephone or address.
TEST_F(PagesTest, TheSupportTextHoldsNoPlaceholder) {
  const std::u16string text = SupportText(folders_);
  EXPECT_TRUE(text.starts_with(u"\r\n\u3000\u3000感谢您对此软件的支持！")) << Utf8(text);
  EXPECT_TRUE(text.ends_with(u"\r\n介绍页：" + folders_.program + std::u16string(kAboutPage)))
      << Utf8(text);
  for (const std::u16string_view placeholder :
       {u"银行", u"汇款数目", u"联系电话", u"0000", u"example.org"}) {
    EXPECT_EQ(text.find(placeholder), std::u16string::npos) << Utf8(placeholder);
  }
}

}  // namespace
}  // namespace app
