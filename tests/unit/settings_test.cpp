// The manager's options and their gadgets.
#include <gtest/gtest.h>

#include "manager/dialog.h"
#include "manager/gadget_ids.h"

namespace {

using namespace lumivane;
namespace g = lumivane::gadget;

// The fifteen check boxes of the options page; SetUp adds each as a check-box gadget, so the
// dialog's Get and Set calls on these ids find a gadget to work on.
const Int32 kCheckBoxes[] = {g::kBgSky,          g::kEnvSky,       g::kRefSky,
                             g::kCreateSun,      g::kSunFromLight, g::kCreateLights,
                             g::kRotateToNorth,  g::kUseGI,        g::kDeleteEarlier,
                             g::kLightsOff,      g::kUseSpheres,   g::kSaveAllOnClose,
                             g::kAllCollections, g::kConfirmClear, g::kRememberCollection};
// These four number fields are the ones whose value, format, limits and step the defaults test
// reads straight from the gadget.
const Int32 kNumbers[] = {g::kSphereRadius, g::kLightsmithScale, g::kRedshiftSunValue,
                          g::kRedshiftLightValue};

// The option gadgets of the manager window, as its layout makes them.
class Options : public ::testing::Test {
 protected:
  // The gadget kind matters to the dialog's accessors: combo boxes and radio groups are read back
  // as Int32, check boxes as bool and number fields as Float.
  void SetUp() override {
    for (Int32 id : kCheckBoxes) dialog_.AddGadget(GadgetKind::kCheckBox, id);
    for (Int32 id : kNumbers) dialog_.AddGadget(GadgetKind::kEditNumber, id);
    for (Int32 id : {g::kLightKind, g::kRenderer, g::kBgPreviewSize}) {
      dialog_.AddGadget(GadgetKind::kComboBox, id);
    }
    dialog_.AddGadget(GadgetKind::kRadioGroup, g::kFilterField);
    dialog_.AddGadget(GadgetKind::kRadioGroup, g::kFilterMatch);
  }
  // The value starts false, so a GetBool that fails records a failure through EXPECT_TRUE and the
  // caller sees off rather than an uninitialised bool.
  bool Bool(Int32 id) const {
    bool v = false;
    EXPECT_TRUE(dialog_.GetBool(id, v));
    return v;
  }
  // The value starts at -1, which none of the expected combo or radio values equal, so a failed
  // GetInt32 also fails the caller's comparison.
  Int32 Int(Int32 id) const {
    Int32 v = -1;
    EXPECT_TRUE(dialog_.GetInt32(id, v));
    return v;
  }
  // Gives the gadget itself for what the typed getters don't show (format, limits, step,
  // tristate); callers dereference it unchecked, so it is used only on ids added in SetUp.
  const Gadget* Shown(Int32 id) const { return dialog_.FindGadget(id); }
  SIBLDialog dialog_;
};

// Runs on a freshly constructed dialog, so the gadgets show the constructor's settings; the ten
// boxes expected on and the five expected off together cover all fifteen check boxes.
TEST_F(Options, DefaultsShowInTheGadgets) {
  dialog_.WriteSettingsToGadgets();
  for (Int32 id : {g::kBgSky, g::kEnvSky, g::kRefSky, g::kCreateSun, g::kSunFromLight, g::kUseGI,
                   g::kCreateLights, g::kRotateToNorth, g::kLightsOff, g::kConfirmClear}) {
    EXPECT_TRUE(Bool(id)) << id;
  }
  for (Int32 id : {g::kUseSpheres, g::kDeleteEarlier, g::kSaveAllOnClose, g::kAllCollections,
                   g::kRememberCollection}) {
    EXPECT_FALSE(Bool(id)) << id;
  }
  EXPECT_EQ(Int(g::kLightKind), kLightKindSpot);
  EXPECT_EQ(Int(g::kRenderer), kRendererStandard);
  // The preview size is a combo entry id rather than a pixel count; BackgroundPreviewSize in the
  // skies tests turns entry 7000 into preview parameter 0.
  EXPECT_EQ(Int(g::kBgPreviewSize), 7000);
  EXPECT_EQ(Int(g::kFilterField), g::kFilterFieldComment);
  EXPECT_EQ(Int(g::kFilterMatch), g::kFilterMatchAny);

  const Gadget* radius = Shown(g::kSphereRadius);
  // std::get throws if the gadget holds any other alternative, so this also checks that the number
  // field was given a Float.
  EXPECT_EQ(std::get<Float>(radius->value), 5000.0);
  EXPECT_EQ(radius->format, kFormatMeter);
  EXPECT_EQ(radius->minValue, 0.0);
  EXPECT_EQ(radius->maxValue, kMaxFloat);
  EXPECT_EQ(radius->step, 1.0);
  const Gadget* scale = Shown(g::kLightsmithScale);
  EXPECT_EQ(std::get<Float>(scale->value), 50.0);
  EXPECT_EQ(scale->format, kFormatFloat);
  EXPECT_EQ(scale->step, 0.1);
  for (Int32 id : {g::kRedshiftSunValue, g::kRedshiftLightValue}) {
    EXPECT_EQ(std::get<Float>(Shown(id)->value), 0.0);
    EXPECT_EQ(Shown(id)->step, 0.1);
  }
  EXPECT_FALSE(Shown(g::kBgSky)->tristate);
}

// Every value set below differs from its default, so each field the read fills shows the gadget's
// value rather than what WriteSettingsToGadgets left there.
TEST_F(Options, GadgetsReadBackIntoTheFields) {
  dialog_.WriteSettingsToGadgets();
  dialog_.SetInt32(g::kBgSky, 0);
  dialog_.SetInt32(g::kUseSpheres, 2);  // any value but 0 is on
  dialog_.SetInt32(g::kRenderer, kRendererRedshift);
  dialog_.SetInt32(g::kLightKind, kLightKindOmni);
  dialog_.SetInt32(g::kBgPreviewSize, 7004);
  dialog_.SetFloat(g::kSphereRadius, 200.0, 0, kMaxFloat, 1, kFormatMeter);
  dialog_.SetFloat(g::kLightsmithScale, 80.0, 0, kMaxFloat, 0.1, kFormatFloat);
  dialog_.SetFloat(g::kRedshiftSunValue, 1.5, 0, kMaxFloat, 0.1, kFormatFloat);
  dialog_.SetFloat(g::kRedshiftLightValue, 2.5, 0, kMaxFloat, 0.1, kFormatFloat);
  dialog_.SetInt32(g::kFilterField, g::kFilterFieldName);
  dialog_.SetInt32(g::kFilterMatch, g::kFilterMatchAll);
  dialog_.SetBool(g::kConfirmClear, false);
  // envSky's gadget is never touched, so its field staying true shows that the read takes every
  // check box, not only the changed ones.
  dialog_.ReadSettingsFromGadgets();
  const ManagerSettings& s = dialog_.settings;
  EXPECT_FALSE(s.bgSky);
  EXPECT_TRUE(s.envSky);
  EXPECT_TRUE(s.useSpheres);
  EXPECT_EQ(s.renderer, kRendererRedshift);
  EXPECT_EQ(s.lightKind, kLightKindOmni);
  EXPECT_EQ(s.bgPreviewSize, 7004);
  EXPECT_EQ(s.sphereRadius, 200.0);
  EXPECT_EQ(s.lightsmithScale, 80.0);
  EXPECT_EQ(s.redshiftSunValue, 1.5);
  EXPECT_EQ(s.redshiftLightValue, 2.5);
  // The two radio groups come back as booleans: kFilterFieldName turns filterByName on and
  // kFilterMatchAll turns matchAll on.
  EXPECT_TRUE(s.filterByName);
  EXPECT_TRUE(s.matchAll);
  EXPECT_FALSE(s.confirmClear);

  // SetDefaultSettings works on the settings alone; it is checked on three fields that the read
  // above had changed.
  SetDefaultSettings(dialog_.settings);
  EXPECT_TRUE(dialog_.settings.bgSky);
  EXPECT_EQ(dialog_.settings.renderer, kRendererStandard);
  EXPECT_EQ(dialog_.settings.sphereRadius, 5000.0);
}

// Each case gives the renderer passed in, the useSpheres field, whether the radius field starts
// enabled, and the enabled states expected afterwards.
TEST_F(Options, RendererDecidesWhichOptionsAreEnabled) {
  struct Case {
    Int32 renderer;
    bool useSpheres;
    bool radiusBefore;
    bool redshiftValues;
    bool spheres;
    bool radius;
  };
  // Standard with spheres on enables both sphere gadgets; with spheres off the radius ends
  // disabled whether it started disabled or enabled; Redshift disables both sphere gadgets even
  // with spheres on and enables the two Redshift values.
  const Case cases[] = {
      {kRendererStandard, true, false, false, true, true},
      {kRendererStandard, false, false, false, true, false},
      {kRendererStandard, false, true, false, true, false},  // follows the spheres option
      {kRendererRedshift, true, true, true, false, false},
  };
  // Before each call the six common options are disabled and the sun box and field cleared, so the
  // checks below show EnableForRenderer enabling them and ticking the box.
  for (const Case& c : cases) {
    dialog_.settings.useSpheres = c.useSpheres;
    dialog_.Enable(g::kSphereRadius, c.radiusBefore);
    for (Int32 id : {g::kUseGI, g::kCreateSun, g::kCreateLights, g::kLightKind, g::kLightsOff,
                     g::kDeleteEarlier}) {
      dialog_.Enable(id, false);
    }
    dialog_.SetBool(g::kCreateSun, false);
    dialog_.settings.createSun = false;
    dialog_.EnableForRenderer(c.renderer);
    EXPECT_EQ(dialog_.IsEnabled(g::kRedshiftSunValue), c.redshiftValues);
    EXPECT_EQ(dialog_.IsEnabled(g::kRedshiftLightValue), c.redshiftValues);
    EXPECT_EQ(dialog_.IsEnabled(g::kUseSpheres), c.spheres);
    EXPECT_EQ(dialog_.IsEnabled(g::kSphereRadius), c.radius);
    for (Int32 id : {g::kUseGI, g::kCreateSun, g::kCreateLights, g::kLightKind, g::kLightsOff,
                     g::kDeleteEarlier}) {
      EXPECT_TRUE(dialog_.IsEnabled(id)) << id;
    }
    // The sun box shows on again; the field follows only at the next read.
    EXPECT_TRUE(Bool(g::kCreateSun));
    EXPECT_FALSE(dialog_.settings.createSun);
  }

  // Any other renderer value changes nothing.
  dialog_.Enable(g::kRedshiftSunValue, false);
  dialog_.SetBool(g::kCreateSun, false);
  dialog_.EnableForRenderer(7);
  EXPECT_FALSE(dialog_.IsEnabled(g::kRedshiftSunValue));
  EXPECT_FALSE(Bool(g::kCreateSun));
}

// A plain TEST without the fixture: SetReportedOS is called before each construction, and windows
// keeps its flag after the second call, so hostIsWindows is taken once, when the dialog is built.
TEST(ManagerDialog, StateAfterConstruction) {
  SetReportedOS(kOperatingSystemWin);
  SIBLDialog windows;
  SetReportedOS(kOperatingSystemLinux);
  SIBLDialog linux;
  EXPECT_TRUE(windows.hostIsWindows);
  EXPECT_FALSE(linux.hostIsWindows);
  EXPECT_EQ(linux.selectedCollection, -1);
  EXPECT_EQ(linux.collectionCount, 0);
  EXPECT_EQ(linux.collections.GetCount(), 0);
  EXPECT_EQ(linux.presetCount, 0);
  EXPECT_EQ(linux.unfilteredCount, 0);
  EXPECT_EQ(linux.currentPreset, 0);
  EXPECT_FALSE(linux.filterOn);
  EXPECT_FALSE(linux.redshiftInstalled);
  EXPECT_TRUE(linux.editorFolder.IsEmpty());
  // confirmClear is already on after construction, before any settings are written, matching the
  // default checked in DefaultsShowInTheGadgets.
  EXPECT_TRUE(linux.settings.confirmClear);
}

}  // namespace
