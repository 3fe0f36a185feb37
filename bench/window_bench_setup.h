// What the window benchmarks check before they start: a program folder made by
// scripts/run --no-window, and a display to draw on.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/folders.h"
#include "host/path_text.h"

namespace bench {

// False, with a message on stderr, when `folder` holds no dictionary or no display is set.
inline bool ReadyToRunTheWindow(const std::filesystem::path& folder) {
  if (!std::filesystem::exists(folder / host::ToPath(engine::kDataFolderName)) ||
      !std::filesystem::exists(folder / "Qov.dll")) {
    std::fprintf(stderr, "%s is no program folder (make one with scripts/run --no-window)\n",
                 folder.c_str());
    return false;
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return false;
  }
  return true;
}

}  // namespace bench
