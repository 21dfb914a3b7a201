/*
 * Fills a window's own containers with field mappings, logs and filters that share one dictionary.
 * The rig owns the logs, while the window holds plain pointers to them by path, so adding or
 * removing a log has to change both.
 */
#include "support/AnalyzerRig.h"

#include "filtering/data_filter.h"
#include "mapping/field_mapping.h"

AnalyzerRig::AnalyzerRig(const QStringList &header)
{
    dictionary.set_header(header);
    window.set_dictionary(&dictionary);
    for (const ParameterId id : {ParameterId::Rpm, ParameterId::Map, ParameterId::Maf, ParameterId::BlmBankA,
                                 ParameterId::BlmBankB, ParameterId::IntBankA, ParameterId::IntBankB,
                                 ParameterId::KnockCounter})
        window.mapping_rows().insert(id, new field_mapping(id, &dictionary, &row_holder));
}

LogFile *AnalyzerRig::add_log(const QString &path)
{
    logs.push_back(std::make_unique<LogFile>(path, nullptr));
    window.logs().insert(path, logs.back().get());
    return logs.back().get();
}

void AnalyzerRig::remove_log(const QString &path)
{
    // The window gives up its pointer before the erase destroys the log, so its container is not
    // left with a dangling one.
    LogFile *log = window.logs().take(path);
    for (auto owned = logs.begin(); owned != logs.end(); ++owned) {
        if (owned->get() == log) {
            logs.erase(owned);
            break;
        }
    }
}

void AnalyzerRig::add_filter(int column, FilterOperation operation, double value)
{
    window.filters().append(new data_filter(column, operation, value, &dictionary, &row_holder));
}
