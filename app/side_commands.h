// The three labels that act as commands: the title opens the last selected folder in the
// file browser, the web label opens the publisher's message board, and the support label
// shows the support text and brings the banner back.
#pragma once
#include <string>

#include "app/session.h"
#include "host/host.h"

namespace app {

// The title: the file browser on the folder last selected (its default place before any
// selection).
void OpenSelectedFolder(const Session& session, host::Host& host);

// The web label: opens the publisher's message-board page.
void OpenMessageBoard(host::Host& host);

// The support label: the view becomes the support text and the banner is shown again.
void ShowSupport(host::Host& host);

// The support text: the thanks, the request and the payment details, line by line, CR LF
// after every line but the last.
std::u16string SupportText();

}  // namespace app
