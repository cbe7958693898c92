#include "platform/app/application.h"

namespace platform {
int RunApplication(int, char**) { return 0; }
}  // namespace platform
