#include "support/AnalysisWindowRig.h"

#include "gui/filtering/FilterRow.h"
#include "gui/mapping/MappingRow.h"

AnalysisWindowRig::AnalysisWindowRig(const QStringList &header)
{
    dictionary.set_header(header);
    window.set_dictionary(&dictionary);
    for (const ParameterId id : {ParameterId::Rpm, ParameterId::Map, ParameterId::Maf, ParameterId::BlmBankA,
                                 ParameterId::BlmBankB, ParameterId::IntBankA, ParameterId::IntBankB,
                                 ParameterId::KnockCounter})
        window.mapping_rows().insert(id, new MappingRow(id, &dictionary, &row_holder));
}

LogFile *AnalysisWindowRig::add_log(const QString &path)
{
    logs.push_back(std::make_unique<LogFile>(path, nullptr));
    window.logs().insert(path, logs.back().get());
    return logs.back().get();
}

void AnalysisWindowRig::remove_log(const QString &path)
{
    LogFile *log = window.logs().take(path);
    for (auto owned = logs.begin(); owned != logs.end(); ++owned) {
        if (owned->get() == log) {
            logs.erase(owned);
            break;
        }
    }
}

void AnalysisWindowRig::add_filter(int column, FilterOperation operation, double value)
{
    window.filters().append(new FilterRow(column, operation, value, &dictionary, &row_holder));
}
