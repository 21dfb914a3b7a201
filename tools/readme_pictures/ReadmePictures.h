#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

class MainWindow;

// Takes the README's pictures of the windows as a user sees them after a first analysis of the sample logs:
// the main window with the logs loaded, the trim table and the knock map. Everything runs offscreen in a
// settings store of its own, so the user's settings neither change the pictures nor are changed.
class ReadmePictures final {
public:
    explicit ReadmePictures(QDir output) : output(std::move(output)) {}

    // Loads the logs, runs the analysis and writes main_window.png, trim_table.png and knock_map.png; the
    // problem met, or an empty text when every picture was written.
    QString take(const QStringList &logs);

private:
    QString save(QWidget &widget, const QString &name) const;

    QDir output;
};
