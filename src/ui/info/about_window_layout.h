/*
 * Hands out the About window's constant layout table by reference.
 */
#pragma once

#include "forms/form_layout.h"

namespace morvane {

const WindowLayout& aboutWindowLayout();

} // namespace morvane
