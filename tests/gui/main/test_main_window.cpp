/*
 * Drives a freshly built main window the way a user would, adding and removing logs, editing
 * mappings and filters and starting runs, then compares the widgets with the AnalysisSession
 * behind them. initTestCase() writes the sample logs once and replaces the file dialog's chooser,
 * so add_through_dialog() can hand over paths through next_choice while requests records what was
 * asked. init() and cleanup() give each test its own window and check the warnings its
 * construction raised. Message boxes and choosers are modal, so their answers are queued before
 * the action that opens them.
 */
#include "gui/main/MainWindow.h"

#include "core/session/AnalysisSession.h"
#include "gui/analysis/AnalysisWindow.h"
#include "gui/filtering/FilterRow.h"
#include "gui/mapping/MappingRow.h"
#include "gui/main/LogFileDialog.h"
#include "gui/main/AboutWindow.h"
#include "support/Datalogs.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QComboBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace {

// Twelve columns, named so that seven of the twelve mappings are found automatically. There is no
// MAF or knock retard column, so those mappings stay UNKNOWN. The logs a, b and c share this
// header, which lets them be loaded together.
const QByteArray header = "Time,Engine Speed,MAP,Left BLM,Right BLM,Left INT,Right INT,Knock,Coolant Temp,TPS%,"
                          "Closed Loop,PE\r\n";
// Three data lines, of which the first is skipped in a run, so one log gives two records and two
// logs give four.
const QByteArray records = "0,800,40,128,128,128,128,0,80,5,1,0\r\n"
                           "1,900,42,130,126,129,127,0,80,5,1,0\r\n"
                           "2,1000,44,132,124,130,126,1,80,5,1,0\r\n";

// One answered message box: what the user saw, and how the window looked meanwhile.
struct ShownBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    QWidget *parent = nullptr;
    // This default and the next are the reverse of what add_errors() expects, so a box whose state
    // was not captured cannot pass by accident.
    bool form_enabled = true;
    bool wait_cursor = false;
};

// Presses OK on each of the next `count` message boxes and keeps what they showed.
class ErrorBoxes final {
public:
    // Queues all answers at once, so the object has to be made before the action that raises the
    // boxes. The form pointer is kept in the callbacks and read when a box appears, and must still
    // be valid then.
    explicit ErrorBoxes(int count, QWidget *form)
    {
        for (int box = 0; box < count; ++box) {
            answerer.answer_next([this, form](QWidget *dialog) {
                auto *message = qobject_cast<QMessageBox *>(dialog);
                // Something other than a message box is closed and not recorded. The test then
                // goes on instead of hanging on an open dialog, and the missing entry shows up in
                // the comparison of texts.
                if (!message) {
                    dialog->close();
                    return;
                }
                const QCursor *cursor = QApplication::overrideCursor();
                shown.append({message->windowTitle(), message->text(), message->textFormat(),
                              message->standardButtons(), message->parentWidget(), form->isEnabled(),
                              cursor && cursor->shape() == Qt::WaitCursor});
                // Pressed last: the box must still be open, with the form in its waiting state,
                // while its contents are copied.
                message->button(QMessageBox::Ok)->click();
            });
        }
    }
    // The queued callbacks hold this object's address, so a copied or moved one would leave them
    // writing to the old place.
    Q_DISABLE_COPY_MOVE(ErrorBoxes)

    QStringList texts() const
    {
        QStringList all;
        for (const ShownBox &box : shown)
            all.append(box.text);
        return all;
    }

    // Declared before answerer and therefore destroyed after it, so the list the callbacks write
    // to outlives them.
    QVector<ShownBox> shown;

private:
    ModalAnswerer answerer;
};

} // namespace

// The files and the sandbox last for the whole test object, while window is built anew for each
// test or data row, so no test sees the logs, mappings or filters another one loaded.
class TestMainWindow : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder dir;
    // Full paths set by initTestCase(). Files exist behind all of them but markup_name, which a
    // test creates and removes again.
    QString log_a, log_b, log_c, other_header, no_tps, markup_name;
    std::unique_ptr<MainWindow> window;
    QStringList build_warnings;
    QVector<LogFileRequest> requests;
    // Returned by the replaced chooser whenever the window asks for files. It keeps its value
    // until the next addition sets it, so it has to be set before the button is pressed.
    QStringList next_choice;

    template <typename T>
    T *find(const char *name) const
    {
        return find_widget<T>(window.get(), name);
    }

    static AnalysisWindow *analysis_window() { return top_level_window<AnalysisWindow>(); }

    // Chooses the given files in the log dialog; an empty list cancels it.
    void add_through_dialog(const QStringList &paths)
    {
        next_choice = paths;
        QTest::mouseClick(find<QPushButton>("add_log_button"), Qt::LeftButton);
    }

    // Drops the given files on the window as a file manager would, and waits until they are added.
    void add_by_drop(const QStringList &paths, const QList<QUrl> &extra_urls = {})
    {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        urls += extra_urls;
        QMimeData data;
        data.setUrls(urls);
        const QPoint centre = window->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QCOMPARE(enter.isAccepted(), !paths.isEmpty());
        // A refused drag never turns into a drop, so no drop event is sent after one.
        if (!enter.isAccepted())
            return;
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        QVERIFY(drop.isAccepted());
        // Runs the events the drop has queued, because callers read the log list straight after
        // this. add_logs() does the same for the command line way.
        QCoreApplication::processEvents();
    }

    void add_logs(const QString &way, const QStringList &paths)
    {
        if (way == QLatin1String("drop")) {
            add_by_drop(paths);
        } else if (way == QLatin1String("command line")) {
            window->open_logs(paths);
            QCoreApplication::processEvents();
        } else {
            add_through_dialog(paths);
        }
    }

    void remove_through_list(const QStringList &paths)
    {
        auto *list = find<QListWidget>("log_list");
        // The list is multi-select, so entries left selected from before would be removed along
        // with the wanted ones. An empty paths list leaves nothing selected when the button is
        // pressed.
        list->clearSelection();
        for (const QString &path : paths) {
            const auto items = list->findItems(path, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            items.first()->setSelected(true);
        }
        QTest::mouseClick(find<QPushButton>("remove_log_button"), Qt::LeftButton);
    }

    QStringList listed_logs() const
    {
        auto *list = find<QListWidget>("log_list");
        QStringList paths;
        for (int row = 0; row < list->count(); ++row)
            paths.append(list->item(row)->text());
        return paths;
    }

    // The mapping rows as they read from the top: "RPM=Engine Speed" and so on.
    QStringList mapping_rows() const
    {
        auto *container = find<QVBoxLayout>("mapping_rows");
        QStringList rows;
        for (int index = 0; index < container->count(); ++index) {
            // Relies on the layout holding nothing but row widgets; for a spacer or a nested
            // layout widget() is null.
            QWidget *row = container->itemAt(index)->widget();
            rows.append(row->findChild<QLabel *>("parameter_label")->text() + QLatin1Char('=')
                        + row->findChild<QLineEdit *>("column_field")->text());
        }
        return rows;
    }

    QString mapped(const QString &parameter) const
    {
        for (const QString &row : mapping_rows()) {
            // The equals sign is part of the prefix, so one parameter name cannot match a longer
            // one that begins with it. For RPM=Engine Speed the prefix has 3 + 1 characters, and
            // mid(4) gives Engine Speed.
            if (row.startsWith(parameter + QLatin1Char('=')))
                return row.mid(parameter.size() + 1);
        }
        // Differs from UNKNOWN, which a row without a column shows, so a missing row is not taken
        // for an unmapped one.
        return QStringLiteral("no row");
    }

    // The filters in evaluation order: "column name, operation text", as the rows show them.
    QStringList filters() const
    {
        // Goes by filter_rows(), not by the layout, since the two run in opposite directions. The
        // filter's value is left out, so Engine Speed > and Engine Speed < stand for rules whose
        // numbers are not checked here.
        QStringList shown;
        for (FilterRow *row : window->filter_rows()) {
            shown.append(row->findChild<QPushButton *>("column_button")->text() + QLatin1Char(' ')
                         + row->findChild<QPushButton *>("operation_button")->text());
        }
        return shown;
    }

    void choose_column_by_hand(const QString &parameter, const QString &column)
    {
        auto *container = find<QVBoxLayout>("mapping_rows");
        for (int index = 0; index < container->count(); ++index) {
            QWidget *row = container->itemAt(index)->widget();
            if (row->findChild<QLabel *>("parameter_label")->text() != parameter)
                continue;
            ModalAnswerer answerer;
            answerer.answer_next([column](QWidget *dialog) {
                dialog->findChild<QListWidget *>("column_list")->findItems(column, Qt::MatchExactly).first()
                    ->setSelected(true);
                QTest::mouseClick(dialog->findChild<QPushButton *>("select_button"), Qt::LeftButton);
            });
            QTest::mouseClick(row->findChild<QToolButton *>("choose_column_button"), Qt::LeftButton);
            QCOMPARE(answerer.answered(), 1);
            return;
        }
        QFAIL("no such mapping row");
    }

    void delete_filter_row(int index) const
    {
        // The index counts in evaluation order, so 0 is the lowest row on the screen.
        FilterRow *row = window->filter_rows().at(index);
        QTest::mouseClick(row->findChild<QToolButton *>("delete_filter_button"), Qt::LeftButton);
    }

    // Presses "Process Logs and Open Analyzer"; false when the run does not end.
    bool process_logs() const
    {
        // The spy is connected before the click. wait() then runs the event loop for up to 60000
        // ms, one minute, and is true if run_finished arrives in that time, so tests wrap this
        // call in QVERIFY and read the results afterwards.
        QSignalSpy finished(analysis_window(), &AnalysisWindow::run_finished);
        QTest::mouseClick(find<QPushButton>("process_logs_button"), Qt::LeftButton);
        return finished.wait(60000);
    }

    const AnalysisSession &session() const { return window->analysis_session(); }

    void verify_idle() const
    {
        // A path through the window that left the form disabled or the wait cursor in place would
        // be caught here, which is why tests call this after adding, removing or running.
        QVERIFY(window->centralWidget()->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // What autodetection gives for header, in evaluation order. The indexes given to
    // delete_filter_row() refer to this order: 2 is TPS% > and 3 is Coolant Temp >=.
    const QStringList auto_filters{"Engine Speed >", "Engine Speed <", "TPS% >", "Coolant Temp >=",
                                   "Closed Loop TRUE", "PE FALSE"};

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        log_a = dir.write("a.csv", header + records);
        log_b = dir.write("b.csv", header + records);
        log_c = dir.write("c.csv", header + records);
        // RPM and BLM here replace the column names used in the other logs, so this file can be
        // loaded alone but is refused next to them.
        other_header = dir.write("other.csv", "Time,RPM,MAP,BLM\r\n0,800,40,128\r\n1,800,40,128\r\n");
        // Leaves out the throttle column, so the throttle filter has nothing to test and
        // autodetection gives five filters instead of six.
        no_tps = dir.write("no_tps.csv", "Time,Engine Speed,MAP,Left BLM,Coolant Temp,Closed Loop,PE\r\n"
                                         "0,800,40,128,80,1,0\r\n");
        // A path with no file behind it yet. The markup in it would vanish or turn bold if a
        // message box took it as rich text.
        markup_name = dir.filePath("<b>x</b>.csv");
        // The chooser belongs to LogFileDialog and not to a window, so one replacement serves the
        // whole run. It records the request and returns next_choice at once, and no file dialog
        // opens.
        LogFileDialog::chooser = [this](const LogFileRequest &request) {
            requests.append(request);
            return next_choice;
        };
    }

    void init()
    {
        requests.clear();
        build_warnings.clear();
        window = build_form<MainWindow>(build_warnings);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // Destroyed before the comparison: a failing QCOMPARE returns at once and would leave the
        // window alive into the next test's init().
        window.reset();
        QCOMPARE(build_warnings, QStringList());
    }

    void start_state()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Korvane 0.2b"));
        QCOMPARE(window->objectName(), QStringLiteral("main_window"));
        QCOMPARE(QApplication::style()->objectName(), QStringLiteral("fusion"));
        QCOMPARE(window->findChild<QMenuBar *>(), nullptr);
        QCOMPARE(window->findChild<QToolBar *>(), nullptr);
        QCOMPARE(window->findChild<QStatusBar *>(), nullptr);
        QCOMPARE(mapping_rows(), (QStringList{"RPM=UNKNOWN", "MAP=UNKNOWN", "MAF=UNKNOWN", "BLM Bank A=UNKNOWN",
                                              "BLM Bank B=UNKNOWN", "INT Bank A=UNKNOWN", "INT Bank B=UNKNOWN",
                                              "Knock Counter=UNKNOWN", "Knock Retard=UNKNOWN",
                                              "Measured Mixture=UNKNOWN", "Target Mixture=UNKNOWN",
                                              "EGO Correction=UNKNOWN"}));
        // The rows listed are all the mapping rows there are.
        QCOMPARE(window->findChildren<MappingRow *>().size(), 12);
        QVERIFY(find<QRadioButton>("raw_trims_radio")->isChecked());
        // There is no reference header yet for a new filter to choose a column from, so adding one
        // is disabled until a log is loaded.
        QVERIFY(!find<QPushButton>("add_filter_button")->isEnabled());
        QVERIFY(find<QPushButton>("process_logs_button")->font().bold());
        auto *list = find<QListWidget>("log_list");
        QCOMPARE(list->selectionMode(), QAbstractItemView::MultiSelection);
        QCOMPARE(list->dragDropMode(), QAbstractItemView::DropOnly);
        QVERIFY(window->filter_rows().isEmpty());
        QVERIFY(session().filters().isEmpty());
        QVERIFY(!analysis_window()->isVisible());
    }

    void texts_and_tooltips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("add log") << "add_log_button" << "Add..." << "";
        QTest::newRow("remove log") << "remove_log_button" << "Remove" << "";
        QTest::newRow("run") << "process_logs_button" << "Process Logs and Open Analyzer" << "";
        QTest::newRow("settings") << "advanced_settings_button" << "Advanced Settings" << "";
        QTest::newRow("about") << "about_button" << "About" << "";
        QTest::newRow("raw") << "raw_trims_radio" << "0-255"
                             << "<html><head/><body><p>Use this if your logged trims are in normal 8 bit RAW "
                                "format, such as 128 is ideal, 108 is fuel removed, 138 is fuel added.</p></body>"
                                "</html>";
        QTest::newRow("signed") << "signed_percent_trims_radio" << "Percent +/-"
                                << "<html><head/><body><p>Use this if your logged trims are in signed percentage, "
                                   "where 0% is perfect, 1% is fuel added, and -1% is fuel removed.</p></body>"
                                   "</html>";
        QTest::newRow("full") << "full_percent_trims_radio" << "Percent"
                              << "<html><head/><body><p>Use this if your trims are in full percentage format, where "
                                 "100% is normal, 90% is fuel removed, 110% is fuel added.</p></body></html>";
        QTest::newRow("autodetect") << "autodetect_filters_button" << "Autodetect"
                                    << "<html><head/><body><p>Determine likely filters from the loaded log file.</p>"
                                       "<p><br/></p><p>This clears all existing filters.</p></body></html>";
        QTest::newRow("clear") << "clear_filters_button" << "Clear"
                               << "<html><head/><body><p>Clear all existing filters.</p></body></html>";
        QTest::newRow("add filter") << "add_filter_button" << "Add..."
                                    << "<html><head/><body><p>Add a new filter (you will be promted for details)</p>"
                                       "</body></html>";
    }

    void texts_and_tooltips()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        auto *button = find<QAbstractButton>(name.toLatin1().constData());
        QCOMPARE(button->text(), text);
        QCOMPARE(button->toolTip(), tooltip);
    }

    void group_titles()
    {
        QCOMPARE(find<QGroupBox>("log_files_group")->title(), QStringLiteral("Log Files"));
        QCOMPARE(find<QGroupBox>("mapping_group")->title(), QStringLiteral("Field Mappings"));
        QCOMPARE(find<QGroupBox>("operations_group")->title(), QStringLiteral("Operations"));
        QCOMPARE(find<QGroupBox>("configuration_group")->title(), QStringLiteral("Configuration"));
        QCOMPARE(find<QGroupBox>("filters_group")->title(), QStringLiteral("Filters (Fuel Trim Only)"));
        QCOMPARE(find<QLabel>("trim_format_label")->text(), QStringLiteral("Trim"));
    }

    void log_dialog_request()
    {
        // An empty choice is a cancelled dialog: the request is still recorded, but no log is
        // added and the form is usable again.
        add_through_dialog({});
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().parent, window.get());
        QCOMPARE(requests.first().caption, QStringLiteral("Log CSV"));
        QCOMPARE(requests.first().filter, QStringLiteral("CSV File (*.csv)"));
        QCOMPARE(requests.first().folder, QDir::homePath()); // there is no drive C: here
        QVERIFY(listed_logs().isEmpty());
        verify_idle();
    }

    void first_log_maps_and_adds_automatic_filters()
    {
        add_through_dialog({log_a});
        QCOMPARE(listed_logs(), QStringList{log_a});
        QCOMPARE(mapping_rows(), (QStringList{"RPM=Engine Speed", "MAP=MAP", "MAF=UNKNOWN", "BLM Bank A=Left BLM",
                                              "BLM Bank B=Right BLM", "INT Bank A=Left INT", "INT Bank B=Right INT",
                                              "Knock Counter=Knock", "Knock Retard=UNKNOWN",
                                              "Measured Mixture=UNKNOWN", "Target Mixture=UNKNOWN",
                                              "EGO Correction=UNKNOWN"}));
        QCOMPARE(filters(), auto_filters);
        QVERIFY(find<QPushButton>("add_filter_button")->isEnabled());
        QCOMPARE(session().log_paths(), QStringList{log_a});
        verify_idle();
    }

    void automatic_filters_skip_unmapped_parameters()
    {
        add_through_dialog({no_tps});
        QCOMPARE(filters(), (QStringList{"Engine Speed >", "Engine Speed <", "Coolant Temp >=", "Closed Loop TRUE",
                                         "PE FALSE"}));
        // Autodetect replaces whatever rows there are with the same five.
        auto *clear = find<QPushButton>("clear_filters_button");
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(filters().isEmpty());
        // Pressed twice, because a second detection has to replace the rows of the first. Five
        // names in filters() and five FilterRow children show that the old rows are destroyed and
        // not just taken out of the list.
        QTest::mouseClick(find<QPushButton>("autodetect_filters_button"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>("autodetect_filters_button"), Qt::LeftButton);
        QCOMPARE(filters().size(), 5);
        QCOMPARE(window->findChildren<FilterRow *>().size(), 5);
    }

    void add_errors_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("listed");
        // The same five cases run for each of the three ways of adding, 15 rows in all, since they
        // have to report alike. Short names such as a stand for paths that add_errors() fills in;
        // braces mark them inside a message.
        for (const char *way : {"dialog", "drop", "command line"}) {
            const QString name = QLatin1String(way) + QStringLiteral(": ");
            QTest::newRow(qPrintable(name + "already loaded in the same addition"))
                << way << QStringList{"a", "a", "b"} << QStringList{"The log at {a} is already loaded."}
                << QStringList{"a", "b"};
            QTest::newRow(qPrintable(name + "missing file, the others still added"))
                << way << QStringList{"missing", "a"}
                << QStringList{"Error loading file: {missing} No such file or directory"} << QStringList{"a"};
            QTest::newRow(qPrintable(name + "header differs, reference first"))
                << way << QStringList{"a", "other"}
                << QStringList{"Log file header doesn't match existing log files"} << QStringList{"a"};
            // With the other log first, that one becomes the reference and both a and b are
            // refused, each with its own message.
            QTest::newRow(qPrintable(name + "header differs, other first"))
                << way << QStringList{"other", "a", "b"}
                << QStringList{"Log file header doesn't match existing log files",
                               "Log file header doesn't match existing log files"}
                << QStringList{"other"};
            QTest::newRow(qPrintable(name + "markup in a file name shows as typed"))
                << way << QStringList{"<b>x</b>"}
                << QStringList{"Error loading file: {<b>x</b>} No such file or directory"} << QStringList{};
        }
    }

    void add_errors()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, listed);
        const QHash<QString, QString> paths{{"a", log_a}, {"b", log_b}, {"other", other_header},
                                            {"missing", dir.filePath("missing.csv")}, {"<b>x</b>", markup_name}};
        // Turns short names into paths in two ways: a text that is a key as a whole, such as a, is
        // replaced outright, and a key in braces is replaced inside a longer text. The braces keep
        // the letter a in ordinary words of a message untouched. Taking the list by value leaves
        // the fetched data as it was.
        auto resolve = [&paths](QStringList texts) {
            for (QString &text : texts) {
                if (paths.contains(text))
                    text = paths.value(text);
                for (auto path = paths.cbegin(); path != paths.cend(); ++path)
                    text.replace(QLatin1Char('{') + path.key() + QLatin1Char('}'), path.value());
            }
            return texts;
        };

        // Made before the logs are added, with one answer for each expected message. A box that
        // does not come makes texts() shorter than messages.
        ErrorBoxes boxes(messages.size(), window->centralWidget());
        add_logs(way, resolve(chosen));
        QCOMPARE(boxes.texts(), resolve(messages));
        for (const ShownBox &box : boxes.shown) {
            QCOMPARE(box.title, QStringLiteral("Cannot add the log"));
            QCOMPARE(box.format, Qt::PlainText);
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(box.parent, window.get());
            // While a box is up the form stays disabled under the wait cursor, because the
            // addition is not over yet; verify_idle() below checks that both states end.
            QVERIFY(!box.form_enabled);
            QVERIFY(box.wait_cursor);
        }
        QCOMPARE(listed_logs(), resolve(listed));
        QCOMPARE(session().log_paths(), resolve(listed));
        verify_idle();
    }

    void dropped_logs_map_and_add_filters_as_added_ones()
    {
        add_by_drop({log_a, log_b});
        QCOMPARE(listed_logs(), (QStringList{log_a, log_b}));
        QCOMPARE(mapped("RPM"), QStringLiteral("Engine Speed"));
        QCOMPARE(filters(), auto_filters);
        QVERIFY(requests.isEmpty());
        verify_idle();
    }

    void drops_without_local_files_are_refused()
    {
        // A web address is the sole content of this drop, so add_by_drop() expects the drag to be
        // refused and returns before any drop.
        add_by_drop({}, {QUrl(QStringLiteral("https://example.org/log.csv"))});
        QVERIFY(listed_logs().isEmpty());
    }

    void rejected_first_file_leaves_no_trace()
    {
        ErrorBoxes boxes(1, window->centralWidget());
        // The failed file must not become the reference log. If it did, other_header below could
        // be refused for not matching it.
        add_through_dialog({dir.filePath("missing.csv")});
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(!find<QPushButton>("add_filter_button")->isEnabled());
        QVERIFY(filters().isEmpty());
        QCOMPARE(mapped("RPM"), QStringLiteral("UNKNOWN"));
        // A later good file becomes the reference log.
        add_through_dialog({other_header});
        QCOMPARE(mapped("RPM"), QStringLiteral("RPM"));
    }

    void markup_file_name_is_listed_as_typed()
    {
        // No file name can hold a slash, so the markup spans a folder and the file inside it.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("<b>x<")));
        const QString path = dir.write("<b>x</b>.csv", header + records);
        QCOMPARE(path, markup_name);
        add_through_dialog({path});
        QCOMPARE(listed_logs(), QStringList{path});
        // The second addition of the same path brings the name into a message box as well, where
        // PlainText keeps <b> from being taken as markup.
        ErrorBoxes boxes(1, window->centralWidget());
        add_through_dialog({path});
        QCOMPARE(boxes.texts(), QStringList{"The log at " + path + " is already loaded."});
        QCOMPARE(boxes.shown.first().format, Qt::PlainText);
        // Takes the file away again, since add_errors() relies on there being none at this path.
        QFile::remove(path);
    }

    void removing_the_only_log_resets_everything()
    {
        add_through_dialog({log_a});
        QCOMPARE(filters().size(), 6);
        remove_through_list({log_a});
        QVERIFY(listed_logs().isEmpty());
        QVERIFY(session().log_paths().isEmpty());
        QVERIFY(filters().isEmpty());
        QVERIFY(window->findChildren<FilterRow *>().isEmpty());
        for (const QString &row : mapping_rows())
            QVERIFY2(row.endsWith(QLatin1String("=UNKNOWN")), qPrintable(row));
        QVERIFY(!find<QPushButton>("add_filter_button")->isEnabled());
        verify_idle();

        // With everything reset the next log is again a first one, so mappings and filters are
        // detected anew.
        add_through_dialog({log_b});
        QCOMPARE(mapped("RPM"), QStringLiteral("Engine Speed"));
        QCOMPARE(filters(), auto_filters);
    }

    void removing_the_reference_log_keeps_filters()
    {
        add_through_dialog({log_a, log_b});
        QTest::mouseClick(find<QPushButton>("clear_filters_button"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>("autodetect_filters_button"), Qt::LeftButton);
        delete_filter_row(2); // TPS% >
        // Two changes by hand, a deleted filter and RPM read from MAP, show what survives each
        // removal: losing log_b keeps the mapping, while losing the reference log detects the
        // mappings again and keeps the five remaining filters.
        choose_column_by_hand("RPM", "MAP");
        QCOMPARE(mapped("RPM"), QStringLiteral("MAP"));

        remove_through_list({log_b}); // not the reference log: the hand choice stays
        QCOMPARE(mapped("RPM"), QStringLiteral("MAP"));
        add_through_dialog({log_b});

        remove_through_list({log_a});
        QCOMPARE(listed_logs(), QStringList{log_b});
        QCOMPARE(mapped("RPM"), QStringLiteral("Engine Speed"));
        QCOMPARE(filters(), (QStringList{"Engine Speed >", "Engine Speed <", "Coolant Temp >=", "Closed Loop TRUE",
                                         "PE FALSE"}));
        QVERIFY(find<QPushButton>("add_filter_button")->isEnabled());

        // The remaining log is now the one later logs are checked against.
        ErrorBoxes boxes(1, window->centralWidget());
        // Both logs are offered in one addition: the first is refused for its header, and the
        // second still goes in because it matches log_b.
        add_through_dialog({other_header, log_c});
        QCOMPARE(boxes.texts(), QStringList{"Log file header doesn't match existing log files"});
        QCOMPARE(listed_logs(), (QStringList{log_b, log_c}));
    }

    void remove_several_or_none()
    {
        add_through_dialog({log_c, log_a, log_b});
        // The list keeps the order of adding, c, a, b, while the session gives its paths sorted,
        // a, b, c.
        QCOMPARE(session().log_paths(), (QStringList{log_a, log_b, log_c}));
        QTest::mouseClick(find<QPushButton>("remove_log_button"), Qt::LeftButton); // nothing selected
        QCOMPARE(listed_logs(), (QStringList{log_c, log_a, log_b}));
        verify_idle();

        // Removing the reference log passes the role to the first remaining path.
        remove_through_list({log_c, log_b});
        QCOMPARE(listed_logs(), QStringList{log_a});
        QCOMPARE(session().log_paths(), QStringList{log_a});
        QCOMPARE(filters().size(), 6);
        verify_idle();
    }

    void removing_an_unknown_path_reports_it()
    {
        add_through_dialog({log_a});
        ErrorBoxes boxes(1, window->centralWidget());
        // Called directly, because the list offers loaded paths and so could not ask for this one.
        // The refusal is both the false result and the message.
        QVERIFY(!window->remove_log(log_b));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().title, QStringLiteral("Cannot remove the log"));
        QCOMPARE(boxes.shown.first().text, "The log at " + log_b + " is not loaded.");
        QCOMPARE(boxes.shown.first().format, Qt::PlainText);
        QCOMPARE(listed_logs(), QStringList{log_a});
    }

    void filter_rows_in_order()
    {
        add_through_dialog({log_a});
        // Shown top to bottom in the opposite order of evaluation.
        auto *container = find<QVBoxLayout>("filter_rows");
        QCOMPARE(container->count(), 6);
        QCOMPARE(container->itemAt(0)->widget(), window->filter_rows().last());

        delete_filter_row(3); // Coolant Temp >=
        QCOMPARE(filters(), (QStringList{"Engine Speed >", "Engine Speed <", "TPS% >", "Closed Loop TRUE",
                                         "PE FALSE"}));
        QCOMPARE(window->findChildren<FilterRow *>().size(), 5);

        // A new filter whose two choosers are cancelled tests the second column with ">".
        ModalAnswerer column_chooser, operation_chooser;
        // Each chooser has its own answerer. The second answer is queued from inside the first, so
        // that it is meant for the dialog that follows the column chooser.
        column_chooser.answer_next([&operation_chooser](QWidget *dialog) {
            operation_chooser.answer_next([](QWidget *second) { second->close(); });
            dialog->close();
        });
        QTest::mouseClick(find<QPushButton>("add_filter_button"), Qt::LeftButton);
        QCOMPARE(column_chooser.answered(), 1);
        QCOMPARE(operation_chooser.answered(), 1);
        QCOMPARE(filters().last(), QStringLiteral("Engine Speed >"));
        QCOMPARE(container->itemAt(0)->widget(), window->filter_rows().last());
        QCOMPARE(container->count(), 6);
    }

    void process_button_runs_the_analysis()
    {
        add_through_dialog({log_a, log_b});
        // Without filters no record is turned away, so the count below depends on the number of
        // lines alone.
        QTest::mouseClick(find<QPushButton>("clear_filters_button"), Qt::LeftButton);
        AnalysisWindow *analysis = analysis_window();
        QVector<bool> form_enabled_while_busy;
        connect(analysis, &AnalysisWindow::busy_changed, this, [&](bool busy) {
            // Samples the form at the moment a run reports itself busy. The isEmpty() check below
            // is needed because an empty list contains no true either and would pass without a
            // single sample.
            if (busy)
                form_enabled_while_busy.append(window->centralWidget()->isEnabled());
        });
        QVERIFY(process_logs());
        QVERIFY(analysis->isVisible());
        QCOMPARE(QApplication::activeWindow(), analysis);
        // Two logs of three lines each; the line after the header is never a record.
        QCOMPARE(session().results().records_accepted, quint64(4));
        QCOMPARE(session().results().trim_vectors.size(), 4);
        QVERIFY(!form_enabled_while_busy.isEmpty());
        QVERIFY(!form_enabled_while_busy.contains(true));
        verify_idle();
    }

    void trim_format_reaches_the_run_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("neutral"); // every trim of 100 logged in full percent reads as no correction
        QTest::newRow("0-255") << "raw_trims_radio" << false;
        QTest::newRow("Percent +/-") << "signed_percent_trims_radio" << false;
        QTest::newRow("Percent") << "full_percent_trims_radio" << true;
        QTest::newRow("Multiplier") << "multiplier_trims_radio" << false;
    }

    void trim_format_reaches_the_run()
    {
        QFETCH(QString, button);
        QFETCH(bool, neutral);
        // Two lines with all trims at 100; the first is skipped, so the run yields one trim
        // vector, whose trim can be checked directly.
        const QString path = dir.write("percent.csv", header + "0,800,40,100,100,100,100,0,80,5,1,0\r\n"
                                                               "1,800,40,100,100,100,100,0,80,5,1,0\r\n");
        add_through_dialog({path});
        QTest::mouseClick(find<QPushButton>("clear_filters_button"), Qt::LeftButton);
        // Trims of 100 tell "Percent"; another choice is kept, and the note beside the choice says that the
        // log's trims do not fit it.
        QVERIFY(find<QRadioButton>("full_percent_trims_radio")->isChecked());
        auto *note = find<QLabel>("trim_format_note");
        QVERIFY(!note->isHidden());
        QVERIFY(note->toolTip().contains(QStringLiteral("\"Percent\"")));
        auto *chosen = find<QRadioButton>(button.toLatin1().constData());
        QTest::mouseClick(chosen, Qt::LeftButton);
        QVERIFY(chosen->isChecked());
        // Just the choice that fits the values goes without the warning. Read as raw values, where
        // 128 is ideal, 100 would be fuel removed, and as signed percentages, where 0 is, a large
        // addition.
        QCOMPARE(note->text().contains(QStringLiteral("do not fit")), !neutral);
        QVERIFY(process_logs());
        const QVector<TrimVector> &vectors = session().results().trim_vectors;
        QCOMPARE(vectors.size(), 1);
        // The result is a full percentage, so 100 means no correction. qFuzzyCompare allows for
        // float rounding, and comparing with neutral also makes the other three formats fail if
        // they came out at 100.
        QCOMPARE(qFuzzyCompare(vectors.first().trim, 100.0f), neutral);
    }

    void analysis_busy_disables_the_form()
    {
        // Emitting the signal by hand tests the form's reaction alone, without a run and its
        // timing.
        emit analysis_window()->busy_changed(true);
        QVERIFY(!window->centralWidget()->isEnabled());
        emit analysis_window()->busy_changed(false);
        verify_idle();
    }

    // A run reads the inputs as they were when it started: meanwhile every input of the form is disabled, so
    // the clicks a user makes then change nothing, and the results are those of a run left alone.
    void inputs_cannot_change_while_a_run_goes()
    {
        add_through_dialog({log_a, log_b});
        QVERIFY(process_logs());
        // Copied, not referenced, because the next run replaces the results held by the session.
        const RunResults alone = session().results();
        QVERIFY(!alone.trim_vectors.isEmpty());
        const QVector<FilterRule> rules = session().filters();
        QCOMPARE(rules.size(), 6);

        QStringList enabled_inputs;
        // Counts the busy signals with true. The callback presses the process button itself, so a
        // click that got through would start a second run and raise this above 1.
        int starts = 0;
        // Emitted before the worker starts, so whatever these clicks did would reach the run.
        const QMetaObject::Connection during_run =
            connect(analysis_window(), &AnalysisWindow::busy_changed, this, [&](bool busy) {
                if (!busy)
                    return;
                ++starts;
                for (QWidget *input : window->centralWidget()->findChildren<QWidget *>()) {
                    const bool takes_input = qobject_cast<QAbstractButton *>(input)
                        || qobject_cast<QListWidget *>(input) || qobject_cast<QLineEdit *>(input);
                    if (takes_input && input->isEnabled())
                        enabled_inputs.append(input->objectName());
                }
                QTest::mouseClick(find<QRadioButton>("full_percent_trims_radio"), Qt::LeftButton);
                QTest::mouseClick(window->filter_rows().first()->findChild<QToolButton *>("delete_filter_button"),
                                  Qt::LeftButton);
                QTest::mouseClick(find<QPushButton>("clear_filters_button"), Qt::LeftButton);
                // Selecting entries from code works on a disabled list too, so the selection is
                // really made here; it is the disabled Remove button that has to stop the removal.
                remove_through_list({log_b});
                QTest::mouseClick(find<QPushButton>("process_logs_button"), Qt::LeftButton);
            });
        QVERIFY(process_logs());
        // Needed before the last run below, in which the callback would otherwise click and count
        // again.
        disconnect(during_run);
        QCOMPARE(starts, 1);
        QCOMPARE(enabled_inputs, QStringList());

        const RunResults &results = session().results();
        QCOMPARE(results.records_accepted, alone.records_accepted);
        QCOMPARE(results.records_rejected, alone.records_rejected);
        QCOMPARE(results.trim_vectors.size(), alone.trim_vectors.size());
        for (int i = 0; i < alone.trim_vectors.size(); ++i) {
            const TrimVector &got = results.trim_vectors[i];
            const TrimVector &expected = alone.trim_vectors[i];
            // Exact equality is intended: the same logs, filters and format go through the same
            // calculation, so even the last digit has to agree.
            QVERIFY2(got.rpm == expected.rpm && got.map == expected.map && got.maf == expected.maf
                         && got.trim == expected.trim,
                     qPrintable(QStringLiteral("trim vector %1").arg(i)));
        }
        QCOMPARE(results.knock_points.size(), alone.knock_points.size());
        QCOMPARE(session().filters(), rules);
        QCOMPARE(filters(), auto_filters);
        QCOMPARE(session().log_paths(), (QStringList{log_a, log_b}));
        QCOMPARE(listed_logs(), (QStringList{log_a, log_b}));
        QCOMPARE(session().trim_format(), TrimFormat::Raw);
        QVERIFY(find<QRadioButton>("raw_trims_radio")->isChecked());
        verify_idle();

        // Once the run has ended the same click is let through and changes what the next run reads.
        QTest::mouseClick(find<QRadioButton>("full_percent_trims_radio"), Qt::LeftButton);
        QCOMPARE(session().trim_format(), TrimFormat::FullPercent);
        QVERIFY(process_logs());
        QCOMPARE(session().results().trim_vectors.size(), alone.trim_vectors.size());
        QVERIFY(session().results().trim_vectors.first().trim != alone.trim_vectors.first().trim);
    }

    void advanced_settings_button_shows_the_settings_window()
    {
        QTest::mouseClick(find<QPushButton>("advanced_settings_button"), Qt::LeftButton);
        QWidget *settings = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("advanced_settings_window"))
                settings = top;
        }
        QVERIFY(settings);
        QVERIFY(settings->isVisible());
    }

    void about_button_opens_a_modal_about_window()
    {
        auto about_windows = [] {
            QList<QWidget *> open;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (qobject_cast<AboutWindow *>(top) && top->isVisible())
                    open.append(top);
            }
            return open;
        };
        // Clicks through the window system, as a user's would arrive, so a modal window can block them.
        auto click_about = [this] {
            auto *button = find<QPushButton>("about_button");
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(window.get(), button->rect().center()));
        };

        click_about();
        QCOMPARE(about_windows().size(), 1);
        QPointer<QWidget> first = about_windows().first();
        QCOMPARE(first->parentWidget(), nullptr);
        QCOMPARE(QApplication::activeModalWidget(), first.data());

        click_about(); // blocked while the about window is open
        QCOMPARE(about_windows().size(), 1);

        first->close();
        // The deletion that follows close() is a posted event, so it is sent by hand before the
        // pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        click_about();
        QCOMPARE(about_windows().size(), 1);
        // Closed so that no modal window is left to block the tests that follow.
        about_windows().first()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The correction source is chosen under Configuration; filters still as detected follow it: the wideband
    // speaks in open loop and under enrichment, the fuel trims do not.
    void correction_source_choice()
    {
        // The log offers both sources: Lambda with Target Lambda for the wideband and LBLM for the
        // trims. The word skipped fills the line after the header, which is never read as a
        // record.
        const QString path = dir.write("wideband.csv", "RPM,MAP,Closed Loop,WOT,Lambda,Target Lambda,LBLM\nskipped\n"
                                                       "2000,50,1,0,1.0,1.0,128\n2100,55,0,1,0.9,0.85,130\n");
        add_through_dialog({path});
        auto *combo = find<QComboBox>("correction_source_combo");
        QCOMPARE(combo->currentText(), QStringLiteral("Automatic"));
        // Automatic decides for the wideband, so the filters on closed loop and WOT are left out
        // although the log has both columns.
        QCOMPARE(session().decided_correction_source(), CorrectionSource::Wideband);
        QCOMPARE(filters(), (QStringList{"RPM >", "RPM <"}));
        // The key press has to find the combo box focused. Down moves one entry, from Automatic to
        // Fuel trims, which adds the two filters because the detected ones have not been touched.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("Fuel trims"));
        QCOMPARE(session().correction_source(), CorrectionSource::Trims);
        QCOMPARE(filters(), (QStringList{"RPM >", "RPM <", "Closed Loop TRUE", "WOT FALSE"}));
    }

    // The load axis is chosen under Configuration: the MAP row shows the column it reads, the analysis window
    // takes the layout made for it, the magnifier returns to the manifold pressure, and an axis the log cannot
    // give is refused with a message, the choice left as it was.
    void load_axis_choice()
    {
        // Each load axis has its column here: MAP, Engine Load (%) and MAF (g/s), the last
        // together with RPM. At 2000 rpm, 20 g/s make 20 * 60 / 2000 = 0.6 g, or 600 mg, per
        // revolution.
        const QString path = dir.write("load-axes.csv", "RPM,MAP,Engine Load (%),MAF (g/s),LBLM\nskipped\n"
                                                        "800,30,20,3,128\n2000,60,55,20,130\n3000,80,75,40,126\n");
        add_through_dialog({path});
        auto *combo = find<QComboBox>("load_axis_combo");
        QVERIFY(combo->isEnabled());
        QCOMPARE(combo->currentText(), QStringLiteral("MAP"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("Engine load"));
        QCOMPARE(mapped("MAP"), QStringLiteral("Engine Load (%)"));
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("MAF per revolution"));
        QCOMPARE(mapped("MAP"), QStringLiteral("MAF (g/s)"));

        QVERIFY(process_logs());
        QCOMPARE(find_widget<QComboBox>(analysis_window(), "table_layout_box")->currentText(),
                 QStringLiteral("$Generic : MAF per Revolution (mg/rev)"));
        analysis_window()->close();

        auto *container = find<QVBoxLayout>("mapping_rows");
        for (int index = 0; index < container->count(); ++index) {
            QWidget *row = container->itemAt(index)->widget();
            // Pressing detect on the MAP row finds the manifold pressure column again, and the
            // combo box has to follow the row back to MAP.
            if (row->findChild<QLabel *>("parameter_label")->text() == QLatin1String("MAP"))
                QTest::mouseClick(row->findChild<QToolButton *>("detect_column_button"), Qt::LeftButton);
        }
        QCOMPARE(mapped("MAP"), QStringLiteral("MAP"));
        QCOMPARE(combo->currentText(), QStringLiteral("MAP"));

        // Removing the sole log takes away the columns an axis could come from, so the choice is
        // disabled.
        remove_through_list({path});
        QVERIFY(!combo->isEnabled());
        const QString without_maf = dir.write("no-maf.csv", "RPM,MAP,LBLM\nskipped\n800,30,128\n2000,60,130\n");
        add_through_dialog({without_maf});
        ErrorBoxes boxes(1, window->centralWidget());
        combo->setFocus();
        // End jumps to the last entry, the MAF axis, which this log without a MAF column cannot
        // serve.
        QTest::keyClick(combo, Qt::Key_End);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().title, QStringLiteral("Cannot use this load axis"));
        QCOMPARE(boxes.texts().first(),
                 QStringLiteral("The air per revolution needs the MAF and RPM columns: map them first."));
        QCOMPARE(combo->currentText(), QStringLiteral("MAP"));
        QCOMPARE(mapped("MAP"), QStringLiteral("MAP"));
        remove_through_list({without_maf});
    }

    void real_datalog()
    {
        const QString path = Datalogs::path("obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv");
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        add_through_dialog({path});
        // Real column names carry units and longer wording, so this shows detection working beyond
        // the short names in header. The log has no mixture or correction columns, which leaves
        // the last three rows UNKNOWN.
        QCOMPARE(mapping_rows(),
                 (QStringList{"RPM=Engine Speed (High Res)(rpm)", "MAP=Manifold Absolute Pressure(kpa)",
                              "MAF=MAF Airflow(g/s)", "BLM Bank A=Left Block Learn Trim",
                              "BLM Bank B=Right Block Learn Trim", "INT Bank A=Left Integrator Counts",
                              "INT Bank B=Right Integrator Counts", "Knock Counter=Knock Counts",
                              "Knock Retard=Knock Retard(deg)", "Measured Mixture=UNKNOWN",
                              "Target Mixture=UNKNOWN", "EGO Correction=UNKNOWN"}));
        QCOMPARE(filters(), (QStringList{"Engine Speed (High Res)(rpm) >", "Engine Speed (High Res)(rpm) <",
                                         "Throttle Position(%) >", "Coolant Temperature(c) >=", "Closed Loop Enable TRUE",
                                         "Power Enrichment Active FALSE"}));
    }
};

// Supplies main() with a QApplication. The moc output follows because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
