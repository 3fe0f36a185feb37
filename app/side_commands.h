// The three labels that act as commands: the title opens the last selected folder in the
// file browser, the web label opens the page about Zelora, and the support label shows the
// support text and brings the banner back.
#pragma once
#include <string>

#include "app/session.h"
#include "host/host.h"

namespace app {

// The title: the file browser on the folder last selected (its default place before any
// selection).
void OpenSelectedFolder(const Session& session, host::Host& host);

// Opens the page `page` (kHelpPage, kAboutPage) of the program folder; says so when it is not
// there.
void OpenPage(const Session& session, host::Host& host, std::u16string_view page);

// The web label: opens the page about Zelora.
void OpenAboutPage(const Session& session, host::Host& host);

// The support label: the view becomes the support text and the banner is shown again.
void ShowSupport(const Session& session, host::Host& host);

// The support text: the thanks, how to support Zelora, and where the page about it stands,
// CR LF after every line but the last.
std::u16string SupportText(const engine::ProgramFolders& folders);

}  // namespace app
