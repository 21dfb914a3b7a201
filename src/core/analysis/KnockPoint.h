#pragma once

#include <QtGlobal>

// One rise of the logged knock counter: where the engine was and by how much the counter rose.
struct KnockPoint {
    float rpm = 0;
    float map = 0;
    qint32 count = 0;
};
