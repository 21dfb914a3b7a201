#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

class MainWindow;

// Takes the README's pictures of the windows as a user sees them after a first analysis of the sample logs:
// the main window with the logs loaded, the trim table, the knock map and the Progress view of all the logs
// against a result saved from the first log alone. Everything runs offscreen in a
// settings store of its own, so the user's settings neither change the pictures nor are changed.
class ReadmePictures final {
public:
    explicit ReadmePictures(QDir output) : output(std::move(output)) {}

    // Runs the first log alone and saves its result, then loads the others, runs the analysis and writes
    // main_window.png, trim_table.png, knock_map.png and progress.png; the problem met, or an empty text when
    // every picture was written.
    QString take(const QStringList &logs);

private:
    QString save(QWidget &widget, const QString &name) const;
    // Runs the analysis of the logs loaded in the main window and waits for its end.
    QString process(MainWindow &main_window);

    QDir output;
};
