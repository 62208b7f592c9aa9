#pragma once

#include "base/errors/result.h"
#include "base/io/io.h"
#include "engine/image.h"

namespace velqor::ui::branding {

// The largest image of an executable's first icon that can be decoded. Only the resources needed are read.
Result<engine::Image> ExtractExecutableIcon(const io::Source& executable);

}  // namespace velqor::ui::branding
