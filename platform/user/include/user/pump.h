// What the layer's own modal loops (menus, message boxes) ask of the queue
// besides the API's GetMessageW.
#pragma once

#include "core/context.h"

namespace plat {

// Whether GetMessageW would return at once: something posted, input, a
// paint, a due timer or the quit. Takes the driver's pending events first.
bool message_waiting(Context &ctx);

}  // namespace plat
