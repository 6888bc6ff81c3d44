// Compiled as a source of the HTTP library would be (tests/tooling/CMakeLists.txt): its own
// headers and those of the libraries below it are found.
#include "common/async/timings.h"
#include "common/base/app_path.h"
#include "common/net/http_client.h"

// A header of the configuration library, which stands above it, is not: the compile stops here.
#include "common/config/app_config.h"
