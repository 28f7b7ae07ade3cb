// The host's plug-in registry, Redshift as a plug-in of the host, and the activity check.
#include <gtest/gtest.h>

#include "host/activity.h"
#include "host/redshift.h"
#include "host/registry.h"

namespace {

using namespace host;
namespace rs = host::redshift;

TEST(PluginRegistry, FindsAPluginByIdAndType) {
  EXPECT_TRUE(RegisterPlugin(PluginInfo{424242, PluginType::kCommand, "Test command", {}}));
  EXPECT_FALSE(RegisterPlugin(PluginInfo{424242, PluginType::kCommand, "Again", {}}));
  ASSERT_NE(FindPlugin(424242, PluginType::kCommand), nullptr);
  EXPECT_EQ(FindPlugin(424242, PluginType::kCommand)->name, String("Test command"));
  EXPECT_EQ(FindPlugin(424242, PluginType::kVideoPost), nullptr);
  UnregisterPlugin(424242, PluginType::kCommand);
  EXPECT_EQ(FindPlugin(424242, PluginType::kCommand), nullptr);
}

TEST(PluginRegistry, RedshiftIsThereOnlyWhileSwitchedOn) {
  EXPECT_FALSE(rs::IsInstalled());
  EXPECT_EQ(FindNodeSpace(rs::kNodeSpace), nullptr);
  rs::Install();
  EXPECT_TRUE(rs::IsInstalled());
  EXPECT_NE(FindPlugin(1036219, PluginType::kVideoPost), nullptr);
  EXPECT_NE(FindPlugin(1036751, PluginType::kObject), nullptr);
  EXPECT_NE(FindNodeSpace(rs::kNodeSpace), nullptr);
  rs::Install();  // twice is once
  rs::Remove();
  EXPECT_FALSE(rs::IsInstalled());
  EXPECT_EQ(FindPlugin(1036751, PluginType::kObject), nullptr);
  EXPECT_EQ(FindNodeSpace(rs::kNodeSpace), nullptr);
}

TEST(PluginRegistry, RedshiftParametersTakeOnlyTheirOwnTypes) {
  const ParamId texture(ParamLevel{12000, 1036765, 1036751}, ParamLevel{1000, 130, 0});
  struct Case {
    ElementKind kind;
    Int32 type;
    ParamId id;
    ParamValue value;
    bool takes;
  };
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
  for (const Case& c : cases) {
    EXPECT_TRUE(PluginAcceptsParameter(c.kind, c.type, c.id, c.value)) << "switched off";
  }
  rs::Install();
  for (const Case& c : cases) {
    EXPECT_EQ(PluginAcceptsParameter(c.kind, c.type, c.id, c.value), c.takes) << c.id.ToText();
  }
  rs::Remove();
}

TEST(ActivityCheck, MaterialPreviewsRunForTheGivenPolls) {
  SetMaterialPreviewsRunning(0);
  EXPECT_FALSE(CheckIsRunning(kCheckIsRunningMaterialPreview));
  SetMaterialPreviewsRunning(2);
  EXPECT_FALSE(CheckIsRunning(kCheckIsRunningMaterialPreview + 1));  // something else
  EXPECT_TRUE(CheckIsRunning(kCheckIsRunningMaterialPreview));
  EXPECT_TRUE(CheckIsRunning(kCheckIsRunningMaterialPreview));
  EXPECT_FALSE(CheckIsRunning(kCheckIsRunningMaterialPreview));
  EXPECT_EQ(MaterialPreviewPolls(), 3);
  SetMaterialPreviewsRunning(0);
}

}  // namespace
