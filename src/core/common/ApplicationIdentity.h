#pragma once

#include <QString>

// Who Korvane is to the platform and to its users: the organisation and name the settings store is filed under,
// and the version the window and korvane-cli show. Both programs name themselves with it once, first thing.
class ApplicationIdentity final {
public:
    static constexpr const char *organisation = "korvane.org";
    static constexpr const char *name = "korvane";

    static QString version();

    // Gives the running application the organisation, name and version above.
    static void name_application();
};
