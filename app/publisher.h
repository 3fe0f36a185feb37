// The publisher's data: two web pages and the payment lines of the support text. The
// values are neutral placeholders, to be replaced by whoever publishes the program.
#pragma once
#include <string_view>

namespace app {

// The message-board page: the web label opens it and the support text names it.
inline constexpr std::u16string_view kMessageBoardPage = u"https://example.org/zelora/board";
// The second page: opened when a lookup has nothing to look up or a folder lookup fails.
inline constexpr std::u16string_view kSecondPage = u"https://example.org/zelora/help";

inline constexpr std::u16string_view kBankBranch = u"（示例银行示例支行）";  // 开户银行
inline constexpr std::u16string_view kAccountNumber = u"0000 0000 0000 0000";  // 银行账号
inline constexpr std::u16string_view kAccountHolder = u"（示例户名）";          // 户　　名
inline constexpr std::u16string_view kTelephone = u"000-00000000";              // 联系电话

}  // namespace app
