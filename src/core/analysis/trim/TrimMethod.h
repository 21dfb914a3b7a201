#pragma once

// How the trim vectors become cell values; the numbers are the item data of the method list.
enum class TrimMethod : int {
    Geometric = 0,
    StrictCell = 1,
    LooseCell = 2,
};
