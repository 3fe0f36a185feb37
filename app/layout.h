// Where each control of the window stands for a given client-area size. Most controls keep
// their share of the client area, a few keep a fixed size in twips, and the two helpers
// (the file list and the banner's holder) stand just outside the bottom-right corner, which keeps
// them hidden.
#pragma once
#include <array>

namespace app {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kDesignedWidthTwips = 7950;  // the client area the window opens with
inline constexpr int kDesignedHeightTwips = 6300;

// The controls in the order the layout places them.
enum class Control {
  kFileList,      // the hidden file list of the data folder
  kFolderList,    // the folder list
  kPrompt,        // the prompt above the search box
  kSearchBox,     // the search box
  kBannerHolder,  // the hidden holder of the banner picture
  kBanner,        // the banner
  kView,          // the view
  kTitle,         // the title
  kFindButton,    // "查找"
  kSaveButton,    // "文本数据保存"
  kSupportLabel,  // "支持作者"
  kWebLabel,      // the web label
};
inline constexpr int kControlCount = 12;

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct Placement {
  Control control;
  Rect rect;  // in pixels, relative to the client area's top-left corner
};

// Pixels for a length in twips at the given dots per inch, rounded to the nearest pixel.
int TwipsToPixels(double twips, double dots_per_inch);

// Places every control for a client area of width × height pixels; fixed sizes convert from
// twips with the horizontal and vertical logical dots per inch. Sizes below 0 count as 0.
std::array<Placement, kControlCount> PlaceControls(int width, int height, double dpi_x,
                                                   double dpi_y);

}  // namespace app
