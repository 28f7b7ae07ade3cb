// Gadget and menu ids of the manager window (dialog resource 10001).
#pragma once

#include "host/types.h"

namespace lumivane::gadget {

using host::Int32;

// Collections and lists.
constexpr Int32 kTabGroup = 10003;
// The page that holds the collection and preset lists; kTabGroup above is the tab group it belongs
// to.
constexpr Int32 kListsPage = 10004;
constexpr Int32 kAllCollections = 10006;

// Options.
constexpr Int32 kUseGI = 10030;
constexpr Int32 kBgSky = 10031;
constexpr Int32 kEnvSky = 10032;
constexpr Int32 kRefSky = 10033;
constexpr Int32 kCreateSun = 10034;
constexpr Int32 kCreateLights = 10035;
// A combo box whose children BuildLayout fills with kLightKindSpot and kLightKindOmni, so
// settings.lightKind holds one of those child ids rather than a position.
constexpr Int32 kLightKind = 10036;
constexpr Int32 kLightsOff = 10037;
constexpr Int32 kRotateToNorth = 10038;
constexpr Int32 kDeleteEarlier = 10039;
// A combo box that BuildLayout fills with kRendererStandard and, only when Redshift is found,
// kRendererRedshift; EnableForRenderer enables or disables the Redshift and sphere options
// according to the chosen renderer.
constexpr Int32 kRenderer = 10040;
constexpr Int32 kRedshiftRefDome = 10041;
constexpr Int32 kRedshiftBgDome = 10042;
constexpr Int32 kRedshiftSunValue = 10048;
constexpr Int32 kSunFromLight = 10067;
constexpr Int32 kUseSpheres = 10068;
constexpr Int32 kSphereRadius = 10069;
constexpr Int32 kLightsmithScale = 10070;
// Its children carry the ids 7000 to 7008, so the stored value is one of those ids;
// LoadPreferences raises any stored value below kPreviewSizeDefault up to it.
constexpr Int32 kBgPreviewSize = 10071;
constexpr Int32 kConfirmClear = 10072;
constexpr Int32 kSaveAllOnClose = 10074;
constexpr Int32 kRedshiftLightValue = 10077;

// Keyword filter.
constexpr Int32 kFilterField = 10050;
// This and kFilterFieldName are the two items of the kFilterField radio group;
// ReadSettingsFromGadgets turns the chosen item into settings.filterByName.
constexpr Int32 kFilterFieldComment = 10051;
constexpr Int32 kFilterFieldName = 10052;
constexpr Int32 kFilterMatch = 10054;
// This and kFilterMatchAll are the items of the kFilterMatch group, read into settings.matchAll.
constexpr Int32 kFilterMatchAny = 10055;
constexpr Int32 kFilterMatchAll = 10056;
constexpr Int32 kRememberCollection = 10062;

// Browsing: drawing areas, lists, thumbnails, details panel and filter buttons.
constexpr Int32 kBanner = 10002;
// This and kCollectionOptions get the same children, one per collection, and each child id is the
// collection's index.
constexpr Int32 kCollection = 10005;
constexpr Int32 kStatusLine = 10007;
constexpr Int32 kThumbnailGroup = 10008;
constexpr Int32 kDetailsPage = 10009;
constexpr Int32 kPresetList = 10010;
// BuildLayout looks for a bitmap button here; when it is not found, thumbnails are not shown.
constexpr Int32 kThumbnail = 10012;
constexpr Int32 kPreview = 10013;
constexpr Int32 kPresetName = 10014;
constexpr Int32 kPresetAuthor = 10015;
constexpr Int32 kPresetLocation = 10016;
constexpr Int32 kPresetLink = 10017;
constexpr Int32 kCommentField = 10018;
constexpr Int32 kLatitude = 10019;
constexpr Int32 kLongitude = 10020;
constexpr Int32 kDate = 10021;
constexpr Int32 kTime = 10022;
constexpr Int32 kLightCount = 10023;
constexpr Int32 kSunColorField = 10024;
constexpr Int32 kLightsmithCount = 10025;
constexpr Int32 kEditWithSiblEdit = 10028;
constexpr Int32 kFilterKeywords = 10053;
constexpr Int32 kApplyFilter = 10058;
constexpr Int32 kClearFilter = 10059;
constexpr Int32 kCollectionOptions = 10061;
constexpr Int32 kEditorFolder = 10066;
/// Thumbnail button of set i: kFirstThumbnail + i.
constexpr Int32 kFirstThumbnail = 5000;

// Buttons that repeat menu commands.
constexpr Int32 kReloadCollection = 10011;
// These button ids differ from the menu ids of the same names, so a handler must check both to
// treat them alike.
constexpr Int32 kApplyPreset = 10026;
constexpr Int32 kReloadPreset = 10027;
constexpr Int32 kClearPreset = 10029;
constexpr Int32 kAddCollection = 10064;
constexpr Int32 kRemoveCollection = 10065;
constexpr Int32 kSavePreferences = 10075;
constexpr Int32 kCloseManager = 10076;

}  // namespace lumivane::gadget

namespace lumivane::menu {

using host::Int32;

// Menu ids come from a separate range, and several of them share a name with a gadget id, so the
// namespace must always be written out.
constexpr Int32 kAddCollection = 6003;
constexpr Int32 kRemoveCollection = 6004;
constexpr Int32 kReloadCollection = 6005;
constexpr Int32 kReloadPreset = 6006;
constexpr Int32 kSavePreferences = 6007;
constexpr Int32 kCloseManager = 6010;
constexpr Int32 kApplyPreset = 6012;
constexpr Int32 kClearPreset = 6013;
constexpr Int32 kEditWithSiblEdit = 6014;
constexpr Int32 kShowHelp = 6020;
constexpr Int32 kAbout = 6030;

}  // namespace lumivane::menu
