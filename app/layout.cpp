// The proportional placement of the window's controls.
#include "app/layout.h"

#include <algorithm>
#include <cmath>

namespace app {

// Multiplies by the resolution, divides by 1440 twips per inch, then rounds half away from zero.
// Example: 1300 twips at 96 dpi is 86.67, which gives 87 pixels.
int TwipsToPixels(double twips, double dots_per_inch) {
  return static_cast<int>(std::lround(twips * dots_per_inch / kTwipsPerInch));
}

std::array<Placement, kControlCount> PlaceControls(int width, int height, double dpi_x,
                                                   double dpi_y) {
  // Clamping keeps every share, and so every left, top, width and height, at 0 or above.
  const double w = std::max(width, 0);
  const double h = std::max(height, 0);
  // Shares of the client area, and fixed lengths in twips.
  auto across = [w](double percent) { return static_cast<int>(std::lround(w * percent / 100)); };
  auto down = [h](double percent) { return static_cast<int>(std::lround(h * percent / 100)); };
  // Fixed widths use the horizontal resolution and fixed heights the vertical one, so a non-square
  // resolution still converts correctly.
  auto twips_x = [dpi_x](double twips) { return TwipsToPixels(twips, dpi_x); };
  auto twips_y = [dpi_y](double twips) { return TwipsToPixels(twips, dpi_y); };
  // Placing a helper at the far corner puts it wholly outside the client area. The banner's holder
  // also takes the whole area's size.
  const int right = static_cast<int>(w), bottom = static_cast<int>(h);
  // lround rounds halves up here. Example: Command2's width, 25% of 530, is 132.5, which becomes
  // 133.
  return {{
      {Control::kFileList, {right, bottom, twips_x(48), twips_y(56)}},
      {Control::kFolderList, {across(2), down(8), across(26), down(80)}},
      {Control::kPrompt, {across(65), down(2), twips_x(3500), twips_y(360)}},
      {Control::kSearchBox, {across(70), down(8), twips_x(1300), twips_y(460)}},
      {Control::kBannerHolder, {right, bottom, right, bottom}},
      {Control::kBanner, {across(30), down(85), across(68), down(13)}},
      {Control::kView, {across(30), down(18), across(68), down(66)}},
      {Control::kTitle, {across(30), down(8), across(40), down(10)}},
      {Control::kFindButton, {across(88), down(8), twips_x(750), twips_y(460)}},
      {Control::kSaveButton, {across(2.5), down(90), across(25), twips_y(360)}},
      {Control::kSupportLabel, {across(43), down(2), twips_x(1000), twips_y(260)}},
      {Control::kWebLabel, {across(2), down(2), twips_x(2600), twips_y(200)}},
  }};
}

}  // namespace app
