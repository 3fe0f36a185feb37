// Function keys and the custom folder tree.
#include "app/keys.h"

#include <exception>
#include <string>

#include "engine/articles.h"
#include "engine/catalog_rebuild.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"

namespace app {
namespace {

// Where a folder path lies with respect to the custom folder.
enum class CustomPlace { kOutside, kCustomFolder, kInside };

CustomPlace PlaceOf(const engine::AppState& state, const std::u16string& path, char16_t separator) {
  const std::u16string custom = state.ProgramFolder + std::u16string(engine::kCustomFolderName);
  // The custom folder's name must end where the path ends or at a separator: a sibling such
  // as "自定义词典备份" is outside.
  if (state.ProgramFolder.empty() || !path.starts_with(custom)) return CustomPlace::kOutside;
  const std::u16string_view rest = std::u16string_view(path).substr(custom.size());
  if (rest.empty() || rest == std::u16string_view(&separator, 1)) return CustomPlace::kCustomFolder;
  if (rest[0] != separator) return CustomPlace::kOutside;
  return CustomPlace::kInside;
}

// The custom-folder keys. False on any failure; no folder has changed then.
bool RunCustomFolderKey(engine::AppState& state, host::Host& host, int key_code) {
  const char16_t separator = host.Separator();
  const CustomPlace selected = PlaceOf(state, state.SelectedPath, separator);
  if (key_code == kKeyF5 && selected != CustomPlace::kOutside) {
    if (!engine::IsSafeName(state.Query)) return false;
    if (!engine::MakeFolder(state.SelectedPath + separator + state.Query)) return false;
    host.ShowFolder(state.SelectedPath);
    return true;
  }
  if ((key_code == kKeyF6 || key_code == kKeyF7) && selected == CustomPlace::kInside) {
    // ParentFolder comes from the last click; whatever it holds, the folder acted on must
    // lie inside the custom folder.
    if (!engine::IsSafeName(state.Query)) return false;
    const std::u16string target = state.ParentFolder + state.Query;
    if (PlaceOf(state, target, separator) != CustomPlace::kInside) return false;
    const bool done = key_code == kKeyF6 ? engine::RenameFolder(state.SelectedPath, target)
                                         : engine::RemoveFolder(target);
    if (!done) return false;
    host.ShowFolder(state.ParentFolder);
  }
  return true;
}

}  // namespace

void HandleKeyDown(engine::AppState& state, host::Host& host, int key_code) {
  try {
    switch (key_code) {
      case kKeyF1:
        engine::ReadArticle(state, host, std::u16string(engine::kHelpArticle));
        return;
      case kKeyF2:
        host.FocusFolderList();
        return;
      case kKeyF3:
        host.SetViewText(u"");
        host.FocusView();
        return;
      case kKeyF9:
        engine::musj1(state, host, state.Catalog);
        break;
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
    engine::fff(host, state.Query, state.QueryRaw);
    state.SelectedPath = host.SelectedFolder();
    if (!RunCustomFolderKey(state, host, key_code)) host.SetViewText(kCustomFolderFailed);
  } catch (const std::exception&) {
    host.SetViewText(kCustomFolderFailed);
  }
}

void HandleFolderListKeyPress(host::Host& host, char16_t character) {
  if (character != u'\r') return;
  const std::u16string selected = host.SelectedFolder();
  // A root ("/", "C:\") ends in the separator already; an entry path never does otherwise.
  if (selected.empty() || selected.back() == host.Separator()) return;
  host.ShowFolder(selected + host.Separator());
}

}  // namespace app
