#pragma once

#include <QtGlobal>

// What made a knock point: a rise of the counter, a wrap of it, a rise of the retard, or a growth of a retard
// logged as negative degrees. As wide as the other fields, so a point has no padding and compares bit for bit.
enum class KnockSource : qint32 { Counter, Retard, CounterWrap, NegativeRetard };

// One rise of the logged knock counter, or of the knock retard where a log has no counter: where the engine
// was and by how much the counter rose, or the retard it rose to.
struct KnockPoint {
    float rpm = 0;
    float map = 0;
    qint32 count = 0;
    KnockSource source = KnockSource::Counter;
    float retard = 0; // degrees, as logged

    bool is_retard() const { return source == KnockSource::Retard || source == KnockSource::NegativeRetard; }
};
