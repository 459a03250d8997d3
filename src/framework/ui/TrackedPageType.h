#pragma once
// The open page as a tracked field: the UI controller announces every page change through it.
#include "framework/ui/PageType.h"
#include "framework/util/TrackedValue.h"

namespace Lumeno {

using TrackedPageType = TrackedValue<PageType>;

}  // namespace Lumeno
