// The manager's options, each bound to one gadget of the manager window.
#pragma once

#include "library/host_api.h"

namespace lumivane {

enum LightKind : Int32 { kLightKindSpot = 0, kLightKindOmni = 1 };
enum Renderer : Int32 { kRendererStandard = 0, kRendererRedshift = 1 };

/// First and last entry id of the background preview-size combo box ("Default" is the first).
constexpr Int32 kPreviewSizeDefault = 7000;
constexpr Int32 kPreviewSizeLast = 7008;

struct ManagerSettings {
  bool bgSky = true;
  bool envSky = true;
  bool refSky = true;
  bool createSun = true;
  bool sunFromLight = true;
  bool useGI = true;
  bool createLights = true;
  Int32 lightKind = kLightKindSpot;
  Int32 renderer = kRendererStandard;
  bool rotateToNorth = true;
  bool useSpheres = false;
  bool deleteEarlier = false;
  bool lightsOff = true;
  Float sphereRadius = 5000.0;
  Int32 bgPreviewSize = kPreviewSizeDefault;
  bool saveAllOnClose = false;
  bool allCollections = false;
  bool filterByName = false;
  bool matchAll = false;
  bool rememberCollection = false;
  bool confirmClear = true;
  Float lightsmithScale = 50.0;
  Float redshiftSunValue = 0.0;
  Float redshiftLightValue = 0.0;
};

/// Stores the defaults in `settings`.
void SetDefaultSettings(ManagerSettings& settings);

}  // namespace lumivane
