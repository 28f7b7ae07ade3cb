// The details panel: the date, time and coordinate texts, the enabling that clearing sets, and
// what showing a set writes.
#include "manager_fixture.h"

namespace browse_test {
namespace {

struct TextCase {
  const char* input;
  const char* expected;
};

// Dates come in as year, month and day separated by colons: a month outside 1 to 12 is dropped,
// leaving "5, 2008". A day outside 1 to 31, or a missing day, leaves only month and year, as in
// "June 2008".
TEST(FormatDate, WellFormedAndOutOfRangeParts) {
  const TextCase cases[] = {
      {"2008:06:05", "June 5, 2008"},
      {"2008:12:31", "December 31, 2008"},
      {"2008:6:5", "June 5, 2008"},
      {"2008:05:09", "May 9, 2008"},
      {"2008:13:05", "5, 2008"},
      {"2008:00:05", "5, 2008"},
      {"2008:06:00", "June 2008"},
      {"2008:06:32", "June 2008"},
      {"2008:06:", "June 2008"},
      {"", ""},
      // Without separators the text is all year; with one, the rest is the month.
      {"2008", "2008"},
      {"2008:02", "February 2008"},
  };
  // Streaming the input into each expectation labels a failure with the case that caused it, since
  // the loop otherwise hides which row failed.
  for (const TextCase& c : cases) {
    EXPECT_EQ(SIBLDialog::FormatDate(c.input), String(c.expected)) << c.input;
  }
}

// Hours after noon lose twelve and take PM, so 12 shows as 0 and 13 as 1. Minutes keep their
// written form, so "7:5:00" stays "7:5 AM", and seconds are dropped.
TEST(FormatTime, MorningAndAfternoonOnATwelveHourClockFromZero) {
  const TextCase cases[] = {
      {"09:05:00", "9:05 AM"},  {"00:30:00", "0:30 AM"}, {"11:59:59", "11:59 AM"},
      {"12:00:00", "0:00 PM"},  {"12:30:15", "0:30 PM"}, {"13:45:10", "1:45 PM"},
      {"23:59:59", "11:59 PM"}, {"7:5:00", "7:5 AM"},    {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(SIBLDialog::FormatTime(c.input), String(c.expected)) << c.input;
  }
}

// The sign picks the hemisphere: minus gives S for a latitude and W for a longitude. The magnitude
// is rounded to three decimals, so -33.8688 gives 33.869. Zero counts as positive, giving N or E.
TEST(FormatGeoCoordinate, HemisphereFromTheSignAngleInDegrees) {
  struct Case {
    const char* input;
    bool latitude;
    const char* expected;
  };
  const Case cases[] = {
      {"", true, ""},
      {"+51.5074", true, "51.507\u00B0 N"},
      {"-33.8688", true, "33.869\u00B0 S"},
      {"-0.1278", false, "0.128\u00B0 W"},
      {"151.2093", false, "151.209\u00B0 E"},
      {"0", true, "0\u00B0 N"},
      {"0", false, "0\u00B0 E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SIBLDialog::FormatGeoCoordinate(c.input, c.latitude), String(c.expected)) << c.input;
  }
}

using DetailsPanel = ManagerWindow;

TEST_F(DetailsPanel, ClearingSetsTheEnablingFromPlatformRendererCollectionsAndFilter) {
  struct Case {
    bool windows;
    bool allCollections;
    bool filterOn;
  };
  // These filter controls are meant to be usable only while no filter is applied, the opposite of
  // kClearFilter.
  const Int32 filterOffGadgets[] = {gadget::kApplyFilter, gadget::kFilterKeywords,
                                    gadget::kFilterMatch, gadget::kFilterField};
  // The four combinations put every flag both on and off while never repeating the same pair
  // twice, so a panel that tied two flags together would fail.
  for (const Case c : {Case{true, false, false}, Case{false, true, true}, Case{true, true, false},
                       Case{false, false, true}}) {
    dialog.hostIsWindows = c.windows;
    dialog.settings.allCollections = c.allCollections;
    dialog.filterOn = c.filterOn;
    // Clearing recomputes the enabling from the three flags each time, so each pass checks a fresh
    // result rather than what the previous pass left.
    dialog.ClearPresetDetails();
    EXPECT_EQ(dialog.IsEnabled(gadget::kEditWithSiblEdit), c.windows);
    EXPECT_EQ(dialog.IsEnabled(gadget::kEditorFolder), c.windows);
    EXPECT_EQ(dialog.IsEnabled(gadget::kCollection), !c.allCollections);
    EXPECT_EQ(dialog.IsEnabled(gadget::kCollectionOptions), !c.allCollections);
    EXPECT_EQ(dialog.IsEnabled(gadget::kClearFilter), c.filterOn);
    for (Int32 id : filterOffGadgets) EXPECT_EQ(dialog.IsEnabled(id), !c.filterOn) << id;
  }
  // The renderer's gadgets follow EnableForRenderer.
  dialog.settings.renderer = kRendererRedshift;
  // Once the renderer is changed, clearing again must reapply the renderer's own enabling: the sun
  // value control on, the spheres control off.
  dialog.ClearPresetDetails();
  EXPECT_TRUE(dialog.IsEnabled(gadget::kRedshiftSunValue));
  EXPECT_FALSE(dialog.IsEnabled(gadget::kUseSpheres));
}

TEST_F(DetailsPanel, ShowWritesEveryFieldAndClearEmptiesThemButTheCounts) {
  TempFolder folder("lumivane-details");
  // Only the existence of the thumbnail file matters to the panel, so its contents can be
  // arbitrary. Set 1 below points at a file that does not exist and gets no thumbnail.
  WriteFile(folder.path() / "set" / "thumb.png", "not looked into");
  // Two records are built so that moving from a full set to a sparse one can show that nothing
  // carries over between them.
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 2));
  PresetRecord& set = g_presets[0];
  set.folder = HostFilename::FromNative(folder.path() / "set");
  set.icofile = "thumb.png";
  set.previewfile = "preview.jpg";
  set.name = "Harbour";
  set.author = "A. Author";
  set.location = "Quay";
  set.link = "https://example.org/";
  set.comment = "calm water";
  set.geolat = "-33.8688";
  set.geolong = "151.2093";
  set.date = "2008:06:05";
  set.time = "13:45:10";
  set.lightCount = 2;
  set.lightsmithCount = 1;
  set.hasSun = true;
  set.suncolor = Vector{1.0, 0.5, 0.25};
  // The dialog's count is set to match the two records built above.
  dialog.presetCount = 2;

  // The paint count is taken before showing, so the later check proves that showing a set repaints
  // the comment exactly once.
  const Int32 paintsBefore = dialog.commentField.PaintCount();
  dialog.ShowPresetDetails(0);
  EXPECT_EQ(GadgetText(gadget::kPresetName), String("Harbour"));
  EXPECT_EQ(GadgetText(gadget::kPresetAuthor), String("A. Author"));
  EXPECT_EQ(GadgetText(gadget::kPresetLocation), String("Quay"));
  EXPECT_EQ(GadgetText(gadget::kLatitude), String("33.869\u00B0 S"));
  EXPECT_EQ(GadgetText(gadget::kLongitude), String("151.209\u00B0 E"));
  EXPECT_EQ(GadgetText(gadget::kDate), String("June 5, 2008"));
  EXPECT_EQ(GadgetText(gadget::kTime), String("1:45 PM"));
  EXPECT_EQ(GadgetText(gadget::kLightCount), String("2"));
  EXPECT_EQ(GadgetText(gadget::kLightsmithCount), String("1"));
  EXPECT_TRUE(dialog.IsEnabled(gadget::kPreview));
  EXPECT_EQ(dialog.linkGui->GetAddress(), String("https://example.org/"));
  EXPECT_EQ(dialog.linkGui->GetLabel(), String("https://example.org/"));
  // The thumbnail path is the set's folder joined with its icon file name.
  EXPECT_EQ(dialog.thumbnailGui->GetImagePath(), set.folder + HostFilename("thumb.png"));
  EXPECT_EQ(dialog.commentField.text, String("calm water"));
  EXPECT_EQ(dialog.commentField.PaintCount(), paintsBefore + 1);
  // Sun colour channels scale from 0 to 1 up to 0 to 255 and are rounded: 0.5 gives 127.5, shown
  // as 128, and 0.25 gives 63.75, shown as 64.
  EXPECT_EQ(dialog.sunColorField.Picture()->GetPixel(0, 0), (BaseBitmap::Pixel{255, 128, 64}));

  // Set 1 has no sun, no preview and no thumbnail file: the swatch shows the background, the
  // preview button goes off, and no thumbnail is shown, not even that of set 0.
  g_presets[1].hasSun = false;
  // Sharing set 0's folder leaves the missing icon file as the only reason for the absent
  // thumbnail.
  g_presets[1].folder = set.folder;
  g_presets[1].icofile = "missing.png";
  // Set 1 keeps the empty preview file and coordinates it was constructed with, which turn the
  // preview button off and blank the latitude.
  dialog.ShowPresetDetails(1);
  EXPECT_FALSE(dialog.IsEnabled(gadget::kPreview));
  EXPECT_FALSE(dialog.thumbnailGui->HasImage());
  EXPECT_EQ(dialog.sunColorField.color, InterfaceColor(kColorBackground));
  EXPECT_EQ(GadgetText(gadget::kLatitude), String());

  // Set 0 is shown again and a status text is sent, so that clearing has something visible to
  // empty in each field.
  dialog.ShowPresetDetails(0);
  HostContainer status(kStatusMessage);
  status.SetString(kStatusMessageText, "3 preset(s) loaded");
  dialog.SendMessage(gadget::kStatusLine, status);
  // The paint count is read again here so that clearing can be checked for exactly one more
  // repaint.
  const Int32 paints = dialog.commentField.PaintCount();
  dialog.ClearPresetDetails();
  for (Int32 id :
       {gadget::kPresetName, gadget::kPresetAuthor, gadget::kPresetLocation, gadget::kLatitude,
        gadget::kLongitude, gadget::kDate, gadget::kTime, gadget::kStatusLine}) {
    EXPECT_EQ(GadgetText(id), String()) << id;
  }
  // The light counts survive clearing and still show set 0's values.
  EXPECT_EQ(GadgetText(gadget::kLightCount), String("2"));
  EXPECT_EQ(GadgetText(gadget::kLightsmithCount), String("1"));
  EXPECT_FALSE(dialog.thumbnailGui->HasImage());
  EXPECT_EQ(dialog.linkGui->GetAddress(), String());
  EXPECT_EQ(dialog.commentField.text, String());
  EXPECT_EQ(dialog.sunColorField.color, InterfaceColor(kColorBackground));
  EXPECT_EQ(dialog.commentField.PaintCount(), paints + 1);
}

// The link of a downloaded set is shown as it is written, but only a web address is what a
// click opens.
TEST_F(DetailsPanel, OnlyAWebAddressBecomesTheLinksAddress) {
  const TextCase cases[] = {
      {"https://example.org/sets", "https://example.org/sets"},
      {"http://example.org", "http://example.org"},
      {"HTTPS://Example.org/", "HTTPS://Example.org/"},
      {"Http://example.org", "Http://example.org"},
      {"file:///etc/passwd", ""},
      {"FILE:///C:/Windows/System32/calc.exe", ""},
      {"C:\\Windows\\System32\\calc.exe", ""},
      {"/usr/bin/xterm", ""},
      {"javascript:alert(1)", ""},
      {"www.example.org", ""},
      {"httpx://example.org", ""},
      {"http:example.org", ""},
      {" https://example.org", ""},
      {"", ""},
  };
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 1));
  for (const TextCase& c : cases) {
    g_presets[0].link = c.input;
    dialog.ShowPresetDetails(0);
    EXPECT_EQ(dialog.linkGui->GetAddress(), String(c.expected)) << c.input;
    // The label always repeats the written link unchanged, even when the address is refused.
    EXPECT_EQ(dialog.linkGui->GetLabel(), String(c.input));
  }
}

// With both custom controls missing, showing and then clearing must still write the plain fields
// without touching the absent controls.
TEST_F(DetailsPanel, MissingCustomGuisAreSkipped) {
  ASSERT_TRUE(ConstructPresetRecords(g_presets, 1));
  g_presets[0].name = "Only";
  g_presets[0].link = "https://example.org/";
  dialog.thumbnailGui = nullptr;
  dialog.linkGui = nullptr;
  dialog.ShowPresetDetails(0);
  dialog.ClearPresetDetails();
  EXPECT_EQ(GadgetText(gadget::kPresetName), String());
  // Because linkGui was null, showing never set an address; the gadget is looked up directly to
  // confirm it still holds none.
  EXPECT_EQ(dialog.FindCustomGui<HyperLinkCustomGui>(gadget::kPresetLink)->GetAddress(), String());
}

}  // namespace
}  // namespace browse_test

namespace manager_test {
namespace {

using ClearedDetails = ManagerLife;

// Only text drawing operations are collected, in the order they were drawn, so the result lists
// what the area actually wrote.
std::vector<std::string> DrawnTexts(const GeUserArea& area) {
  std::vector<std::string> texts;
  for (const DrawOp& op : area.DrawOps()) {
    if (op.kind == DrawOp::Kind::kText) texts.push_back(op.text.ToUtf8());
  }
  return texts;
}

// The interface background is read as integer channels and narrowed to bytes so it can be compared
// with bitmap pixels.
BaseBitmap::Pixel Background() {
  Int32 r = 0, g = 0, b = 0;
  GetColorRGB(kColorBackground, r, g, b);
  return {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
          static_cast<unsigned char>(b)};
}

// When the last set goes, the comment and the sun swatch are painted empty rather than left
// showing the set that went.
TEST_F(ClearedDetails, TheCommentAndTheSwatchNoLongerShowTheLastSet) {
  // These are the two routes by which the dialog ends up with no sets while a set's details were
  // on show.
  enum class Story { kRemoveTheLastCollection, kReloadACollectionThatWasEmptied };
  for (const Story story :
       {Story::kRemoveTheLastCollection, Story::kReloadACollectionThatWasEmptied}) {
    const bool removing = story == Story::kRemoveTheLastCollection;
    SCOPED_TRACE(removing ? "remove the last collection" : "reload an emptied collection");
    const fs::path collection = Folder() / (removing ? "removed" : "emptied");
    // Each story writes its own collection folder holding one set, with a comment and a sun
    // colour. The asserts below confirm both are drawn after opening.
    WriteFile(collection / "Dunes" / "set.ibl",
              "[Header]\nName = \"Dunes\"\nComment = \"warm sand\"\n[Sun]\nSUNcolor = 255,128,0\n");
    StoreCollections({{"Desert", collection.string()}});
    ASSERT_TRUE(Open());
    ASSERT_EQ(DrawnTexts(dialog().commentField), std::vector<std::string>{"warm sand"});
    ASSERT_EQ(dialog().sunColorField.Picture()->GetPixel(0, 0), (BaseBitmap::Pixel{255, 128, 0}));

    if (removing) {
      // A queued Yes answers the confirmation that removing a collection asks for, so the removal
      // goes ahead.
      ScriptMessageAnswers({kGembResultYes});
      Menu(menu::kRemoveCollection);
      ASSERT_EQ(dialog().collectionCount, 0);
    } else {
      // Deleting the only set's folder makes the reload find nothing, leaving zero sets.
      fs::remove_all(collection / "Dunes");
      Menu(menu::kReloadCollection);
      ASSERT_EQ(dialog().presetCount, 0);
    }
    EXPECT_TRUE(DrawnTexts(dialog().commentField).empty());
    // A pixel inside the comment area must match the background, proving the area was repainted
    // blank and not left holding the old drawing.
    EXPECT_EQ(dialog().commentField.Picture()->GetPixel(3, 7), Background());
    EXPECT_EQ(dialog().sunColorField.Picture()->GetPixel(0, 0), Background());
    // The dialog is closed each pass so the next story opens with freshly stored collections.
    CloseBox();
  }
}

}  // namespace
}  // namespace manager_test
