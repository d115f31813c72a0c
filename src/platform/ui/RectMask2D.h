#pragma once

#include "platform/Component.h"

namespace paso {

// Clips what is drawn below this element (and what the pointer can reach there) to its rectangle:
// the visible area of a scroll list.
class RectMask2D : public Component {};

}  // namespace paso
