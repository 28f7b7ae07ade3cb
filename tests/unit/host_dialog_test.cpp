// The gadget model: groups emptied and refilled at run time, custom GUIs, the status line,
// list views with their selection sets, and user areas attached to gadgets.
#include <gtest/gtest.h>

#include "host/dialog.h"
#include "host/faults.h"
#include "host/listview.h"
#include "host/userarea.h"

namespace host {
namespace {

// Each test gets a fresh dialog. `view` is a const reference to that same dialog, so lookups
// through it use the const `FindGadget` and `Gadgets`.
class Window : public ::testing::Test {
 protected:
  // Disarms any fault a test armed, such as the selection allocation fault in the list view test,
  // so it cannot fail a call in the next test.
  void TearDown() override { faults::Reset(); }
  GeDialog window;
  const GeDialog& view = window;
};

// Button 13 sits in group 12, which sits in group 10, while button 11 stands outside both. The
// flush must remove the nested 13 as well as 12, and leave 11.
TEST_F(Window, AnEmptiedGroupTakesTheGadgetsAddedNext) {
  ASSERT_TRUE(window.AddGadget(GadgetKind::kGroup, 10, "Thumbnails"));
  ASSERT_TRUE(window.AddGadget(GadgetKind::kButton, 11, "Outside"));
  ASSERT_TRUE(window.AddGadgetTo(10, GadgetKind::kGroup, 12));
  ASSERT_TRUE(window.AddGadgetTo(12, GadgetKind::kButton, 13));

  ASSERT_TRUE(window.LayoutFlushGroup(10));
  EXPECT_EQ(view.FindGadget(12), nullptr);
  EXPECT_EQ(view.FindGadget(13), nullptr);
  EXPECT_NE(view.FindGadget(11), nullptr);

  HostContainer settings;
  settings.SetInt32(kBitmapButtonBorder, 4);
  settings.SetString(kBitmapButtonTooltip, "Harbour");
  // After the flush, gadgets added with no parent named go into group 10, in the order they are
  // added. A second custom GUI with id 5000 in the same group is refused.
  ASSERT_TRUE(window.AddCustomGui(5000, kCustomGuiBitmapButton, "", 0, 48, 48, settings));
  EXPECT_FALSE(window.AddCustomGui(5000, kCustomGuiBitmapButton, "", 0, 48, 48, settings));
  ASSERT_TRUE(window.AddGadget(GadgetKind::kButton, 5001));
  EXPECT_EQ(window.GroupMembers(10), (std::vector<Int32>{5000, 5001}));
  EXPECT_EQ(view.FindGadget(5000)->parent, 10);
  // `FindCustomGui` matches both the id and the kind: the same id with another kind, or a plain
  // button's id, gives null.
  EXPECT_EQ(window.FindCustomGui(5000, kCustomGuiBitmapButton)->GetSettings(), settings);
  EXPECT_EQ(window.FindCustomGui(5000, kCustomGuiHyperLink), nullptr);
  EXPECT_EQ(window.FindCustomGui(5001, kCustomGuiBitmapButton), nullptr);

  // `LayoutChanged` counts calls per gadget and answers false for an id that no gadget holds.
  EXPECT_TRUE(window.LayoutChanged(10));
  EXPECT_EQ(view.FindGadget(10)->layoutChangedCount, 1);
  EXPECT_FALSE(window.LayoutChanged(99));
  EXPECT_FALSE(window.LayoutFlushGroup(11));  // a button holds nothing
}

// Run-time gadgets may take an id that a gadget of another group holds: thumbnail ids of
// large collections run into the layout's range.
TEST_F(Window, AnIdOfAnotherGroupMayBeGivenAgainAtRunTime) {
  // Ids 20 and 21 are top-level siblings of group 10. After the flush they are used again,
  // together with 10 itself, as members inside group 10.
  ASSERT_TRUE(window.AddGadget(GadgetKind::kGroup, 10));
  ASSERT_TRUE(window.AddGadget(GadgetKind::kCheckBox, 20, "All collections"));
  ASSERT_TRUE(window.AddGadget(GadgetKind::kUserArea, 21));
  ASSERT_TRUE(window.LayoutFlushGroup(10));
  for (Int32 id : {20, 21, 10}) {
    // Each id is accepted although a gadget outside the group already holds it. Only a second use
    // inside the same group, as in the next check, is refused.
    EXPECT_TRUE(window.AddCustomGui(id, kCustomGuiBitmapButton, "", 0, 48, 48, HostContainer()));
  }
  EXPECT_FALSE(window.AddCustomGui(20, kCustomGuiBitmapButton, "", 0, 48, 48, HostContainer()));
  EXPECT_EQ(window.GroupMembers(10), (std::vector<Int32>{20, 21, 10}));
  // `FindGadget` still answers the original checkbox for id 20, while `FindCustomGui` finds the
  // run-time bitmap button with that id.
  EXPECT_EQ(view.FindGadget(20)->kind, GadgetKind::kCheckBox);
  EXPECT_NE(window.FindCustomGui(20, kCustomGuiBitmapButton), nullptr);
  GeUserArea area;
  EXPECT_TRUE(window.AttachUserArea(area, 21, 0));
  EXPECT_EQ(view.FindGadget(21)->userArea, &area);

  // The second flush removes only the run-time members. The originals with the same ids stay,
  // including the user area attached to 21, so three gadgets remain in all.
  ASSERT_TRUE(window.LayoutFlushGroup(10));
  EXPECT_TRUE(window.GroupMembers(10).empty());
  EXPECT_EQ(view.FindGadget(20)->kind, GadgetKind::kCheckBox);
  EXPECT_EQ(window.FindCustomGui(20, kCustomGuiBitmapButton), nullptr);
  EXPECT_EQ(view.FindGadget(21)->userArea, &area);
  EXPECT_EQ(view.FindGadget(10)->kind, GadgetKind::kGroup);
  EXPECT_EQ(view.Gadgets().size(), 3u);
}

// A message reaches the status line only if its container id is `kStatusMessage` and the gadget id
// exists. `GetString` then reads back the text that message carried.
TEST_F(Window, TheStatusLineTakesOnlyItsMessage) {
  ASSERT_TRUE(window.AddGadget(GadgetKind::kStatusLine, 7));
  HostContainer status(kStatusMessage);
  status.SetString(kStatusMessageText, "3 preset(s) loaded");
  EXPECT_TRUE(window.SendMessage(7, status));
  HostContainer other(FourCC("xxxx"));
  other.SetString(kStatusMessageText, "ignored");
  EXPECT_FALSE(window.SendMessage(7, other));
  EXPECT_FALSE(window.SendMessage(8, status));
  String text;
  window.GetString(7, text);
  EXPECT_EQ(text.ToUtf8(), "3 preset(s) loaded");
}

// Loading from a missing file answers false and clears the image that was shown before, rather
// than keeping it. Setting a null bitmap clears it too.
TEST_F(Window, ABitmapButtonShowsAnExistingFileOrNothing) {
  window.AddCustomGui(1, kCustomGuiBitmapButton, "", 0, 48, 48, HostContainer());
  auto* button = window.FindCustomGui<BitmapButtonCustomGui>(1);
  ASSERT_NE(button, nullptr);
  const HostFilename banner = HostFilename(LUMIVANE_SOURCE_DIR) + HostFilename("res/banner.tif");
  EXPECT_TRUE(button->SetImage(banner, false));
  ASSERT_NE(button->GetImage(), nullptr);
  EXPECT_EQ(button->GetImage()->GetBw(), 900);
  EXPECT_FALSE(button->SetImage(HostFilename("/no/such/thumb.png"), false));
  EXPECT_FALSE(button->HasImage());
  EXPECT_EQ(button->GetImage(), nullptr);
  button->SetImage(banner, false);
  button->SetImage(static_cast<const BaseBitmap*>(nullptr), false, false);
  EXPECT_FALSE(button->HasImage());
}

// A list view attaches only to a gadget of list view kind, and `SetItem` fails until it is
// attached.
TEST_F(Window, AListViewKeepsRowsByIdAndASelectionOfExistingRows) {
  window.AddGadget(GadgetKind::kListView, 10);
  window.AddGadget(GadgetKind::kButton, 11);
  SimpleListView list;
  EXPECT_FALSE(list.AttachListView(&window, 11));
  EXPECT_FALSE(list.SetItem(0, HostContainer()));
  ASSERT_TRUE(list.AttachListView(&window, 10));

  HostContainer layout;
  layout.SetInt32(FourCC("name"), kListColumnText);
  EXPECT_TRUE(list.SetLayout(1, layout));
  for (Int32 id = 0; id < 3; ++id) {
    HostContainer row;
    row.SetString(FourCC("name"), String::FromInt(id));
    EXPECT_TRUE(list.SetItem(id, row));
  }
  HostContainer replaced;
  replaced.SetString(FourCC("name"), "one");
  // Rows are keyed by id, so setting id 1 again replaces that row, and the count stays 3.
  list.SetItem(1, replaced);
  EXPECT_EQ(list.GetItemCount(), 3);
  HostContainer read;
  ASSERT_TRUE(list.GetItem(1, &read));
  EXPECT_EQ(read.GetString(FourCC("name")).ToUtf8(), "one");

  std::unique_ptr<BaseSelect> selection = BaseSelect::Alloc();
  ASSERT_NE(selection, nullptr);
  // Row 7 does not exist. After the selection is set and row 2 is removed, the selection stored in
  // the dialog is empty, so it keeps neither a missing row nor a removed one.
  selection->Select(2);
  selection->Select(7);  // no such row
  EXPECT_TRUE(list.SetSelection(*selection));
  EXPECT_TRUE(list.RemoveItem(2));
  EXPECT_FALSE(list.RemoveItem(2));
  EXPECT_TRUE(window.FindListView(10)->selection.empty());
  list.DataChanged();
  EXPECT_EQ(window.FindListView(10)->dataChangedCount, 1);
  // `SetLayout` records one (column id, column type) pair for each entry of the layout container.
  EXPECT_EQ(window.FindListView(10)->columns,
            (std::vector<std::pair<Int32, Int32>>{{FourCC("name"), kListColumnText}}));

  // The armed fault fails exactly one allocation; the next one succeeds.
  faults::Arm(faults::Fault::kSelectionAlloc);
  EXPECT_EQ(BaseSelect::Alloc(), nullptr);
  EXPECT_NE(BaseSelect::Alloc(), nullptr);
}

// Counts `OnInit` calls and records the region passed to `OnDraw`. It paints the left half green,
// which the test reads back pixel by pixel.
class CountingArea : public GeUserArea {
 public:
  bool OnInit() override {
    ++inits;
    return true;
  }
  void OnDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const HostContainer&) override {
    region = {x1, y1, x2, y2};
    DrawSetPen(Vector{0.0, 1.0, 0.0});
    // With a width of 10 this draws from x 0 to x 5. In the test pixel 5 comes out green and pixel
    // 6 stays black, so x 5 is painted.
    DrawRectangle(0, 0, GetWidth() / 2, GetHeight());
  }
  int inits = 0;
  std::vector<Int32> region;
};

TEST_F(Window, AUserAreaIsInitialisedOnAttachAndPaintedOnRedraw) {
  window.AddGadget(GadgetKind::kUserArea, 20);
  window.AddGadget(GadgetKind::kButton, 21);
  auto area = std::make_unique<CountingArea>();
  // `Redraw` on an area attached to no dialog paints nothing.
  area->Redraw();  // not attached: nothing
  EXPECT_EQ(area->PaintCount(), 0);
  // Attaching to a gadget that is no user area fails. A successful attach calls `OnInit` once and
  // keeps the flags.
  EXPECT_FALSE(window.AttachUserArea(*area, 21, kUserAreaFlagsCoreMessage));
  ASSERT_TRUE(window.AttachUserArea(*area, 20, kUserAreaFlagsCoreMessage));
  EXPECT_EQ(area->inits, 1);
  EXPECT_EQ(area->GetFlags(), kUserAreaFlagsCoreMessage);
  area->HostResize(10, 4);
  area->Redraw();
  // `Redraw` hands `OnDraw` the whole area, from 0,0 to width,height.
  EXPECT_EQ(area->region, (std::vector<Int32>{0, 0, 10, 4}));
  EXPECT_EQ(area->Picture()->GetPixel(5, 3), (BaseBitmap::Pixel{0, 255, 0}));
  EXPECT_EQ(area->Picture()->GetPixel(6, 3), (BaseBitmap::Pixel{0, 0, 0}));

  // Either side may go first without leaving the other pointing at it.
  area.reset();
  // Destroying the area clears the gadget's pointer to it. Destroying the dialog clears the area's
  // link back, and `Redraw` then paints nothing.
  EXPECT_EQ(view.FindGadget(20)->userArea, nullptr);
  CountingArea outlives;
  {
    GeDialog shortLived;
    shortLived.AddGadget(GadgetKind::kUserArea, 1);
    shortLived.AttachUserArea(outlives, 1, 0);
  }
  EXPECT_EQ(outlives.GetDialog(), nullptr);
  outlives.Redraw();
  EXPECT_EQ(outlives.PaintCount(), 0);
}

TEST(UserAreaDrawing, TextMetricAndScaledBitmaps) {
  GeDialog window;
  window.AddGadget(GadgetKind::kUserArea, 1);
  GeUserArea area;
  window.AttachUserArea(area, 1, 0);
  area.HostResize(8, 8);
  // Text width is the fixed character width times the character count: 3 characters for "abc".
  EXPECT_EQ(area.DrawGetTextWidth("abc"), 3 * kFontCharWidth);
  EXPECT_EQ(area.DrawGetFontHeight(), kFontHeight);

  BaseBitmap source;
  source.Init(2, 2);
  source.SetPixel(1, 1, {200, 10, 10});
  // The 2x2 source is scaled onto 8x8, so each source pixel covers 4x4. Source pixel (1,1) fills
  // 4..7, which makes (7,7) red, while (3,3) comes from the black pixel (0,0).
  area.DrawBitmap(&source, 0, 0, 8, 8, 0, 0, 2, 2, 1);
  EXPECT_EQ(area.Picture()->GetPixel(7, 7), (BaseBitmap::Pixel{200, 10, 10}));
  EXPECT_EQ(area.Picture()->GetPixel(3, 3), (BaseBitmap::Pixel{0, 0, 0}));
  // A source part beyond the bitmap paints nothing there.
  area.DrawSetPen(Vector{1.0, 1.0, 1.0});
  area.DrawRectangle(0, 0, 8, 8);
  // A 4x4 source part of a 2x2 bitmap scales by 2. Source (1,1) lands on 2..3, making (3,3) red;
  // from 4 on the source lies outside the bitmap, so the white fill stays.
  area.DrawBitmap(&source, 0, 0, 8, 8, 0, 0, 4, 4, 1);
  EXPECT_EQ(area.Picture()->GetPixel(7, 7), (BaseBitmap::Pixel{255, 255, 255}));
  EXPECT_EQ(area.Picture()->GetPixel(3, 3), (BaseBitmap::Pixel{200, 10, 10}));

  Int32 r, g, b;
  EXPECT_TRUE(GetColorRGB(kColorBackground, r, g, b));
  EXPECT_TRUE(GetColorRGB(kColorText, r, g, b));
  // An unknown colour id answers false; the test expects r, g and b to sum to 0 afterwards.
  EXPECT_FALSE(GetColorRGB(4242, r, g, b));
  EXPECT_EQ(r + g + b, 0);
}

}  // namespace
}  // namespace host
