#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

struct TableLayout;
class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The layout editor: the user names a layout, types its MAP and RPM breakpoints into two lists and chooses
// whether RPM runs across the columns. The entries are checked as they are typed; the first problem shows in
// the status line and keeps "Save" disabled. "Save" writes the entries into the layout it was given and closes
// only when the layout is then valid. Storing it is the caller's business.
class TableLayoutEditor final : public QDialog {
    Q_OBJECT

public:
    // The caller owns the layout and keeps it alive while the dialog runs.
    explicit TableLayoutEditor(TableLayout &layout, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TableLayoutEditor)

private slots:
    void check_name(const QString &text);
    void check_map_list();
    void check_rpm_list();
    void set_flipped(bool checked);
    void save();

private:
    // A titled column of breakpoints, one per short row, filling the list's width.
    static QLayout *breakpoint_column(const QString &title, QTableWidget *list);
    static void fill_list(const QVector<qint32> &axis, QTableWidget *list);
    static QStringList read_list(const QTableWidget *list);
    bool parse_list(const QTableWidget *list, QVector<qint32> &values);
    void validate_lists();
    void update_save();

    QLineEdit *const name_field;
    QTableWidget *const map_list;
    QTableWidget *const rpm_list;
    QCheckBox *const rotate_box;
    QLabel *const status_label;
    QPushButton *const save_button;
    TableLayout &target;
    QVector<qint32> rpm_values;
    QVector<qint32> map_values;
    bool flipped = false;
    bool rpm_ok = false;
    bool map_ok = false;
    bool name_ok = false;
};
