// The look a button is asked to show. There is no look 4.
#pragma once

enum class Look : int {
    Normal = 0,
    Hover = 1,
    Pressed = 2,
    Chosen = 3,
    Reset = 5,
};
