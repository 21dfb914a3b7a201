/*
 * Drives the real windows by looking up their buttons and tabs by name and clicking them, then
 * grabs each picture into the output folder. The order matters: the first log is analysed and its
 * result saved before the others are added, because the last picture compares the second run with
 * that file. Steps report by text, empty for success, and take() returns the first problem it is
 * given.
 */
#include "ReadmePictures.h"

#include "gui/analysis/AnalysisWindow.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/OpenFileDialog.h"
#include "gui/widgets/SaveFileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>

namespace {

// Two minutes for one run; take() makes two runs.
constexpr int longest_run_ms = 120000;

template <typename T>
T *child(QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

AnalysisWindow *analysis_window()
{
    // Qt lists hidden windows too, so one not yet shown is also found.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<AnalysisWindow *>(top))
            return window;
    }
    return nullptr;
}

// Lets the windows lay themselves out and paint before they are grabbed.
void settle()
{
    // Several passes, since handling one event, such as a layout request, can post another, such
    // as a repaint.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

QString ReadmePictures::take(const QStringList &logs)
{
    MainWindow main_window;
    main_window.show();
    if (!main_window.add_log(logs.first()))
        return QStringLiteral("cannot load ") + logs.first();
    child<QAbstractButton>(main_window, "signed_percent_trims_radio")->click();
    const QString first_pass = process(main_window);
    if (!first_pass.isEmpty())
        return first_pass;
    const QString first_result = output.filePath(QStringLiteral("first_pass.json"));
    // The chooser supplies the path, so the click below saves without a user picking a file.
    SaveFileDialog::chooser = [&](const SaveFileRequest &) { return first_result; };
    child<QAbstractButton>(*analysis_window(), "save_result_button")->click();
    for (const QString &log : logs.mid(1)) {
        if (!main_window.add_log(log))
            return QStringLiteral("cannot load ") + log;
    }
    settle();
    const QString main_picture = save(main_window, QStringLiteral("main_window.png"));
    if (!main_picture.isEmpty())
        return main_picture;

    // With logs a, b and c, the saved result covers a alone and this run covers all three.
    const QString second_pass = process(main_window);
    if (!second_pass.isEmpty())
        return second_pass;
    AnalysisWindow *analysis = analysis_window();
    const QString table_picture = save(*analysis, QStringLiteral("trim_table.png"));
    if (!table_picture.isEmpty())
        return table_picture;

    child<QTabWidget>(*analysis, "page_tabs")->setCurrentIndex(2);
    settle();
    child<QAbstractButton>(*analysis, "knock_map_button")->click();
    settle();
    const QString knock_picture = save(*analysis, QStringLiteral("knock_map.png"));
    if (!knock_picture.isEmpty())
        return knock_picture;

    child<QTabWidget>(*analysis, "page_tabs")->setCurrentIndex(1);
    OpenFileDialog::chooser = [&](const OpenFileRequest &) { return first_result; };
    child<QAbstractButton>(*analysis, "compare_button")->click();
    settle();
    const QString progress_picture = save(*analysis, QStringLiteral("progress.png"));
    QFile::remove(first_result);
    return progress_picture;
}

QString ReadmePictures::process(MainWindow &main_window)
{
    AnalysisWindow *analysis = analysis_window();
    if (!analysis)
        return QStringLiteral("no analysis window");
    // Either the run's end or the time limit quits this loop, so is_running() is asked afterwards
    // to tell a run cut short from a finished one.
    QEventLoop run;
    QObject::connect(analysis, &AnalysisWindow::run_finished, &run, &QEventLoop::quit);
    QTimer::singleShot(longest_run_ms, &run, &QEventLoop::quit);
    child<QAbstractButton>(main_window, "process_logs_button")->click();
    run.exec();
    if (analysis->is_running())
        return QStringLiteral("the analysis did not end");
    settle();
    return QString();
}

QString ReadmePictures::save(QWidget &widget, const QString &name) const
{
    const QString path = output.filePath(name);
    // The image format follows from the name's suffix, here .png.
    if (!widget.grab().save(path))
        return QStringLiteral("cannot write ") + path;
    return QString();
}
