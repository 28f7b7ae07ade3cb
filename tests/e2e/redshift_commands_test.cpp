// headless-host apply and clear with Redshift switched on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "scene_run.h"

namespace {

using namespace e2e;
// The node space that the Redshift node materials must name, both in the JSON scene and in the
// text output.
const std::string kNodeSpace = "com.redshift3d.redshift4c4d.class.nodespace";

class RedshiftCommands : public e2e::SceneRun {};

TEST_F(RedshiftCommands, ApplyTakesTheRedshiftRoad) {
  // The sun and light values given here are looked for below in parameter 10011 of the sun and of
  // a light.
  const ordered_json scene =
      Scene({"apply", Set("Glacier_Lights"), "--renderer", "redshift", "--redshiftSunValue", "2.5",
             "--redshiftLightValue", "0.5", "--no-useGI"});
  ASSERT_EQ(scene["objects"].size(), 1u);
  const ordered_json& set = scene["objects"][0];
  // The order of the set's children is checked whole: two fixed-name objects, one named after the
  // set, its two lights, the sun, then the three sky objects.
  EXPECT_EQ(
      NamesOf(set["children"]),
      (Names{"Important! Do not rename any of these objects!!", "Using Redshift", "Glacier Lights",
             "Ridge beacon", "Hut window", "sIBL_Sun", "sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
  const ordered_json& bg = ChildNamed(set, "sIBL_BGSky");
  EXPECT_EQ(bg["type"], 1036751);
  EXPECT_EQ(bg["params"]["10000"], 4);
  // The background points at its image by an absolute path inside the demo collection.
  EXPECT_EQ(bg["params"]["12000.1000"],
            (e2e::kDemoCollection / "Glacier_Lights" / "Glacier_Lights_bg.png").string());
  EXPECT_EQ(ChildNamed(set, "sIBL_Sun")["params"]["10011"], 2.5);
  EXPECT_EQ(ChildNamed(set, "Hut window")["params"]["10011"], 0.5);
  EXPECT_EQ(ChildNamed(set, "Hut window")["params"]["10000"], 2);
  // No sky materials on this road; the render settings name Redshift.
  EXPECT_TRUE(scene["materials"].empty());
  // The renderer entry of the render settings and the single effect both carry the same id,
  // 1036219.
  EXPECT_EQ(scene["renderSettings"]["entries"]["5300"], 1036219);
  const ordered_json& effects = scene["renderSettings"]["videoPosts"];
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]["type"], 1036219);
  EXPECT_EQ(effects[0]["enabled"], true);
  EXPECT_EQ(effects[0]["params"]["60007"], 0);
}

TEST_F(RedshiftCommands, CardsGetNodeMaterials) {
  const ordered_json scene = Scene({"apply", Set("Studio_Cards"), "--renderer", "redshift"});
  // Each card gives a frame material and an illumination material, so two cards make four.
  ASSERT_EQ(NamesOf(scene["materials"]),
            (Names{"sIBL LS frame", "sIBL LS illum.", "sIBL LS frame", "sIBL LS illum."}));
  // The first entry (the softbox, with a mask) comes last.
  const ordered_json& softbox = scene["materials"][3];
  EXPECT_EQ(softbox["nodeSpace"], kNodeSpace);
  // The softbox's mask adds a node, giving four nodes and four wires against the strip's three
  // nodes.
  EXPECT_EQ(softbox["graph"]["nodes"].size(), 4u);
  EXPECT_EQ(softbox["graph"]["wires"].size(), 4u);
  EXPECT_EQ(scene["materials"][1]["graph"]["nodes"].size(), 3u);  // the strip has no mask
  const ordered_json& frame = scene["materials"][0];
  ASSERT_FALSE(frame["graph"]["nodes"].empty());
  // The first node of a graph is the core material, and it has the diffuse colour port.
  EXPECT_EQ(frame["graph"]["nodes"][0]["asset"], "com.redshift3d.redshift4c4d.nodes.core.material");
  EXPECT_TRUE(frame["graph"]["nodes"][0]["ports"].contains(
      "</com.redshift3d.redshift4c4d.nodes.core.material.diffuse_color"));

  const auto run = RunHost({"apply", Set("Studio_Cards"), "--renderer", "redshift"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The text output names the node space and a texture sampler node.
  EXPECT_NE(run.out.find("node space " + kNodeSpace), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("texturesampler2"), std::string::npos) << run.out;
}

TEST_F(RedshiftCommands, ClearRemovesWhatTheApplyMade) {
  const auto applied =
      RunHost({"apply", Set("Studio_Cards"), "--renderer", "redshift", "--out", Temp("s.c4d")});
  ASSERT_EQ(applied.status, 0) << applied.err;
  const ordered_json cleared = Scene({"clear", "--scene", Temp("s.c4d"), "--renderer", "redshift"});
  // After clear, all the objects and materials are gone.
  EXPECT_TRUE(cleared["objects"].empty());
  EXPECT_TRUE(cleared["materials"].empty());
  // The render settings keep Redshift and its effect.
  ASSERT_EQ(cleared["renderSettings"]["videoPosts"].size(), 1u);
  EXPECT_EQ(cleared["renderSettings"]["videoPosts"][0]["type"], 1036219);
}

}  // namespace
