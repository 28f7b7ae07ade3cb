// Reading description files into preset records.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "library/scan.h"
#include "manager/dialog.h"
#include "temp_folder.h"

namespace {

using namespace lumivane;
namespace fs = std::filesystem;

class Reader : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ConstructPresetRecords(g_presets, 1)); }
  void TearDown() override { g_presets.Reset(); }

  // Writes `content` as the set's description file and reads it into a freshly reset record.
  Int64 Read(const std::string& content, bool sunFromLight = true) {
    test_files::WriteFile(folder_ / "set.ibl", content);
    SIBLDialog::ResetPresetBeforeRead(0);
    return ReadAgain(sunFromLight);
  }
  Int64 ReadAgain(bool sunFromLight = true) {
    dialog_.settings.sunFromLight = sunFromLight;
    std::fill(buffer_.begin(), buffer_.end(), '#');  // the buffer may hold anything on entry
    return dialog_.ReadIblFile(Folder(), "set.ibl", 0, buffer_.data());
  }
  HostFilename Folder() const { return HostFilename::FromNative(folder_.path()); }
  const PresetRecord& Record() const { return g_presets[0]; }

  test_files::TempFolder folder_{"lumivane-reader"};
  SIBLDialog dialog_;
  std::vector<char> buffer_ = std::vector<char>(kIblReadLimit);
};

TEST_F(Reader, MainKeysWithTheirConversions) {
  const std::string file =
      "[Header]\n"
      "ICOfile = \"thumb.jpg\"\nPREVIEWfile=preview.jpg\nName = \"Harbour Dawn\"\n"
      "Author=Tester\nLocation=Pier\nComment = \"quiet, misty\"\nGEOlat=51.5\nGEOlong=-0.12\n"
      "Link=http://example.invalid\nDate=2024:05:01\nTime=06:30:00\nHeight=1.7\nNorth=0.25\n"
      "[Background]\nBGfile=bg.jpg\nBGmap=1\nBGu=0.5\nBGv=0.25\nBGheight=2048\n"
      "[Enviroment]\nEVfile=env.hdr\nEVmap=2\nEVu=0.1\nEVv=0.2\nEVheight=180\nEVmulti=1.5\n"
      "EVgamma=2.2\n"
      "[Reflection]\nREFfile=ref.hdr\nREFmap=3\nREFu=0.3\nREFv=0.4\nREFheight=1024\n"
      "REFmulti=0.8\nREFgamma=1.8\n"
      "[Sun]\nSUNcolor=255,128,0\nSUNmulti=1.2\nSUNu=0.4\nSUNv=0.3\n";
  EXPECT_EQ(Read(file), static_cast<Int64>(file.size()));
  const PresetRecord& r = Record();
  EXPECT_EQ(r.icofile, String("thumb.jpg"));
  EXPECT_EQ(r.previewfile, String("preview.jpg"));
  EXPECT_EQ(r.name, String("Harbour Dawn"));
  EXPECT_EQ(r.author, String("Tester"));
  EXPECT_EQ(r.location, String("Pier"));
  EXPECT_EQ(r.comment, String("quiet, misty"));
  EXPECT_EQ(r.geolat, String("51.5"));
  EXPECT_EQ(r.geolong, String("-0.12"));
  EXPECT_EQ(r.link, String("http://example.invalid"));
  EXPECT_EQ(r.date, String("2024:05:01"));
  EXPECT_EQ(r.time, String("06:30:00"));
  EXPECT_EQ(r.height, 1.7);
  EXPECT_EQ(r.north, 0.25);
  EXPECT_EQ(r.bgfile, String("bg.jpg"));
  EXPECT_EQ(r.bgmap, 1);
  EXPECT_EQ(r.bgu, 0.5);
  EXPECT_EQ(r.bgv, 0.25);
  EXPECT_EQ(r.bgheight, 2048);
  EXPECT_EQ(r.evfile, String("env.hdr"));
  EXPECT_EQ(r.evmap, 2);
  EXPECT_EQ(r.evu, 0.1);
  EXPECT_EQ(r.evv, 0.2);
  EXPECT_EQ(r.evheight, 180);
  EXPECT_EQ(r.evmulti, 1.5);
  EXPECT_EQ(r.evgamma, 2.2);
  EXPECT_EQ(r.reffile, String("ref.hdr"));
  EXPECT_EQ(r.refmap, 3);
  EXPECT_EQ(r.refu, 0.3);
  EXPECT_EQ(r.refv, 0.4);
  EXPECT_EQ(r.refheight, 1024);
  EXPECT_EQ(r.refmulti, 0.8);
  EXPECT_EQ(r.refgamma, 1.8);
  EXPECT_TRUE(r.hasSun);
  EXPECT_EQ(r.suncolor, (Vector{1.0, 128.0 / 255.0, 0.0}));
  EXPECT_EQ(r.sunmulti, 1.2);
  EXPECT_EQ(r.sunu, 0.4);
  EXPECT_EQ(r.sunv, 0.3);
  EXPECT_EQ(r.lightCount, 0);
  EXPECT_EQ(r.lightsmithCount, 0);
}

TEST_F(Reader, LineEndsAndSpellingsGiveTheSameRecord) {
  using namespace std::string_literals;
  const std::string variants[] = {
      "name=Harbour\nauthor=A\n"s,
      "name=Harbour\r\nauthor=A\r\n"s,
      "name=Harbour\rauthor=A\r"s,
      "  NAME \t=   \"Harbour\"\nAuthor= A \n"s,
      "\tName=\"Harbour\"\n; comment=ignored\n[name=ignored]\nauthor=A\n"s,
      "name=first\nname=Harbour\nauthor=A\nunknown=x\nno equals line\n=novalue\n"s,
      "na\0me=Harbour\nauthor=A\n"s,
  };
  for (const std::string& file : variants) {
    Read(file);
    EXPECT_EQ(Record().name, String("Harbour")) << file;
    EXPECT_EQ(Record().author, String("A")) << file;
    EXPECT_TRUE(Record().comment.IsEmpty()) << file;
  }
}

TEST_F(Reader, OnlyTheFirst25000BytesCount) {
  std::string file = "name=Kept\n";
  file += std::string(kIblReadLimit - file.size() - 12, ';') + "\n";
  file += "author=Cut by the limit\nlocation=Behind\n";
  ASSERT_GT(file.size(), static_cast<size_t>(kIblReadLimit));
  EXPECT_EQ(Read(file), kIblReadLimit);
  EXPECT_EQ(Record().name, String("Kept"));
  EXPECT_TRUE(Record().author.IsEmpty());
  EXPECT_TRUE(Record().location.IsEmpty());
}

// The last line counts with a line end or without one, unless the read limit cut it; a
// byte-order mark is no part of the first key, and a UTF-16 file reads as its text.
TEST_F(Reader, LastLinesAndByteOrderMarks) {
  using namespace std::string_literals;
  // A file of exactly the limit whose last line is `last`; one byte more cuts that line.
  const auto atTheLimit = [](const std::string& last) {
    const std::string start = "name=A\n[Light1]\n";
    return start + std::string(kIblReadLimit - start.size() - last.size(), ';') + last;
  };
  struct Case {
    const char* what;
    std::string file;
    const char* name;
    Int32 lights;
    Float lightv;
  };
  const Case cases[] = {
      {"last line without a line end", "name=A\n[Light1]\nLIGHTv = 0.38"s, "A", 1, 0.38},
      {"last main key without a line end", "[Light1]\nLIGHTv = 0.38\nName = \"A\""s, "A", 1, 0.38},
      {"a file of exactly the limit", atTheLimit("\nlightv=0.38"), "A", 1, 0.38},
      {"the line that the limit cuts", atTheLimit("\nlightv=0.38") + "9\nname=B", "A", 1, 0.0},
      {"UTF-8 mark", "\xEF\xBB\xBFname=A\n[Light1]\nlightv=0.38\n"s, "A", 1, 0.38},
      {"UTF-16, little-endian",
       "\xFF\xFEn\0a\0m\0e\0=\0\xE9\0\x34\xD8\x1E\xDD\n\0[\0L\0i\0g\0h\0t\0\x31\0]\0\r\0\n\0"
       "l\0i\0g\0h\0t\0v\0=\0\x31\0"s,
       "\u00E9\U0001D11E", 1, 1.0},
      {"UTF-16, big-endian",
       "\xFE\xFF\0n\0a\0m\0e\0=\0\xE9\xD8\x34\xDD\x1E\0\n\0[\0L\0i\0g\0h\0t\0\x31\0]\0\n"
       "\0l\0i\0g\0h\0t\0v\0=\0\x32"s,
       "\u00E9\U0001D11E", 1, 2.0},
      {"UTF-16 with a lone surrogate", "\xFF\xFEn\0a\0m\0e\0=\0\x34\xD8x\0"s, "\uFFFDx", 0, 0.0},
      // Anywhere but at the start, the bytes of a mark are text like any other.
      {"a mark behind the start", "name=\xEF\xBB\xBF\n"s, "\uFEFF", 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read(c.file, false);
    EXPECT_EQ(Record().name.ToUtf8(), c.name);
    ASSERT_EQ(Record().lightCount, c.lights);
    if (c.lights > 0) {
      EXPECT_EQ(Record().lights[0].lightv, c.lightv);
    }
  }
}

// A FIFO that carries the description file's name is a file that does not open, at once.
TEST_F(Reader, AFifoIsAFileThatDoesNotOpen) {
  Read("name=Before\n[Light1]\n", false);
  fs::remove(folder_ / "set.ibl");
  ASSERT_EQ(::mkfifo((folder_ / "set.ibl").c_str(), 0600), 0);
  EXPECT_EQ(ReadAgain(false), 0);
  EXPECT_EQ(Record().lightCount, 0);
  EXPECT_EQ(Record().name, String("Before"));
}

TEST_F(Reader, NonAsciiTextsSurvive) {
  Read("name=标准\ncomment=Grüner Hof\nauthor=Gr\xfcner \x80\n");
  EXPECT_EQ(Record().name.ToUtf8(), "标准");
  EXPECT_EQ(Record().comment.ToUtf8(), "Grüner Hof");
  EXPECT_EQ(Record().author.ToUtf8(), "Grüner €");
}

TEST_F(Reader, LightSectionsFollowTheirNumbers) {
  Read(
      "[Light2]\nLIGHTname=second\nLIGHTcolor=0,255,0\nLIGHTmulti=2\nLIGHTu=0.2\nLIGHTv=0.3\n"
      "[Light1]\nLIGHTname=first\nname=Main key in a light section\n"
      "[light3]\nLIGHTmulti=7\n");
  const PresetRecord& r = Record();
  ASSERT_EQ(r.lightCount, 2);
  EXPECT_EQ(r.lights[0].lightname, String("first"));
  // A lower-case marker is no marker: its keys continue the section before it.
  EXPECT_EQ(r.lights[0].lightmulti, 7.0);
  EXPECT_EQ(r.lights[1].lightname, String("second"));
  EXPECT_EQ(r.lights[1].lightcolor, (Vector{0, 1, 0}));
  EXPECT_EQ(r.lights[1].lightmulti, 2.0);
  EXPECT_EQ(r.lights[1].lightu, 0.2);
  EXPECT_EQ(r.lights[1].lightv, 0.3);
  EXPECT_EQ(r.name, String("Main key in a light section"));
}

TEST_F(Reader, MarkerCountsAndNumbers) {
  struct Case {
    const char* file;
    Int32 lights;
    Int32 lightsmiths;
    std::vector<const char*> names;  // lightname of each entry
  };
  const Case cases[] = {
      // A commented-out marker still counts, and its keys fill its entry.
      {"[Light1]\nlightname=a\n;[Light2]\nlightname=b\n", 2, 0, {"a", "b"}},
      // The same number twice: both fill entry 0, the later value wins; entry 1 stays clear.
      {"[Light1]\nlightname=a\n[Light1]\nlightname=b\n", 2, 0, {"b", ""}},
      // Lightsmith markers add to their own count only; their keys never reach a light.
      {"[Light1]\nlightname=a\n[Lightsmith1]\nlightname=card\n", 1, 1, {"a"}},
      // Keys before the first marker, behind a gap or a number out of range are passed over.
      {"lightname=early\n[Light5]\nlightname=far\n[Light0]\nlightname=zero\n", 2, 0, {"", ""}},
      {"[Lightx]\nlightname=x\n[Light-1]\nlightname=y\n[Light2] ; note\nlightname=z\n",
       3,
       0,
       {"", "z", ""}},
      // A marker inside a key line counts and carries no key in its pass.
      {"comment=see [Light1]\nlightname=a\n", 1, 0, {"a"}},
      // A section without a name gives an empty name.
      {"[Light1]\nlightmulti=3\n", 1, 0, {""}},
  };
  for (const Case& c : cases) {
    Read(c.file, false);
    const PresetRecord& r = Record();
    ASSERT_EQ(r.lightCount, c.lights) << c.file;
    EXPECT_EQ(r.lightsmithCount, c.lightsmiths) << c.file;
    for (Int32 i = 0; i < c.lights; ++i) {
      EXPECT_EQ(r.lights[i].lightname, String(c.names[static_cast<size_t>(i)])) << c.file;
    }
  }
  // The cleared entry is all zero.
  Read("[Light1]\n[Light1]\nlightname=b\n", false);
  ASSERT_EQ(Record().lightCount, 2);
  const LightEntry& clear = Record().lights[1];
  EXPECT_TRUE(clear.lightname.IsEmpty());
  EXPECT_EQ(clear.lightcolor, (Vector{0, 0, 0}));
  EXPECT_EQ(clear.lightmulti + clear.lightu + clear.lightv, 0.0);
}

TEST_F(Reader, LightsmithKeys) {
  Read(
      "[Lightsmith1]\nLSname=Window\nLSfile=card.png\nLSmaskfile=mask.png\nLSwidth=2\n"
      "LSheight=3\nLSareawidth=4\nLSareaheight=5\nLScolor=255,255,255\nLSmulti=1.5\n"
      "LSobjectfile=card.c4d\nLSframefile=frame.c4d\nLSframecolor=0,0,255\nLSscale=0.5\n"
      "LSshape=Circular\n"
      "[Lightsmith2]\nLSshape=circular\nLSname=Second\n"
      "[Lightsmith3]\nLSshape=Square\n");
  const PresetRecord& r = Record();
  ASSERT_EQ(r.lightsmithCount, 3);
  EXPECT_EQ(r.lightCount, 0);
  const LightsmithEntry& e = r.lightsmiths[0];
  EXPECT_EQ(e.lsname, String("Window"));
  EXPECT_EQ(e.lsfile, String("card.png"));
  EXPECT_EQ(e.lsmaskfile, String("mask.png"));
  EXPECT_EQ(e.lswidth, 2.0);
  EXPECT_EQ(e.lsheight, 3.0);
  EXPECT_EQ(e.lsareawidth, 4.0);
  EXPECT_EQ(e.lsareaheight, 5.0);
  EXPECT_EQ(e.lscolor, (Vector{1, 1, 1}));
  EXPECT_EQ(e.lsmulti, 1.5);
  EXPECT_EQ(e.lsobjectfile, String("card.c4d"));
  EXPECT_EQ(e.lsframefile, String("frame.c4d"));
  EXPECT_EQ(e.lsframecolor, (Vector{0, 0, 1}));
  EXPECT_EQ(e.lsscale, 0.5);
  EXPECT_EQ(e.lsshape, 1);
  EXPECT_EQ(r.lightsmiths[1].lsshape, 0);
  EXPECT_EQ(r.lightsmiths[1].lsname, String("Second"));
  EXPECT_EQ(r.lightsmiths[2].lsshape, 0);
}

// A number too large to hold reads as 0 wherever it stands, so that a set's numbers are
// always finite and a scene built from them can be saved and loaded back.
TEST_F(Reader, NumbersTooLargeToHoldReadAsZero) {
  Read(
      "[Header]\nNorth = 1e999\nHeight = -1e999\n[Background]\nBGmap = 99999999999\n"
      "BGu = 1e400\n[Sun]\nSUNcolor = 1e999,255,-1e999\nSUNmulti = 2e308\n"
      "[Light1]\nLIGHTname = Fill\nLIGHTmulti = 1e999\nLIGHTcolor = 255,1e999,0\n"
      "[Lightsmith1]\nLSwidth = 1e999\nLSmulti = 1e999\nLSscale = -1e999\n",
      false);
  const PresetRecord& r = Record();
  EXPECT_EQ(r.north, 0.0);
  EXPECT_EQ(r.height, 0.0);
  EXPECT_EQ(r.bgmap, 0);
  EXPECT_EQ(r.bgu, 0.0);
  EXPECT_EQ(r.suncolor, (Vector{0, 1, 0}));
  EXPECT_EQ(r.sunmulti, 0.0);
  ASSERT_EQ(r.lightCount, 1);
  EXPECT_EQ(r.lights[0].lightmulti, 0.0);
  EXPECT_EQ(r.lights[0].lightcolor, (Vector{1, 0, 0}));
  ASSERT_EQ(r.lightsmithCount, 1);
  EXPECT_EQ(r.lightsmiths[0].lswidth, 0.0);
  EXPECT_EQ(r.lightsmiths[0].lsmulti, 0.0);
  EXPECT_EQ(r.lightsmiths[0].lsscale, 0.0);
}

TEST_F(Reader, SunFromALight) {
  const std::string lights =
      "[Light1]\nlightname=Fill\nlightcolor=255,0,0\n"
      "[Light2]\nlightname=SUN\nlightcolor=0,0,255\nlightmulti=4\nlightu=0.6\nlightv=0.7\n"
      "[Light3]\nlightname=sun\n[Light4]\nlightname=Sunset\n";
  Read(lights);
  const PresetRecord& r = Record();
  EXPECT_TRUE(r.hasSun);
  EXPECT_EQ(r.suncolor, (Vector{0, 0, 1}));
  EXPECT_EQ(r.sunmulti, 4.0);
  EXPECT_EQ(r.sunu, 0.6);
  EXPECT_EQ(r.sunv, 0.7);
  ASSERT_EQ(r.lightCount, 3);
  EXPECT_EQ(r.lights[0].lightname, String("Fill"));
  EXPECT_EQ(r.lights[1].lightname, String("sun"));  // only the first "sun" is taken
  EXPECT_EQ(r.lights[2].lightname, String("Sunset"));

  // With the option off, or a sun colour in the file, every light stays a light.
  Read(lights, false);
  EXPECT_FALSE(Record().hasSun);
  EXPECT_EQ(Record().lightCount, 4);
  Read("suncolor=\n" + lights);
  EXPECT_TRUE(Record().hasSun);
  EXPECT_EQ(Record().suncolor, (Vector{1, 1, 0}));
  EXPECT_EQ(Record().lightCount, 4);
}

TEST_F(Reader, ReadingAgainReplacesTheArrays) {
  Read("name=A\ncomment=kept\n[Light1]\nlightname=a\n[Lightsmith1]\nlsfile=c.png\n", false);
  test_files::WriteFile(folder_ / "set.ibl", "name=B\n[Light1]\n[Light2]\nlightname=b\n");
  EXPECT_GT(ReadAgain(false), 0);
  const PresetRecord& r = Record();
  EXPECT_EQ(r.name, String("B"));
  EXPECT_EQ(r.comment, String("kept"));
  ASSERT_EQ(r.lightCount, 2);
  EXPECT_TRUE(r.lights[0].lightname.IsEmpty());
  EXPECT_EQ(r.lights[1].lightname, String("b"));
  EXPECT_EQ(r.lightsmithCount, 0);
}

TEST_F(Reader, FailuresLeaveTheRecordAlone) {
  Read("name=Before\n[Light1]\nlightname=a\n", false);
  ASSERT_EQ(Record().lightCount, 1);

  // No file object: a diagnostic, nothing touched.
  faults::Arm(faults::Fault::kBaseFileAlloc);
  EXPECT_EQ(ReadAgain(false), 0);
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].text, String("Failed to allocate BaseFile object."));
  EXPECT_EQ(std::string(ConsoleEntries()[0].module), "sibl");
  EXPECT_EQ(Record().lightCount, 1);

  // A file that does not open: both counts 0, the host tells the user, the rest stays.
  ClearConsole();
  faults::Arm(faults::Fault::kFileOpen);
  EXPECT_EQ(ReadAgain(false), 0);
  EXPECT_EQ(Record().lightCount, 0);
  EXPECT_EQ(Record().lightsmithCount, 0);
  EXPECT_EQ(Record().name, String("Before"));
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].kind, ConsoleEntry::Kind::kHostError);

  // An empty file reads nothing.
  EXPECT_EQ(Read(""), 0);
  EXPECT_EQ(Record().lightCount, 0);
}

// Each read makes the Lightsmith array first, then the light array; the one that cannot be
// made takes the place of the array read before and claims no entries, the other is whole.
// The set would be built without what it lost, so it counts as not read, and the console says
// why.
TEST_F(Reader, NoMemoryForAnArrayClaimsNoEntriesAndTheSetCountsAsNotRead) {
  const std::string file =
      "[Lightsmith1]\nlsfile=a.png\n[Light1]\nlightname=a\n[Light2]\nlightname=sun\n";
  struct Case {
    const char* failing;
    Int32 skip;
    std::vector<String> lsfiles;
    std::vector<String> lightnames;
    bool hasSun;
  };
  const Case cases[] = {
      {"Lightsmith array", 0, {}, {"a"}, true},
      {"light array", 1, {"a.png"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    Read(file, false);
    ASSERT_EQ(Record().lightCount, 2);
    ASSERT_EQ(Record().lightsmithCount, 1);
    faults::Arm(faults::Fault::kMemoryBlock, c.skip);
    EXPECT_EQ(ReadAgain(true), static_cast<Int64>(file.size()));
    const PresetRecord& r = Record();
    ASSERT_EQ(r.lightsmithCount, static_cast<Int32>(c.lsfiles.size()));
    EXPECT_EQ(r.lightsmiths == nullptr, c.lsfiles.empty());
    for (Int32 i = 0; i < r.lightsmithCount; ++i) EXPECT_EQ(r.lightsmiths[i].lsfile, c.lsfiles[i]);
    // The sun rule looks at the lights that were made, if any.
    ASSERT_EQ(r.lightCount, static_cast<Int32>(c.lightnames.size()));
    EXPECT_EQ(r.lights == nullptr, c.lightnames.empty());
    for (Int32 i = 0; i < r.lightCount; ++i) EXPECT_EQ(r.lights[i].lightname, c.lightnames[i]);
    EXPECT_EQ(r.hasSun, c.hasSun);
    EXPECT_FALSE(r.descriptionRead);
    ASSERT_EQ(ConsoleEntries().size(), 1u);
    EXPECT_EQ(ConsoleEntries()[0].text,
              String("Lumivane: not enough memory for the lights and Lightsmith cards of the "
                     "preset in ") +
                  Folder().GetString() + String(", so it cannot be applied."));
    ClearConsole();
  }
}

// Every field of a record as one text, to compare two records whole.
std::string Describe(const PresetRecord& r) {
  std::ostringstream out;
  out.precision(17);
  const auto text = [&](const String& t) { out << '"' << t.ToUtf8() << "\" "; };
  const auto colour = [&](const Vector& v) { out << v.x << ',' << v.y << ',' << v.z << ' '; };
  for (const String* t :
       {&r.icofile, &r.previewfile, &r.name, &r.author, &r.location, &r.comment, &r.geolat,
        &r.geolong, &r.link, &r.date, &r.time, &r.bgfile, &r.evfile, &r.reffile}) {
    text(*t);
  }
  out << (r.descriptionRead ? "read " : "unread ");
  for (Float f : {r.height, r.north, r.bgu, r.bgv, r.evu, r.evv, r.evmulti, r.evgamma, r.refu,
                  r.refv, r.refmulti, r.refgamma, r.sunmulti, r.sunu, r.sunv}) {
    out << f << ' ';
  }
  for (Int32 i : {r.bgmap, r.bgheight, r.evmap, r.evheight, r.refmap, r.refheight}) out << i << ' ';
  out << r.hasSun << ' ';
  colour(r.suncolor);
  out << "\nlights " << r.lightCount << '\n';
  for (Int32 i = 0; i < r.lightCount; ++i) {
    const LightEntry& l = r.lights[i];
    text(l.lightname);
    colour(l.lightcolor);
    out << l.lightmulti << ' ' << l.lightu << ' ' << l.lightv << '\n';
  }
  out << "lightsmiths " << r.lightsmithCount << '\n';
  for (Int32 i = 0; i < r.lightsmithCount; ++i) {
    const LightsmithEntry& e = r.lightsmiths[i];
    for (const String* t : {&e.lsname, &e.lsfile, &e.lsmaskfile, &e.lsobjectfile, &e.lsframefile})
      text(*t);
    for (Float f : {e.lswidth, e.lsheight, e.lsareawidth, e.lsareaheight, e.lsmulti, e.lsscale})
      out << f << ' ';
    colour(e.lscolor);
    colour(e.lsframecolor);
    out << e.lsshape << '\n';
  }
  return out.str();
}

// The description-file format read a second way, from the format's own rules and with no part
// of the reader: its own read limit, line cutting, key and value split, key tables, colour
// text, sections and sun rule. What it shares with the reader is the record it fills and the
// host's texts, whose decoding and decimal parses the format's values are defined by.
namespace plain {

constexpr size_t kReadLimit = 25000;
const std::string kUtf8Mark = "\xEF\xBB\xBF";

using Chars = std::u32string;

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

Chars TrimmedLeft(Chars text) {
  while (!text.empty() && IsBlank(text.front())) text.erase(0, 1);
  return text;
}

Chars TrimmedRight(Chars text) {
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
}

// The lines of a file, each without its leading blanks: every CR and every LF ends one (a CR LF
// pair ends a line and an empty one) and a NUL is no character. Only the first kReadLimit bytes
// count, a line that the limit cuts is dropped whole, and a UTF-8 mark at the start is no text.
std::vector<Chars> Lines(std::string bytes) {
  if (bytes.size() > kReadLimit) {
    bytes.resize(kReadLimit);
    const size_t lastBreak = bytes.find_last_of("\r\n");
    bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  if (bytes.starts_with(kUtf8Mark)) bytes.erase(0, kUtf8Mark.size());
  std::vector<std::string> raw(1);
  for (char byte : bytes) {
    if (byte == '\r' || byte == '\n') {
      raw.emplace_back();
    } else if (byte != '\0') {
      raw.back() += byte;
    }
  }
  std::vector<Chars> lines;
  for (const std::string& line : raw) {
    lines.push_back(TrimmedLeft(String::FromUtf8(line, String::InvalidByte::kWindows1252).Chars()));
  }
  return lines;
}

// A key line's key, lower-cased, and its value; false for lines that carry no key.
bool KeyAndValue(const Chars& line, std::string* key, String* value) {
  if (line.empty() || line[0] == U';' || line[0] == U'[') return false;
  const size_t equals = line.find(U'=');
  if (equals == Chars::npos) return false;
  key->clear();
  for (char32_t c : TrimmedRight(line.substr(0, equals))) {
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    // The keys of the tables are ASCII: any other character makes a key of no table.
    *key += c < 0x80 ? static_cast<char>(c) : '\x7f';
  }
  Chars text = TrimmedRight(TrimmedLeft(line.substr(equals + 1)));
  while (!text.empty() && text.front() == U'"') text.erase(0, 1);
  while (!text.empty() && text.back() == U'"') text.pop_back();
  *value = String(text);
  return !key->empty();
}

// Three numbers of 0 to 255 between commas; a missing comma gives 1.0 for red or green, and
// blue is read from one past where the last search left its position (-1 when it found none).
Vector ParseColour(const String& value) {
  const String text(TrimmedRight(TrimmedLeft(value.Chars())));
  Int32 position = 0;
  Vector colour;
  if (text.FindFirst(",", &position, 0)) {
    colour.x = text.Left(position).ParseFloat() / 255.0;
  } else {
    colour.x = 1.0;
  }
  const Int32 greenStart = position + 1;
  if (text.FindFirst(",", &position, greenStart)) {
    colour.y = text.SubStr(greenStart, position - greenStart).ParseFloat() / 255.0;
  } else {
    colour.y = 1.0;
  }
  colour.z = text.From(position + 1).ParseFloat() / 255.0;
  return colour;
}

template <typename Record>
using Keys = std::map<std::string, std::function<void(Record&, const String&)>>;

template <typename Record>
auto AsText(String Record::*field) {
  return [field](Record& r, const String& v) { r.*field = v; };
}
template <typename Record>
auto AsNumber(Float Record::*field) {
  return [field](Record& r, const String& v) { r.*field = v.ParseFloat(); };
}
template <typename Record>
auto AsInteger(Int32 Record::*field) {
  return [field](Record& r, const String& v) { r.*field = v.ParseInt32(); };
}
template <typename Record>
auto AsColour(Vector Record::*field) {
  return [field](Record& r, const String& v) { r.*field = ParseColour(v); };
}

using P = PresetRecord;
const Keys<P> kMainKeys = {
    {"icofile", AsText(&P::icofile)},
    {"previewfile", AsText(&P::previewfile)},
    {"name", AsText(&P::name)},
    {"author", AsText(&P::author)},
    {"location", AsText(&P::location)},
    {"comment", AsText(&P::comment)},
    {"geolat", AsText(&P::geolat)},
    {"geolong", AsText(&P::geolong)},
    {"link", AsText(&P::link)},
    {"date", AsText(&P::date)},
    {"time", AsText(&P::time)},
    {"height", AsNumber(&P::height)},
    {"north", AsNumber(&P::north)},
    {"bgfile", AsText(&P::bgfile)},
    {"bgmap", AsInteger(&P::bgmap)},
    {"bgu", AsNumber(&P::bgu)},
    {"bgv", AsNumber(&P::bgv)},
    {"bgheight", AsInteger(&P::bgheight)},
    {"evfile", AsText(&P::evfile)},
    {"evmap", AsInteger(&P::evmap)},
    {"evu", AsNumber(&P::evu)},
    {"evv", AsNumber(&P::evv)},
    {"evheight", AsInteger(&P::evheight)},
    {"evmulti", AsNumber(&P::evmulti)},
    {"evgamma", AsNumber(&P::evgamma)},
    {"reffile", AsText(&P::reffile)},
    {"refmap", AsInteger(&P::refmap)},
    {"refu", AsNumber(&P::refu)},
    {"refv", AsNumber(&P::refv)},
    {"refheight", AsInteger(&P::refheight)},
    {"refmulti", AsNumber(&P::refmulti)},
    {"refgamma", AsNumber(&P::refgamma)},
    {"sunmulti", AsNumber(&P::sunmulti)},
    {"sunu", AsNumber(&P::sunu)},
    {"sunv", AsNumber(&P::sunv)},
    {"suncolor",
     [](P& r, const String& v) {
       r.suncolor = ParseColour(v);
       r.hasSun = true;
     }},
};

using L = LightEntry;
const Keys<L> kLightKeys = {
    {"lightname", AsText(&L::lightname)},     {"lightcolor", AsColour(&L::lightcolor)},
    {"lightmulti", AsNumber(&L::lightmulti)}, {"lightu", AsNumber(&L::lightu)},
    {"lightv", AsNumber(&L::lightv)},
};

using S = LightsmithEntry;
const Keys<S> kLightsmithKeys = {
    {"lsname", AsText(&S::lsname)},
    {"lsfile", AsText(&S::lsfile)},
    {"lsmaskfile", AsText(&S::lsmaskfile)},
    {"lswidth", AsNumber(&S::lswidth)},
    {"lsheight", AsNumber(&S::lsheight)},
    {"lsareawidth", AsNumber(&S::lsareawidth)},
    {"lsareaheight", AsNumber(&S::lsareaheight)},
    {"lscolor", AsColour(&S::lscolor)},
    {"lsmulti", AsNumber(&S::lsmulti)},
    {"lsobjectfile", AsText(&S::lsobjectfile)},
    {"lsframefile", AsText(&S::lsframefile)},
    {"lsframecolor", AsColour(&S::lsframecolor)},
    {"lsscale", AsNumber(&S::lsscale)},
    {"lsshape", [](S& e, const String& v) { e.lsshape = v == String("Circular") ? 1 : 0; }},
};

template <typename Record>
void Store(const Keys<Record>& keys, const Chars& line, Record& record) {
  std::string key;
  String value;
  if (!KeyAndValue(line, &key, &value)) return;
  const auto rule = keys.find(key);
  if (rule != keys.end()) rule->second(record, value);
}

bool Contains(const Chars& line, const char* marker) {
  return line.find(String(marker).Chars()) != Chars::npos;
}

// One kind of numbered section: a new cleared array of `count` entries, each filled from the
// key lines under its marker's number. A marker line carries no key; keys under no number from
// 1 to the count are passed over.
template <typename Entry>
void Sections(const std::vector<Chars>& lines, const char* marker, Int32 count,
              std::unique_ptr<Entry[]>& entries, const Keys<Entry>& keys) {
  entries.reset(count > 0 ? new Entry[static_cast<size_t>(count)]() : nullptr);
  const Chars markerText = String(marker).Chars();
  Entry* section = nullptr;
  for (const Chars& line : lines) {
    const size_t at = line.find(markerText);
    if (at == Chars::npos) {
      if (section != nullptr) Store(keys, line, *section);
      continue;
    }
    Chars number = line.substr(at + markerText.size());
    if (!number.empty() && number.back() == U']') number.pop_back();
    bool digits = false;
    const Int32 n = String(number).ParseInt32(&digits);
    section = digits && n >= 1 && n <= count ? &entries[n - 1] : nullptr;
  }
}

bool IsSun(const String& name) {
  const Chars& chars = name.Chars();
  return chars.size() == 3 && (chars[0] | 0x20) == U's' && (chars[1] | 0x20) == U'u' &&
         (chars[2] | 0x20) == U'n';
}

// What the scan does to a record before it reads the record's file.
void ResetBeforeRead(PresetRecord& r) {
  for (String* text : {&r.bgfile, &r.evfile, &r.reffile, &r.date, &r.time, &r.geolat, &r.geolong})
    *text = String();
  r.hasSun = false;
  r.suncolor = Vector{1.0, 1.0, 1.0};
  r.sunmulti = 1.0;
  r.lightCount = 0;
  r.lights.reset();
  r.descriptionRead = false;
}

// Reads `bytes` as the set's description file into `r`; answers the count of bytes read.
Int64 Read(const std::string& bytes, bool sunFromLight, PresetRecord& r) {
  const std::vector<Chars> lines = Lines(bytes);
  Int32 lights = 0;
  Int32 lightsmiths = 0;
  for (const Chars& line : lines) {
    if (Contains(line, "[Lightsmith")) {
      ++lightsmiths;
    } else if (Contains(line, "[Light")) {
      ++lights;
    }
    Store(kMainKeys, line, r);
  }
  r.lightCount = lights;
  r.lightsmithCount = lightsmiths;
  Sections(lines, "[Lightsmith", r.lightsmithCount, r.lightsmiths, kLightsmithKeys);
  Sections(lines, "[Light", r.lightCount, r.lights, kLightKeys);

  if (sunFromLight && !r.hasSun) {
    for (Int32 i = 0; i < r.lightCount; ++i) {
      if (!IsSun(r.lights[i].lightname)) continue;
      const LightEntry& sun = r.lights[i];
      r.suncolor = sun.lightcolor;
      r.sunmulti = sun.lightmulti;
      r.sunu = sun.lightu;
      r.sunv = sun.lightv;
      r.hasSun = true;
      std::move(r.lights.get() + i + 1, r.lights.get() + r.lightCount, r.lights.get() + i);
      --r.lightCount;
      break;
    }
  }
  const Int64 count = static_cast<Int64>(std::min(bytes.size(), kReadLimit));
  r.descriptionRead = count > 0;
  return count;
}

// A record that a read before left with a value in every field, as a reload finds it.
void FillEarlier(PresetRecord& r, bool hasSun) {
  Float number = 0.5;
  for (String* text :
       {&r.icofile, &r.previewfile, &r.name, &r.author, &r.location, &r.comment, &r.geolat,
        &r.geolong, &r.link, &r.date, &r.time, &r.bgfile, &r.evfile, &r.reffile}) {
    *text = String("earlier ") + String::FromInt(static_cast<Int64>(number * 4));
    number += 0.25;
  }
  for (Float* f : {&r.height, &r.north, &r.bgu, &r.bgv, &r.evu, &r.evv, &r.evmulti, &r.evgamma,
                   &r.refu, &r.refv, &r.refmulti, &r.refgamma, &r.sunmulti, &r.sunu, &r.sunv}) {
    *f = number += 0.25;
  }
  Int32 integer = 3;
  for (Int32* i : {&r.bgmap, &r.bgheight, &r.evmap, &r.evheight, &r.refmap, &r.refheight}) {
    *i = integer++;
  }
  r.hasSun = hasSun;
  r.suncolor = Vector{0.25, 0.5, 0.75};
  r.lightCount = 2;
  r.lights.reset(new LightEntry[2]{{"sun", {1, 1, 1}, 2, 0.1, 0.2}, {"Fill", {}, 1, 0, 0}});
  r.lightsmithCount = 1;
  r.lightsmiths.reset(new LightsmithEntry[1]());
  r.lightsmiths[0].lsname = "card";
  r.lightsmiths[0].lsfile = "card.png";
}

// Generated description files: marker lines of every kind, key lines of every table's keys in
// any case with values of every conversion, comments, headers and noise, with every kind of
// line end, blanks, quotes, NULs and bytes that are no UTF-8 among them. Some begin with a
// UTF-8 mark; some run past the read limit, which then cuts one of their lines.
class FileMaker {
 public:
  explicit FileMaker(std::uint32_t seed) : random_(seed) {}

  std::string Make(bool markFirst, bool pastTheLimit) {
    std::string body;
    for (int lines = Between(1, 40); lines > 0; --lines) body += Line() + Pick(kLineEnds);
    std::string file = markFirst ? kUtf8Mark : "";
    if (pastTheLimit) {
      // The limit falls somewhere in the body.
      const size_t into = static_cast<size_t>(Between(0, static_cast<int>(body.size())));
      file += std::string(kReadLimit - file.size() - 1 - into, ';') + "\n";
    }
    return file + body;
  }

 private:
  std::string Line() {
    std::string line;
    switch (Between(0, 11)) {
      case 0:
      case 1:
      case 2:
        line = Pick(kMarkers);
        break;
      case 3:
        line = Pick(kOthers);
        break;
      case 4:
        return Section("[Light", kLightKeyNames);
      case 5:
        return Section("[Lightsmith", kLightsmithKeyNames);
      default:
        line = KeyLine(AnyKey(), Between(0, 1) == 0 ? Pick(kValues) : Number());
    }
    if (Between(0, 7) == 0) {
      line.insert(static_cast<size_t>(Between(0, static_cast<int>(line.size()))), Pick(kNoise));
    }
    return line;
  }
  std::string AnyKey() {
    switch (Between(0, 5)) {
      case 0:
        return Pick(kLightKeyNames);
      case 1:
        return Pick(kLightsmithKeyNames);
      case 2:
        return Pick(kOddKeyNames);
      default:
        return Pick(kMainKeyNames);
    }
  }
  std::string KeyLine(const std::string& key, const std::string& value) {
    return Pick(kBlanks) + Spelled(key) + Pick(kBlanks) + "=" + Pick(kBlanks) + value;
  }
  // A numbered section with most of its keys, in any order, each with a value of its kind.
  template <typename Keys>
  std::string Section(const std::string& marker, const Keys& keys) {
    std::string section = marker + std::to_string(Between(1, 3)) + "]";
    std::vector<std::string> order(std::begin(keys), std::end(keys));
    std::shuffle(order.begin(), order.end(), random_);
    for (const std::string& key : order) {
      if (Between(0, 3) == 0) continue;
      std::string value = Number();
      if (key.ends_with("name")) {
        value = Pick(kNames);
      } else if (key.ends_with("color")) {
        value = std::to_string(Between(0, 300)) + "," + std::to_string(Between(0, 255)) + "," +
                std::to_string(Between(0, 255));
      } else if (key == "lsshape") {
        value = Pick(kShapes);
      } else if (key.ends_with("file")) {
        value = Pick(kValues);
      }
      section += Pick(kLineEnds) + KeyLine(key, value);
    }
    return section;
  }
  std::string Number() {
    return std::to_string(Between(-20, 300)) + "." + std::to_string(Between(0, 99));
  }
  // `key` with some of its letters in capitals.
  std::string Spelled(std::string key) {
    for (char& c : key) {
      if (c >= 'a' && c <= 'z' && Between(0, 2) == 0) c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <typename List>
  std::string Pick(const List& list) {
    return list[static_cast<size_t>(Between(0, static_cast<int>(std::size(list)) - 1))];
  }

  static inline const std::string kLineEnds[] = {"\n", "\n", "\r", "\r\n", "\n\r", "\n\n", ""};
  static inline const std::string kBlanks[] = {"", "", " ", "\t", " \t "};
  static inline const std::string kMarkers[] = {"[Light1]",
                                                "[Light2]",
                                                "[Light3]",
                                                "[Light1]",
                                                "[Light2]",
                                                "[Light0]",
                                                "[Light-1]",
                                                "[Light4]",
                                                "[Lightx]",
                                                "[Light",
                                                "[Light]",
                                                "[Light2] ; x",
                                                "  [Light3]",
                                                ";[Light2]",
                                                "[light1]",
                                                "[LIGHT2]",
                                                "[Lightsmith1]",
                                                "[Lightsmith2]",
                                                "[Lightsmith3]",
                                                "[Lightsmith0]",
                                                "; [Lightsmith2]",
                                                "[lightsmith1]",
                                                "[Lightsmith1][Light2]",
                                                "[Light1]]",
                                                "[Light 2]",
                                                "comment = see [Light1]",
                                                "name=[Lightsmith2]"};
  static inline const std::string kLightKeyNames[] = {"lightname", "lightcolor", "lightmulti",
                                                      "lightu", "lightv"};
  static inline const std::string kLightsmithKeyNames[] = {
      "lsname",      "lsfile",       "lsmaskfile", "lswidth", "lsheight",
      "lsareawidth", "lsareaheight", "lscolor",    "lsmulti", "lsobjectfile",
      "lsframefile", "lsframecolor", "lsscale",    "lsshape"};
  static inline const std::string kNames[] = {"sun",    "SUN",     "Sun",  "sUn", "Fill",
                                              "sunset", "\"sun\"", "sun ", "",    "Key"};
  static inline const std::string kShapes[] = {"Circular", "Square", "circular", "round"};
  static inline const std::string kOthers[] = {
      "[Header]", "[Sun]", ";",    "; name=commented", "no equals",
      "=novalue", "==",    "name", "[name=x]",         "",
  };
  static inline const std::string kMainKeyNames[] = {
      "icofile",  "previewfile", "name",     "author",   "location", "comment",
      "geolat",   "geolong",     "link",     "date",     "time",     "height",
      "north",    "bgfile",      "bgmap",    "bgu",      "bgv",      "bgheight",
      "evfile",   "evmap",       "evu",      "evv",      "evheight", "evmulti",
      "evgamma",  "reffile",     "refmap",   "refu",     "refv",     "refheight",
      "refmulti", "refgamma",    "suncolor", "sunmulti", "sunu",     "sunv",
  };
  // Keys of no table, near the keys of the tables.
  static inline const std::string kOddKeyNames[] = {
      "names", "light name", "sun", "lsshapes", "\xc3\xa9vu", "nam\xc3\xa9", "lightnam",
  };
  static inline const std::string kValues[] = {
      "",
      "0.5",
      "-3",
      "1e3",
      "12abc",
      " 7 ",
      "1e999",
      "2.5e",
      ".5",
      "99999999999",
      "255,128,0",
      "0,0,255",
      " 12 , 34 ,56 ",
      "300,0,0",
      "1,2",
      ",5",
      "7",
      "0,,3",
      "\"quoted\"",
      "\"\" x \"\"",
      "'single'",
      "\"half",
      "a=b",
      "sun",
      "sun",
      "SUN",
      "Sun",
      "sunset",
      "\"sun\"",
      "sun ",
      "Circular",
      "circular",
      "Square",
      "Gr\xc3\xbcner",
      "Gr\xfcner \x80",
      "\xe6\xa0",
      "\xe6\xa0\x87\xe5\x87\x86",
      "x ; y",
      "[Light1]",
      "see [Lightsmith2]",
  };
  static inline const std::string kNoise[] = {
      std::string(1, '\0'), "\"", "\xff", "\x80", "\xc3\xa9", " ", "\t", "=", "\xEF\xBB\xBF",
  };

  std::mt19937 random_;
};

}  // namespace plain

// Generated files read both ways: into a record reset as the scan resets it, fresh or one that
// held another set, and into a record that an earlier read filled, as a reload reads them.
TEST_F(Reader, GivesTheRecordThatThePlainWayGives) {
  plain::FileMaker maker(20240501);
  for (int file = 0; file < 600; ++file) {
    const std::string bytes = maker.Make(file % 7 == 5, file % 10 == 9);
    const bool sunFromLight = file % 2 == 0;
    const int start = file % 3;  // 0 fresh and reset, 1 filled and reset, 2 filled (a reload)
    PresetRecord expected;
    ASSERT_TRUE(ConstructPresetRecords(g_presets, 1));
    if (start > 0) {
      plain::FillEarlier(expected, file % 4 < 2);
      plain::FillEarlier(g_presets[0], file % 4 < 2);
    }
    if (start < 2) {
      plain::ResetBeforeRead(expected);
      SIBLDialog::ResetPresetBeforeRead(0);
    }
    const Int64 expectedCount = plain::Read(bytes, sunFromLight, expected);
    test_files::WriteFile(folder_ / "set.ibl", bytes);
    EXPECT_EQ(ReadAgain(sunFromLight), expectedCount) << "file " << file;
    // The end of a file that the limit cut is shown, since the padding before it says little.
    const std::string shown = bytes.size() > 3000 ? bytes.substr(bytes.size() - 3000) : bytes;
    ASSERT_EQ(Describe(Record()), Describe(expected))
        << "file " << file << ", start " << start << (sunFromLight ? ", sun rule" : "")
        << (shown.size() < bytes.size() ? ", its end: " : ": ") << testing::PrintToString(shown);
  }
}

// The real-world description files of the shared conformance collection.
TEST(RealSets, ReadAsAPersonSeesThem) {
  const fs::path root =
      fs::path(LUMIVANE_SOURCE_DIR) / ".." / "shared" / "conformance" / "real-sets";
  if (!fs::exists(root)) GTEST_SKIP() << "no conformance collection beside the project";
  struct Expected {
    const char* folder;
    const char* name;
    const char* author;
    const char* comment;
    const char* evfile;
    Float evmulti;
    Vector suncolor;
    Int32 lightCount;
    const char* firstLight;
  };
  const Vector warm = {1.0, 240 / 255.0, 241 / 255.0};
  const Vector cool = {240 / 255.0, 250 / 255.0, 1.0};
  const Expected sets[] = {
      {"Ditch_River", "Ditch River", "Blochi", "A lot of concrete for a tiny river.",
       "Ditch-River_Env.hdr", 1.192982, warm, 0, ""},
      {"Ditch_River_Example", "Ditch River ( Example )", "Blochi",
       "A lot of concrete for a tiny river.", "Ditch-River_Env.hdr", 1.192982, warm, 0, ""},
      {"Standard", "Standard", "Thomas Mansencal", "Testing Purpose Ibl Set.",
       "Standard_Lighting.jpg", 1.0, cool, 1, "Standard Keylight"},
      {"Standard_Early", "Apartment", "Blochi", "Inside Scene, works best for objects on table.",
       "Apartment_Diffuse.hdr", 1.0, cool, 0, ""},
      {"Standard_Units", "Standard", "Thomas Mansencal",
       "Testing Foundations With Units Tests = Fun!", "Standard_Lighting.jpg", 1.0, cool, 1,
       "Standard Keylight"},
      {"Standard_Units_2", "Standard", "Thomas Mansencal",
       "Testing Foundations with units tests = fun!", "Standard_Lighting.jpg", 1.0, cool, 1,
       "Standard Keylight"},
      {"标准", "标准", "Blochi", "秎穾籺 飣偓啅 鋧鋓頠 踄 岪弨", "Ditch-River_Env.hdr", 1.192982,
       warm, 0, ""},
      {"标准_2", "标准", "Thomas Mansencal", "秎穾籺 飣偓啅 鋧鋓頠 踄 岪弨",
       "Standard_Lighting.jpg", 1.0, cool, 1, "Standard Keylight"},
  };
  SIBLDialog dialog;
  std::vector<char> buffer(kIblReadLimit);
  for (const Expected& e : sets) {
    const HostFilename folder = HostFilename::FromNative(root / fs::u8path(e.folder));
    auto browse = BrowseFiles::Alloc();
    const HostFilename file = FindDescriptionFile(*browse, folder);
    ASSERT_FALSE(file.IsEmpty()) << e.folder;
    ASSERT_TRUE(ConstructPresetRecords(g_presets, 1));
    SIBLDialog::ResetPresetBeforeRead(0);
    EXPECT_GT(dialog.ReadIblFile(folder, file, 0, buffer.data()), 0) << e.folder;
    const PresetRecord& r = g_presets[0];
    EXPECT_EQ(r.name.ToUtf8(), e.name) << e.folder;
    EXPECT_EQ(r.author.ToUtf8(), e.author) << e.folder;
    EXPECT_EQ(r.comment.ToUtf8(), e.comment) << e.folder;
    EXPECT_EQ(r.evfile.ToUtf8(), e.evfile) << e.folder;
    EXPECT_DOUBLE_EQ(r.evmulti, e.evmulti) << e.folder;
    EXPECT_TRUE(r.hasSun) << e.folder;
    EXPECT_DOUBLE_EQ(r.suncolor.x, e.suncolor.x) << e.folder;
    EXPECT_DOUBLE_EQ(r.suncolor.y, e.suncolor.y) << e.folder;
    EXPECT_DOUBLE_EQ(r.suncolor.z, e.suncolor.z) << e.folder;
    ASSERT_EQ(r.lightCount, e.lightCount) << e.folder;
    if (e.lightCount > 0) {
      EXPECT_EQ(r.lights[0].lightname.ToUtf8(), e.firstLight) << e.folder;
      EXPECT_DOUBLE_EQ(r.lights[0].lightmulti, 0.75) << e.folder;
      EXPECT_DOUBLE_EQ(r.lights[0].lightcolor.x, 250 / 255.0) << e.folder;
    }
  }
  g_presets.Reset();
}

}  // namespace
