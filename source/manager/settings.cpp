/*
 * Binds the manager's option gadgets to ManagerSettings fields through the single kBindings table,
 * so reading and writing walk the same gadgets in the same order. Each entry's variant decides the
 * mapping: a check box maps to a bool, a combo box to the chosen child id, a number field to a
 * Float with its own format and step, and a two-item radio group to a bool.
 * ReadSettingsFromGadgets copies the gadgets into settings, as the save and close paths need
 * before storing; WriteSettingsToGadgets goes the other way after the layout is built.
 * EnableForRenderer then enables the options that the chosen renderer uses.
 */
#include <variant>

#include "library/overloaded.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"

namespace lumivane {
namespace {

constexpr Float kSphereRadiusStep = 1.0;
constexpr Float kNumberStep = 0.1;

struct CheckBox {
  bool ManagerSettings::*field;
};
struct ComboBox {
  Int32 ManagerSettings::*field;
};
// The format and step are passed only when writing; reading takes the bare value.
struct Number {
  Float ManagerSettings::*field;
  Int32 format;
  Float step;
};
/// A two-item radio group bound to a Bool: true selects `itemTrue`.
struct RadioGroup {
  // For example, kFilterMatch with kFilterMatchAll selected reads as matchAll true, and writing
  // false selects kFilterMatchAny.
  bool ManagerSettings::*field;
  Int32 itemFalse;
  Int32 itemTrue;
};

struct Binding {
  Int32 gadget;
  std::variant<CheckBox, ComboBox, Number, RadioGroup> kind;
};

// The gadgets in the order in which they are read and written.
const Binding kBindings[] = {
    {gadget::kBgSky, CheckBox{&ManagerSettings::bgSky}},
    {gadget::kEnvSky, CheckBox{&ManagerSettings::envSky}},
    {gadget::kRefSky, CheckBox{&ManagerSettings::refSky}},
    {gadget::kCreateSun, CheckBox{&ManagerSettings::createSun}},
    {gadget::kSunFromLight, CheckBox{&ManagerSettings::sunFromLight}},
    {gadget::kCreateLights, CheckBox{&ManagerSettings::createLights}},
    {gadget::kLightKind, ComboBox{&ManagerSettings::lightKind}},
    {gadget::kRenderer, ComboBox{&ManagerSettings::renderer}},
    {gadget::kRotateToNorth, CheckBox{&ManagerSettings::rotateToNorth}},
    {gadget::kUseGI, CheckBox{&ManagerSettings::useGI}},
    {gadget::kDeleteEarlier, CheckBox{&ManagerSettings::deleteEarlier}},
    {gadget::kLightsOff, CheckBox{&ManagerSettings::lightsOff}},
    {gadget::kUseSpheres, CheckBox{&ManagerSettings::useSpheres}},
    {gadget::kSphereRadius,
     Number{&ManagerSettings::sphereRadius, kFormatMeter, kSphereRadiusStep}},
    {gadget::kBgPreviewSize, ComboBox{&ManagerSettings::bgPreviewSize}},
    {gadget::kSaveAllOnClose, CheckBox{&ManagerSettings::saveAllOnClose}},
    {gadget::kAllCollections, CheckBox{&ManagerSettings::allCollections}},
    {gadget::kFilterField, RadioGroup{&ManagerSettings::filterByName, gadget::kFilterFieldComment,
                                      gadget::kFilterFieldName}},
    {gadget::kFilterMatch,
     RadioGroup{&ManagerSettings::matchAll, gadget::kFilterMatchAny, gadget::kFilterMatchAll}},
    {gadget::kConfirmClear, CheckBox{&ManagerSettings::confirmClear}},
    {gadget::kRememberCollection, CheckBox{&ManagerSettings::rememberCollection}},
    {gadget::kLightsmithScale,
     Number{&ManagerSettings::lightsmithScale, kFormatFloat, kNumberStep}},
    {gadget::kRedshiftSunValue,
     Number{&ManagerSettings::redshiftSunValue, kFormatFloat, kNumberStep}},
    {gadget::kRedshiftLightValue,
     Number{&ManagerSettings::redshiftLightValue, kFormatFloat, kNumberStep}},
};

}  // namespace

void SetDefaultSettings(ManagerSettings& settings) {
  // Every field goes back to the member initializers of ManagerSettings.
  settings = ManagerSettings();
}

void SIBLDialog::ReadSettingsFromGadgets() {
  for (const Binding& binding : kBindings) {
    const Int32 id = binding.gadget;
    std::visit(Overloaded{
                   [&](const CheckBox& b) { GetBool(id, settings.*b.field); },
                   [&](const ComboBox& b) { GetInt32(id, settings.*b.field); },
                   [&](const Number& b) { GetFloat(id, settings.*b.field); },
                   [&](const RadioGroup& b) {
                     Int32 item;
                     // When the read fails, the field keeps its old value; any item other than
                     // itemTrue, including an unexpected one, reads as false.
                     if (GetInt32(id, item)) settings.*b.field = item == b.itemTrue;
                   },
               },
               binding.kind);
  }
}

void SIBLDialog::WriteSettingsToGadgets() {
  for (const Binding& binding : kBindings) {
    const Int32 id = binding.gadget;
    std::visit(Overloaded{
                   [&](const CheckBox& b) { SetBool(id, settings.*b.field, false); },
                   [&](const ComboBox& b) { SetInt32(id, settings.*b.field); },
                   [&](const Number& b) {
                     // The lower limit is 0, so the field offers no negative radius, scale or
                     // value.
                     SetFloat(id, settings.*b.field, 0.0, kMaxFloat, b.step, b.format);
                   },
                   [&](const RadioGroup& b) {
                     SetInt32(id, settings.*b.field ? b.itemTrue : b.itemFalse);
                   },
               },
               binding.kind);
  }
}

void SIBLDialog::EnableForRenderer(Int32 renderer) {
  // An unknown renderer id leaves every gadget's enabling as it was.
  if (renderer != kRendererStandard && renderer != kRendererRedshift) return;
  const bool redshift = renderer == kRendererRedshift;
  Enable(gadget::kRedshiftSunValue, redshift);
  Enable(gadget::kRedshiftLightValue, redshift);
  Enable(gadget::kUseSpheres, !redshift);
  // The radius follows the spheres option here too, so that a window built afresh (whose
  // gadgets all start enabled) does not offer a radius for spheres that are off.
  Enable(gadget::kSphereRadius, !redshift && settings.useSpheres);
  // These options stay enabled under either renderer.
  for (Int32 id : {gadget::kUseGI, gadget::kCreateSun, gadget::kCreateLights, gadget::kLightKind,
                   gadget::kLightsOff, gadget::kDeleteEarlier}) {
    Enable(id, true);
  }
  // The create-sun box is checked on every call, whatever settings.createSun held, until the
  // gadgets are read again.
  SetBool(gadget::kCreateSun, true);
}

}  // namespace lumivane
