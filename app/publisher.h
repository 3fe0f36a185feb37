// The publisher's pages and the support text's words: two pages shipped in the program folder,
// the help page and the page about Zelora (what it is, its licence, its data and their
// licences, how to report a problem).
#pragma once
#include <string_view>

namespace app {

// Opened when a lookup has nothing to look up or a folder lookup fails.
inline constexpr std::u16string_view kHelpPage = u"zelora-help.html";
// Opened by the web label; the support text names it.
inline constexpr std::u16string_view kAboutPage = u"zelora-about.html";

// Shown when a page is not in the program folder, followed by its path.
inline constexpr std::u16string_view kPageMissing = u"找不到这一页：";

}  // namespace app
