#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for the files a test writes and reads back; gone with the test.
class FixtureFolder final {
public:
    FixtureFolder() = default;
    Q_DISABLE_COPY_MOVE(FixtureFolder)

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }

    // Writes `bytes` as the whole file `name` and gives its path; a test that cannot write its own fixture
    // has nothing to test, so that stops the program.
    QString write(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir dir;
};
