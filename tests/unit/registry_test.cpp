// The host's plug-in registry, Redshift as a plug-in of the host, and the activity check.
#include <gtest/gtest.h>

#include "host/activity.h"
#include "host/faults.h"
#include "host/memory.h"
#include "host/redshift.h"
#include "host/registry.h"

namespace {

using namespace host;
namespace rs = host::redshift;

// Each plug-in is found by the pair of id and type, and a registration is refused while that pair
// is already taken.
TEST(PluginRegistry, FindsAPluginByIdAndType) {
  EXPECT_TRUE(RegisterPlugin(PluginInfo{424242, PluginType::kCommand, "Test command", {}}));
  // The duplicate is refused and does not replace the first entry, so the name read back below is
  // still the first one.
  EXPECT_FALSE(RegisterPlugin(PluginInfo{424242, PluginType::kCommand, "Again", {}}));
  ASSERT_NE(FindPlugin(424242, PluginType::kCommand), nullptr);
  EXPECT_EQ(FindPlugin(424242, PluginType::kCommand)->name, String("Test command"));
  // The same id under another type finds nothing, because the type is part of the key.
  EXPECT_EQ(FindPlugin(424242, PluginType::kVideoPost), nullptr);
  // Removing the entry leaves the global registry as this test found it, and the lookup after it
  // shows that nothing of the entry stays.
  UnregisterPlugin(424242, PluginType::kCommand);
  EXPECT_EQ(FindPlugin(424242, PluginType::kCommand), nullptr);
}

TEST(PluginRegistry, RedshiftIsThereOnlyWhileSwitchedOn) {
  // Redshift is expected to be off at the start, so every test that installs it must also remove
  // it.
  EXPECT_FALSE(rs::IsInstalled());
  EXPECT_EQ(FindNodeSpace(rs::kNodeSpace), nullptr);
  rs::Install();
  EXPECT_TRUE(rs::IsInstalled());
  // Install registers at least a video post and an object plug-in, and also the node space that is
  // checked below.
  EXPECT_NE(FindPlugin(1036219, PluginType::kVideoPost), nullptr);
  EXPECT_NE(FindPlugin(1036751, PluginType::kObject), nullptr);
  EXPECT_NE(FindNodeSpace(rs::kNodeSpace), nullptr);
  rs::Install();  // twice is once
  // A single Remove turns everything off even after two installs, which shows that the second
  // Install added nothing.
  rs::Remove();
  EXPECT_FALSE(rs::IsInstalled());
  EXPECT_EQ(FindPlugin(1036751, PluginType::kObject), nullptr);
  EXPECT_EQ(FindNodeSpace(rs::kNodeSpace), nullptr);
}

// With Redshift off, every parameter is accepted. Once it is installed, a described parameter of
// one of its element types takes only its own value type. Undescribed ids and element types that
// are not Redshift's are accepted.
TEST(PluginRegistry, RedshiftParametersTakeOnlyTheirOwnTypes) {
  // A two-level id. The near-miss cases below change one part of it at a time: the second level's
  // middle value, the first level's last two values, or the second level as a whole.
  const ParamId texture(ParamLevel{12000, 1036765, 1036751}, ParamLevel{1000, 130, 0});
  // `kind` and `type` choose the element and `id` chooses the parameter. `takes` is the answer
  // expected once Redshift is installed.
  struct Case {
    ElementKind kind;
    Int32 type;
    ParamId id;
    ParamValue value;
    bool takes;
  };
  // Only the exact two-level id with a String is accepted. A HostFilename at the same id is
  // refused, so a path does not count as a String. At 10000, Int32 is accepted and Float refused,
  // yet the last case accepts that Float because type 5102 is not checked.
  const Case cases[] = {
      {ElementKind::kObject, 1036751, texture, String("/sets/a/env.hdr"), true},
      {ElementKind::kObject, 1036751, texture, HostFilename("/sets/a/env.hdr"), false},
      {ElementKind::kObject, 1036751, ParamId(12000), String("/sets/a/env.hdr"), false},
      {ElementKind::kObject, 1036751,
       ParamId(ParamLevel{12000, 1036765, 1036751}, ParamLevel{1000, 131, 0}), String("x"), false},
      {ElementKind::kObject, 1036751, ParamId(ParamLevel{12000, 0, 0}, ParamLevel{1000, 130, 0}),
       String("x"), false},
      {ElementKind::kObject, 1036751, ParamId(10000), Int32{4}, true},
      {ElementKind::kObject, 1036751, ParamId(10000), Float{4}, false},
      {ElementKind::kObject, 1036751, ParamId(11004), Float{1.5}, true},
      {ElementKind::kObject, 1036751, ParamId(11000), Vector{1, 1, 1}, true},
      {ElementKind::kObject, 1036751, ParamId(11000), Float{1}, false},
      {ElementKind::kObject, 1036751, ParamId(10034), Int32{1}, false},
      {ElementKind::kObject, 1036751, ParamId(99), Int32{1}, true},  // not described
      {ElementKind::kVideoPost, 1036219, ParamId(60007), Int32{1}, true},
      {ElementKind::kVideoPost, 1036219, ParamId(60007), true, false},
      {ElementKind::kObject, 5102, ParamId(10000), Float{4}, true},  // not Redshift's
  };
  // While Redshift is switched off, even the cases that expect false are accepted.
  for (const Case& c : cases) {
    EXPECT_TRUE(PluginAcceptsParameter(c.kind, c.type, c.id, c.value)) << "switched off";
  }
  // Installing between the two loops lets the same cases show what the installation changes.
  rs::Install();
  for (const Case& c : cases) {
    EXPECT_EQ(PluginAcceptsParameter(c.kind, c.type, c.id, c.value), c.takes) << c.id.ToText();
  }
  // Removing Redshift keeps the first Redshift test's starting expectation true for whichever test
  // runs next.
  rs::Remove();
}

// Setting a count of n makes the next n polls of the material-preview kind answer true. After that
// they answer false.
TEST(ActivityCheck, MaterialPreviewsRunForTheGivenPolls) {
  SetMaterialPreviewsRunning(0);
  EXPECT_FALSE(CheckIsRunning(kCheckIsRunningMaterialPreview));
  // Three polls of that kind follow this setting, and the count of 3 read at the end shows that
  // neither the earlier poll nor the poll of another kind is counted.
  SetMaterialPreviewsRunning(2);
  // A poll of another kind answers false and does not use up one of the two running polls.
  EXPECT_FALSE(CheckIsRunning(kCheckIsRunningMaterialPreview + 1));  // something else
  EXPECT_TRUE(CheckIsRunning(kCheckIsRunningMaterialPreview));
  EXPECT_TRUE(CheckIsRunning(kCheckIsRunningMaterialPreview));
  // The third poll answers false because the two polls granted by the setting are spent.
  EXPECT_FALSE(CheckIsRunning(kCheckIsRunningMaterialPreview));
  EXPECT_EQ(MaterialPreviewPolls(), 3);
  // Back to zero, so later material-preview polls see nothing running.
  SetMaterialPreviewsRunning(0);
}

}  // namespace

namespace {

// A command that tells when it is destroyed.
class CountedCommand : public CommandData {
 public:
  // The counter is held by reference, so it must outlive the command. Here it is a local of the
  // test, which frees the command before returning.
  explicit CountedCommand(int& destroyed) : destroyed_(destroyed) {}
  // Each destruction adds one, so the counter tells how many of these objects the host has
  // destroyed so far.
  ~CountedCommand() override { ++destroyed_; }
  // Run always succeeds, so the result of RunCommand shows only whether the command was found.
  bool Run(Document*) override { return true; }

 private:
  int& destroyed_;
};

// Once passed to registration, the command object belongs to the host in every outcome. It is
// destroyed on a refused registration and on FreeCommandPlugin.
TEST(CommandRegistry, TheHostOwnsTheCommandObjectFromTheRegistrationOn) {
  constexpr Int32 kId = 424243;
  int destroyed = 0;
  // Registration without an object is refused and leaves no entry behind.
  EXPECT_FALSE(RegisterCommandPlugin(kId, "No object", 0, nullptr, "", nullptr));
  EXPECT_EQ(FindPlugin(kId, PluginType::kCommand), nullptr);

  BaseBitmap icon;
  // The width of 4 given here is what the stored icon's GetBw reports below.
  ASSERT_TRUE(icon.Init(4, 2));
  ASSERT_TRUE(RegisterCommandPlugin(kId, "Counted", 7, &icon, "Help text",
                                    NewObjClear<CountedCommand>(destroyed)));
  const CommandPlugin* plugin = FindCommandPlugin(kId);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name, String("Counted"));
  EXPECT_EQ(plugin->info, 7);
  EXPECT_EQ(plugin->help, String("Help text"));
  ASSERT_NE(plugin->icon, nullptr);
  EXPECT_EQ(plugin->icon->GetBw(), 4);  // a copy: the caller releases its bitmap
  EXPECT_TRUE(RunCommand(kId));
  // A registered command reports kCmdEnabled, while an unknown id reports 0, as checked at the
  // end.
  EXPECT_EQ(QueryCommandState(kId), kCmdEnabled);

  // A second registration of the id, or one the host refuses, destroys the object it was given.
  EXPECT_FALSE(
      RegisterCommandPlugin(kId, "Again", 0, nullptr, "", NewObjClear<CountedCommand>(destroyed)));
  // The count of 1 comes from the refused duplicate's object, and the first registered object is
  // still alive.
  EXPECT_EQ(destroyed, 1);
  // The armed fault makes the next registration fail. The new id shows that the fault alone causes
  // this refusal.
  faults::Arm(faults::Fault::kPluginRegister);
  EXPECT_FALSE(RegisterCommandPlugin(kId + 1, "Refused", 0, nullptr, "",
                                     NewObjClear<CountedCommand>(destroyed)));
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(FindCommandPlugin(kId + 1), nullptr);

  // Freeing destroys the registered object and removes it from both the command lookup and the
  // plug-in registry.
  FreeCommandPlugin(kId);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(FindCommandPlugin(kId), nullptr);
  EXPECT_EQ(FindPlugin(kId, PluginType::kCommand), nullptr);
  EXPECT_FALSE(RunCommand(kId));
  EXPECT_EQ(QueryCommandState(kId), 0);
}

// NewObjClear runs the constructor in a zero-filled block and returns null when no block is
// available. DeleteObj also nulls the caller's pointer.
TEST(CommandRegistry, ObjectsAreBuiltInClearedBlocksOrNotAtAll) {
  // A constructor of its own leaves `unset` as the block holds it.
  struct Plain {
    Plain() : set(5) {}  // NOLINT: `unset` is left to the block on purpose
    Int32 unset;
    Int32 set;
  };
  Plain* plain = NewObjClear<Plain>();
  ASSERT_NE(plain, nullptr);
  // The value is zero only because the block was cleared before the constructor ran.
  EXPECT_EQ(plain->unset, 0);
  EXPECT_EQ(plain->set, 5);
  DeleteObj(plain);
  // DeleteObj takes the pointer by reference and sets it to null after freeing it.
  EXPECT_EQ(plain, nullptr);
  faults::Arm(faults::Fault::kMemoryBlock);
  // With the block allocation failing, no constructor runs and null is returned.
  EXPECT_EQ(NewObjClear<Plain>(), nullptr);
}

}  // namespace
