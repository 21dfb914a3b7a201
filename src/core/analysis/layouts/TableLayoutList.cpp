/*
 * Keeps the layouts the user can choose in memory and in step with the settings store. rebuild()
 * fills the list from UserPresetStore and then from builtin_presets(); creating, saving and
 * deleting write to the store as well. A layout's user_index ties it to its stored keys, and -1
 * marks one that has none. Layouts are held by unique_ptr, so inserting one moves only the
 * pointers and leaves addresses handed out earlier valid.
 */
#include "core/analysis/layouts/TableLayoutList.h"

#include "core/analysis/layouts/BuiltinPresets.h"
#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/analysis/layouts/UserPresetStore.h"
#include "core/mapping/LoadAxis.h"

#include <algorithm>

void TableLayoutList::rebuild()
{
    layouts.clear();
    size_notes.clear();
    // The old default was destroyed with the list above, so the pointer must be cleared too. It
    // stays null when no built-in layout matches below.
    default_choice = nullptr;
    const qint32 count = UserPresetStore::count(store);
    for (qint32 n = 0; n < count; ++n) {
        auto layout = std::make_unique<TableLayout>(UserPresetStore::load(store, n));
        // Only the copy in memory is shortened. The store keeps the full axes until this preset is
        // written again, by save_user_preset or by the renumbering in delete_user_preset.
        const QString note = hold_to_size_limit(*layout);
        if (!note.isEmpty())
            size_notes.append(note);
        add_layout(std::move(layout));
    }
    for (const BuiltinPreset &preset : builtin_presets()) {
        TableLayout *added = add_builtin_preset(preset.name(), preset.map_text, preset.rpm_text, preset.flipped);
        if (preset.name() == load_axis_layout_name(LoadAxis::ManifoldPressure))
            default_choice = added;
    }
}

TableLayout *TableLayoutList::at(int position) const
{
    if (position < 0 || position >= size())
        return nullptr;
    return layouts[static_cast<size_t>(position)].get();
}

int TableLayoutList::position_of(const TableLayout *layout) const
{
    for (int i = 0; i < size(); ++i) {
        if (layouts[static_cast<size_t>(i)].get() == layout)
            return i;
    }
    return -1;
}

TableLayout *TableLayoutList::find_user_preset(qint32 n) const
{
    // Asking for -1 gives the first layout without a stored number, normally a built-in one.
    for (const auto &layout : layouts) {
        if (layout->user_index == n)
            return layout.get();
    }
    return nullptr;
}

QString TableLayoutList::unused_name(const QString &name) const
{
    QString unused = name;
    // Tries the bare name first and then counts from 2: with "A" and "A (2)" listed, "A" becomes
    // "A (3)".
    for (int n = 2; find_name(unused); ++n)
        unused = name + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    return unused;
}

TableLayout *TableLayoutList::find_name(const QString &name) const
{
    for (const auto &layout : layouts) {
        if (layout->name == name)
            return layout.get();
    }
    return nullptr;
}

TableLayout *TableLayoutList::add_layout(std::unique_ptr<TableLayout> layout)
{
    layouts.push_back(std::move(layout));
    return layouts.back().get();
}

TableLayout *TableLayoutList::add_builtin_preset(const QString &name, const char *map_text, const char *rpm_text,
                                                 bool flipped)
{
    auto layout = std::make_unique<TableLayout>(
        make_layout(name, QString::fromLatin1(map_text), QString::fromLatin1(rpm_text), flipped));
    if (!is_valid_layout(*layout))
        return nullptr;
    return add_layout(std::move(layout));
}

TableLayout *TableLayoutList::create_user_preset(std::unique_ptr<TableLayout> layout)
{
    // This gives the layout its user_index, so it comes before the insertion; with -1 the layout
    // would be taken for a built-in one.
    UserPresetStore::create(store, *layout);
    // Where the next rebuild lists it: after the other user presets, before the built-ins.
    const auto first_builtin = std::find_if(layouts.begin(), layouts.end(),
                                            [](const auto &listed) { return listed->user_index == -1; });
    return layouts.insert(first_builtin, std::move(layout))->get();
}

void TableLayoutList::save_user_preset(const TableLayout &layout)
{
    UserPresetStore::save(store, layout.user_index, layout);
}

bool TableLayoutList::delete_user_preset(const TableLayout *layout)
{
    if (!layout)
        return false;
    const qint32 count = UserPresetStore::count(store);
    if (layout->user_index == -1)
        return false;
    // Goes upwards so that each preset is copied down before its own keys are overwritten: with
    // four presets and number 1 deleted, 2 moves to 1 and then 3 to 2. For a moment the deleted
    // layout and its successor share a number, but later lookups ask only for higher ones.
    for (qint32 j = layout->user_index + 1; j < count; ++j) {
        // A preset that another handle stored after the last rebuild is not listed: move its stored form.
        if (TableLayout *later = find_user_preset(j)) {
            later->user_index = j - 1;
            UserPresetStore::save(store, j - 1, *later);
        } else {
            UserPresetStore::save(store, j - 1, UserPresetStore::load(store, j));
        }
    }
    UserPresetStore::set_count(store, count - 1);
    // Destroys the layout passed in along with all the others, so `layout` must not be used after
    // this.
    rebuild();
    return true;
}
