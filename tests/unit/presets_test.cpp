// Preset records: defaults, full copies, the reset before a read, and list lifetimes.
#include <gtest/gtest.h>

#include "manager/dialog.h"

namespace {

using namespace lumivane;

// A record with three lights and two Lightsmith cards, each entry told apart by its index.
PresetRecord RecordWithEntries() {
  PresetRecord r;
  r.name = "Harbour";
  r.comment = "dawn";
  r.icofile = "thumb.jpg";
  r.north = 0.25;
  r.evgamma = 2.2;
  r.bgfile = "bg.jpg";
  r.date = "2024:01:01";
  r.geolat = "51";
  // The record is marked as read, so the copy tests can check whether the flag survives.
  r.descriptionRead = true;
  r.lightCount = 3;
  // Each array holds exactly as many entries as its count. A light's x colour is 0.1*i.
  r.lights = NewBlock<LightEntry>(3);
  for (Int32 i = 0; i < 3; ++i) {
    r.lights[i].lightname = String("light") + String::FromInt(i);
    r.lights[i].lightcolor = {0.1 * i, 0.2, 0.3};
  }
  r.lightsmithCount = 2;
  r.lightsmiths = NewBlock<LightsmithEntry>(2);
  for (Int32 i = 0; i < 2; ++i) {
    r.lightsmiths[i].lsfile = String("card") + String::FromInt(i) + ".png";
    r.lightsmiths[i].lsframecolor = {1, 0, 0};
  }
  return r;
}

TEST(PresetRecord, ConstructionDefaults) {
  BaseArray<PresetRecord> list;
  ASSERT_TRUE(ConstructPresetRecords(list, 2));
  const PresetRecord& r = list[1];
  // A new record starts with a sun, a black sun colour, unit multipliers and gammas, zero offsets
  // and sizes, and no entry arrays.
  EXPECT_TRUE(r.hasSun);
  EXPECT_EQ(r.suncolor, (Vector{0, 0, 0}));
  for (Float one : {r.height, r.evmulti, r.evgamma, r.refmulti, r.refgamma, r.sunmulti}) {
    EXPECT_EQ(one, 1.0);
  }
  for (Float zero : {r.north, r.bgu, r.bgv, r.evu, r.evv, r.refu, r.refv, r.sunu, r.sunv}) {
    EXPECT_EQ(zero, 0.0);
  }
  for (Int32 zero : {r.bgmap, r.bgheight, r.evmap, r.evheight, r.refmap, r.refheight, r.lightCount,
                     r.lightsmithCount}) {
    EXPECT_EQ(zero, 0);
  }
  EXPECT_TRUE(r.folder.IsEmpty());
  EXPECT_TRUE(r.name.IsEmpty());
  EXPECT_EQ(r.lights, nullptr);
  EXPECT_EQ(r.lightsmiths, nullptr);
  EXPECT_FALSE(r.descriptionRead);

  // With the grow fault armed, constructing three records fails. The list is left empty, and the
  // two records it held before are dropped too.
  faults::Arm(faults::Fault::kArrayGrow);
  EXPECT_FALSE(ConstructPresetRecords(list, 3));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(PresetRecord, CopyOwnsItsArrays) {
  PresetRecord copy;
  {
    PresetRecord source = RecordWithEntries();
    source.lightCount = 2;  // as after a sun promotion: the third entry is a spare
    // The source is destroyed at the end of this block, so the copy's arrays must be its own.
    copy = source;
  }
  EXPECT_EQ(copy.name, String("Harbour"));
  EXPECT_TRUE(copy.descriptionRead) << "a filtered copy applies as its set does";
  ASSERT_EQ(copy.lightCount, 2);
  EXPECT_EQ(copy.lights[1].lightname, String("light1"));
  // light1's x colour is 0.1 * 1.
  EXPECT_DOUBLE_EQ(copy.lights[1].lightcolor.x, 0.1);
  ASSERT_EQ(copy.lightsmithCount, 2);
  EXPECT_EQ(copy.lightsmiths[1].lsfile, String("card1.png"));

  // Lists copy records one by one; emptying one list leaves the other whole.
  g_presets.Reset();
  g_filterBackup.Reset();
  ASSERT_TRUE(g_presets.Append(RecordWithEntries()));
  // Assigning one list to another copies each record, so resetting g_presets must not free the
  // arrays that g_filterBackup now holds.
  g_filterBackup = g_presets;
  g_presets.Reset();
  ASSERT_EQ(g_filterBackup.GetCount(), 1);
  EXPECT_EQ(g_filterBackup[0].lights[2].lightname, String("light2"));
  g_filterBackup.Reset();
}

// A copy makes its light array first, then its Lightsmith array. A copy that lost either would
// build another set than its source, so it counts as not read.
TEST(PresetRecord, CopyWithoutMemoryClaimsNoEntriesAndCountsAsNotRead) {
  const PresetRecord source = RecordWithEntries();
  for (const bool lightsFail : {true, false}) {
    SCOPED_TRACE(lightsFail ? "no light array" : "no Lightsmith array");
    PresetRecord copy;
    // Memory block 0 is the light array and block 1 the Lightsmith array, matching the order in
    // which the copy makes them.
    faults::Arm(faults::Fault::kMemoryBlock, lightsFail ? 0 : 1);
    ASSERT_TRUE(source.descriptionRead);
    EXPECT_FALSE(CopyPresetRecord(source, copy));
    // Plain fields such as the name are still copied.
    EXPECT_EQ(copy.name, String("Harbour"));
    EXPECT_FALSE(copy.descriptionRead);
    // The array that failed is left null with a count of 0, while the other is copied in full.
    // That gives 0 lights and 2 cards, or 3 lights and 0 cards.
    const Int32 lights = lightsFail ? 0 : 3;
    const Int32 cards = lightsFail ? 2 : 0;
    ASSERT_EQ(copy.lightCount, lights);
    EXPECT_EQ(copy.lights == nullptr, lights == 0);
    for (Int32 i = 0; i < lights; ++i) {
      EXPECT_EQ(copy.lights[i].lightname, source.lights[i].lightname);
      EXPECT_EQ(copy.lights[i].lightcolor, source.lights[i].lightcolor);
    }
    ASSERT_EQ(copy.lightsmithCount, cards);
    EXPECT_EQ(copy.lightsmiths == nullptr, cards == 0);
    for (Int32 i = 0; i < cards; ++i) {
      EXPECT_EQ(copy.lightsmiths[i].lsfile, source.lightsmiths[i].lsfile);
    }
  }
}

TEST(PresetRecord, ResetBeforeReadTouchesOnlyItsFields) {
  g_presets.Reset();
  ASSERT_TRUE(g_presets.Append(RecordWithEntries()));
  g_presets[0].suncolor = {0.2, 0.2, 0.2};
  g_presets[0].sunmulti = 3.0;
  // The reset clears the lights, the sun, the file, date and place strings and the read flag. It
  // sets the sun colour to white, unlike the black of a new record.
  SIBLDialog::ResetPresetBeforeRead(0);
  const PresetRecord& r = g_presets[0];
  EXPECT_EQ(r.lightCount, 0);
  EXPECT_EQ(r.lights, nullptr);
  EXPECT_FALSE(r.hasSun);
  EXPECT_EQ(r.suncolor, (Vector{1, 1, 1}));
  EXPECT_EQ(r.sunmulti, 1.0);
  EXPECT_FALSE(r.descriptionRead);
  for (const String* cleared :
       {&r.bgfile, &r.evfile, &r.reffile, &r.date, &r.time, &r.geolat, &r.geolong}) {
    EXPECT_TRUE(cleared->IsEmpty());
  }
  // Fields outside the reset keep their values, the Lightsmith cards among them.
  EXPECT_EQ(r.name, String("Harbour"));
  EXPECT_EQ(r.comment, String("dawn"));
  EXPECT_EQ(r.icofile, String("thumb.jpg"));
  EXPECT_EQ(r.north, 0.25);
  EXPECT_EQ(r.evgamma, 2.2);
  ASSERT_EQ(r.lightsmithCount, 2);
  EXPECT_EQ(r.lightsmiths[0].lsfile, String("card0.png"));
  // The global list is emptied so that it does not carry this record into other tests.
  g_presets.Reset();
}

}  // namespace
