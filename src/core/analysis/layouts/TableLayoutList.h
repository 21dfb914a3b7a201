#pragma once

#include "core/analysis/layouts/TableLayout.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QSettings;

// Every layout the user can choose, in the order of the layout list: the stored user presets by ascending
// number, then the built-in presets. The list owns its layouts; pointers to them stay valid until the next
// rebuild, so a window can hold the selected one and let the editor change it in place.
class TableLayoutList final {
public:
    explicit TableLayoutList(QSettings &store) : store(store) {}
    Q_DISABLE_COPY_MOVE(TableLayoutList)

    // Destroys every layout and loads the list again: the user presets 0 to N-1 as stored, valid or not,
    // then the built-ins that pass is_valid_layout.
    void rebuild();

    int size() const { return static_cast<int>(layouts.size()); }
    TableLayout *at(int position) const; // nullptr outside the list
    int position_of(const TableLayout *layout) const; // -1 when not in the list
    TableLayout *find_user_preset(qint32 n) const;    // the first layout with user_index n
    TableLayout *find_name(const QString &name) const; // the first layout with that name
    // `name`, or with " (2)", " (3)"... after it, whichever no layout has yet.
    QString unused_name(const QString &name) const;
    // The layout to select after a rebuild: the built-in one for manifold pressure ($Generic : Default).
    TableLayout *default_layout() const { return default_choice; }
    // For each stored layout the last rebuild held to the size limit, what was left out.
    const QStringList &notes() const { return size_notes; }

    TableLayout *add_layout(std::unique_ptr<TableLayout> layout);

    // Stores a layout the editor accepted as the next user preset, and lists it after the other user presets.
    TableLayout *create_user_preset(std::unique_ptr<TableLayout> layout);
    // Writes a listed user layout back under its own number, as after an edit.
    void save_user_preset(const TableLayout &layout);
    // Removes the stored preset of a user layout: every later preset moves down one number (its keys
    // overwrite its predecessor's), N shrinks by one, and the list is rebuilt. The keys of the old last
    // number stay behind. False, with nothing changed, for no layout or a built-in one.
    bool delete_user_preset(const TableLayout *layout);

private:
    TableLayout *add_builtin_preset(const QString &name, const char *map_text, const char *rpm_text, bool flipped);

    QSettings &store;
    std::vector<std::unique_ptr<TableLayout>> layouts;
    TableLayout *default_choice = nullptr;
    QStringList size_notes;
};
