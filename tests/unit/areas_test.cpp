// The drawing areas: the comment's word wrap, the swatch and the two pictures, read back from
// the host's record of the draw calls and from the painted picture.
#include "browse_fixture.h"

namespace browse_test {
namespace {

// One text draw call as seen by the tests: its string and the y of its top; the defaulted equality
// and the printer let EXPECT_EQ compare whole vectors and show a readable difference.
struct Line {
  std::string text;
  Int32 y;
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << '"' << line.text << "\"@" << line.y;
  }
};

// Keeps only the kText calls, in the order the area made them, so pen, rectangle and colour calls
// never shift the expected lines; y1 is taken as the line's top.
std::vector<Line> DrawnLines(const GeUserArea& area) {
  std::vector<Line> lines;
  for (const DrawOp& op : area.DrawOps()) {
    if (op.kind == DrawOp::Kind::kText) lines.push_back({op.text.ToUtf8(), op.y1});
  }
  return lines;
}

/// A window with one user-area gadget to attach an area to.
class AreaHost : public ::testing::Test {
 protected:
  static constexpr Int32 kArea = 1;
  // Each test starts from a reset host with one user-area gadget under kArea, which Attach needs.
  void SetUp() override {
    ResetHost();
    window.AddGadget(GadgetKind::kUserArea, kArea);
  }
  // Resetting again keeps recorded draw calls, console lines and plug-in folders from reaching the
  // next test.
  void TearDown() override { ResetHost(); }
  template <class Area>
  void Attach(Area& area, Int32 width, Int32 height) {
    ASSERT_TRUE(window.AttachUserArea(area, kArea, kUserAreaFlagsCoreMessage));
    area.HostResize(width, height);
  }
  GeDialog window;
};

using CommentWrap = AreaHost;

// Every character is kFontCharWidth (7) pixels wide and a line kFontHeight (14) high; an area
// 70 pixels wide takes ten characters.
TEST_F(CommentWrap, BreaksAfterTheLastSpaceOrBeforeTheCharacterThatOverflows) {
  struct Case {
    const char* name;
    const char* text;
    Int32 width;
    Int32 height;
    std::vector<Line> lines;
  };
  // Worked case: at width 70 ten characters fit, so "aaaa bbbb cccc" fills the first line with
  // "aaaa bbbb " (ten characters, ending at the last space) and "cccc" goes to y 14. At width 5
  // not even one 7-pixel character fits, so each line stays empty and a height of 42 gives three
  // of them. A line end is drawn as a letter, not as a break.
  const Case cases[] = {
      {"fits exactly", "short text", 70, 100, {{"short text", 0}}},
      {"third word moves down", "aaaa bbbb cccc", 70, 100, {{"aaaa bbbb ", 0}, {"cccc", 14}}},
      {"the overflowing space ends the line",
       "aaaa bbbbb ccc",
       70,
       100,
       {{"aaaa bbbbb ", 0}, {"ccc", 14}}},
      {"a long word is cut", "abcdefghijklmno", 70, 100, {{"abcdefghij", 0}, {"klmno", 14}}},
      {"a first character that never fits", "ab", 5, 42, {{"", 0}, {"", 14}, {"", 28}}},
      {"a first space that does not fit", " ab", 5, 28, {{" ", 0}, {"", 14}}},
      {"the last line is cut by the bottom",
       "aaaa bbbb cccc dddd eeee ffff",
       70,
       20,
       {{"aaaa bbbb ", 0}, {"cccc dddd ", 14}}},
      {"no height", "some text", 70, 0, {}},
      {"line ends are letters", "ab\ncd", 70, 100, {{"ab\ncd", 0}}},
  };
  // A fresh field for each case, so the draw record holds only this case's calls.
  for (const Case& c : cases) {
    CommentField field;
    Attach(field, c.width, c.height);
    field.text = c.text;
    field.Redraw();
    EXPECT_EQ(DrawnLines(field), c.lines) << c.name;
    // Every redraw starts with the background pen and a rectangle, then sets the text colours,
    // even in the case with no height, where no line follows.
    ASSERT_GE(field.DrawOps().size(), 2u);
    EXPECT_EQ(field.DrawOps()[0].colorId, kColorBackground) << c.name;
    EXPECT_EQ(field.DrawOps()[1].kind, DrawOp::Kind::kRectangle) << c.name;
    const bool textColours = field.DrawOps().size() > 2 &&
                             field.DrawOps()[2].kind == DrawOp::Kind::kTextColors &&
                             field.DrawOps()[2].colorId == kColorText &&
                             field.DrawOps()[2].backgroundId == kColorBackground;
    EXPECT_TRUE(textColours) << c.name;
  }
}

TEST_F(CommentWrap, EmptyTextPaintsOnlyTheBackground) {
  CommentField field;
  Attach(field, 70, 28);
  field.text = "old";
  // OnInit clears any earlier text; with nothing to write, only the pen and the rectangle are
  // recorded.
  EXPECT_TRUE(field.OnInit());
  EXPECT_EQ(field.text, String());
  field.Redraw();
  ASSERT_EQ(field.DrawOps().size(), 2u);
  EXPECT_EQ(field.DrawOps()[0].kind, DrawOp::Kind::kPen);
  EXPECT_EQ(field.DrawOps()[1].kind, DrawOp::Kind::kRectangle);
  Int32 r, g, b;
  GetColorRGB(kColorBackground, r, g, b);
  // (69, 27) is the bottom-right pixel of the 70 by 28 area, so the background fill reaches the
  // far corner.
  EXPECT_EQ(field.Picture()->GetPixel(69, 27),
            (BaseBitmap::Pixel{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                               static_cast<unsigned char>(b)}));
}

TEST_F(CommentWrap, TextIsPaintedIntoThePicture) {
  CommentField field;
  Attach(field, 70, 28);
  field.text = "a b";
  field.Redraw();
  Int32 r, g, b;
  GetColorRGB(kColorText, r, g, b);
  const BaseBitmap::Pixel text{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                               static_cast<unsigned char>(b)};
  // The middle of the first and third character cells carry ink; the space between does not.
  EXPECT_EQ(field.Picture()->GetPixel(3, 7), text);
  // x 10 is the middle of the space's cell; x 17, checked next, is the middle of "b".
  EXPECT_NE(field.Picture()->GetPixel(kFontCharWidth + 3, 7), text);
  EXPECT_EQ(field.Picture()->GetPixel(2 * kFontCharWidth + 3, 7), text);
  // y 21 lies in the second line, which stays blank because "a b" fits on the first.
  EXPECT_NE(field.Picture()->GetPixel(3, kFontHeight + 7), text);
}

using Swatch = AreaHost;

TEST_F(Swatch, StartsInTheBackgroundColourAndFillsWithItsColour) {
  SunColorField swatch;
  Attach(swatch, 20, 10);
  EXPECT_EQ(swatch.color, InterfaceColor(kColorBackground));
  swatch.color = Vector{1.0, 0.0, 0.5};
  swatch.Redraw();
  // 1.0, 0.0 and 0.5 map to 255, 0 and 128 (0.5 × 255 = 127.5, rounded up); the two corners of the
  // 20 by 10 area show the fill covers it all.
  EXPECT_EQ(swatch.Picture()->GetPixel(0, 0), (BaseBitmap::Pixel{255, 0, 128}));
  EXPECT_EQ(swatch.Picture()->GetPixel(19, 9), (BaseBitmap::Pixel{255, 0, 128}));
}

using Pictures = AreaHost;

TEST_F(Pictures, BannerDrawsAFixedPartAndAboutBannerTheWholeImage) {
  Banner banner;
  Attach(banner, 900, 90);
  EXPECT_EQ(banner.imagePath, HostFilename(LUMIVANE_SOURCE_DIR "/res/banner.tif"));
  ASSERT_EQ(banner.bitmap->GetBw(), 900);
  banner.Redraw();
  ASSERT_EQ(banner.DrawOps().size(), 1u);
  const DrawOp& op = banner.DrawOps()[0];
  EXPECT_EQ(op.kind, DrawOp::Kind::kBitmap);
  // The banner copies a 900 by 90 source from the image's top-left into the same size at the
  // origin, with flags 1.
  EXPECT_EQ(std::vector<Int32>({op.x1, op.y1, op.x2, op.y2, op.sx, op.sy, op.sw, op.sh, op.flags}),
            std::vector<Int32>({0, 0, 900, 90, 0, 0, 900, 90, 1}));
  EXPECT_EQ(banner.Picture()->GetPixel(450, 45), banner.bitmap->GetPixel(450, 45));

  GeDialog about;
  about.AddGadget(GadgetKind::kUserArea, kArea);
  AboutBanner aboutBanner;
  ASSERT_TRUE(about.AttachUserArea(aboutBanner, kArea, kUserAreaFlagsCoreMessage));
  aboutBanner.HostResize(240, 80);
  aboutBanner.Redraw();
  ASSERT_EQ(aboutBanner.DrawOps().size(), 1u);
  const DrawOp& whole = aboutBanner.DrawOps()[0];
  // The about banner instead scales the image's full width and height into the area's 240 by 80.
  EXPECT_EQ(
      std::vector<Int32>({whole.x2, whole.y2, whole.sw, whole.sh}),
      std::vector<Int32>({240, 80, aboutBanner.bitmap->GetBw(), aboutBanner.bitmap->GetBh()}));
  EXPECT_TRUE(ConsoleEntries().empty());
}

TEST_F(Pictures, AMissingOrOtherSizedImageIsReportedOrStillDrawnFromTheFixedPart) {
  TempFolder plugin("lumivane-areas");
  // An empty plug-in folder, so neither image can be loaded: each area reports its own failure on
  // attaching, under its own module name, with the path built from the plug-in folder.
  SetPluginFolder(plugin.host());
  Banner banner;
  Attach(banner, 900, 90);
  AboutBanner about;
  GeDialog aboutWindow;
  aboutWindow.AddGadget(GadgetKind::kUserArea, kArea);
  EXPECT_TRUE(aboutWindow.AttachUserArea(about, kArea, kUserAreaFlagsCoreMessage));
  const auto& console = ConsoleEntries();
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(std::string(console[0].module), "sibl");
  EXPECT_EQ(console[0].text, String("Lumivane: Error -1 in loading bitmap ") +
                                 (plugin.host() + HostFilename("res/banner.tif")).GetString());
  EXPECT_EQ(std::string(console[1].module), "version");
  EXPECT_EQ(console[1].text, String("Lumivane: Error -1 in loading bitmap ") +
                                 (plugin.host() + HostFilename("res/about.tif")).GetString());

  // A banner image of another size: the fixed part is still what is drawn.
  fs::create_directories(plugin.path() / "res");
  fs::copy_file(fs::path(LUMIVANE_SOURCE_DIR) / "res" / "about.tif",
                plugin.path() / "res" / "banner.tif");
  // OnInit loads the image again from the plug-in folder; the copy is 480 wide, yet the next draw
  // still reads a 900 by 90 source.
  EXPECT_TRUE(banner.OnInit());
  EXPECT_EQ(banner.bitmap->GetBw(), 480);
  banner.Redraw();
  ASSERT_EQ(banner.DrawOps().size(), 1u);
  EXPECT_EQ(banner.DrawOps()[0].sw, 900);
  EXPECT_EQ(banner.DrawOps()[0].sh, 90);
}

TEST_F(Pictures, WithoutABitmapNothingIsLoadedOrDrawn) {
  // With the bitmap allocation failing, the banner holds no bitmap from construction on, and
  // neither loading nor drawing touches it or writes to the console.
  faults::Arm(faults::Fault::kBitmapAlloc);
  Banner banner;
  EXPECT_EQ(banner.bitmap, nullptr);
  Attach(banner, 900, 90);
  EXPECT_TRUE(banner.OnInit());
  banner.Redraw();
  EXPECT_TRUE(banner.DrawOps().empty());
  EXPECT_TRUE(ConsoleEntries().empty());
}

}  // namespace
}  // namespace browse_test
