#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// Runs the command-line program as a user's script does, with the settings store of the folder given (a
// SettingsSandbox's), so the program reads what the test wrote there.
class CliRunner final {
public:
    struct Result {
        int status = -1; // -1: the program crashed or did not finish in time
        QString out;
        QString err;
    };

    CliRunner(QString program, QString config_folder)
        : program(std::move(program)), config_folder(std::move(config_folder))
    {
    }

    Result run(const QStringList &arguments) const;

private:
    QString program;
    QString config_folder;
};
