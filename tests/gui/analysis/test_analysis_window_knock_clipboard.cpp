#include "gui/analysis/AnalysisWindow.h"

#include "core/analysis/knock/KnockMapGeometry.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "gui/mapping/MappingRow.h"
#include "gui/widgets/SaveFileDialog.h"
#include "support/AnalysisWindowRig.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/StoreDefaultTuneSettings.h"
#include "support/SceneItems.h"
#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const QString header = QStringLiteral("RPM,MAP,KNOCK");
constexpr int grid_items = (11 + 15) * 2; // every grid line and its label

class Rig final : public AnalysisWindowRig {
public:
    Rig() = default;
    Q_DISABLE_COPY_MOVE(Rig)

    // Runs over one log of the given records, in place of whatever log the previous run read.
    void run(const QString &path)
    {
        for (const QString &loaded : session.log_paths())
            remove_log(loaded);
        add_log(path);
        AnalysisWindowRig::run();
    }

    QPushButton *button(const char *name) const { return find<QPushButton>(name); }
    QGraphicsView *knock_view() const { return find<QGraphicsView>("knock_view"); }
    QTableWidget *table() const { return find<QTableWidget>("trim_table"); }

    // Presses "Knock Count Map" on the "Visual Analysis" page, where the view has the size the user sees.
    void press_knock_map()
    {
        find<QTabWidget>("page_tabs")->setCurrentIndex(2);
        QTest::mouseClick(button("knock_map_button"), Qt::LeftButton);
    }
};

// What a message box looked like when it was answered.
struct MessageBoxSeen {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    QWidget *parent = nullptr;
};

// Records the next message box and presses `button` in it.
void answer_message_box(ModalAnswerer &answerer, MessageBoxSeen &seen, QMessageBox::StandardButton button)
{
    answerer.answer_next([&seen, button](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box) {
            dialog->close();
            return;
        }
        seen = {box->windowTitle(),     box->text(),
                box->textFormat(),      box->icon(),
                box->standardButtons(), box->standardButton(box->defaultButton()),
                box->parentWidget()};
        if (QAbstractButton *target = box->button(button))
            target->click();
        else
            box->close();
    });
}

} // namespace

class TestAnalysisWindowKnockClipboard : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<QSettings> store;
    FixtureFolder dir;
    QStringList build_warnings;

    std::unique_ptr<Rig> make_rig() { return build_form<Rig>(build_warnings); }

    // The window on screen, so the view has a size of its own.
    std::unique_ptr<Rig> make_shown_rig()
    {
        auto rig = make_rig();
        rig->window.show();
        if (!QTest::qWaitForWindowExposed(&rig->window))
            qFatal("analysis window not exposed");
        return rig;
    }

    // A header line, a line never read as a record, then the records.
    QString write_log(const QString &name, const QStringList &records)
    {
        return dir.write(name, (header + "\nskipped\n" + records.join('\n') + "\n").toUtf8());
    }

    // Four knock points: counts 98, 4000, 1 and 1, the last two at one place given with fractions.
    QString knocking_log()
    {
        return write_log("knock.csv", {"1000,50,0", "4000,60,98", "6500,115,4098", "2999.9,99.99,4099",
                                       "2999.9,99.99,4100", "3000,50,4100"});
    }

    // A label lies inside the view and no grid line touches it.
    static void verify_clear_of_the_grid(const QRectF &label, const QVector<KnockGridLine> &grid, const QSize &view)
    {
        QVERIFY2(QRectF(QPointF(0, 0), view).contains(label), "label outside the view");
        for (const KnockGridLine &line : grid) {
            const QRectF span = QRectF(line.line.p1(), line.line.p2()).normalized();
            const bool vertical = line.line.x1() == line.line.x2();
            const bool crosses = vertical ? span.left() >= label.left() && span.left() <= label.right()
                                                && span.bottom() >= label.top() && span.top() <= label.bottom()
                                          : span.top() >= label.top() && span.top() <= label.bottom()
                                                && span.right() >= label.left() && span.left() <= label.right();
            QVERIFY2(!crosses, qPrintable(QStringLiteral("a grid line touches label at %1,%2")
                                              .arg(label.left()).arg(label.top())));
        }
    }

    // The map the knock view shows at its present size for `points` with the stored settings: the grid
    // lines, each followed by its label, then one circle per point in list order.
    void compare_knock_map(const Rig &rig, const QVector<KnockPoint> &points)
    {
        QGraphicsScene *scene = rig.knock_view()->scene();
        QVERIFY(scene);
        const QRect view = rig.knock_view()->geometry();
        const TuneValues tune = rig.session.tune_values();
        const auto measure = [](const QString &label) {
            return QGraphicsSimpleTextItem(label).boundingRect().size();
        };
        const QVector<KnockGridLine> grid = knock_grid(view.width(), view.height(), measure);
        const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
        QCOMPARE(items.size(), grid.size() * 2 + points.size());

        for (int i = 0; i < grid.size(); ++i) {
            auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(items.at(2 * i));
            QVERIFY(line);
            QCOMPARE(line->line(), grid.at(i).line);
            QCOMPARE(line->pen(), QPen());
            auto *label = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(items.at(2 * i + 1));
            QVERIFY(label);
            QCOMPARE(label->text(), grid.at(i).label);
            QCOMPARE(label->pos(), grid.at(i).label_position);
            QCOMPARE(label->font(), QFont());
            verify_clear_of_the_grid(label->sceneBoundingRect(), grid, view.size());
        }
        for (int i = 0; i < points.size(); ++i) {
            auto *circle = qgraphicsitem_cast<QGraphicsEllipseItem *>(items.at(2 * grid.size() + i));
            QVERIFY(circle);
            const KnockPoint &point = points.at(i);
            const KnockCircle expected = knock_point_circle(point, view.width(), view.height(), tune);
            QCOMPARE(circle->rect(), expected.rect);
            QCOMPARE(circle->toolTip(), expected.tooltip);
            QCOMPARE(circle->pen(), QPen());
            QCOMPARE(circle->brush(), QBrush(QColor(200, 0, 0, 180)));
        }
    }

    // One line of a table as the clipboard holds it: `columns` cells reading `value`, tab-separated.
    static QString table_row(int columns, const QString &value)
    {
        QStringList cells;
        for (int j = 0; j < columns; ++j)
            cells.append(value);
        return cells.join('\t');
    }

    static QStringList table_rows(int rows, int columns, const QString &value)
    {
        QStringList lines;
        for (int i = 0; i < rows; ++i)
            lines.append(table_row(columns, value));
        return lines;
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<SettingsSandbox>();
        store = SettingsStore::open();
        store_default_tune_settings();
        build_warnings.clear();
    }

    void cleanup()
    {
        QCOMPARE(build_warnings, QStringList());
        store.reset();
        sandbox.reset();
    }

    void knock_map_is_the_grid_then_the_circles_in_order()
    {
        auto rig = make_shown_rig();
        rig->run(knocking_log());
        QCOMPARE(rig->results().knock_points.size(), 4);

        rig->press_knock_map();

        compare_knock_map(*rig, rig->results().knock_points);
        // Truncated toward zero, in the order the log gave them; the later of two at one place lies on top.
        QCOMPARE(circle_tooltips(*rig->knock_view()->scene()),
                 (QStringList{"Knock count = 98\nRPM = 4000\nMAP = 60\nFound by: counter rise",
                              "Knock count = 4000\nRPM = 6500\nMAP = 115\nFound by: counter rise",
                              "Knock count = 1\nRPM = 2999\nMAP = 99\nFound by: counter rise",
                              "Knock count = 1\nRPM = 2999\nMAP = 99\nFound by: counter rise"}));
    }

    // Each press starts afresh: an empty scene, the settings as stored now and the view's present size.
    void each_press_redraws_with_the_settings_and_size_of_that_moment()
    {
        auto rig = make_shown_rig();
        rig->run(knocking_log());
        rig->press_knock_map();
        const QSize first_size = rig->knock_view()->size();

        store->setValue("TUNE_MAX_KNOCK_CIRCLE_RADIUS", 20);
        rig->window.resize(rig->window.size() + QSize(200, 100));
        QTRY_VERIFY(rig->knock_view()->size() != first_size);
        rig->press_knock_map();

        compare_knock_map(*rig, rig->results().knock_points);
        // The rise of 4000 gets the new largest circle.
        auto *circle = qgraphicsitem_cast<QGraphicsEllipseItem *>(
            rig->knock_view()->scene()->items(Qt::AscendingOrder).at(grid_items + 1));
        QVERIFY(circle);
        QCOMPARE(circle->rect().width(), 40.0);
    }

    // Once drawn, the map follows the view's size without another press.
    void a_drawn_map_is_redrawn_at_the_new_size()
    {
        auto rig = make_shown_rig();
        rig->run(knocking_log());
        rig->press_knock_map();
        const QSize first_size = rig->knock_view()->size();
        rig->window.resize(rig->window.size() + QSize(150, 80));
        QTRY_VERIFY(rig->knock_view()->size() != first_size);
        compare_knock_map(*rig, rig->results().knock_points);
    }

    // A run neither clears nor redraws the map; the next press draws what that run found, here nothing.
    void without_knock_points_the_map_is_the_grid_alone()
    {
        auto rig = make_shown_rig();
        rig->press_knock_map(); // before any run
        compare_knock_map(*rig, {});

        rig->run(knocking_log());
        rig->press_knock_map();
        compare_knock_map(*rig, rig->results().knock_points);
        const QVector<KnockPoint> drawn = rig->results().knock_points;

        rig->run(write_log("quiet.csv", {"1000,50,7", "2000,60,7"}));
        QVERIFY(rig->results().knock_points.isEmpty());
        compare_knock_map(*rig, drawn);
        rig->press_knock_map();
        compare_knock_map(*rig, {});
    }

    // Without a knock counter a rise of the knock retard is a knock, drawn by its retard in degrees; the
    // option list says so. The first record only sets the baseline, a fall or a level retard is no knock.
    void knock_from_retard_without_a_counter()
    {
        auto rig = make_shown_rig();
        rig->run(dir.write("retard.csv", "RPM,MAP,KR\nskipped\n1000,50,1\n2000,60,2.5\n3000,70,2.5\n4000,80,1\n"
                                         "5000,90,4\n"));
        QVERIFY2(rig->log_text().contains(QStringLiteral("Option 'Knock Analysis (from Knock Retard)' is ENABLED")),
                 qPrintable(rig->log_text()));
        rig->press_knock_map();
        QCOMPARE(circle_tooltips(*rig->knock_view()->scene()),
                 (QStringList{"Knock retard = 2.5 degrees\nRPM = 2000\nMAP = 60\nFound by: retard rise",
                              "Knock retard = 4 degrees\nRPM = 5000\nMAP = 90\nFound by: retard rise"}));
        const QList<QGraphicsItem *> items = rig->knock_view()->scene()->items(Qt::AscendingOrder);
        // One pixel of radius per half degree.
        QCOMPARE(qgraphicsitem_cast<QGraphicsEllipseItem *>(items.at(grid_items))->rect().width(), 10.0);
        QCOMPARE(qgraphicsitem_cast<QGraphicsEllipseItem *>(items.at(grid_items + 1))->rect().width(), 16.0);
    }

    // With a counter the counter decides and the option line stays as it was.
    void a_counter_wins_over_the_retard()
    {
        auto rig = make_shown_rig();
        rig->run(dir.write("both.csv", "RPM,MAP,KNOCK,KR\nskipped\n1000,50,0,0\n2000,60,0,3\n3000,70,5,3\n"));
        QVERIFY(rig->log_text().contains(QStringLiteral("Option 'Knock Analysis' is ENABLED")));
        QCOMPARE(rig->results().knock_points.size(), 1);
        QCOMPARE(rig->results().knock_points.first().count, 5);
    }

    void save_image_writes_the_map_as_shown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("svg");
        QTest::newRow("png") << "map.png" << false;
        QTest::newRow("svg") << "map.svg" << true;
        QTest::newRow("svg in capitals") << "MAP.SVG" << true;
        QTest::newRow("no suffix: png") << "map" << false;
    }

    void save_image_writes_the_map_as_shown()
    {
        QFETCH(QString, name);
        QFETCH(bool, svg);
        auto rig = make_shown_rig();
        rig->run(knocking_log());
        rig->find<QTabWidget>("page_tabs")->setCurrentIndex(2);
        QVector<SaveFileRequest> requests;
        const QString path = dir.filePath(name);
        SaveFileDialog::chooser = [&requests, path](const SaveFileRequest &request) {
            requests.append(request);
            return path;
        };
        // Not drawn yet: the press draws the map it saves.
        QTest::mouseClick(rig->button("save_image_button"), Qt::LeftButton);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().caption, QStringLiteral("Save Image"));
        QCOMPARE(requests.first().filter, QStringLiteral("PNG Image (*.png);;SVG Image (*.svg)"));
        QCOMPARE(requests.first().parent, &rig->window);
        compare_knock_map(*rig, rig->results().knock_points);

        const QSize size = rig->knock_view()->geometry().size();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (svg) {
            const QString text = QString::fromUtf8(bytes);
            QVERIFY(text.startsWith(QStringLiteral("<?xml")));
            // The view's size, and every grid line, label and circle the view shows.
            QVERIFY(text.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(size.width()).arg(size.height())));
            QCOMPARE(text.count(QStringLiteral("<polyline ")), 11 + 15);
            QCOMPARE(text.count(QStringLiteral("<text ")), 11 + 15);
            QVERIFY(text.contains(QStringLiteral(">7500</text>")));
            QCOMPARE(text.count(QStringLiteral("<circle ")), 4);
            QVERIFY(text.contains(QStringLiteral("fill=\"#c80000\" fill-opacity=\"0.70588")));
        } else {
            const QImage image = QImage::fromData(bytes, "PNG");
            QCOMPARE(image.size(), size);
            // The centre of the circle of the rise of 4000, red over white.
            auto *circle = qgraphicsitem_cast<QGraphicsEllipseItem *>(
                rig->knock_view()->scene()->items(Qt::AscendingOrder).at(grid_items + 1));
            const QColor centre = image.pixelColor(circle->rect().center().toPoint());
            QVERIFY2(centre.red() > 120 && centre.green() < 60 && centre.blue() < 60, qPrintable(centre.name()));
            QCOMPARE(image.pixelColor(1, size.height() - 3), QColor(Qt::white));
        }
    }

    void an_image_that_cannot_be_written_says_why()
    {
        auto rig = make_shown_rig();
        const QString path = dir.filePath("no such folder/map.png");
        SaveFileDialog::chooser = [path](const SaveFileRequest &) { return path; };
        ModalAnswerer answerer;
        answerer.answer_message_box(QMessageBox::Ok);
        QTest::mouseClick(rig->button("save_image_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(answerer.message_title(), QStringLiteral("Cannot save the image"));
        QVERIFY2(answerer.message_text().startsWith(QStringLiteral("Cannot write ") + path + ": "),
                 qPrintable(answerer.message_text()));

        // A cancelled dialog writes nothing and says nothing.
        SaveFileDialog::chooser = [](const SaveFileRequest &) { return QString(); };
        QTest::mouseClick(rig->button("save_image_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
    }

    // The trims as the table shows them, or as the user typed them; a cell with no trim keeps the value.
    void modified_clipboard_replaces_the_copied_table()
    {
        auto rig = make_rig();
        QTableWidget *table = rig->table();
        const int rows = table->rowCount();
        const int columns = table->columnCount();
        QVERIFY(rows >= 3 && columns >= 3);
        table->item(0, 0)->setText("103.5");
        table->item(1, 1)->setText("97.0");
        table->item(2, 1)->setText(QString());

        // As a spreadsheet copies it, with CR LF line ends: answered in the same form.
        QGuiApplication::clipboard()->setText(table_rows(rows, columns, "50.000").join("\r\n") + "\r\n");
        QStringList rewritten = table_rows(rows, columns, "50.000");
        for (QString &row : rewritten)
            row += "\r\n";
        rewritten[0].replace(0, 6, "51.750");
        rewritten[1].replace(7, 6, "48.500");

        ModalAnswerer answerer;
        MessageBoxSeen seen;
        answer_message_box(answerer, seen, QMessageBox::Ok);
        QTest::mouseClick(rig->button("modify_clipboard_button"), Qt::LeftButton);

        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), rewritten.join(QString()));
        QCOMPARE(seen.text, QStringLiteral("The table in the clipboard has been modified.  Go to your tuning "
                                           "software and paste the changes.\n2 cells changed, 0 left unchanged "
                                           "for low confidence."));
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.default_button, QMessageBox::Ok);
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.title, QString());
        QCOMPARE(seen.parent, nullptr);
    }

    // The last row is short by one cell: the rows before it were already converted, yet nothing is written.
    void failed_rewrite_leaves_the_clipboard_as_it_was()
    {
        auto rig = make_rig();
        const int rows = rig->table()->rowCount();
        const int columns = rig->table()->columnCount();
        QStringList copied = table_rows(rows, columns, "50");
        copied.last() = table_row(columns - 1, "50");
        const QString original = copied.join('\n');
        QGuiApplication::clipboard()->setText(original);
        QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);

        ModalAnswerer answerer;
        MessageBoxSeen seen;
        answer_message_box(answerer, seen, QMessageBox::Abort);
        QTest::mouseClick(rig->button("modify_clipboard_button"), Qt::LeftButton);

        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(seen.text, QStringLiteral("The number of columns in the clipboard data doesn't match the current "
                                           "layout.\nNo modifications were made."));
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Abort));
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.title, QString());
        QCOMPARE(seen.parent, nullptr);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), original);
    }
};

QTEST_MAIN(TestAnalysisWindowKnockClipboard)
#include "test_analysis_window_knock_clipboard.moc"
