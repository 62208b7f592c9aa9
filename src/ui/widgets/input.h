#pragma once

#include "engine/input.h"

// The launcher's widgets are plain values, written with designated initialisers; leave their `state_` alone. In every
// frame the owner sets a widget's Rect, gives its Update the input, and later has it Draw. Callbacks run inside Update,
// as the last thing it does, so they may destroy or replace the widget.
namespace velqor::ui::widgets {

using engine::Input;
using engine::Key;

}  // namespace velqor::ui::widgets
