// Function keys and the custom folder tree.
#include "app/keys.h"

#include <exception>
#include <string>

#include "app/meter_view.h"
#include "engine/articles.h"
#include "engine/catalog_rebuild.h"
#include "engine/text_rules.h"

namespace app {
namespace {

// Where a folder path lies with respect to the custom folder.
enum class CustomPlace { kOutside, kCustomFolder, kInside };

CustomPlace PlaceOf(const Session& session, const std::u16string& path) {
  const std::u16string custom = session.folders.program + std::u16string(engine::kCustomFolderName);
  // The custom folder's name must end where the path ends or at a separator: a sibling such
  // as "自定义词典备份" is outside.
  if (session.folders.program.empty() || !path.starts_with(custom)) return CustomPlace::kOutside;
  const std::u16string_view rest = std::u16string_view(path).substr(custom.size());
  if (rest.empty() || rest == std::u16string_view(&host::kSeparator, 1)) {
    return CustomPlace::kCustomFolder;
  }
  if (rest[0] != host::kSeparator) return CustomPlace::kOutside;
  return CustomPlace::kInside;
}

// The custom-folder keys, with the folder name `name`. False on any failure; no folder has
// changed then.
bool RunCustomFolderKey(Session& session, host::Host& host, int key_code,
                        const std::u16string& name) {
  const CustomPlace selected = PlaceOf(session, session.selected_path);
  if (key_code == kKeyF5 && selected != CustomPlace::kOutside) {
    if (!engine::IsSafeName(name)) return false;
    if (!session.files.MakeFolder(session.selected_path + host::kSeparator + name)) return false;
    host.ShowFolder(session.selected_path);
    return true;
  }
  if ((key_code == kKeyF6 || key_code == kKeyF7) && selected == CustomPlace::kInside) {
    // parent_folder comes from the last click; whatever it holds, the folder acted on must
    // lie inside the custom folder.
    if (!engine::IsSafeName(name)) return false;
    const std::u16string target = session.parent_folder + name;
    if (PlaceOf(session, target) != CustomPlace::kInside) return false;
    const bool done = key_code == kKeyF6 ? session.files.RenameFolder(session.selected_path, target)
                                         : session.files.RemoveFolder(target);
    if (!done) return false;
    host.ShowFolder(session.parent_folder);
  }
  return true;
}

}  // namespace

void HandleKeyDown(Session& session, host::Host& host, int key_code) {
  try {
    switch (key_code) {
      case kKeyF1: {
        const std::optional<std::u16string> help = engine::ReadArticle(
            session.files, session.folders.data, std::u16string(engine::kHelpArticle));
        host.SetViewText(help ? *help + std::u16string(engine::kLineBreak) : u"");
        return;
      }
      case kKeyF2:
        host.FocusFolderList();
        return;
      case kKeyF3:
        host.SetViewText(u"");
        host.FocusView();
        return;
      case kKeyF4:
        ToggleMeterCheck(session, host);  // traps its own failures
        return;
      case kKeyF9: {
        const engine::RebuildOutcome rebuild =
            engine::RebuildCatalogs(session.files, session.folders.data);
        for (const std::u16string& message : rebuild.messages) host.ShowMessage(message);
        host.SetViewText(rebuild.Summary());
        break;
      }
      case kKeyDivide:
      case kKeyF5:
      case kKeyF6:
      case kKeyF7:
      case kKeyF8:
      case kKeyF10:
        break;
      default:
        return;
    }
    const std::u16string name = engine::LookupKey(host.ViewText());
    session.selected_path = host.SelectedFolder();
    if (!RunCustomFolderKey(session, host, key_code, name)) host.SetViewText(kCustomFolderFailed);
  } catch (const std::exception&) {
    host.SetViewText(kCustomFolderFailed);
  }
}

void HandleFolderListKeyPress(host::Host& host, char16_t character) {
  if (character != u'\r') return;
  const std::u16string selected = host.SelectedFolder();
  // A root ("/", "C:\\") ends in the separator already; an entry path never does otherwise.
  if (selected.empty() || selected.back() == host::kSeparator) return;
  host.ShowFolder(selected + host::kSeparator);
}

}  // namespace app
