// The About box: a picture, two links, the version line and the credit line.
#pragma once

#include "host/resource.h"
#include "library/host_api.h"
#include "manager/areas.h"

namespace lumivane {

/// Where the About box's links lead: the maker's page for this product and the public home
/// page of the Smart IBL format.
inline const char* const kMakerLinkTarget = "https://www.tarnwick.co.uk/lumivane";
inline const char* const kFormatLinkTarget = "http://www.hdrlabs.com/sibl/";

class AboutDialog : public GeModalDialog {
 public:
  ~AboutDialog() override;
  /// Builds the box from layout 10081; false when the layout cannot be loaded.
  bool BuildLayout() override;
  bool SetInitialValues() override;
  /// The close button (10087) closes the box.
  bool OnCommand(Int32 id, const HostContainer& message) override;

  AboutBanner banner;  // gadget 10082
  String versionText;
  String dateText;
  GeResource resource;
};

}  // namespace lumivane
