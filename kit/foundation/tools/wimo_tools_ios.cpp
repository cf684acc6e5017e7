#include "kit/foundation/tools/wimo_tools_ios.h"
