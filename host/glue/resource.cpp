// The host's glue in a plug-in library: the library's own resources.
#include "host/resource.h"

namespace host {

GeResource g_resource;

}  // namespace host
