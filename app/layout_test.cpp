/*
 * Tests PlaceControls in three ways: exact pixel rectangles at the designed size, shares and twips
 * sizes at several client sizes and resolutions, and negative sizes. Each control is looked up by
 * its enum value, so no test depends on the order of the returned array. A control that is missing
 * records a nonfatal failure and yields an all-zero Rect, so the other checks still run.
 */
#include "app/layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

Rect Find(const std::array<Placement, kControlCount>& places, Control control) {
  for (const Placement& place : places) {
    if (place.control == control) return place.rect;
  }
  ADD_FAILURE() << "control not placed";
  return {};
}

TEST(LayoutTest, DesignedSizeAt96DotsPerInch) {
  // 7950 × 6300 twips at 96 dpi (15 twips a pixel) is a client area of 530 × 420 pixels.
  const int width = TwipsToPixels(kDesignedWidthTwips, 96);
  const int height = TwipsToPixels(kDesignedHeightTwips, 96);
  ASSERT_EQ(width, 530);
  ASSERT_EQ(height, 420);
  struct Expected {
    Control control;
    const char* name;
    Rect rect;
  };
  // The names only label failure messages. Example: Text2's 1300 × 460 twips at 96 dpi is 86.67 ×
  // 30.67, which rounds to 87 × 31.
  const Expected kExpected[] = {
      {Control::kFileList, "File1", {530, 420, 3, 4}},
      {Control::kFolderList, "Dir1", {11, 34, 138, 336}},
      {Control::kPrompt, "Label3", {345, 8, 233, 24}},
      {Control::kSearchBox, "Text2", {371, 34, 87, 31}},
      {Control::kBannerHolder, "Picture2", {530, 420, 530, 420}},
      {Control::kBanner, "Image1", {159, 357, 360, 55}},
      {Control::kView, "Text1", {159, 76, 360, 277}},
      {Control::kTitle, "Label1", {159, 34, 212, 42}},
      {Control::kFindButton, "Command1", {466, 34, 50, 31}},
      {Control::kSaveButton, "Command2", {13, 378, 133, 24}},
      {Control::kSupportLabel, "Label4", {228, 8, 67, 17}},
      {Control::kWebLabel, "Label2", {11, 8, 173, 13}},
  };
  const auto places = PlaceControls(width, height, 96, 96);
  for (const Expected& e : kExpected) {
    const Rect r = Find(places, e.control);
    EXPECT_EQ(r.left, e.rect.left) << e.name;
    EXPECT_EQ(r.top, e.rect.top) << e.name;
    EXPECT_EQ(r.width, e.rect.width) << e.name;
    EXPECT_EQ(r.height, e.rect.height) << e.name;
  }
}

// Shares of the client area (percent of width or height), or fixed sizes in twips (share 0).
struct Share {
  Control control;
  const char* name;
  // A negative share picks the fixed twips size instead. Command2 mixes both: a 25% width with a
  // fixed height of 360 twips.
  double left, top, width, height;   // percent; a negative width/height: fixed
  double fixed_width, fixed_height;  // twips
};
const Share kShares[] = {
    {Control::kFolderList, "Dir1", 2, 8, 26, 80, 0, 0},
    {Control::kPrompt, "Label3", 65, 2, -1, -1, 3500, 360},
    {Control::kSearchBox, "Text2", 70, 8, -1, -1, 1300, 460},
    {Control::kBanner, "Image1", 30, 85, 68, 13, 0, 0},
    {Control::kView, "Text1", 30, 18, 68, 66, 0, 0},
    {Control::kTitle, "Label1", 30, 8, 40, 10, 0, 0},
    {Control::kFindButton, "Command1", 88, 8, -1, -1, 750, 460},
    {Control::kSaveButton, "Command2", 2.5, 90, 25, -1, 0, 360},
    {Control::kSupportLabel, "Label4", 43, 2, -1, -1, 1000, 260},
    {Control::kWebLabel, "Label2", 2, 2, -1, -1, 2600, 200},
};

TEST(LayoutTest, ProportionsHoldAndFixedSizesStayAtAnySize) {
  struct Size {
    const char* what;
    int width, height;
    double dpi;
  };
  // The "empty" size still checks the fixed sizes, which convert from twips even when every share
  // is 0. The 192 dpi size doubles each of them.
  const Size kSizes[] = {
      {"tiny", 40, 30, 96},
      {"small", 200, 150, 96},
      {"designed", 530, 420, 96},
      {"large", 1900, 1000, 96},
      {"large at 192 dpi", 1900, 1000, 192},
      {"empty", 0, 0, 96},
  };
  for (const Size& size : kSizes) {
    const auto places = PlaceControls(size.width, size.height, size.dpi, size.dpi);
    for (const Share& share : kShares) {
      const Rect r = Find(places, share.control);
      const std::string what = std::string(size.what) + " " + share.name;
      // Within a pixel of the exact share.
      EXPECT_NEAR(r.left, size.width * share.left / 100, 0.5) << what;
      EXPECT_NEAR(r.top, size.height * share.top / 100, 0.5) << what;
      if (share.width >= 0) {
        EXPECT_NEAR(r.width, size.width * share.width / 100, 0.5) << what;
      } else {
        // 1440 is the count of twips per inch. Example: 3500 twips at 192 dpi is 466.67 pixels,
        // expected as 467.
        EXPECT_NEAR(r.width, share.fixed_width * size.dpi / 1440, 0.5) << what;
      }
      if (share.height >= 0) {
        EXPECT_NEAR(r.height, size.height * share.height / 100, 0.5) << what;
      } else {
        EXPECT_NEAR(r.height, share.fixed_height * size.dpi / 1440, 0.5) << what;
      }
    }
    // The helpers stand wholly outside the client area, beyond its bottom-right corner.
    for (const Control helper : {Control::kFileList, Control::kBannerHolder}) {
      const Rect r = Find(places, helper);
      // The helpers start exactly at the client area's width and height, so the checks need
      // greater-or-equal, not greater-than.
      EXPECT_GE(r.left, size.width) << size.what;
      EXPECT_GE(r.top, size.height) << size.what;
    }
  }
}

TEST(LayoutTest, NegativeSizesCountAsEmpty) {
  // Negative sizes clamp to 0, so every share becomes 0. The fixed sizes stay positive at 96 dpi,
  // so nothing can go below 0.
  const auto places = PlaceControls(-50, -10, 96, 96);
  for (const Placement& place : places) {
    EXPECT_GE(place.rect.left, 0);
    EXPECT_GE(place.rect.top, 0);
    EXPECT_GE(place.rect.width, 0);
    EXPECT_GE(place.rect.height, 0);
  }
}

}  // namespace
}  // namespace app
