#pragma once

#include <QStringView>

#include <optional>

// The fuel-system state a cell names in the words and codes loggers write, which the truth words do not know:
// closed loop (true) or open loop (false); none for any other text. Blanks around are ignored, letter case too.
// "CL", "CL - Normal", "CL - Fault", "Closed Loop" are closed; "OL", "OL - Drive", "OL - Fault", "Open Loop"
// are open.
std::optional<bool> named_loop_state(QStringView text);

// An OBD-II fuel system status code: 2 closed loop, 16 closed loop with a fault; 1, 4 and 8 open loop.
std::optional<bool> fuel_system_status(QStringView text);
